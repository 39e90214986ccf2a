// The server console turns typed lines into control hooks; bad lines only get a message.
#include "vkkt/server/console.h"
#include "vkkt/core/device.h"
#include "vkkt/fn/fn.h"
#include "vkkt/fn/marking.h"
#include "protocol/innrnm.h"
#include "protocol/wire.h"
#include "userdata.h"

#include <QtTest>

using namespace zelmor;

// Each test makes its own Device, so whatever console lines change starts fresh in every test.
class TstConsole : public QObject {
    Q_OBJECT

    static int beep(vkkt::Device& d)
    {
        // Sends a Beep frame with password 30 and returns the answer's first byte, the result
        // code. An empty answer, as during a silent link, must not reach this call.
        return quint8(d.process(wire::encodeCommand(methodInfo(MethodId::Beep), 30, {}))[0]);
    }

private Q_SLOTS:
    void commands_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("beeps"); // answers of the next beeps
        // Numbers are read as hex with or without an h suffix: 13 is the code that the log shows
        // for Beep, and 50 is answered as 0x50. A count limits the injection, 2 giving two
        // refusals, while -1 keeps it until clear.
        QTest::newRow("inject once") << QStringList{"inject 13 50"} << QList<int>{0x50, 0};
        QTest::newRow("inject twice, hex suffix") << QStringList{"inject 13h 4Bh 2"} << QList<int>{0x4B, 0x4B, 0};
        QTest::newRow("busy then lifted") << QStringList{"busy 50 1"} << QList<int>{0x50, 0};
        QTest::newRow("clear") << QStringList{"inject 13 50 -1", "clear"} << QList<int>{0, 0};
        // Every bad line still gets a non-empty reply, and the beep afterwards answers 0, so none
        // of them left an injection, delay or silence behind.
        QTest::newRow("bad lines change nothing")
            << QStringList{"inject", "inject zz 50", "busy", "delay -5", "silent", "silent -1", "silent 1e3", "frobnicate", "profile nosuch"}
            << QList<int>{0};
    }
    void commands()
    {
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, beeps);
        vkkt::Device d({});
        for (const QString& line : lines)
            QVERIFY(!vkkt::runConsoleCommand(d, line).isEmpty());
        for (int expected : beeps)
            QCOMPARE(beep(d), expected);
    }

    // A broken link: nothing is heard (the log says why), memory is kept, and it mends.
    void silentLink()
    {
        vkkt::Device d({});
        QCOMPARE(vkkt::runConsoleCommand(d, QStringLiteral("inject 13 50")), QStringLiteral("ok"));
        QCOMPARE(vkkt::runConsoleCommand(d, QStringLiteral("silent 60000")), QStringLiteral("ok"));
        // awayMs reports the silence still ahead, and right after 60000 it must still exceed
        // 50000.
        QVERIFY(d.awayMs() > 50000);
        QVERIFY(d.process(wire::encodeCommand(methodInfo(MethodId::Beep), 30, {})).isEmpty());
        QVERIFY(d.commandLog().last().endsWith(QStringLiteral("(нет ответа: связь прервана)")));
        QCOMPARE(vkkt::runConsoleCommand(d, QStringLiteral("silent 0")), QStringLiteral("ok"));
        QCOMPARE(d.awayMs(), 0);
        QCOMPARE(beep(d), 0x50); // the injection unheard is still there
        QCOMPARE(beep(d), 0);
    }

    void clockAndLog()
    {
        vkkt::Device d({});
        QCOMPARE(vkkt::runConsoleCommand(d, QStringLiteral("clock 3600")), QStringLiteral("ok"));
        // The offset is typed in seconds and kept in milliseconds, so 3600 becomes 3600000.
        QCOMPARE(d.clockOffset(), 3600 * 1000);
        // Offsets that leave the register's years, overflow milliseconds or are no number at all
        // are refused with a message and change nothing.
        for (const char* bad : {"clock 9223372036854775807", "clock -9223372036854775808", "clock 99999999999999999999",
                                "clock 3200000000", "clock -900000000", "clock 1h", "clock 1 2"})
            QVERIFY2(vkkt::runConsoleCommand(d, QString::fromLatin1(bad)) != QStringLiteral("ok"), bad);
        // After every refused line the earlier offset of 3600 s is still in place.
        QCOMPARE(d.clockOffset(), 3600 * 1000);
        QCOMPARE(vkkt::runConsoleCommand(d, QStringLiteral("clock")), QStringLiteral("Сдвиг часов: 3600 с"));
        beep(d);
        // log returns the command log; the beep just sent is its last line, Beep's code and a 00
        // answer.
        QVERIFY(vkkt::runConsoleCommand(d, QStringLiteral("log")).endsWith(QStringLiteral("13 -> 00")));
    }

    void markingServerAndCodes()
    {
        vkkt::Device d({});
        vkkt::MarkingStore* m = d.module<vkkt::MarkingStore>();
        auto run = [&](const char* line) { return vkkt::runConsoleCommand(d, QString::fromLatin1(line)); };
        for (const char* bad : {"km server maybe", "km refuse x", "km fail", "km"})
            QVERIFY2(run(bad).contains(QStringLiteral("help")), bad);
        QCOMPARE(run("km server off"), QStringLiteral("ok"));
        QVERIFY(!m->serverOn);
        QCOMPARE(run("km refuse 5"), QStringLiteral("ok"));
        QCOMPARE(m->serverRefusal, 5);
        // <0x1d> in a console line stands for that single byte, and its hex is read in either
        // case, so pass with <0x1D> removes the same code.
        QCOMPARE(run("km fail 010460123456789321AB<0x1d>91EE07"), QStringLiteral("ok"));
        QVERIFY(m->failingCodes.contains(QByteArray("010460123456789321AB\x1d" "91EE07")));
        QCOMPARE(run("km pass 010460123456789321AB<0x1D>91EE07"), QStringLiteral("ok"));
        QVERIFY(m->failingCodes.isEmpty());
    }

    void fnSlotFirmwareAndOfd()
    {
        vkkt::Device d({});
        vkkt::FiscalStorage* fn = d.module<vkkt::FiscalStorage>();
        auto run = [&](const char* line) { return vkkt::runConsoleCommand(d, QString::fromLatin1(line)); };
        for (const char* bad : {"fn osu 7", "firmware maybe", "ofd confirm x", "fn replace serial now"})
            QVERIFY2(run(bad).contains(QStringLiteral("help")), bad);
        // The osu value is checked: 7 gets the help text, while 255 is stored as given.
        QCOMPARE(run("fn osu 255"), QStringLiteral("ok"));
        QCOMPARE(fn->osuStatus, 255);
        QCOMPARE(run("firmware old"), QStringLiteral("ok"));
        QVERIFY(fn->oldFirmware);

        FieldValues in;
        in.set(PropId::INN, QStringLiteral("7728168971"));
        in.set(PropId::KKTRegistrationNumber, MakeRNM(QStringLiteral("1"), QStringLiteral("7728168971"), d.serialNumber()));
        in.set(PropId::TaxType, 1);
        userdata::fill(d);
        // The registration report needs the user, address and place, so userdata::fill runs first;
        // the report leaves one document unconfirmed until ofd confirm.
        QCOMPARE(quint8(d.process(wire::encodeCommand(methodInfo(MethodId::FNBuildRegistrationReport), 30, in))[0]), 0);
        QCOMPARE(fn->unconfirmedCount(), 1);
        QCOMPARE(run("ofd confirm"), QStringLiteral("ok"));
        QCOMPARE(fn->unconfirmedCount(), 0);
        QVERIFY(run("fn").contains(QStringLiteral("фаза жизни 03h")));

        // No FN is pulled out of an open shift.
        QCOMPARE(quint8(d.process(wire::encodeCommand(methodInfo(MethodId::OpenSession), 30, {}))[0]), 0);
        const QString serial = fn->serial();
        // The refusal leaves the serial as it was; after the report with cleaning, fn replace
        // serial succeeds, and the new FN has another serial, is not a debug one and starts in
        // life state 1.
        QVERIFY(run("fn replace") != QStringLiteral("ok"));
        QCOMPARE(fn->serial(), serial);
        QCOMPARE(quint8(d.process(wire::encodeCommand(methodInfo(MethodId::PrintReportWithCleaning), 30, {}))[0]), 0);
        QCOMPARE(run("fn replace serial"), QStringLiteral("ok"));
        QVERIFY(fn->serial() != serial);
        QVERIFY(!fn->debug());
        QCOMPARE(fn->lifeState(), 1);
    }
};

QTEST_GUILESS_MAIN(TstConsole)
#include "tst_console.moc"
