// "РНМ" and "Минимизация ЭФ": the RNM made from the fields, digits only even when pasted, the
// factory number from the register; the EF mask read into its boxes, written with the bits the
// page does not show, and the tags the register then leaves out of its receipts.
#include "pages/fn/minimizeef.h"
#include "pages/fn/rnm.h"

#include "../receipt/receipttest.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>

using namespace receipttest;

// Drives the RNM and EF minimisation pages against the register held by the lease. Error messages
// from the pages collect in errors, and every test must end with none.
class TstRnmEf : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    // Filled by the handler set in initTestCase, and cleanup fails the test if anything arrived.
    QStringList errors;

    // Reads table 17, row 1, field 28, the cell that efMask writes and then sees in the page's
    // edtValue. It returns -1 when the read fails, a value no mask in these tests takes.
    static qint64 readField28()
    {
        TDriver& D = Driver();
        D.setTableNumber(17);
        D.setRowNumber(1);
        D.setFieldNumber(28);
        if (D.ReadTable() != 0)
            return -1;
        return D.ValueOfFieldInteger();
    }
    // Writes the same cell as an integer and returns the driver's result code, which is 0 on
    // success.
    static int writeField28(qint64 value)
    {
        TDriver& D = Driver();
        D.setTableNumber(17);
        D.setRowNumber(1);
        D.setFieldNumber(28);
        D.setValueOfFieldString(QString());
        D.setValueOfFieldInteger(value);
        return D.WriteTable();
    }

private Q_SLOTS:
    void initTestCase()
    {
        lease = holdDevice();
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init()
    {
        // Each test starts from a fresh register state in the fn profile, so a mask written in one
        // test does not reach the next.
        freshState(errors);
        device()->setProfile(QStringLiteral("fn"));
    }
    void cleanup() { QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n'))); }
    void cleanupTestCase() { FreeDriver(); }

    void generate_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("inn");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("rnm");
        // The RNM is 16 digits. The first 10 are the number padded with zeros (0000000001,
        // 0000000123), and the last 6 change with the INN and serial. An empty INN and serial
        // still give a value.
        QTest::newRow("empty INN and serial") << "1" << "" << "" << "0000000001059332";
        QTest::newRow("short parts") << "123" << "7707083893" << "0012345678901234" << "0000000123014803";
        QTest::newRow("full widths") << "1" << "123456789012" << "12345678901234567890" << "0000000001035193";
    }
    void generate()
    {
        QFETCH(QString, number);
        QFETCH(QString, inn);
        QFETCH(QString, serial);
        QFETCH(QString, rnm);
        TfmRNM page;
        child<QLineEdit>(&page, "edtNumber")->setText(number);
        child<QLineEdit>(&page, "edtINN")->setText(inn);
        child<QLineEdit>(&page, "edtSerial")->setText(serial);
        click(&page, "btnGenerateRNM");
        QCOMPARE(child<QLineEdit>(&page, "edtRNM")->text(), rnm);
    }

    void digitsOnly()
    {
        TfmRNM page;
        QLineEdit* inn = child<QLineEdit>(&page, "edtINN");
        inn->setFocus();
        // Keys that are not digits are dropped one by one, so typing 77a0-7 leaves 7707.
        QTest::keyClicks(inn, QStringLiteral("77a0-7"));
        QCOMPARE(inn->text(), QStringLiteral("7707"));
        QApplication::clipboard()->setText(QStringLiteral("12x3"));
        // A paste that holds any non-digit is refused as a whole, not filtered, so the text stays
        // 7707.
        inn->paste();
        QCOMPARE(inn->text(), QStringLiteral("7707"));
        QApplication::clipboard()->setText(QStringLiteral("083893"));
        // A paste of digits only is added at the cursor, which makes the 10-digit INN.
        inn->paste();
        QCOMPARE(inn->text(), QStringLiteral("7707083893"));
        QCOMPARE(child<QLineEdit>(&page, "edtSerial")->maxLength(), 20);
        QCOMPARE(child<QLineEdit>(&page, "edtNumber")->maxLength(), 10);
    }

    void readSerial()
    {
        TfmRNM page;
        click(&page, "btnReadSerialNumber");
        QCOMPARE(Driver().ResultCode(), 0);
        // The serial field takes the factory number that the register reports.
        QCOMPARE(child<QLineEdit>(&page, "edtSerial")->text(), device()->serialNumber());
    }

    void efMask()
    {
        TfmMinimizeEF page;
        // 3073 is 2048 + 1024 + 1, which is bits 11, 10 and 0.
        QCOMPARE(writeField28(3073), 0);
        click(&page, "btnRead");
        QCOMPARE(child<QLineEdit>(&page, "edtValue")->text(), QStringLiteral("3073"));
        QString ticked;
        for (QCheckBox* b : page.findChildren<QCheckBox*>())
            if (b->isChecked())
                ticked += b->objectName() + u' ';
        QCOMPARE(ticked, QStringLiteral("chkBit0 chkBit10 chkBit11 "));

        // Bits the page does not show (6 here) survive a write.
        QCOMPARE(writeField28(64 + 1), 0);
        // The read gives 65, bits 6 and 0. Unticking bit 0 and ticking bit 2 leaves 64 + 4 = 68,
        // and bit 6 is kept even though no box shows it.
        click(&page, "btnRead");
        child<QCheckBox>(&page, "chkBit0")->click();
        child<QCheckBox>(&page, "chkBit2")->click();
        QCOMPARE(child<QLineEdit>(&page, "edtValue")->text(), QStringLiteral("68"));
        click(&page, "btnWrite");
        QCOMPARE(Driver().ResultCode(), 0);
        // Reading the cell back shows the write sent the hidden bit as well as the shown ones.
        QCOMPARE(readField28(), 68);
    }

    // With the VAT rate and the user's INN left out, receipts carry neither.
    void registerLeavesTagsOut()
    {
        // Fiscalises the register and opens a shift so that sales can be closed.
        registerAndOpenShift();
        // Makes one sale of 10 and returns its document number. Each failed step returns its own
        // negative value, so the checks below fail on before > 0 or after > 0.
        const auto sale = [] {
            TDriver& D = Driver();
            D.setCheckType(0);
            if (D.OpenCheck() != 0)
                return qint64(-1);
            D.setCheckType(1);
            D.setPrice(*zelmor::Currency::parse(QStringLiteral("10")));
            D.setQuantity(1);
            D.setTax1(1);
            D.setPaymentItemSign(1);
            D.setStringForPrinting(QStringLiteral("Товар"));
            if (D.FNOperation() != 0)
                return qint64(-2);
            D.setSumm1(*zelmor::Currency::parse(QStringLiteral("10")));
            D.setTaxType(1);
            if (D.FNCloseCheckEx() != 0)
                return qint64(-3);
            return D.DocumentNumber();
        };
        const qint64 before = sale();
        QVERIFY(before > 0);
        // Before the mask, both tags are in the receipt, so their absence later comes from the
        // mask.
        QVERIFY(!only(documentTags(before), {1018}).isEmpty());
        QVERIFY(!only(documentTags(before), {1199}).isEmpty());
        // Sets bits 1 and 10, which is 2 + 1024 = 1026. It takes effect on the next receipt with
        // no re-registration in between.
        QCOMPARE(writeField28((1 << 1) | (1 << 10)), 0);
        const qint64 after = sale();
        QVERIFY(after > 0);
        QCOMPARE(only(documentTags(after), {1018}), QStringList());
        QCOMPARE(only(documentTags(after), {1199}), QStringList());
        // Tag 1030 is still present, so the receipt was written with its other tags and only the
        // two masked ones are gone.
        QVERIFY(!only(documentTags(after), {1030}).isEmpty());
    }
};

QTEST_MAIN(TstRnmEf)
#include "tst_rnmef.moc"
