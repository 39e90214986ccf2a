// "Чек коррекции (ФФД 1.05)": the correction receipt in one step with and without its basis,
// the old single-sum call, the values the lists send, refusals, and saving the memo.
#include "pages/receipt/fnoperation2.h"

#include "receipttest.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace receipttest;

namespace {
// Formats one memo line through nameValue with a label column 24 wide, so expected lines match the
// page's own layout, as in " Номер ФД                : 7".
QString L(const QString& label, const QString& value) { return nameValue(label, value, 24); }
} // namespace

class TstFNOperation2 : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    // Collects every message the page reports through the error handler; cleanup fails the test on
    // any that remain, so a test that expects a message must clear this list itself.
    QStringList errors;
    // Rebuilt in each init, so text typed into fields by one test never carries over into the
    // next.
    std::unique_ptr<TfmFNOperation2> page;

    // The memo split into lines, so tests can compare whole lines or pick one by position.
    QStringList memo() const { return lines(child<QPlainTextEdit>(page.get(), "Memo")); }
    QComboBox* combo(const char* name) const { return child<QComboBox>(page.get(), name); }
    void set(const char* name, const QString& text) { child<QLineEdit>(page.get(), name)->setText(text); }

private Q_SLOTS:
    void initTestCase()
    {
        // The device lease is held for the whole run and released with the test object, after
        // cleanupTestCase has freed the driver.
        lease = holdDevice();
        // Messages are recorded instead of shown, so a refusal never blocks the run on a dialog.
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init()
    {
        freshState(errors);
        device()->setProfile(QStringLiteral("fn"));
        // These receipts belong to format 1.05.
        Driver().WriteTableInt(17, 1, 17, 2);
        // The log is cleared after the table write, so sent() lists only the commands the page
        // itself issues.
        device()->clearCommandLog();
        page = std::make_unique<TfmFNOperation2>();
    }
    void cleanup()
    {
        // The page is destroyed before the check, so a message raised while it closes is caught
        // too.
        page.reset();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
    void cleanupTestCase() { FreeDriver(); }

    void lists()
    {
        // The caption keeps its trailing blank, so it is compared exactly.
        QCOMPARE(combo("cbCorrectionType")->itemText(0), QStringLiteral("0. Самостоятельно "));
        QCOMPARE(combo("cbCalculationSign")->count(), 2);
        // Six tax systems, which matches the indices 0 to 5 used in taxSystems_data.
        QCOMPARE(combo("cbTaxSystem")->count(), 6);
        QCOMPARE(child<QLineEdit>(page.get(), "edtSumm12")->maxLength(), 16);
        QCOMPARE(child<QLineEdit>(page.get(), "edtDocNumber")->maxLength(), 32);
    }

    // With the basis: begin, the two basis tags, the build; the receipt read back from the FN.
    void withBasis()
    {
        // The correction needs a registered device with an open shift; taxSystems skips this
        // because it checks only what reached the driver.
        registerAndOpenShift();
        // A purchase correction pays cash out of the drawer.
        Driver().setSumm1(zelmor::Currency::fromUnits(1000));
        // CashIncome must succeed before the log is cleared, so the drawer holds the cash and the
        // income command stays out of sent().
        QCOMPARE(Driver().CashIncome(), 0);
        device()->clearCommandLog();
        combo("cbCorrectionType")->setCurrentIndex(0);
        // The second calculation sign becomes 3 in the driver, the same value the FN then stores
        // under tag 1054.
        combo("cbCalculationSign")->setCurrentIndex(1);
        set("edtSumm1", QStringLiteral("150,5"));
        set("edtSumm2", QStringLiteral("150,50"));
        set("edtSumm10", QStringLiteral("150.5"));
        set("edtDocNumber", QStringLiteral("12-к"));
        // Each of the three sums is written differently, with a comma, a trailing zero and a
        // point; each must parse, or the button would report a field error and send nothing, as
        // badSum shows.
        child<QDateEdit>(page.get(), "dtpDate")->setDate(QDate(2026, 2, 3));
        click(page.get(), "btnFNBuildCorrectionReceiptBasis");
        // On failure the message gives every command sent and the driver's description of the
        // result code.
        QVERIFY2(Driver().ResultCode() == 0, qPrintable(device()->commandLog().join(u' ') + Driver().ResultCodeDescription()));
        // The begin is followed by one FNSendTag per basis tag, the document number and the date,
        // and only then the build.
        QCOMPARE(sent(), codes({MethodId::FNBeginCorrectionReceipt, MethodId::FNSendTag, MethodId::FNSendTag,
                                MethodId::FNBuildCorrectionReceipt2}));
        TDriver& D = Driver();
        QCOMPARE(D.CalculationSign(), 3);
        QCOMPARE(D.CorrectionType(), 0);
        const qint64 number = D.DocumentNumber();
        // Compared in its unsigned 32-bit form, which is how the memo prints the fiscal sign.
        const QString sign = QString::number(quint32(D.FiscalSign()));
        // The memo holds three lines: the receipt number, the FD number and the fiscal sign.
        QCOMPARE(memo(), (QStringList{L("Номер чека", QString::number(D.ReceiptNumber())), L("Номер ФД", QString::number(number)),
                                      L("Фискальный признак", sign)}));
        // documentTags reads the stored document back from the FN as "tag=value" strings, and only
        // keeps those with the listed tag numbers.
        const QStringList tags = documentTags(number);
        // The document number from edtDocNumber comes back unchanged, Cyrillic letter included.
        QVERIFY2(only(tags, {1179}) == QStringList{"1179=12-к"}, qPrintable(tags.join(u'\n')));
        // The date from dtpDate comes back day first with dots; only the start of the value is
        // compared.
        QVERIFY(only(tags, {1178}).value(0).startsWith(QStringLiteral("1178=03.02.2026")));
        QCOMPARE(only(tags, {1054}), QStringList{"1054=3"});
    }

    // The tax-system index is a bit of the mask.
    void taxSystems_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("taxType");
        QTest::newRow("Общая") << 0 << 1;
        // Index 2 sets bit 2: 1 << 2 = 4; index 5 gives 1 << 5 = 32.
        QTest::newRow("УСН доход - расход") << 2 << 4;
        QTest::newRow("ПСН") << 5 << 32;
    }
    void taxSystems()
    {
        QFETCH(int, index);
        QFETCH(int, taxType);
        combo("cbTaxSystem")->setCurrentIndex(index);
        // The one-step button without a basis sends only the build, with no begin and no tags.
        click(page.get(), "btnFNBuildCorrectionReceipt2");
        QCOMPARE(Driver().TaxType(), taxType);
        QCOMPARE(sent(), codes({MethodId::FNBuildCorrectionReceipt2}));
    }

    // The single-sum button: one total and the calculation sign, sent as FNBuildCorrectionReceipt.
    void version1()
    {
        registerAndOpenShift();
        Driver().setSumm1(zelmor::Currency::fromUnits(1000));
        QCOMPARE(Driver().CashIncome(), 0);
        device()->clearCommandLog();
        combo("cbCalculationSign")->setCurrentIndex(1);
        set("edtSumm1", QStringLiteral("10"));
        click(page.get(), "btnFNBuildCorrectionReceipt");
        // The same second list item that gives CalculationSign 3 in withBasis gives CheckType 3
        // through this call.
        QCOMPARE(Driver().CheckType(), 3);
        QCOMPARE(Driver().Summ1(), zelmor::Currency::fromUnits(10));
        QCOMPARE(sent(), codes({MethodId::FNBuildCorrectionReceipt}));
        QCOMPARE(Driver().ResultCode(), 0);
        // The second memo line is the FD number of the document just made.
        QCOMPARE(memo().value(1), L("Номер ФД", QString::number(Driver().DocumentNumber())));
        // The FN stores the sum of 10 as "10.00" under tag 1020, next to sign 3 under 1054.
        QCOMPARE(only(documentTags(Driver().DocumentNumber()), {1054, 1020}), (QStringList{"1054=3", "1020=10.00"}));
    }

    // A refused begin or basis tag stops before the receipt is built; the memo stays empty.
    void refusals_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("begin") << int(MethodId::FNBeginCorrectionReceipt) << codes({MethodId::FNBeginCorrectionReceipt});
        QTest::newRow("basis") << int(MethodId::FNSendTag) << codes({MethodId::FNBeginCorrectionReceipt, MethodId::FNSendTag});
    }
    void refusals()
    {
        QFETCH(int, method);
        QFETCH(QStringList, expected);
        registerAndOpenShift();
        // The injected result code 0x02 is what the driver reports after the click, so the page
        // must stop at that command.
        device()->injectResult(codeOf(MethodId(method)), 0x02, 1);
        // Old memo text is set first so the test can see the page clear it even though the
        // operation fails.
        child<QPlainTextEdit>(page.get(), "Memo")->setPlainText(QStringLiteral("старое"));
        click(page.get(), "btnFNBuildCorrectionReceiptBasis");
        QCOMPARE(Driver().ResultCode(), 0x02);
        QCOMPARE(sent(), expected);
        QCOMPARE(memo(), QStringList());
        // The page's controls are enabled again after the refusal.
        QVERIFY(allEnabled(page.get()));
        // Cancels whatever document the refused sequence left open in the FN before the next test
        // begins.
        Driver().FNCancelDocument();
    }

    void badSum()
    {
        set("edtSumm19", QStringLiteral("1;2"));
        click(page.get(), "btnFNBuildCorrectionReceipt2");
        // The message names the field by its caption, not by the widget name.
        QCOMPARE(errors, QStringList{"Некорректное значение в поле\n\"Сумма рас. рпл расч. ст. 5/105\""});
        // Cleared so cleanup's check for unexpected messages passes.
        errors.clear();
        QCOMPARE(sent(), QStringList());
    }

    void saveWritesTheMemo()
    {
        QTemporaryDir dir;
        child<QPlainTextEdit>(page.get(), "Memo")->setPlainText(QStringLiteral(" Номер ФД                : 7"));
        // The handler is registered before the click because the file dialog is modal and blocks
        // until accepted.
        onModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            dialog->setDirectory(dir.path());
            // The name is given without an extension; the page saves it as correction.txt, with
            // the memo's text and a closing newline.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("correction"));
            static_cast<QDialog*>(dialog)->accept();
        });
        click(page.get(), "btnSave");
        // The temporary directory, and the file in it, are removed when dir goes out of scope.
        QFile f(dir.filePath(QStringLiteral("correction.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral(" Номер ФД                : 7\n"));
    }
};

QTEST_MAIN(TstFNOperation2)
#include "tst_fnoperation2.moc"
