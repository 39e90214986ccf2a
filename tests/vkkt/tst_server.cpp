// The server's TCP listener follows the register's network address after a restart: a static
// address at once, a DHCP lease when it comes, never an address that is not a loopback one.
#include "vkkt/core/device.h"
#include "vkkt/ofd/network.h"
#include "vkkt/server/server.h"
#include "testenv.h"
#include "vkktserver.h"
#include "zelmor/zelmor.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

// A port nobody listens at on that address right now.
quint16 freePort(const QString& address)
{
    // Port 0 makes the system choose a free port; it is read back and the socket closes when s
    // goes out of scope, so the port is free again for the code under test. A failed listen
    // returns 0, which callers reject with QVERIFY(port).
    QTcpServer s;
    return s.listen(QHostAddress(address), 0) ? s.serverPort() : 0;
}

bool answers(const QString& address, quint16 port)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress(address), port);
    // True only if the connection is made within 2000 ms; a refused or silent port gives false.
    return s.waitForConnected(2000);
}

} // namespace

class TstServer : public QObject {
    Q_OBJECT

    std::shared_ptr<vkkt::Device> device;
    std::unique_ptr<vkkt::Server> server;

    // The register's settings for Ethernet, as the wizard writes them, then its restart.
    void restartWith(bool dhcp, const QList<int>& ip, int port)
    {
        device->control([&](vkkt::Device& d) {
            d.tables().setValue(21, 1, 6, qlonglong(0)); // Ethernet
            d.tables().setValue(16, 1, 1, qlonglong(dhcp ? 0 : 1));
            for (int i = 0; i < 4; ++i)
                d.tables().setValue(16, 1, 3 + i, qlonglong(ip.value(i)));
            d.tables().setValue(21, 1, 4, qlonglong(port));
            d.module<vkkt::NetworkModel>()->restart(d);
        });
    }

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }
    void init()
    {
        device = std::make_shared<vkkt::Device>(QString());
        server = std::make_unique<vkkt::Server>(device);
        QVERIFY(server->listenTcp(0));
        // Installs the hook the network model calls on an address change; serverGone checks that
        // the hook goes away with the server.
        server->followNetworkAddress();
    }
    void cleanup()
    {
        // The server goes first, so its hook is gone before the test drops its own reference to
        // the device.
        server.reset();
        device.reset();
    }

    void staticAddress()
    {
        const quint16 before = server->tcpPort();
        const quint16 port = freePort(QStringLiteral("127.0.0.7"));
        QVERIFY(port);
        QSignalSpy moved(server.get(), &vkkt::Server::listenerMoved);
        restartWith(false, {127, 0, 0, 7}, port);
        // With a static address the move comes straight from the restart; listenerMoved's first
        // argument carries the new address.
        QVERIFY(moved.wait(2000));
        QCOMPARE(moved.first().value(0).toString(), QStringLiteral("127.0.0.7"));
        QCOMPARE(server->tcpAddress(), QStringLiteral("127.0.0.7"));
        QCOMPARE(server->tcpPort(), port);
        QVERIFY(answers(QStringLiteral("127.0.0.7"), port));
        QVERIFY(!answers(QStringLiteral("127.0.0.1"), before));
    }

    void dhcpLease()
    {
        const quint16 port = freePort(QStringLiteral("127.0.0.1"));
        QSignalSpy moved(server.get(), &vkkt::Server::listenerMoved);
        // No lease yet: the listener stays until one comes.
        device->control([](vkkt::Device& d) { d.module<vkkt::NetworkModel>()->setDhcp(200, false); });
        restartWith(true, {0, 0, 0, 0}, port);
        // Neither the restart nor the 100 ms that follow move the listener while no lease has been
        // seen.
        QVERIFY(!moved.wait(100));
        // Keeps the event loop running for another 150 ms, so a move that only waits on time would
        // show up before refresh() is called.
        QTest::qWait(150);
        // The lease shows when somebody looks at the register (a table read does this).
        device->control([](vkkt::Device& d) { d.module<vkkt::NetworkModel>()->refresh(d); });
        QVERIFY(moved.wait(2000));
        QCOMPARE(server->tcpAddress(), QStringLiteral("127.0.0.1"));
        QCOMPARE(server->tcpPort(), port);
        QVERIFY(answers(QStringLiteral("127.0.0.1"), port));
    }

    void dhcpNeverAnswers()
    {
        const quint16 before = server->tcpPort();
        device->control([](vkkt::Device& d) { d.module<vkkt::NetworkModel>()->setDhcp(0, true); });
        QSignalSpy moved(server.get(), &vkkt::Server::listenerMoved);
        // Port 7778 is never checked to be free, because with no lease the listener is expected
        // not to move at all.
        restartWith(true, {0, 0, 0, 0}, 7778);
        // 200 ms without listenerMoved, and tcpPort() below stays `before`: the old listener is
        // kept.
        QVERIFY(!moved.wait(200));
        QCOMPARE(server->tcpPort(), before);
    }

    void refusedMovesKeepTheListener_data()
    {
        QTest::addColumn<QList<int>>("ip");
        QTest::addColumn<int>("port");
        // A port of -1 marks the row whose port is filled in at run time from a socket that
        // already holds it.
        QTest::newRow("not loopback") << QList<int>{10, 0, 0, 5} << 7778;
        QTest::newRow("port taken") << QList<int>{127, 0, 0, 1} << -1;
    }
    void refusedMovesKeepTheListener()
    {
        QFETCH(QList<int>, ip);
        QFETCH(int, port);
        // Declared outside the if, so taker keeps its port bound until the test ends, through the
        // restart and the refusal.
        QTcpServer taker;
        if (port < 0) {
            QVERIFY(taker.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
            port = taker.serverPort();
        }
        const quint16 before = server->tcpPort();
        QSignalSpy refused(server.get(), &vkkt::Server::listenerNotMoved);
        restartWith(false, ip, port);
        QVERIFY(refused.wait(2000));
        QCOMPARE(server->tcpAddress(), QStringLiteral("127.0.0.1"));
        QCOMPARE(server->tcpPort(), before);
        QVERIFY(answers(QStringLiteral("127.0.0.1"), before));
    }

    // The register's network settings name the port of the server's own payment provider: the
    // listener stays where it is rather than take it (on any loopback address), and says why.
    void neverOntoThePaymentProvidersPort()
    {
        QTemporaryDir dir;
        const quint16 pay = freePort(QStringLiteral("127.0.0.1"));
        QVERIFY(pay);
        ::Server vkkt;
        // Runs a separate server process in a temporary directory and gives it a fixed payment
        // port, so the register settings below can name that same port.
        QVERIFY(vkkt.start(dir.path(), false, false, {QStringLiteral("--pay-port"), QString::number(pay)}));
        QCOMPARE(QUrl(vkkt.payUrl).port(), int(pay));
        zelmor::Zelmor drv;
        drv.setConnectionType(6);
        drv.setIPAddress(QStringLiteral("127.0.0.1"));
        // The driver reaches the register over the process's own TCP listener, and the settings it
        // writes are the ones restartWith writes in-process.
        drv.setTCPPort(vkkt.tcpPort);
        auto write = [&drv](int table, int field, int value) {
            drv.setTableNumber(table);
            drv.setRowNumber(1);
            drv.setFieldNumber(field);
            drv.setValueOfFieldInteger(value);
            // WriteTable's result is returned so each write can be checked for 0.
            return drv.WriteTable();
        };
        QCOMPARE(write(21, 6, 0), 0); // Ethernet
        QCOMPARE(write(16, 1, 1), 0); // a static address: 127.0.0.2
        const int ip[] = {127, 0, 0, 2};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(write(16, 3 + i, ip[i]), 0);
        QCOMPARE(write(21, 4, pay), 0);
        // Drops what the process has printed so far, so the search below only sees what follows
        // the reboot.
        vkkt.proc.readAllStandardOutput();
        QCOMPARE(drv.RebootKKT(), 0);
        drv.Disconnect();
        QByteArray out;
        const QByteArray mark = "127.0.0.2:" + QByteArray::number(pay);
        QElapsedTimer t;
        t.start();
        // Stops on the mark, after 5000 ms, or as soon as 200 ms pass with no new output; the read
        // after the loop takes whatever is left.
        while (!out.contains(mark) && t.elapsed() < 5000 && vkkt.proc.waitForReadyRead(200))
            out += vkkt.proc.readAllStandardOutput();
        out += vkkt.proc.readAllStandardOutput();
        // The process must print the refused address and port, then ": " and a reason that
        // mentions the payment provider; on failure the whole output is shown.
        QVERIFY2(out.contains(mark + ": ") && out.contains("payment provider"), out.constData());
        QVERIFY(!answers(QStringLiteral("127.0.0.2"), pay));
        QVERIFY(answers(QStringLiteral("127.0.0.1"), quint16(vkkt.tcpPort)));
    }

    // A server gone leaves no hook behind that would reach it.
    void serverGone()
    {
        // The server is destroyed before the restart, so a hook left behind would reach freed
        // memory.
        server.reset();
        restartWith(false, {127, 0, 0, 7}, 7778);
        // Lets any queued events run before the hook is checked.
        QCoreApplication::processEvents();
        device->control([](vkkt::Device& d) { QVERIFY(!d.module<vkkt::NetworkModel>()->onAddress); });
    }
};

QTEST_MAIN(TstServer)
#include "tst_server.moc"
