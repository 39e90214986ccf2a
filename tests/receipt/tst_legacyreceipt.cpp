// "Регистрация (устаревш.)": each button makes the receipt it names on the register, found in the
// FN as any receipt is; the fields' errors stop an operation before anything is sent.
#include "pages/receipt/legacyreceipt.h"

#include "apps/brentatest/catalogue.h"
#include "receipttest.h"
#include "shell/language.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

using namespace receipttest;

class TstLegacyReceipt : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    QStringList errors;
    // Rebuilt in each init after the shift is opened, so each test starts on an open shift with
    // fresh fields.
    std::unique_ptr<TfmReceipt> page;

    QLineEdit* edit(const char* name) const { return child<QLineEdit>(page.get(), name); }
    void set(const char* name, const QString& text) { edit(name)->setText(text); }

    // The last document, which must be a receipt: its calculation sign and total as the FN
    // finds them.
    QString lastReceipt()
    {
        // FNGetStatus refreshes DocumentNumber to the last document; writing it back makes
        // FNFindDocument look up that document.
        TDriver& D = Driver();
        if (D.FNGetStatus() != 0)
            return QStringLiteral("no status");
        D.setDocumentNumber(D.DocumentNumber());
        if (D.FNFindDocument() != 0)
            return QStringLiteral("not found");
        // Only type 3 counts as a receipt here; any other type is returned as text so the
        // comparison fails and shows it.
        if (D.DocumentType() != 3)
            return QStringLiteral("type %1").arg(D.DocumentType());
        // Gives, for example, "1 100": operation type then total, which prints with no trailing
        // zeros ("97.5", not "97.50").
        return QStringLiteral("%1 %2").arg(D.OperationType()).arg(D.Summ1().toString());
    }

private Q_SLOTS:
    void initTestCase()
    {
        lease = holdDevice();
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init()
    {
        freshState(errors);
        device()->setProfile(QStringLiteral("fn"));
        registerAndOpenShift();
        page = std::make_unique<TfmReceipt>();
    }
    void cleanup()
    {
        page.reset();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
    void cleanupTestCase() { FreeDriver(); }

    // Buttons in order with the fields set before each ("field=value" steps); the receipt the
    // FN then holds and what the page shows.
    void buttons_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("subtotal");
        // Sale with the field values left as they are gives a total of 100; paying 150 leaves
        // 50.00 change, and the subtotal shows 100.00.
        QTest::newRow("sale, subtotal, change") << "btnSale edtSumm1=150 btnCheckSubTotal btnCloseCheck" << "1 100" << "50.00" << "100.00";
        QTest::newRow("exact sale") << "edtPrice=12,34 btnSaleEx edtSumm1=12.34 btnCloseCheck" << "1 12.34" << "0.00" << "";
        QTest::newRow("buy from the drawer") << "edtSumm1=1000 btnCashIncome btnBuy edtSumm1=100 btnCloseCheck" << "3 100" << "0.00" << "";
        QTest::newRow("return of a sale, by card") << "btnReturnSale edtSumm2=100 btnCloseCheck" << "2 100" << "0.00" << "";
        QTest::newRow("return of a buy") << "btnReturnBuy edtSumm1=100 btnCloseCheck" << "4 100" << "0.00" << "";
        // Three items at 100 make 300; cancelling one leaves 200, paid exactly.
        QTest::newRow("storno") << "edtQuantity=3 btnSale edtQuantity=1 btnStorno edtSumm1=200 btnCloseCheck" << "1 200" << "0.00" << "";
        // A discount of 10, then a discount storno of 4, leaves a net discount of 6: 100 − 6 = 94,
        // and paying 100 gives 6.00 change.
        QTest::newRow("discount and its storno")
            << "btnSale edtSumm1=10 btnDiscount edtSumm1=4 btnStornoDiscount edtSumm1=100 btnCloseCheck" << "1 94" << "6.00" << "";
        // A charge of 10, then a charge storno of 4, adds 6: 100 + 6 = 106, paid exactly.
        QTest::newRow("charge and its storno")
            << "btnSale edtSumm1=10 btnCharge edtSumm1=4 btnStornoCharge edtSumm1=106 btnCloseCheck" << "1 106" << "0.00" << "";
        QTest::newRow("opened, then an item") << "cbCheckType=2 btnOpenCheck btnReturnSale edtSumm2=100 btnCloseCheck" << "2 100" << "0.00" << "";
        // 2.5 percent of 100 is 2.50 off: total 97.5, change 2.50 out of 100.
        QTest::newRow("discount on the receipt, comma")
            << "btnSale edtDiscountOnCheck=2,5 edtSumm1=100 btnCloseCheck" << "1 97.5" << "2.50" << "";
        QTest::newRow("with the КПК") << "btnSale edtSumm1=100 btnCloseCheckWithKPK" << "1 100" << "0.00" << "";
        QTest::newRow("extended") << "btnSale edtSumm1=100 btnCloseCheckEx" << "1 100" << "0.00" << "";
        // 100 − 10 + 1.5 = 91.5; paying 100 leaves 8.50 change.
        QTest::newRow("absolute discount and charge")
            << "btnSale edtDiscountValue=10 edtChargeValue=1,5 edtSumm1=100 btnCloseCheckBel" << "1 91.5" << "8.50" << "";
        QTest::newRow("excise") << "edtPrice=50 btnExcisableOperation edtSumm1=50 btnCloseCheck" << "1 50" << "0.00" << "";
        QTest::newRow("a price with blanks and a comma") << "edtPrice=1_234,5 btnSale edtSumm1=1234.50 btnCloseCheck" << "1 1234.5" << "0.00" << "";
        QTest::newRow("cancelled, then another")
            << "btnSale btnCancelCheck edtPrice=7 btnSale edtSumm1=7 btnCloseCheck" << "1 7" << "0.00" << "";
    }
    void buttons()
    {
        QFETCH(QString, steps);
        QFETCH(QString, receipt);
        QFETCH(QString, change);
        QFETCH(QString, subtotal);
        // Each step either fills a field or clicks a button, in the order written.
        for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
            // "1_234,5": a blank inside a value is written as "_".
            if (step.contains(u'=')) {
                const QByteArray name = step.section(u'=', 0, 0).toLatin1();
                const QString value = step.section(u'=', 1).replace(u'_', u' ');
                // A list is set by item index, any other field by its text.
                if (name.startsWith("cb"))
                    child<QComboBox>(page.get(), name.constData())->setCurrentIndex(value.toInt());
                else
                    set(name.constData(), value);
                continue;
            }
            click(page.get(), step.toLatin1().constData());
            // Every click must succeed; on failure the message names the step and the driver's
            // description of the code.
            QVERIFY2(Driver().ResultCode() == 0, qPrintable(step + u' ' + Driver().ResultCodeDescription()));
        }
        QCOMPARE(lastReceipt(), receipt);
        QCOMPARE(edit("edtChange")->text(), change);
        QCOMPARE(edit("edtCheckSubTotal")->text(), subtotal);
        if (steps.endsWith(QStringLiteral("btnCloseCheckWithKPK")))
            QVERIFY(edit("edtKPKStr")->text().endsWith(QStringLiteral("%1").arg(Driver().DocumentNumber(), 6, 10, QLatin1Char('0'))));
    }

    // A refused closing clears the change; a refused subtotal the subtotal.
    void refusalsClearTheResults()
    {
        click(page.get(), "btnSale");
        set("edtSumm1", QStringLiteral("150"));
        click(page.get(), "btnCheckSubTotal");
        QCOMPARE(edit("edtCheckSubTotal")->text(), QStringLiteral("100.00"));
        click(page.get(), "btnCloseCheckWithKPK");
        QCOMPARE(edit("edtChange")->text(), QStringLiteral("50.00"));
        QVERIFY(!edit("edtKPKStr")->text().isEmpty());
        click(page.get(), "btnCloseCheckWithKPK"); // nothing open
        // Closing with no receipt open is refused with code 0x55, and both the change and the KPK
        // string are cleared.
        QCOMPARE(Driver().ResultCode(), 0x55);
        QVERIFY(edit("edtChange")->text().isEmpty());
        QVERIFY(edit("edtKPKStr")->text().isEmpty());
        // A subtotal with no receipt open clears the subtotal field.
        click(page.get(), "btnCheckSubTotal");
        QVERIFY(edit("edtCheckSubTotal")->text().isEmpty());
        // The cancel leaves the first line of the operation block at 0 whatever it answered.
        Driver().setOperationBlockFirstString(5);
        click(page.get(), "btnCancelCheck");
        QVERIFY(Driver().ResultCode() != 0);
        QCOMPARE(Driver().OperationBlockFirstString(), 0);
    }

    // A field that cannot be sent names itself, and nothing reaches the register.
    void fieldErrors_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("message");
        const QString bad = QStringLiteral("Некорректное значение в поле\n\"%1\"");
        QTest::newRow("sum over the limit") << QByteArray("edtSumm1") << "10995116278" << QByteArray("btnSale") << bad.arg("Сумма1");
        QTest::newRow("price") << QByteArray("edtPrice") << "сто" << QByteArray("btnSale") << bad.arg("Цена");
        QTest::newRow("quantity") << QByteArray("edtQuantity") << "1.2.3" << QByteArray("btnSale") << bad.arg("Кол-во");
        QTest::newRow("discount on the receipt") << QByteArray("edtDiscountOnCheck") << "x" << QByteArray("btnCloseCheck")
                                                 << bad.arg("Скидка на чек,%");
        QTest::newRow("sum 2 of the closing") << QByteArray("edtSumm2") << "-" << QByteArray("btnCloseCheckEx") << bad.arg("Сумма2");
        QTest::newRow("absolute discount") << QByteArray("edtDiscountValue") << "1e5" << QByteArray("btnCloseCheckBel")
                                           << bad.arg("Абс. скидка (Бел.)");
        // Text this long gives its own message, which names "Количество" instead of the field's
        // caption "Кол-во".
        QTest::newRow("quantity too long") << QByteArray("edtQuantity") << QString(1025, u'1') << QByteArray("btnSale")
                                           << QStringLiteral("Некорректное значение в поле \"Количество\"");
    }
    void fieldErrors()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, text);
        QFETCH(QByteArray, button);
        QFETCH(QString, message);
        // The limit is raised so the 1025-character text is not cut off by the edit and reaches
        // the page's own check.
        edit(field.constData())->setMaxLength(32767);
        set(field.constData(), text);
        device()->clearCommandLog();
        click(page.get(), button.constData());
        QCOMPARE(errors, QStringList{message});
        errors.clear();
        // The log is cleared just before the click, so an empty sent() means the check ran before
        // any command.
        QCOMPARE(sent(), QStringList());
        QVERIFY(allEnabled(page.get()));
    }

    // The closing with absolute amounts sends no taxes and no text: the last ones set stay.
    void belarusianClosingKeepsTaxesAndText()
    {
        click(page.get(), "btnSale");
        // Set through the driver after the sale, so any value the page wrote during the close
        // would replace them.
        Driver().setStringForPrinting(QStringLiteral("прежний"));
        Driver().setTax2(3);
        set("edtSumm1", QStringLiteral("100"));
        click(page.get(), "btnCloseCheckBel");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(Driver().StringForPrinting(), QStringLiteral("прежний"));
        QCOMPARE(Driver().Tax2(), 3);
    }

    void catalogue()
    {
        QStringList titles;
        const QList<TCatalogueGroup> groups = BrentatestCatalogue();
        // The fourth group of the catalogue holds these three pages in order; each is built with
        // no parent and deleted at the end of the loop.
        for (const auto& make : groups[3].Pages) {
            std::unique_ptr<TPage> p(make(nullptr));
            titles << p->objectName() + u':' + p->windowTitle();
        }
        QCOMPARE(titles, (QStringList{"fmReceipt:Регистрация (устаревш.)", "fmTestReceipt:Тестовый чек", "fmTestMultiReceipt:Тестовые чеки"}));
        // Item data need not match the position: item 7 carries 19.
        QCOMPARE(child<QComboBox>(page.get(), "cbOperationType")->itemData(7).toInt(), 19);
        QCOMPARE(child<QComboBox>(page.get(), "cbTax4")->itemText(6), QStringLiteral("6 группа"));
    }

    // Last: the English catalogue stays installed.
    void english()
    {
        // The language and the translations stay installed for the rest of the run, so no test may
        // follow this one.
        SetLanguage(QStringLiteral("EN"));
        QVERIFY(InstallTranslations(*QCoreApplication::instance(), qEnvironmentVariable("ZELMOR_TEST_BIN") + QStringLiteral("/locale")));
        QStringList titles;
        const QList<TCatalogueGroup> groups = BrentatestCatalogue();
        for (const auto& make : groups[3].Pages) {
            // Built after the translations are installed, so the titles come out in English.
            std::unique_ptr<TPage> p(make(nullptr));
            titles << p->windowTitle();
        }
        QCOMPARE(titles, (QStringList{"Registration (legacy)", "Test receipt", "Test receipts"}));
        // A second page made here, so its button and list captions are built in English.
        TfmReceipt p;
        QCOMPARE(child<QPushButton>(&p, "btnCloseCheckWithKPK")->text(), QStringLiteral("Close receipt with KPK"));
        QCOMPARE(child<QComboBox>(&p, "cbTax1")->itemText(2), QStringLiteral("group 2"));
        // The English list keeps the same item data: item 4 carries 16.
        QCOMPARE(child<QComboBox>(&p, "cbOperationType")->itemData(4).toInt(), 16);
    }
};

QTEST_MAIN(TstLegacyReceipt)
#include "tst_legacyreceipt.moc"
