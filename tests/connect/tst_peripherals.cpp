// The peripheral pages of "Прочее": the open/cancel receipt test on its worker thread, the
// presenter, the IBM-protocol printer's status, the error description and the extended service
// settings, each against the embedded register.
#include "connecttest.h"
#include "userdata.h"
#include "pages/connect/cashcore.h"
#include "pages/connect/extendedservice.h"
#include "pages/connect/ibmprinter.h"
#include "pages/connect/presenter.h"
#include "pages/connect/receipttest.h"
#include "shell/untutil.h"
#include "protocol/innrnm.h"
#include "protocol/resultcodes.h"
#include "zelmor/zelmor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace connecttest;
using zelmor::MethodId;

namespace {

std::uint16_t codeOf(MethodId id) { return zelmor::methodInfo(id).code; }

QString text(QObject* page, const char* name) { return child<QLabel>(page, name)->text(); }

int commandCount(const QString& code)
{
    int n = 0;
    for (const QString& line : device()->commandLog())
        n += line.startsWith(code + u' ') ? 1 : 0;
    return n;
}

// The register's mode as its long status reports it (8: a receipt is open).
int ecrMode()
{
    if (Driver().GetECRStatus() != 0)
        return -1;
    return Driver().ECRMode();
}

// A receipt printed and cut: on a register with a presenter it enters the presenter's store.
void cutReceipt()
{
    Driver().setStringForPrinting(QStringLiteral("Строка"));
    QCOMPARE(Driver().PrintString(), 0);
    Driver().setCutType(true);
    QCOMPARE(Driver().CutCheck(), 0);
}

void ensureRegistered()
{
    TDriver& D = Driver();
    QCOMPARE(D.FNGetStatus(), 0);
    if ((D.FNLifeState() & 0x0F) == 3)
        return;
    D.setINN(QStringLiteral("7700000009"));
    D.setKKTRegistrationNumber(MakeRNM(QStringLiteral("1"), QStringLiteral("7700000009"), device()->serialNumber()));
    D.setTaxType(1);
    D.setWorkMode(0);
    userdata::fill(*device());
    QCOMPARE(D.FNBuildRegistrationReport(), 0);
}

void closeShift()
{
    if (Driver().GetECRStatus() == 0 && Driver().ECRMode() != 4)
        QCOMPARE(Driver().PrintReportWithCleaning(), 0);
}

} // namespace

class TstPeripherals : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    QStringList errors;

private Q_SLOTS:
    void initTestCase()
    {
        lease = holdDevice();
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    // Receipts need a registered FN; a register switched to another model has a new one.
    void init()
    {
        freshState(errors);
        ensureRegistered();
    }
    void cleanup()
    {
        device()->setLinkDelay(0);
        device()->clearInjections();
    }
    void cleanupTestCase() { FreeDriver(); }

    // ---- receipt test ----

    // Every round prints, cuts, reads registers 193-208, opens and cancels a receipt; the run
    // ends after the total, disconnected.
    void receiptTestRounds()
    {
        TfmTest page;
        child<QLineEdit>(&page, "edtRepCount")->setText(QStringLiteral("3"));
        device()->clearCommandLog();
        click(&page, "btnStart");
        QVERIFY(!child<QPushButton>(&page, "btnStart")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 20000);
        QCOMPARE(text(&page, "lblDone"), QStringLiteral("3"));
        QCOMPARE(text(&page, "lblErrCount"), QStringLiteral("0"));
        QCOMPARE(commandCount(QStringLiteral("8D")), 3);
        QCOMPARE(commandCount(QStringLiteral("88")), 3);
        QCOMPARE(commandCount(QStringLiteral("1A")), 3 * (TfmTest::LastRegister - TfmTest::FirstRegister + 1));
        QVERIFY(!Driver().Connected());
        QVERIFY(child<QPushButton>(&page, "btnStart")->isEnabled());
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled());
        QVERIFY(text(&page, "lblError").isEmpty());
        QVERIFY(errors.isEmpty());
        QVERIFY(screenshot(&page, "receipttest"));
    }

    // "Прервать" while the register opens a receipt: the receipt is cancelled before the run
    // ends, never left open. A total of 0 runs until stopped.
    void stopLeavesNoOpenReceipt()
    {
        TfmTest page;
        child<QLineEdit>(&page, "edtRepCount")->setText(QStringLiteral("0"));
        device()->setLinkDelay(150);
        device()->clearCommandLog();
        click(&page, "btnStart");
        // The delay comes after the command is done: the worker waits for OpenCheck's answer.
        QTRY_VERIFY_WITH_TIMEOUT(device()->commandLog().value(device()->commandLog().size() - 1).startsWith(QStringLiteral("8D -> 00")), 30000);
        click(&page, "btnStop");
        QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 10000);
        device()->setLinkDelay(0);
        QVERIFY(device()->commandLog().constLast().startsWith(QStringLiteral("88 -> 00")));
        QCOMPARE(text(&page, "lblDone"), QStringLiteral("1"));
        QVERIFY(ecrMode() != 8);
        QVERIFY(errors.isEmpty());
    }

    // A failing receipt with stop-on-error ends the run in its first round and says why; without
    // it, failures are counted and the run goes on to its total with no error shown.
    void receiptTestErrors_data()
    {
        QTest::addColumn<bool>("stopOnError");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("failures");
        QTest::newRow("stop") << true << 1 << 1;
        QTest::newRow("go on") << false << 3 << 2;
    }
    void receiptTestErrors()
    {
        QFETCH(bool, stopOnError);
        QFETCH(int, done);
        QFETCH(int, failures);
        TfmTest page;
        child<QLineEdit>(&page, "edtRepCount")->setText(QStringLiteral("3"));
        child<QCheckBox>(&page, "chbStopOnError")->setChecked(stopOnError);
        device()->injectResult(codeOf(MethodId::OpenCheck), 0x4A, 2);
        click(&page, "btnStart");
        QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 20000);
        QCOMPARE(text(&page, "lblDone").toInt(), done);
        QCOMPARE(text(&page, "lblErrCount").toInt(), failures);
        if (stopOnError)
            QCOMPARE(text(&page, "lblError"), QStringLiteral("Ошибка: 74, ") + zelmor::resultCodeDescription(0x4A));
        else
            QVERIFY(text(&page, "lblError").isEmpty());
        QVERIFY(ecrMode() != 8);
    }

    // A total that is no number: the conversion error, nothing started.
    void receiptTestBadTotal()
    {
        TfmTest page;
        child<QLineEdit>(&page, "edtRepCount")->setText(QStringLiteral("abc"));
        click(&page, "btnStart");
        QCOMPARE(errors.size(), 1);
        QVERIFY(!page.Running());
        QVERIFY(child<QPushButton>(&page, "btnStart")->isEnabled());
        errors.clear();
    }

    // Gone mid-run: the page joins its worker, which leaves no receipt open.
    void receiptTestDestroyedMidRun()
    {
        auto* page = new TfmTest;
        child<QLineEdit>(page, "edtRepCount")->setText(QStringLiteral("0"));
        click(page, "btnStart");
        QTRY_VERIFY(child<QLabel>(page, "lblDone")->text().toInt() > 1);
        delete page;
        QCoreApplication::sendPostedEvents();
        QVERIFY(ecrMode() != 8);
    }

    // ---- presenter ----

    // The receipt's way through the presenter as its two sensors report it: each command moves
    // it, the shutter closed keeps it in, and with nothing in the store there is nothing to issue.
    void presenter()
    {
        device()->setProfile(QStringLiteral("kiosk"));
        Driver().Disconnect();
        TfmPresenter page;
        auto* memo = child<QPlainTextEdit>(&page, "Memo");
        auto sensors = [&] {
            click(&page, "btnGetStatus");
            return lines(memo);
        };
        auto expect = [](bool in, bool out) {
            return QStringList{QStringLiteral("Бумага на входе в накопитель ") + BoolToYesNo(in),
                               QStringLiteral("Бумага на выходе из накопителя ") + BoolToYesNo(out)};
        };
        QCOMPARE(sensors(), expect(false, false));
        click(&page, "btnOutputReceipt");
        QCOMPARE(Driver().ResultCode(), int(zelmor::D_WRONGSTATE));

        cutReceipt();
        QCOMPARE(sensors(), expect(true, false));
        click(&page, "btnCloseScreen");
        click(&page, "btnOutputReceipt");
        QCOMPARE(Driver().ResultCode(), int(zelmor::D_WRONGSTATE)); // the shutter is in the way
        click(&page, "btnRetainReceipt");
        QCOMPARE(Driver().ResultCode(), 0);
        click(&page, "btnOpenScreen");
        click(&page, "btnOutputRetained");
        QCOMPARE(sensors(), expect(true, true)); // out at the exit, held by its tail
        vkkt::takeReceipt(*device());
        QCOMPARE(sensors(), expect(true, true));
        click(&page, "btnCloseScreen"); // pulls it back in
        QCOMPARE(sensors(), expect(true, false));
        click(&page, "btnOpenScreen");
        click(&page, "btnOutputReceipt");
        QCOMPARE(sensors(), expect(false, true));
        vkkt::takeReceipt(*device());
        QCOMPARE(sensors(), expect(false, false));
        QVERIFY(errors.isEmpty());
        QVERIFY(screenshot(&page, "presenter"));

        // A register without a presenter refuses its commands.
        device()->setProfile(QStringLiteral("fn"));
        Driver().Disconnect();
        click(&page, "btnOpenScreen");
        QCOMPARE(Driver().ResultCode(), int(zelmor::D_NOTSUPPORTED));
    }

    // ---- IBM printer ----

    // The status bytes and flags come from the register's state; the page shows each bit.
    void ibmLongStatus_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("present");
        QTest::newRow("idle") << "" << QStringList{"Байт состояния 2: 72 = 0x48h", "2.3 [x] Reserved. Always equals 1", "2.6 [x] Buffer empty", "1.5 [ ] Ribbon cover open", "5.5 [x] Reserved. Defaults to 1", "7.3 [ ] Cash drawer status", "[ ] Смена открыта", "[ ] Фискализирована"};
        QTest::newRow("lid open") << "lid" << QStringList{"1.5 [x] Ribbon cover open", "Байт состояния 1: 47 = 0x2Fh"};
        QTest::newRow("no paper") << "paper" << QStringList{"1.6 [x] Cash receipt print error"};
        QTest::newRow("drawer open") << "drawer" << QStringList{"7.3 [x] Cash drawer status", "Байт состояния 7: 40 = 0x28h"};
        QTest::newRow("lines printed") << "lines" << QStringList{"Байт состояния 6: 3 = 0x3h", "    Contains the current line count"};
        QTest::newRow("shift open") << "shift" << QStringList{"[x] Смена открыта", "[x] Фискализирована", "[x] Активизирована", "[ ] 24 часа кончились"};
    }
    void ibmLongStatus()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, present);
        device()->setProfile(QStringLiteral("kiosk"));
        Driver().Disconnect();
        closeShift();
        cutReceipt();
        if (state == u"lid")
            vkkt::setLidOpen(*device(), true);
        if (state == u"paper")
            vkkt::setReceiptPaper(*device(), false);
        if (state == u"drawer") {
            Driver().setDrawerNumber(0);
            QCOMPARE(Driver().OpenDrawer(), 0);
        }
        if (state == u"lines")
            for (int i = 0; i < 3; ++i) {
                Driver().setStringForPrinting(QStringLiteral("x"));
                QCOMPARE(Driver().PrintString(), 0);
            }
        if (state == u"shift") {
            ensureRegistered();
            QCOMPARE(Driver().OpenSession(), 0);
        }
        TfmIBMPrinter page;
        click(&page, "btnLongRequest");
        vkkt::setLidOpen(*device(), false);
        vkkt::setReceiptPaper(*device(), true);
        vkkt::closeDrawer(*device());
        QCOMPARE(Driver().ResultCode(), 0);
        const QStringList out = lines(child<QPlainTextEdit>(&page, "Memo"));
        // 12 values, the byte block, the flags, the bit block (six full bytes, 4 and 6 short).
        QCOMPARE(out.size(), 12 + 10 + 1 + 5 + 6 * 10 + 2 + 3 + 1);
        QCOMPARE(out[0], QStringLiteral("30         Номер оператора"));
        QCOMPARE(out[12], QString(37, u'-'));
        QCOMPARE(out[21], QString(37, u'-'));
        QCOMPARE(out[22], QStringLiteral("Флаги: %1").arg(Driver().IBMFlags()));
        QCOMPARE(out.constLast(), QString(37, u'-'));
        for (const QString& line : present)
            QVERIFY2(out.contains(line), qPrintable(line + u'\n' + out.join(u'\n')));
        // Byte 4 has no bit lines: its line is followed by the next separator.
        qsizetype byte4 = -1;
        for (qsizetype i = 0; i < out.size(); ++i)
            if (out[i].startsWith(QStringLiteral("Байт состояния 4: ")))
                byte4 = i;
        QCOMPARE(out.value(byte4 + 1), QString(37, u'-'));
        if (state == u"shift") {
            QVERIFY(screenshot(&page, "ibmprinter"));
            closeShift();
        }
    }

    // The short status; a model without the printer's status leaves the memo empty.
    void ibmShortStatus()
    {
        device()->setProfile(QStringLiteral("kiosk"));
        Driver().Disconnect();
        TfmIBMPrinter page;
        click(&page, "btnShortRequest");
        QStringList out = lines(child<QPlainTextEdit>(&page, "Memo"));
        QCOMPARE(out.size(), 1 + 10 + 1 + 1 + 6 * 10 + 2 + 3 + 1);
        QCOMPARE(out[0], QStringLiteral("Номер оператора: 30"));
        QCOMPARE(out[12], QStringLiteral("[x] Буфер печати пуст"));

        device()->setProfile(QStringLiteral("fn"));
        Driver().Disconnect();
        click(&page, "btnLongRequest");
        QCOMPARE(Driver().ResultCode(), int(zelmor::D_NOTSUPPORTED));
        QVERIFY(lines(child<QPlainTextEdit>(&page, "Memo")).isEmpty());
        click(&page, "btnClear");
    }

    // ---- CashCore ----

    void cashCore()
    {
        TfmCashCore page;
        child<QSpinBox>(&page, "seErrorCode")->setValue(0x4A);
        click(&page, "btnReadErrorDescription");
        QCOMPARE(Driver().ResultCode(), 0);
        const QString text = child<QLineEdit>(&page, "edtDescription")->text();
        QVERIFY(!text.isEmpty());
        child<QSpinBox>(&page, "seErrorCode")->setValue(300);
        click(&page, "btnReadErrorDescription");
        QCOMPARE(Driver().ResultCode(), int(zelmor::D_BADPARAM));
        QCOMPARE(child<QLineEdit>(&page, "edtDescription")->text(), text);
        QVERIFY(screenshot(&page, "cashcore"));
    }

    // ---- extended service ----

    // Each button writes its field of the service table (or sends its command) and the register
    // keeps it; the operator's password is back afterwards.
    void serviceSettings_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("value");
        QTest::newRow("FN workaround on") << "btnFnWorkaroundOn" << 14 << 1;
        QTest::newRow("FN workaround off") << "btnFnWorkaroundOff" << 14 << 0;
        QTest::newRow("narrow tape") << "btnNarrowTape" << 7 << 1;
        QTest::newRow("wide tape") << "btnWideTape" << 7 << 0;
        QTest::newRow("FN timeout 2") << "btnFnTimeout2" << 10 << 2;
        QTest::newRow("FN timeout 30") << "btnFnTimeout30" << 10 << 30;
        QTest::newRow("paper sensor low") << "btnSensorLow" << 11 << 50;
        QTest::newRow("paper sensor back") << "btnSensorDefault" << 11 << 130;
        QTest::newRow("logging") << "btnLogging" << 15 << 2;
        QTest::newRow("100 Mbit on") << "btnEthernet100On" << 22 << 1;
        QTest::newRow("100 Mbit off") << "btnEthernet100Off" << 22 << 0;
    }
    void serviceSettings()
    {
        QFETCH(QString, button);
        QFETCH(int, field);
        QFETCH(int, value);
        TfmExtendedService page;
        child<QComboBox>(&page, "cbLogging")->setCurrentIndex(2);
        // Opposite first, so that the button's value is seen to arrive.
        device()->control([&](vkkt::Device& d) { d.tables().setValue(10, 1, field, qlonglong(value == 0 ? 1 : 0)); });
        Driver().setPassword(30);
        click(&page, button.toLatin1().constData());
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(tableValue(10, field).toInt(), value);
        QCOMPARE(Driver().Password(), 30);
        QVERIFY(errors.isEmpty());
    }

    // The operator's password comes back whichever step fails; without the service password the
    // register refuses the service table.
    void servicePasswordRestored_data()
    {
        QTest::addColumn<int>("failing");
        QTest::newRow("field structure") << int(codeOf(MethodId::GetFieldStruct));
        QTest::newRow("write") << int(codeOf(MethodId::WriteTable));
    }
    void servicePasswordRestored()
    {
        QFETCH(int, failing);
        TfmExtendedService page;
        device()->control([](vkkt::Device& d) { d.tables().setValue(10, 1, 10, qlonglong(5)); });
        Driver().setPassword(30);
        device()->injectResult(std::uint16_t(failing), 0x02, 1);
        click(&page, "btnFnTimeout30");
        QCOMPARE(Driver().ResultCode(), 2);
        QCOMPARE(Driver().Password(), 30);
        QCOMPARE(tableValue(10, 10).toInt(), 5);

        Driver().setTableNumber(10);
        Driver().setRowNumber(1);
        Driver().setFieldNumber(10);
        Driver().setValueOfFieldInteger(30);
        QCOMPARE(Driver().WriteTable(), int(zelmor::D_WRONGPASSWORD));
    }

    // The print forms as table writes; on a register without table 17 the writes stop there and
    // those of table 1 before it stay.
    void printForms()
    {
        TfmExtendedService page;
        click(&page, "btnCompactForm");
        QCOMPARE(Driver().ResultCode(), 0);
        const QList<QList<int>> compact = {{1, 16, 3}, {1, 29, 2}, {17, 18, 6}, {17, 56, 6}, {8, 1, 1}, {8, 2, 5}, {8, 17, 5}, {8, 18, 4}, {8, 19, 5}, {8, 24, 5}};
        for (const auto& w : compact)
            QCOMPARE(tableValue(w[0], w[1]).toInt(), w[2]);
        click(&page, "btnClassicForm");
        const QList<QList<int>> classic = {{1, 16, 1}, {1, 29, 4}, {17, 18, 0}, {17, 56, 0}, {8, 1, 1}, {8, 2, 1}, {8, 17, 1}, {8, 18, 2}, {8, 23, 1}, {8, 24, 5}};
        for (const auto& w : classic)
            QCOMPARE(tableValue(w[0], w[1]).toInt(), w[2]);

        device()->setProfile(QStringLiteral("fm"));
        Driver().Disconnect();
        click(&page, "btnCompactForm");
        QCOMPARE(Driver().ResultCode(), int(zelmor::D_NOTABLE));
        QCOMPARE(tableValue(1, 16).toInt(), 3);
        QCOMPARE(tableValue(1, 29).toInt(), 2);
        QCOMPARE(tableValue(8, 2).toInt(), 1);
    }

    // The board's version text, past its two id bytes; the FN's OSU support in words, and an
    // empty field when the FN cannot say.
    void versionAndOsu()
    {
        TfmExtendedService page;
        click(&page, "btnBoardVersion");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(child<QLineEdit>(&page, "edtBoardVersion")->text(),
                 device()->profile().softVersion + u' ' + QString::number(device()->profile().softBuild));
        click(&page, "btnOSUSupport");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(child<QLineEdit>(&page, "edtOSUSupport")->text(), QStringLiteral("0x00, ФН поддерживает ОСУ, режим ОСУ не активен"));
        QVERIFY(screenshot(&page, "extendedservice"));
        device()->injectResult(codeOf(MethodId::FNGetOSUSupportStatus), 0x02, 1);
        click(&page, "btnOSUSupport");
        QVERIFY(child<QLineEdit>(&page, "edtOSUSupport")->text().isEmpty());
    }

    // The clock put back to the last fiscal document's time, with the firmware's key only; and
    // the other service commands a register answers.
    void serviceCommands()
    {
        closeShift();
        TfmExtendedService page;
        QVERIFY(device()->setClockOffset(qint64(3) * 24 * 3600 * 1000));
        click(&page, "btnLastDocumentDate");
        QCOMPARE(Driver().ResultCode(), 0);
        // The last document was made in this test run, at most minutes ago.
        QVERIFY(device()->clockOffset() <= 0);
        QVERIFY(device()->clockOffset() > -10 * 60 * 1000);
        QCOMPARE(Driver().SendCommand(QByteArray::fromHex("FEE201020304")), int(zelmor::D_WRONGPASSWORD));
        click(&page, "btnFormatSD");
        QCOMPARE(Driver().ResultCode(), 0);
        // DFU: the boot loader runs instead of the program, names itself and takes no other
        // work until the register restarts.
        click(&page, "btnDFU");
        QCOMPARE(Driver().ResultCode(), 0);
        click(&page, "btnBoardVersion");
        QCOMPARE(child<QLineEdit>(&page, "edtBoardVersion")->text(), QStringLiteral("DFU 2.1.305 305"));
        QCOMPARE(Driver().GetECRStatus(), 0);
        QCOMPARE(Driver().ECRSoftVersion(), QStringLiteral("2.1.305"));
        click(&page, "btnFormatSD");
        QCOMPARE(Driver().ResultCode(), int(zelmor::D_WRONGSTATE));
        device()->setRestartTime(0);
        QCOMPARE(Driver().RebootKKT(), 0);
        device()->setRestartTime(vkkt::Device::DefaultRestartMs);
        click(&page, "btnBoardVersion");
        QCOMPARE(child<QLineEdit>(&page, "edtBoardVersion")->text(),
                 device()->profile().softVersion + u' ' + QString::number(device()->profile().softBuild));
        click(&page, "btnFormatSD");
        QCOMPARE(Driver().ResultCode(), 0);
        device()->setClockOffset(0);
        QVERIFY(errors.isEmpty());
    }
};

QTEST_MAIN(TstPeripherals)
#include "tst_peripherals.moc"
