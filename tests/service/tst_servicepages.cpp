// The service pages against the embedded register: the clock (also across midnight), the
// programming of the factory number, point and service password, the resets, the drawer, the
// authorization key and the reboot.
#include "pages/service/authkey.h"
#include "pages/service/cashdrawer.h"
#include "pages/service/datetime.h"
#include "pages/service/reboot.h"
#include "pages/service/resetsettings.h"
#include "pages/service/sdcard.h"
#include "pages/service/writeserial.h"

#include "../receipt/receipttest.h"
#include "protocol/resultcodes.h"
#include "shell/controlparams.h"
#include "shell/errorbox.h"
#include "vkkt/service/sdcard.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>

using namespace receipttest;
using namespace zelmor;

namespace {

// Reads the flag from the emulated register's own state through a control callback, not through
// the driver, so the check does not depend on the page under test. In programming, choosing "0"
// leaves it false and "2" sets it.
bool pointPosition()
{
    bool point = false;
    device()->control([&point](vkkt::Device& d) { point = d.state().pointPosition; });
    return point;
}

// Every byte is filled from its index and the seed: byte i is (i·31 + seed) & 0xFF. With seed 1,
// bytes 0, 1 and 9 are 1, 32 and 24. Different seeds give the loader and the firmware different
// contents, so a swap between card slots shows up in the comparison.
QByteArray fileOf(qint64 size, int seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed) & 0xFF);
    return b;
}

// The name comes only from the size, so a later file of the same size replaces an earlier one; the
// loader is written several times as the same file. If the open or the write comes up short, it
// returns an empty path, and the callers pass that path on unchecked.
QString writeFile(const QTemporaryDir& dir, const QByteArray& data)
{
    const QString path = dir.filePath(QStringLiteral("f%1.bin").arg(data.size()));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return QString();
    return path;
}

// Reads register 222 through the driver. A failed read gives minus one unit, which can never equal
// the 100 or the zero that resets expects, so a failure cannot pass as a match.
Currency cashInDrawer()
{
    TDriver& D = Driver();
    D.setRegisterNumber(222);
    return D.GetCashReg() == 0 ? D.ContentsOfCashRegister() : Currency::fromUnits(-1);
}

} // namespace

// The slots share one register and one driver, so each test depends on the state the earlier ones
// left: the closed shift, the factory password and the authorization key.
class TstServicePages : public QObject {
    Q_OBJECT
    QStringList errors;

private Q_SLOTS:
    // The error handler only records messages, so each test can check exactly which errors a page
    // raised. The shift is opened and then closed with a report so that every test starts with a
    // registered register and a closed shift.
    void initTestCase()
    {
        testenv::isolate();
        freshState(errors);
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
        registerAndOpenShift();
        QCOMPARE(Driver().PrintReportWithCleaning(), 0); // the clock is set with the shift closed
    }
    void cleanupTestCase() { FreeDriver(); }
    // Clearing the offset returns the register's clock to the computer's time after a test has
    // moved it; clockByHand relies on this when it expects today's date.
    void cleanup()
    {
        device()->clearInjections();
        device()->setClockOffset(0);
    }

    // The computer's moment, to the second; and a run across midnight that ends on the new day.
    void clockFromThePC()
    {
        TfmDateTime page;
        click(&page, "btnSetCurrentDateTime");
        QCOMPARE(Driver().ResultCode(), 0);
        QVERIFY2(qAbs(device()->now().msecsTo(QDateTime::currentDateTime())) < 1500, qPrintable(device()->now().toString()));

        // The computer's clock passes midnight after the date was taken.
        const QDateTime eve(QDate(2031, 12, 31), QTime(23, 59, 59, 900));
        // Each call to the injected clock takes the first reading until only one is left, and then
        // that last reading comes back on every call. The first call falls just before midnight
        // and the later ones just after it, so the expected log shows the date pair sent twice
        // before the time, and the register ends on the following day.
        QList<QDateTime> readings{eve, eve.addMSecs(300), eve.addMSecs(400)};
        page.SetClock([&readings] { return readings.size() > 1 ? readings.takeFirst() : readings.first(); });
        device()->clearCommandLog();
        click(&page, "btnSetCurrentDateTime");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(sent(), codes({MethodId::SetDate, MethodId::ConfirmDate, MethodId::SetDate, MethodId::ConfirmDate, MethodId::SetTime}));
        const QDateTime now = device()->now();
        QCOMPARE(now.date(), QDate(2032, 1, 1));
        QVERIFY2(now.time() < QTime(0, 0, 5), qPrintable(now.toString()));
    }

    void clockByHand()
    {
        TfmDateTime page;
        auto* date = child<QDateEdit>(&page, "dtpDate");
        auto* time = child<QTimeEdit>(&page, "dtpTime");
        TDriver& D = Driver();
        date->setDate(QDate(2030, 6, 15));
        click(&page, "btnSetDate");
        QCOMPARE(D.ResultCode(), 0);
        // Confirmed by another date: refused, the clock unchanged.
        date->setDate(QDate(2030, 6, 16));
        click(&page, "btnConfirmDate");
        QCOMPARE(D.ResultCode(), int(D_WRONGSTATE));
        // A date that was set but confirmed with a different one leaves the register on the date
        // that cleanup restored.
        QCOMPARE(device()->now().date(), QDate::currentDate());
        date->setDate(QDate(2030, 6, 15));
        click(&page, "btnSetDate");
        click(&page, "btnConfirmDate");
        QCOMPARE(D.ResultCode(), 0);
        QCOMPARE(device()->now().date(), QDate(2030, 6, 15));
        time->setTime(QTime(10, 20, 30));
        click(&page, "btnSetTime");
        QCOMPARE(D.ResultCode(), 0);
        // Two seconds of slack, because the register's clock keeps running between the setting and
        // the reading.
        QVERIFY(qAbs(device()->now().secsTo(QDateTime(QDate(2030, 6, 15), QTime(10, 20, 30)))) <= 2);
        QVERIFY(errors.isEmpty());
    }

    void programming()
    {
        TfmWriteSerial page;
        TDriver& D = Driver();
        auto* point = child<QComboBox>(&page, "cbPointPosition");
        point->setCurrentText(QStringLiteral("0"));
        click(&page, "btnSetPointPosition");
        QCOMPARE(D.ResultCode(), 0);
        QVERIFY(!pointPosition());
        point->setCurrentText(QStringLiteral("2"));
        click(&page, "btnSetPointPosition");
        QVERIFY(pointPosition());

        // Digits only; written once, then a register with its number refuses another.
        auto* serial = child<QLineEdit>(&page, "edtSerialNumber");
        serial->setText(QStringLiteral("12a45"));
        click(&page, "btnSetSerialNumber");
        // Either refusal is accepted; the point is only that non-digits are not written.
        QVERIFY(D.ResultCode() == D_BADPARAM || D.ResultCode() == D_WRONGSTATE);
        serial->setText(QStringLiteral("0012345678"));
        click(&page, "btnSetSerialNumber");
        const QString written = device()->serialNumber();
        // The test checks only that a non-zero number was stored, not its exact form, so leading
        // zeros may or may not be kept.
        QVERIFY2(written.toLongLong() != 0, qPrintable(written));
        serial->setText(QStringLiteral("87654321"));
        click(&page, "btnSetSerialNumber");
        QCOMPARE(D.ResultCode(), int(D_WRONGSTATE));
        QCOMPARE(device()->serialNumber(), written);

        auto* old = child<QLineEdit>(&page, "edtSCPassword");
        auto* next = child<QLineEdit>(&page, "edtNewSCPassword");
        // The cases run in order, and each one depends on the last: 0 becomes 12345678; 0 is then
        // the wrong old password; nine digits are refused; and the last case restores 0, which
        // resets later relies on.
        const struct {
            const char* old;
            const char* next;
            int code;
        } cases[] = {{"0", "12345678", 0}, {"0", "1", D_WRONGPASSWORD}, {"12345678", "123456789", D_BADPARAM}, {"12345678", "0", 0}};
        for (const auto& c : cases) {
            old->setText(QString::fromLatin1(c.old));
            next->setText(QString::fromLatin1(c.next));
            click(&page, "btnSetSCPassword");
            QCOMPARE(D.ResultCode(), c.code);
        }
        // Not a number: the error, nothing sent.
        next->setText(QStringLiteral("12x"));
        // Clearing the log first means an empty log proves that the page refused the non-numeric
        // text itself, before any command was sent.
        device()->clearCommandLog();
        click(&page, "btnSetSCPassword");
        QCOMPARE(errors.size(), 1);
        QVERIFY(sent().isEmpty());
        errors.clear();
    }

    void resets()
    {
        TfmResetSettings page;
        TDriver& D = Driver();
        // initTestCase left the shift closed, so it is opened here with cash put in, to show that
        // both resets are refused while a shift is open.
        QCOMPARE(D.OpenSession(), 0);
        D.setSumm1(Currency::fromUnits(100));
        QCOMPARE(D.CashIncome(), 0);
        QCOMPARE(cashInDrawer(), Currency::fromUnits(100));
        click(&page, "btnResetSummary");
        QCOMPARE(D.ResultCode(), int(D_SHIFTOPEN));
        click(&page, "btnResetSettings");
        QCOMPARE(D.ResultCode(), int(D_SHIFTOPEN));
        QCOMPARE(D.PrintReportWithCleaning(), 0);

        device()->clearPrintTape();
        click(&page, "btnResetSummary");
        QCOMPARE(D.ResultCode(), 0);
        // After the general reset the drawer register reads an exact zero, not the failure
        // sentinel.
        QCOMPARE(cashInDrawer(), Currency());
        QVERIFY(device()->printTape().contains(QStringLiteral("ОБЩЕЕ ГАШЕНИЕ")));

        // The technological reset: the settings as shipped, the factory number and the FN kept.
        const QString serial = device()->serialNumber();
        // The point position and the password are moved away from their shipped values first, so
        // the technological reset has something visible to restore.
        D.setPointPosition(false);
        QCOMPARE(D.SetPointPosition(), 0);
        D.setSCPassword(0);
        D.setNewSCPassword(777);
        QCOMPARE(D.SetSCPassword(), 0);
        QCOMPARE(D.FNGetStatus(), 0);
        const qint64 lastDocument = D.DocumentNumber();
        click(&page, "btnResetSettings");
        QCOMPARE(D.ResultCode(), 0);
        QVERIFY(pointPosition());
        QCOMPARE(device()->serialNumber(), serial);
        D.setSCPassword(0);
        D.setNewSCPassword(0);
        // The old password 0 is accepted only if the reset replaced 777 with the factory value.
        QCOMPARE(D.SetSCPassword(), 0); // the factory password again
        QCOMPARE(D.FNGetStatus(), 0);
        // The document number is unchanged, so the reset did not touch the FN.
        QCOMPARE(D.DocumentNumber(), lastDocument);
        QCOMPARE(D.OpenSession(), 0); // and the register works on
        QCOMPARE(D.PrintReportWithCleaning(), 0);

        click(&page, "btnInitEEPROM");
        QCOMPARE(D.ResultCode(), int(D_NOTSUPPORTED));
    }

    void drawerAndReboot()
    {
        TfmCashDrawer drawer;
        TDriver& D = Driver();
        auto* number = child<QSpinBox>(&drawer, "seDrawer");
        QCOMPARE(number->value(), 0);
        click(&drawer, "btnOpenDrawer");
        QCOMPARE(D.ResultCode(), 0);
        // Drawer number 7 is outside the range the register accepts, while 0 is accepted.
        number->setValue(7);
        click(&drawer, "btnOpenDrawer");
        QCOMPARE(D.ResultCode(), int(D_BADPARAM));

        TfmReboot reboot;
        device()->clearCommandLog();
        click(&reboot, "btnRebootKKT");
        QCOMPARE(D.ResultCode(), 0);
        QCOMPARE(sent(), codes({MethodId::RebootKKT}));
        // The register goes away for a moment: the driver reports the lost link, then connects
        // again once the register answers.
        QVERIFY(device()->awayMs() > 0);
        // Right after the reboot the driver reports no link and counts as disconnected; the
        // five-second timeout gives WaitConnection time for the register to come back.
        QCOMPARE(D.GetShortECRStatus(), int(E_NOLINK));
        QVERIFY(!D.Connected());
        D.setConnectionTimeout(5000);
        QCOMPARE(D.WaitConnection(), 0);
        QCOMPARE(D.GetShortECRStatus(), 0);
        QVERIFY(D.Connected());
    }

    void authorizationKey()
    {
        TfmAuthKey page;
        TDriver& D = Driver();
        auto* key = child<QLineEdit>(&page, "edtAuthKey");
        // The tag keeps the key field out of the saved settings.
        QCOMPARE(key->property("tag").toInt(), SkipSettingsTag); // never written to the settings
        const QString k1 = QStringLiteral("00112233445566778899AABBCCDDEEFF");
        const QString k2 = QStringLiteral("FF EE DD CC BB AA 99 88 77 66 55 44 33 22 11 00");
        const struct {
            const char* button;
            QString text;
            int code;
        } steps[] = {
            {"btnRewriteAuthKey", k1, D_WRONGSTATE}, // nothing to rewrite yet
            {"btnWriteAuthKey", k1.left(30), D_BADPARAM}, // 15 bytes
            {"btnWriteAuthKey", k1, 0},
            {"btnWriteAuthKey", k2, D_WRONGSTATE}, // written once
            {"btnRewriteAuthKey", k2, 0},
            {"btnResetAuthKey", QString(), 0},
            {"btnRewriteAuthKey", k1, D_WRONGSTATE},
            {"btnWriteAuthKey", k2, 0},
        };
        // The steps form one sequence. Writing is refused while a key is present, and rewriting is
        // refused while none is. Thirty hex digits make 15 bytes and are refused. The spaced form
        // of k2 is accepted.
        for (const auto& s : steps) {
            key->setText(s.text);
            click(&page, s.button);
            QCOMPARE(D.ResultCode(), s.code);
            // Taken: off the screen; refused: left to be mended.
            if (QByteArray(s.button) != "btnResetAuthKey")
                QCOMPARE(key->text(), s.code == 0 ? QString() : s.text);
            // After every step the driver's own key property is empty, so the key never stays in
            // the driver between calls.
            QVERIFY(D.AuthKey().isEmpty());
        }
        // Kept by the register across its restart.
        device()->reload();
        key->setText(k1);
        click(&page, "btnWriteAuthKey");
        QCOMPARE(D.ResultCode(), int(D_WRONGSTATE));
        QVERIFY(errors.isEmpty());
    }

    void sdCardClosingBlock_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("d3");
        QTest::addColumn<bool>("closing");
        // The least sizes are whole numbers of 128-byte blocks: 28672 is 224 blocks and 491520 is
        // 3840. The 28800-byte loader is 225 whole blocks, and it needs the closing block only
        // without D.3. The firmware one byte longer needs it even with D.3.
        QTest::newRow("loader at its least") << 0 << qint64(28672) << false << false;
        QTest::newRow("longer loader") << 0 << qint64(28800) << false << true;
        QTest::newRow("longer loader, D.3") << 0 << qint64(28800) << true << false;
        QTest::newRow("firmware at its least") << 1 << qint64(491520) << false << false;
        QTest::newRow("longer firmware") << 1 << qint64(491521) << true << true;
    }
    void sdCardClosingBlock()
    {
        QFETCH(int, type);
        QFETCH(qint64, size);
        QFETCH(bool, d3);
        QFETCH(bool, closing);
        QCOMPARE(TfmSDCard::NeedsClosingBlock(type, size, d3), closing);
    }

    // Files go to the card block by block and stay there across the register's restart; a
    // wrong size, a missing card and "Прервать" end the writing as they should; the format
    // empties the card.
    void sdCard()
    {
        QTemporaryDir dir;
        TfmSDCard page;
        TDriver& D = Driver();
        auto* result = child<QLabel>(&page, "lblResult");
        auto* stop = child<QPushButton>(&page, "btnStop");
        const QString load = codeText(MethodId::LoadBlockOnSDCard);
        // Counts only the block-loading commands in the log, so other commands the page sends do
        // not change the count.
        auto countBlocks = [&] {
            const QStringList l = sent();
            return int(std::count(l.begin(), l.end(), load));
        };

        const QByteArray loader = fileOf(28672, 1);
        device()->clearCommandLog();
        page.WriteFile(0, writeFile(dir, loader));
        QCOMPARE(D.ResultCode(), 0);
        // 28672 / 128 gives exactly 224 blocks, and this size needs no closing block, so the card
        // reports the file as not closed.
        QCOMPARE(countBlocks(), 224);
        bool closed = true;
        QCOMPARE(vkkt::sdCardFile(*device(), 0, &closed), loader);
        QVERIFY(!closed);
        QVERIFY(result->isVisibleTo(&page));
        QCOMPARE(result->text(), QStringLiteral("Запись прошла успешно"));
        QCOMPARE(child<QLabel>(&page, "lblProgress")->text(), QStringLiteral("Загрузка: 100%"));

        // 128·k + 1 bytes: the last block is one byte, then the empty closing block.
        const QByteArray firmware = fileOf(491521, 7);
        device()->clearCommandLog();
        // 491521 bytes gives 3841 data blocks, the last holding a single byte, and then the
        // closing block; the card marks the file closed.
        page.WriteFile(1, writeFile(dir, firmware));
        QCOMPARE(D.ResultCode(), 0);
        QCOMPARE(vkkt::sdCardFile(*device(), 1, &closed), firmware);
        QVERIFY(closed);
        // After the reload both files are read back whole, so the firmware write did not disturb
        // the loader's slot.
        device()->reload();
        QCOMPARE(vkkt::sdCardFile(*device(), 1, &closed), firmware);
        QVERIFY(closed);
        QCOMPARE(vkkt::sdCardFile(*device(), 0), loader);

        // Too short: refused before anything is sent.
        device()->clearCommandLog();
        // 28671 bytes is one byte under the loader's least size.
        page.WriteFile(0, writeFile(dir, fileOf(28671, 2)));
        QCOMPARE(errors, QStringList{QStringLiteral("Неверный размер файла")});
        QCOMPARE(countBlocks(), 0);
        errors.clear();

        // "Прервать" after the first block.
        QTimer::singleShot(0, stop, [stop] {
            QVERIFY(stop->isEnabled());
            stop->click();
        });
        device()->clearCommandLog();
        page.WriteFile(0, writeFile(dir, fileOf(28800, 3)));
        QCOMPARE(errors, QStringList{QStringLiteral("Операция отменена")});
        QVERIFY(countBlocks() >= 1 && countBlocks() < 225);
        QVERIFY(!stop->isEnabled());
        errors.clear();

        // No card: the first block fails and its reason is shown.
        vkkt::setSdCardPresent(*device(), false);
        page.WriteFile(0, writeFile(dir, loader));
        QCOMPARE(D.ResultCode(), int(D_WRONGSTATE));
        QCOMPARE(result->text(), QStringLiteral("Ошибка: ") + D.ResultCodeDescription());
        QVERIFY(!stop->isEnabled());
        vkkt::setSdCardPresent(*device(), true);

        // The format is an operation of its own: the last writing's result goes, "Прервать" stays off.
        page.WriteFile(0, writeFile(dir, loader));
        QVERIFY(result->isVisibleTo(&page));
        click(&page, "btnFormat");
        QCOMPARE(D.ResultCode(), 0);
        QVERIFY(!result->isVisibleTo(&page));
        QVERIFY(!stop->isEnabled());
        QVERIFY(vkkt::sdCardFile(*device(), 0).isEmpty());
        QVERIFY(vkkt::sdCardFile(*device(), 1).isEmpty());
        QVERIFY(errors.isEmpty());
    }
};

// QTEST_MAIN builds the application object, so applicationName and modal dialogs work in the
// slots.
QTEST_MAIN(TstServicePages)
#include "tst_servicepages.moc"
