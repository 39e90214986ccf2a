// "Операции ФН": its lists and enable rules, a receipt built through its buttons and read back
// from the FN, the agent variant with and without the agent page, and the requests' memo lines.
#include "pages/receipt/fnoperation.h"

#include "apps/brentatest/catalogue.h"
#include "pages/receipt/fnagent.h"
#include "receipttest.h"
#include "shell/language.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>

using namespace receipttest;

// Drives the "Операции ФН" page and checks the driver properties it sets, the commands sent, the
// memo lines and the tags in the resulting documents.
class TstFNOperation : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    QStringList errors;
    std::unique_ptr<TfmFNOperation> page;

    // Splits the page's result memo into lines.
    QStringList memo() const { return lines(child<QPlainTextEdit>(page.get(), "memResult")); }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(page.get(), name); }
    QComboBox* combo(const char* name) const { return child<QComboBox>(page.get(), name); }
    void set(const char* name, const QString& text) { edit(name)->setText(text); }
    // Clicks the button, which must succeed.
    void ok(const char* name)
    {
        click(page.get(), name);
        QVERIFY2(Driver().ResultCode() == 0, qPrintable(QString::fromLatin1(name) + u' ' + Driver().ResultCodeDescription()));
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
        // Clearing the log makes sent() report only the commands of this test.
        device()->clearCommandLog();
        page = std::make_unique<TfmFNOperation>();
    }
    void cleanup()
    {
        // The page is destroyed before the error check, so errors raised while it closes are
        // counted too.
        page.reset();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
    void cleanupTestCase() { FreeDriver(); }

    void lists_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("last");
        // A lastCode of 0 skips the check of the last item's data.
        QTest::addColumn<int>("lastCode");
        QTest::newRow("check type") << QByteArray("cbCheckType") << 4 << "Возврат расхода" << 0;
        QTest::newRow("payment method") << QByteArray("cbPaymentTypeSign") << 7 << "7. Оплата кредита" << 7;
        QTest::newRow("tax") << QByteArray("cbTax1") << 10 << "10.НДС 7/107" << 10;
        QTest::newRow("payment object") << QByteArray("cbPaymentItemSign") << 31 << "33. ТМ" << 33;
        QTest::newRow("measure") << QByteArray("cbMeasureUnit") << 24 << "255. Иное" << 255;
        QTest::newRow("status") << QByteArray("cbProductAssignedStatus") << 8 << "255. Статус товара не изменился" << 255;
        QTest::newRow("department") << QByteArray("cbDepartment") << 17 << "16 отдел" << 0;
        QTest::newRow("tax system") << QByteArray("cbTaxSystem") << 5 << "ПСН" << 32;
    }
    void lists()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, count);
        QFETCH(QString, last);
        QFETCH(int, lastCode);
        QComboBox* c = combo(name.constData());
        QCOMPARE(c->count(), count);
        // Every list starts at its first entry.
        QCOMPARE(c->currentIndex(), 0);
        QCOMPARE(c->itemText(count - 1), last);
        if (lastCode)
            QCOMPARE(c->itemData(count - 1).toInt(), lastCode);
    }

    void enableRules()
    {
        auto* fractional = child<QCheckBox>(page.get(), "chkDivisionalQuantity");
        QVERIFY(edit("edtQuantity")->isEnabled());
        QVERIFY(!edit("edtNumerator")->isEnabled() && !edit("edtDenominator")->isEnabled());
        // Ticking the fraction box swaps the quantity field for the numerator and denominator.
        fractional->click();
        QVERIFY(!edit("edtQuantity")->isEnabled());
        QVERIFY(edit("edtNumerator")->isEnabled() && edit("edtDenominator")->isEnabled());
        QComboBox* status = combo("cbProductAssignedStatus");
        QVERIFY(!status->isEnabled());
        // The status list is enabled only for payment objects 30 to 33 and disabled again at index
        // 0.
        for (int code : {30, 31, 32, 33}) {
            combo("cbPaymentItemSign")->setCurrentIndex(combo("cbPaymentItemSign")->findData(code));
            QVERIFY(status->isEnabled());
        }
        combo("cbPaymentItemSign")->setCurrentIndex(0);
        QVERIFY(!status->isEnabled());
    }

    // The open calls take the old receipt types, the item the calculation sign.
    void checkTypes_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("open");
        QTest::addColumn<int>("item");
        // The open call takes the old receipt types and the item takes the calculation sign. For
        // example, "Расход" opens with 1 and adds its item with 3.
        QTest::newRow("Приход") << 0 << 0 << 1;
        QTest::newRow("Возврат прихода") << 1 << 2 << 2;
        QTest::newRow("Расход") << 2 << 1 << 3;
        QTest::newRow("Возврат расхода") << 3 << 3 << 4;
    }
    void checkTypes()
    {
        QFETCH(int, index);
        QFETCH(int, open);
        QFETCH(int, item);
        combo("cbCheckType")->setCurrentIndex(index);
        click(page.get(), "btnOpenCheck");
        QCOMPARE(Driver().CheckType(), open);
        click(page.get(), "btnFNOperation");
        QCOMPARE(Driver().CheckType(), item);
        // Both commands are sent whatever the device answers.
        QCOMPARE(sent(), codes({MethodId::OpenCheck, MethodId::FNOperation}));
    }

    // A status chosen for marked goods is not sent once the object is no marked goods.
    void statusOnlyForMarkedGoods()
    {
        combo("cbPaymentItemSign")->setCurrentIndex(combo("cbPaymentItemSign")->findData(30));
        combo("cbProductAssignedStatus")->setCurrentIndex(2);
        click(page.get(), "btnFNOperation");
        QCOMPARE(Driver().ProductAssignedStatus(), 2);
        // With a payment object that is not marked goods, status 0 is sent instead of the chosen
        // 2. Index 0 carries payment object 1.
        combo("cbPaymentItemSign")->setCurrentIndex(0);
        click(page.get(), "btnFNOperation");
        QCOMPARE(Driver().ProductAssignedStatus(), 0);
        QCOMPARE(Driver().PaymentItemSign(), 1);
    }

    // A fractional item never reads the quantity field, whatever is left in it.
    void fractionalItemIgnoresTheQuantityField()
    {
        set("edtQuantity", QStringLiteral("abc"));
        // While the fraction box is ticked, "abc" in the quantity field is never parsed and the
        // item goes.
        child<QCheckBox>(page.get(), "chkDivisionalQuantity")->click();
        set("edtNumerator", QStringLiteral("1"));
        set("edtDenominator", QStringLiteral("3"));
        click(page.get(), "btnFNOperation");
        QCOMPARE(sent(), codes({MethodId::FNOperation}));
        QVERIFY(Driver().DivisionalQuantity());
        QCOMPARE(Driver().Denominator(), QStringLiteral("3"));
        // In use again, the field is read and refused.
        child<QCheckBox>(page.get(), "chkDivisionalQuantity")->click();
        device()->clearCommandLog();
        // Once the box is unticked, the field is parsed and refused, and no command is sent.
        click(page.get(), "btnFNOperation");
        QCOMPARE(errors, QStringList{QStringLiteral("\"abc\" не является числом")});
        errors.clear();
        QCOMPARE(sent(), QStringList());
    }

    void quantityTakesPointOrComma()
    {
        // A comma, a point and surrounding spaces are all accepted as 1.5.
        for (const char* text : {"1,5", "1.5", " 1.5 "}) {
            set("edtQuantity", QString::fromLatin1(text));
            click(page.get(), "btnFNOperation");
            QCOMPARE(Driver().Quantity(), 1.5);
        }
    }

    // A bad amount stops the handler before its driver call, naming the property.
    void badAmounts_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("price") << QByteArray("edtPrice") << "1x" << QByteArray("btnFNOperation") << "Цена";
        // Each row names the field's caption that the error message must contain.
        QTest::newRow("over the limit") << QByteArray("edtPrice") << "10995116277,01" << QByteArray("btnFNOperation") << "Цена";
        QTest::newRow("item sum") << QByteArray("edtSumm1Position") << "" << QByteArray("btnFNOperation") << "Сумма";
        QTest::newRow("credit") << QByteArray("edtSumm15") << "-" << QByteArray("btnFNCloseCheckEx") << "Кредит";
        QTest::newRow("VAT 7/107") << QByteArray("edtTaxValue10") << "1,2,3" << QByteArray("btnFNCloseCheckEx") << "НДС 7/107, сумма";
        QTest::newRow("cash in") << QByteArray("edtSumm1") << "a" << QByteArray("btnCashIncome") << "Наличн.";
    }
    void badAmounts()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, text);
        QFETCH(QByteArray, button);
        QFETCH(QString, name);
        set(field.constData(), text);
        click(page.get(), button.constData());
        // The message quotes the caption. No command is sent and all controls are enabled again
        // afterwards.
        QCOMPARE(errors, QStringList{QStringLiteral("Некорректное значение в поле\n\"%1\"").arg(name)});
        errors.clear();
        QCOMPARE(sent(), QStringList());
        QVERIFY(allEnabled(page.get()));
    }

    // A whole receipt through the page, read back from the FN's archive.
    void receipt()
    {
        registerAndOpenShift();
        set("edtName", QStringLiteral("Молоко"));
        set("edtPrice", QStringLiteral("12,50"));
        set("edtQuantity", QStringLiteral("2"));
        combo("cbTax1")->setCurrentIndex(1);
        combo("cbPaymentTypeSign")->setCurrentIndex(3);
        combo("cbMeasureUnit")->setCurrentIndex(combo("cbMeasureUnit")->findData(41));
        ok("btnOpenCheck");
        ok("btnFNOperation");
        ok("btnCheckSubTotal");
        QCOMPARE(memo(), QStringList{"Подытог чека: 25.00"});
        set("edtSumm1", QStringLiteral("30"));
        ok("btnFNCloseCheckEx");
        const qint64 number = Driver().DocumentNumber();
        const QStringList l = memo();
        // After closing, the memo holds the change, the document number and a line starting with
        // "ФП".
        QCOMPARE(l.size(), 3);
        QCOMPARE(l[0], QStringLiteral("Сдача: 5.00"));
        QCOMPARE(l[1], QStringLiteral("№ ФД : %1").arg(number));
        QVERIFY(l[2].startsWith(QStringLiteral("ФП   : ")));
        QCOMPARE(sent(), codes({MethodId::OpenCheck, MethodId::FNOperation, MethodId::CheckSubTotal, MethodId::FNCloseCheckEx}));

        const QStringList tags = documentTags(number);
        QCOMPARE(only(tags, {1030}), QStringList{"1030=Молоко"});
        QCOMPARE(only(tags, {1079, 1023, 1043}), (QStringList{"1079=12.50", "1023=2", "1043=25.00"}));
        // Payment method index 3 is written as 1214=4, and the measure chosen by its data 41 is
        // written as 2108=41.
        QCOMPARE(only(tags, {1214, 2108}), (QStringList{"1214=4", "2108=41"}));
        QCOMPARE(only(tags, {1031, 1020}), (QStringList{"1020=25.00", "1031=25.00"}));
    }

    // Closing refused: nothing is written, and the handler ends normally.
    void refusedClosingWritesNothing()
    {
        registerAndOpenShift();
        ok("btnOpenCheck");
        ok("btnFNOperation");
        // The memo is cleared even though the closing with 1 is refused, so the old text
        // disappears.
        child<QPlainTextEdit>(page.get(), "memResult")->setPlainText(QStringLiteral("старое"));
        set("edtSumm1", QStringLiteral("1"));
        click(page.get(), "btnFNCloseCheckEx");
        QVERIFY(Driver().ResultCode() != 0);
        QCOMPARE(memo(), QStringList());
        QVERIFY(allEnabled(page.get()));
    }

    // The sums are written only when the FN gave them; a refusal leaves the memo empty.
    void nonClearableSumms()
    {
        registerAndOpenShift();
        ok("btnOpenCheck");
        ok("btnFNOperation");
        set("edtSumm1", QStringLiteral("100"));
        ok("btnFNCloseCheckEx");
        // 777 is planted to show that a refused request does not write stale sums. The injected
        // code 0x02 refuses the next request, leaving the memo empty.
        Driver().setSumm1(zelmor::Currency::fromUnits(777));
        device()->injectResult(codeOf(MethodId::FNGetNonClearableSumm), 0x02, 1);
        click(page.get(), "btnFNGetNonClearableSumm");
        QCOMPARE(Driver().ResultCode(), 0x02);
        QCOMPARE(memo(), QStringList());
        ok("btnFNGetNonClearableSumm");
        // The next request succeeds and shows the 100 paid by the closing above.
        QCOMPARE(memo(), (QStringList{"Сумма 1: 100", "Сумма 2: 0", "Сумма 3: 0", "Сумма 4: 0"}));
    }

    // Cash in and out keep the memo: their result is the result line's.
    void cashKeepsTheMemo()
    {
        registerAndOpenShift();
        child<QPlainTextEdit>(page.get(), "memResult")->setPlainText(QStringLiteral("старое"));
        set("edtSumm1", QStringLiteral("1 000,5"));
        ok("btnCashIncome");
        QCOMPARE(Driver().Summ1(), zelmor::Currency::fromKopecks(100050));
        ok("btnCashOutcome");
        // Cash in and out leave the memo as it was.
        QCOMPARE(memo(), QStringList{"старое"});
        QCOMPARE(sent(), codes({MethodId::CashIncome, MethodId::CashOutcome}));
    }

    void adminCancel()
    {
        registerAndOpenShift();
        ok("btnOpenCheck");
        // A non-zero value is planted so the cancellation's reset to 0 is visible.
        Driver().setOperationBlockFirstString(5);
        ok("btnSysAdminCancelCheck");
        QCOMPARE(Driver().OperationBlockFirstString(), 0);
        // No receipt is open any more: an item is refused.
        click(page.get(), "btnFNOperation");
        QVERIFY(Driver().ResultCode() != 0);
    }

    // Without the agent page the item goes in and the error names the missing page.
    void agentVariantWithoutTheAgentPage()
    {
        registerAndOpenShift();
        ok("btnOpenCheck");
        // With no agent page the item is still sent, and the error names the missing page.
        click(page.get(), "btnFNOperationAgent");
        QCOMPARE(errors, QStringList{"Cannot find Agent page"});
        errors.clear();
        QCOMPARE(sent(), codes({MethodId::OpenCheck, MethodId::FNOperation}));
    }

    // Sign and supplier data only when there are any: no 1222 = 0, no empty 1224.
    void agentVariant_data()
    {
        QTest::addColumn<bool>("agentKind");
        QTest::addColumn<QString>("phones");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing ticked or typed") << false << "" << QStringList();
        QTest::newRow("agent kind only") << true << "" << QStringList{"1222=2"};
        // The phones are split at the comma, and each phone goes as a 1171 line inside 1224.
        QTest::newRow("supplier phones only") << false << "+79001112233, 84951234567"
                                              << QStringList{"1224", "  1171=+79001112233", "  1171=84951234567"};
    }
    void agentVariant()
    {
        QFETCH(bool, agentKind);
        QFETCH(QString, phones);
        QFETCH(QStringList, expected);
        TPages pages;
        page->SetOwner(&pages);
        // The guard is declared after pages, so it detaches the page before pages is destroyed.
        // The page itself lives until cleanup.
        const auto release = qScopeGuard([this] { page->SetOwner(nullptr); });
        auto* agent = new TfmFNAgent;
        agent->SetOwner(&pages);
        // chkAgent1 alone gives 1222=2. Left unticked, no 1222 tag is written at all.
        child<QCheckBox>(agent, "chkAgent1")->setChecked(agentKind);
        child<QLineEdit>(agent, "edt1171")->setText(phones);
        registerAndOpenShift();
        ok("btnOpenCheck");
        ok("btnFNOperationAgent");
        set("edtSumm1", QStringLiteral("100"));
        ok("btnFNCloseCheckEx");
        QCOMPARE(only(documentTags(Driver().DocumentNumber()), {1222, 1223, 1224, 1226}), expected);
    }

    // A refused item sends no agent data.
    void agentVariantStopsAtARefusedItem()
    {
        TPages pages;
        page->SetOwner(&pages);
        const auto release = qScopeGuard([this] { page->SetOwner(nullptr); });
        // With no shift open the item is refused, so only FNOperation is sent and no agent data
        // follows it.
        auto* agent = new TfmFNAgent;
        agent->SetOwner(&pages);
        child<QCheckBox>(agent, "chkAgent0")->setChecked(true);
        click(page.get(), "btnFNOperationAgent");
        QVERIFY(Driver().ResultCode() != 0);
        QCOMPARE(sent(), codes({MethodId::FNOperation}));
    }

    void catalogue()
    {
        const QList<TCatalogueGroup> groups = BrentatestCatalogue();
        // Builds each page with no parent, records its object name and title, and deletes it.
        auto titles = [](const TCatalogueGroup& g) {
            QStringList t;
            for (const auto& make : g.Pages) {
                std::unique_ptr<TPage> p(make(nullptr));
                t << p->objectName() + u':' + p->windowTitle();
            }
            return t;
        };
        // Group 2 holds these seven pages in this order.
        QCOMPARE(titles(groups[2]), (QStringList{"fmFNOperation:Операции ФН", "fmFNCheckAttributes:Атрибуты чека", "fmFNTag:Теги ОФД",
                                                 "fmFNOperation2:Чек коррекции (ФФД 1.05)", "fmFNKTN:КТ", "fmFNKTN2:КТ 2", "fmFNAgent:Агент"}));
        QVERIFY(titles(groups[7]).contains(QStringLiteral("fmPrintCheckAttributeParams:Печать реквизитов")));
    }

    // Last: the English catalogue stays installed.
    void english()
    {
        // Translations stay installed after this test, which is why it runs last.
        SetLanguage(QStringLiteral("EN"));
        QVERIFY(InstallTranslations(*QCoreApplication::instance(), qEnvironmentVariable("ZELMOR_TEST_BIN") + QStringLiteral("/locale")));
        TfmFNOperation p;
        QCOMPARE(p.windowTitle(), QStringLiteral("FN operations"));
        QCOMPARE(child<QPushButton>(&p, "btnFNCloseCheckEx")->text(), QStringLiteral("Extended receipt closing v2"));
        QCOMPARE(child<QComboBox>(&p, "cbPaymentItemSign")->itemText(0), QStringLiteral("1. Goods"));
        QStringList titles;
        const QList<TCatalogueGroup> groups = BrentatestCatalogue();
        for (const auto& make : groups[2].Pages) {
            std::unique_ptr<TPage> made(make(nullptr));
            titles << made->windowTitle();
        }
        // The English titles follow the same order as the Russian ones in catalogue.
        QCOMPARE(titles, (QStringList{"FN operations", "Receipt attributes", "OFD tags", "Correction receipt (FFD 1.05)", "Product code", "Product code 2", "Agent"}));
        // The codes stay those of the Russian items.
        QCOMPARE(child<QComboBox>(&p, "cbMeasureUnit")->itemData(1).toInt(), 10);
    }
};

QTEST_MAIN(TstFNOperation)
#include "tst_fnoperation.moc"
