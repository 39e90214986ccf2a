// The register's interfaces and what it senses: exchange parameters per interface, the speed of
// its serial port, the interface a status reports, the reset of its state, paper, lid, drawer,
// key updates and the previous mode.
#include "vkkt/server/console.h"
#include "vkkt/core/device.h"
#include "vkkt/service/peripherals.h"
#include "protocol/resultcodes.h"
#include "protocol/wire.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace zelmor;
using vkkt::Device;

namespace {

struct Reply {
    int error = -1;
    FieldValues out;
};

Reply call(Device& d, MethodId id, const FieldValues& in = {}, int portNumber = 0, quint32 password = 30)
{
    const MethodInfo& m = methodInfo(id);
    const QByteArray answer = d.process(wire::encodeCommand(m, password, in), portNumber);
    Reply r;
    quint8 err = 0;
    int op = 0;
    if (wire::decodeAnswer(m, answer, err, op, r.out))
        r.error = err;
    return r;
}

FieldValues exchangeParams(int iface, int baud, int timeout, int port)
{
    FieldValues in;
    in.set(PropId::PortNumber, iface);
    in.set(PropId::BaudRate, baud);
    in.set(PropId::Timeout, timeout);
    in.set(PropId::TCPPort, port);
    return in;
}

Reply getExchange(Device& d, int iface)
{
    FieldValues in;
    in.set(PropId::PortNumber, iface);
    return call(d, MethodId::GetExchangeParam, in);
}

qint64 tableValue(Device& d, int table, int field)
{
    FieldValues in;
    in.set(PropId::TableNumber, table);
    in.set(PropId::RowNumber, 1);
    in.set(PropId::FieldNumber, field);
    return call(d, MethodId::ReadTable, in).out.toInt64(PropId::ValueOfFieldInteger);
}

int flags(Device& d) { return call(d, MethodId::GetShortECRStatus).out.toInt(PropId::ECRFlags); }

constexpr int ReceiptPresent = 1 << 1, ReceiptOptical = 1 << 7, ReceiptLever = 1 << 9, LidOpen = 1 << 10,
              DrawerOpen = 1 << 11;

} // namespace

class TstInterfaces : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each interface keeps its own record, across a restart of the register.
    void exchangeParamsPerInterface()
    {
        QTemporaryDir dir;
        const struct {
            int iface, baud, timeout, port;
        } cases[] = {{0, 2, 500, 7000}, {1, 9, 1, 1}, {2, 0, 60000, 65535}, {3, 5, 250, 4146}, {128, 7, 3000, 7779}};
        {
            Device d(dir.path());
            for (const auto& c : cases)
                QCOMPARE(call(d, MethodId::SetExchangeParam, exchangeParams(c.iface, c.baud, c.timeout, c.port)).error, 0);
        }
        Device d(dir.path());
        for (const auto& c : cases) {
            const Reply r = getExchange(d, c.iface);
            QCOMPARE(r.error, 0);
            QCOMPARE(r.out.toInt(PropId::BaudRate), c.baud);
            QCOMPARE(r.out.toInt(PropId::Timeout), c.timeout);
            QCOMPARE(r.out.toInt(PropId::TCPPort), c.port);
        }
    }

    void refusedValuesChangeNothing_data()
    {
        QTest::addColumn<int>("iface");
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<int>("port");
        QTest::newRow("interface 4") << 4 << 6 << 150 << 7778;
        QTest::newRow("interface 127") << 127 << 6 << 150 << 7778;
        QTest::newRow("interface -1") << -1 << 6 << 150 << 7778;
        QTest::newRow("speed code 10") << 0 << 10 << 150 << 7778;
        QTest::newRow("speed code -1") << 0 << -1 << 150 << 7778;
        QTest::newRow("time-out 0") << 0 << 6 << 0 << 7778;
        QTest::newRow("time-out 60001") << 2 << 6 << 60001 << 7778;
        QTest::newRow("port 0") << 128 << 6 << 150 << 0;
        QTest::newRow("port 65536") << 128 << 6 << 150 << 65536;
    }
    void refusedValuesChangeNothing()
    {
        QFETCH(int, iface);
        QFETCH(int, baud);
        QFETCH(int, timeout);
        QFETCH(int, port);
        Device d({});
        QCOMPARE(call(d, MethodId::SetExchangeParam, exchangeParams(iface, baud, timeout, port)).error, int(D_BADPARAM));
        const int known = iface == 4 || iface == 127 || iface == -1 ? 0 : iface;
        const Reply r = getExchange(d, known);
        QCOMPARE(r.out.toInt(PropId::BaudRate), 6);
        QCOMPARE(r.out.toInt(PropId::Timeout), 150);
        QCOMPARE(r.out.toInt(PropId::TCPPort), 7778);
        if (known != iface)
            QCOMPARE(getExchange(d, iface).error, int(D_BADPARAM));
    }

    // Table 11 and the commands are one store: what one writes the other reads.
    void tableElevenIsTheSameStore()
    {
        Device d({});
        QCOMPARE(call(d, MethodId::SetExchangeParam, exchangeParams(0, 3, 700, 7778)).error, 0);
        QCOMPARE(tableValue(d, 11, 1), 3);
        QCOMPARE(tableValue(d, 11, 2), 700);
        QCOMPARE(d.serialBaudCode(), 3);
        QCOMPARE(call(d, MethodId::SetExchangeParam, exchangeParams(1, 4, 100, 7778)).error, 0);
        QCOMPARE(tableValue(d, 11, 4), 4);
        QCOMPARE(call(d, MethodId::SetExchangeParam, exchangeParams(2, 4, 900, 7778)).error, 0);
        QCOMPARE(tableValue(d, 11, 7), 900);

        FieldValues in;
        in.set(PropId::TableNumber, 11);
        in.set(PropId::RowNumber, 1);
        in.set(PropId::FieldNumber, 1);
        in.set(PropId::ValueOfFieldInteger, qint64(8));
        QCOMPARE(call(d, MethodId::WriteTable, in).error, 0);
        QCOMPARE(getExchange(d, 0).out.toInt(PropId::BaudRate), 8);
        QCOMPARE(d.serialBaudCode(), 8);
    }

    void statusReportsTheInterfaceOfTheCommand()
    {
        Device d({});
        QCOMPARE(call(d, MethodId::GetECRStatus).out.toInt(PropId::PortNumber), 0);
        QCOMPARE(call(d, MethodId::GetECRStatus, {}, 2).out.toInt(PropId::PortNumber), 2);
        QCOMPARE(call(d, MethodId::GetECRStatus).out.toInt(PropId::PortNumber), 0);
    }

    void logicalNumberFromTableOne()
    {
        Device d({});
        FieldValues in;
        in.set(PropId::TableNumber, 1);
        in.set(PropId::RowNumber, 1);
        in.set(PropId::FieldNumber, 1);
        in.set(PropId::ValueOfFieldInteger, qint64(7));
        QCOMPARE(call(d, MethodId::WriteTable, in).error, 0);
        QCOMPARE(call(d, MethodId::GetECRStatus).out.toInt(PropId::LogicalNumber), 7);
    }

    // A reset ends what is in progress and returns to the shift's mode; other modes stay.
    void resetReturnsToTheModeOfTheShift_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("after");
        QTest::newRow("open document") << 8 << 4;
        QTest::newRow("data output") << 1 << 4;
        QTest::newRow("test run") << 10 << 4;
        QTest::newRow("blocked by tax password") << 5 << 5;
        QTest::newRow("waiting for the date") << 6 << 6;
        QTest::newRow("closed shift") << 4 << 4;
    }
    void resetReturnsToTheModeOfTheShift()
    {
        QFETCH(int, mode);
        QFETCH(int, after);
        Device d({});
        d.setMode(mode);
        const Reply r = call(d, MethodId::ResetECR);
        QCOMPARE(r.error, 0);
        const Reply s = call(d, MethodId::GetShortECRStatus);
        QCOMPARE(s.out.toInt(PropId::ECRMode), after);
        QCOMPARE(s.out.toInt(PropId::QuantityOfOperations), 0);
        if (after != mode)
            QCOMPARE(s.out.toInt(PropId::PreviousECRMode), mode);
    }

    void resetKeepsAnOpenShift()
    {
        QTemporaryDir dir;
        {
            Device d(dir.path());
            d.control([](Device& dev) {
                dev.state().sessionOpen = true;
                dev.state().sessionOpened = dev.now();
                dev.state().mode = 8;
                dev.state().operationsCount = 3;
            });
            QCOMPARE(call(d, MethodId::ResetECR).error, 0);
        }
        Device d(dir.path()); // kept across a restart
        const Reply s = call(d, MethodId::GetShortECRStatus);
        QCOMPARE(s.out.toInt(PropId::ECRMode), 2);
        QCOMPARE(s.out.toInt(PropId::QuantityOfOperations), 0);
        QCOMPARE(s.out.toInt(PropId::PreviousECRMode), 8);
    }

    void paperLidAndDrawer()
    {
        QTemporaryDir dir;
        {
            Device d(dir.path());
            const int f = flags(d);
            QCOMPARE(f & (ReceiptPresent | ReceiptOptical | ReceiptLever | LidOpen | DrawerOpen),
                     ReceiptPresent | ReceiptOptical | ReceiptLever);
            QCOMPARE(call(d, MethodId::GetShortECRStatus).out.toInt(PropId::ECRAdvancedMode), 0);

            vkkt::setReceiptPaper(d, false);
            vkkt::setLidOpen(d, true);
        }
        Device d(dir.path()); // what the hand did stays done
        const Reply s = call(d, MethodId::GetShortECRStatus);
        QCOMPARE(s.out.toInt(PropId::ECRFlags) & (ReceiptPresent | ReceiptOptical | ReceiptLever | LidOpen), LidOpen);
        QVERIFY(!s.out.toBool(PropId::ReceiptRibbonIsPresent));
        QVERIFY(s.out.toBool(PropId::LidPositionSensor));
        QCOMPARE(s.out.toInt(PropId::ECRAdvancedMode), 1); // passive paper out
        vkkt::setReceiptPaper(d, true);
        QCOMPARE(call(d, MethodId::GetShortECRStatus).out.toInt(PropId::ECRAdvancedMode), 0);

        FieldValues drawer;
        drawer.set(PropId::DrawerNumber, 2);
        QCOMPARE(call(d, MethodId::OpenDrawer, drawer).error, int(D_BADPARAM));
        QCOMPARE(flags(d) & DrawerOpen, 0);
        drawer.set(PropId::DrawerNumber, 1);
        QCOMPARE(call(d, MethodId::OpenDrawer, drawer).error, 0);
        QVERIFY(call(d, MethodId::GetECRStatus).out.toBool(PropId::IsDrawerOpen));
        // The cashier pushes it shut a few seconds later.
        d.setClockOffset(d.clockOffset() + vkkt::Peripherals::DrawerOpenMs + 1000);
        QCOMPARE(flags(d) & DrawerOpen, 0);
        QCOMPARE(call(d, MethodId::OpenDrawer, drawer).error, 0);
        vkkt::closeDrawer(d);
        QCOMPARE(flags(d) & DrawerOpen, 0);
    }

    void keyUpdateOfModel254()
    {
        Device plain({}, QStringLiteral("fn"));
        QCOMPARE(call(plain, MethodId::GetShortECRStatus).out.toInt(PropId::UpdateKeysResultCode), 0);

        QTemporaryDir dir;
        {
            Device d(dir.path(), QStringLiteral("fn254"));
            const Reply fresh = call(d, MethodId::GetShortECRStatus);
            QCOMPARE(fresh.out.toInt(PropId::UpdateKeysResultCode), 254);
            QCOMPARE(fresh.out.toInt(PropId::UpdateKeysStatus), 0);
            vkkt::setKeyUpdate(d, 0, (5 << 2) | 1);
        }
        Device d(dir.path(), QStringLiteral("fn254"));
        const Reply s = call(d, MethodId::GetShortECRStatus);
        QCOMPARE(s.out.toInt(PropId::UpdateKeysResultCode), 0);
        QCOMPARE(s.out.toInt(PropId::UpdateKeysStatus), (5 << 2) | 1);
    }

    // The server's console reaches the same hooks; bad input gets the usage text.
    void consoleCommands_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("flagsSet");   // ECRFlags bits expected set afterwards
        QTest::addColumn<int>("flagsClear"); // and clear
        QTest::newRow("paper off") << "paper off" << true << 0 << (ReceiptPresent | ReceiptOptical);
        QTest::newRow("paper on") << "paper ON" << true << (ReceiptPresent | ReceiptOptical) << 0;
        QTest::newRow("lid open") << "lid open" << true << LidOpen << ReceiptLever;
        QTest::newRow("lid close") << "lid close" << true << ReceiptLever << LidOpen;
        QTest::newRow("drawer close") << "drawer close" << true << 0 << DrawerOpen;
        QTest::newRow("paper maybe") << "paper maybe" << false << 0 << 0;
        QTest::newRow("lid without a word") << "lid" << false << 0 << 0;
        QTest::newRow("drawer open") << "drawer open" << false << 0 << 0;
    }
    void consoleCommands()
    {
        QFETCH(QString, line);
        QFETCH(bool, accepted);
        QFETCH(int, flagsSet);
        QFETCH(int, flagsClear);
        Device d({});
        vkkt::setLidOpen(d, line == u"lid close");
        vkkt::setReceiptPaper(d, line != u"paper ON");
        FieldValues in;
        in.set(PropId::DrawerNumber, 0);
        QCOMPARE(call(d, MethodId::OpenDrawer, in).error, 0);
        const int before = flags(d);
        const QString answer = vkkt::runConsoleCommand(d, line);
        QCOMPARE(answer == u"ok", accepted);
        if (!accepted) {
            QVERIFY(answer.startsWith(QStringLiteral("Неверные параметры")));
            QCOMPARE(flags(d), before);
            return;
        }
        QCOMPARE(flags(d) & flagsSet, flagsSet);
        QCOMPARE(flags(d) & flagsClear, 0);
    }

    void consoleKeys_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("result"); // -1: refused
        QTest::addColumn<int>("status");
        QTest::newRow("updated") << "keys 0 13" << 0 << 13;
        QTest::newRow("no server") << "keys 255 0" << 255 << 0;
        QTest::newRow("result too big") << "keys 256 0" << -1 << 0;
        QTest::newRow("not a number") << "keys x 0" << -1 << 0;
        QTest::newRow("status missing") << "keys 0" << -1 << 0;
    }
    void consoleKeys()
    {
        QFETCH(QString, line);
        QFETCH(int, result);
        QFETCH(int, status);
        Device d({}, QStringLiteral("fn254"));
        const QString answer = vkkt::runConsoleCommand(d, line);
        const Reply s = call(d, MethodId::GetShortECRStatus);
        if (result < 0) {
            QVERIFY(answer.startsWith(QStringLiteral("Неверные параметры")));
            QCOMPARE(s.out.toInt(PropId::UpdateKeysResultCode), 254); // as it was
            return;
        }
        QCOMPARE(answer, QStringLiteral("ok"));
        QCOMPARE(s.out.toInt(PropId::UpdateKeysResultCode), result);
        QCOMPARE(s.out.toInt(PropId::UpdateKeysStatus), status);
    }
};

QTEST_GUILESS_MAIN(TstInterfaces)
#include "tst_interfaces.moc"
