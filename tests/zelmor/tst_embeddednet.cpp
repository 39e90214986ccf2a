// The register built into the process answers over TCP where its network settings put it once
// it restarts, as a register with Ethernet does; addresses it cannot have are said in its log.
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "vkkt/ofd/network.h"
#include "vkkt/server/networkpresence.h"
#include "zelmor/driversettings.h"
#include "zelmor/zelmor.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace zelmor;

namespace {

quint16 freePort(const QString& address)
{
    QTcpServer probe;
    return probe.listen(QHostAddress(address), 0) ? probe.serverPort() : 0;
}

int write(Zelmor& d, int table, int field, qint64 value)
{
    d.setTableNumber(table);
    d.setRowNumber(1);
    d.setFieldNumber(field);
    d.setValueOfFieldInteger(value);
    return d.WriteTable();
}

// The register answers again once its restart is over.
void waitRestarted()
{
    const auto dev = vkkt::deviceFor(embeddedDataPath());
    QElapsedTimer t;
    t.start();
    while (dev->awayMs() > 0 && t.elapsed() < 10000)
        QThread::msleep(20);
}

// Static address and port in tables 16 and 21, then the register restarts.
int restartAt(Zelmor& d, const QList<int>& ip, int port)
{
    int rc = write(d, 16, 1, 1);
    for (int i = 0; i < 4 && rc == 0; ++i)
        rc = write(d, 16, 3 + i, ip[i]);
    if (rc == 0)
        rc = write(d, 21, 4, port);
    if (rc == 0)
        rc = d.RebootKKT();
    waitRestarted();
    return rc;
}

void useTcp(Zelmor& d, const QString& address, int port)
{
    d.setConnectionType(6);
    d.setUseIPAddress(true);
    d.setIPAddress(address);
    d.setTCPPort(port);
    d.setTCPConnectionTimeout(1000);
}

std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(embeddedDataPath()); }

// Waits for a line of the register's log that contains text.
bool logSays(const QString& text, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    do {
        for (const QString& line : device()->commandLog())
            if (line.contains(text))
                return true;
        QTest::qWait(10);
    } while (t.elapsed() < ms);
    return false;
}

} // namespace

class TestEmbeddedNet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }
    void init() { device()->clearCommandLog(); }

    // Restarted at a static loopback address, the register answers a second driver there: the same
    // register, also after the first driver let it go.
    void answersAtItsStaticAddress()
    {
        const quint16 port = freePort(QStringLiteral("127.0.0.8"));
        QVERIFY(port);
        Zelmor local;
        QCOMPARE(local.ReadSerialNumber(), 0);
        const QString serial = local.SerialNumber();
        QCOMPARE(restartAt(local, {127, 0, 0, 8}, port), 0);

        // It listens there as soon as the restart is over: a client that connects at once is served.
        Zelmor remote;
        useTcp(remote, QStringLiteral("127.0.0.8"), port);
        QCOMPARE(remote.GetECRStatus(), 0);
        QVERIFY(logSays(QStringLiteral("TCP 127.0.0.8:%1").arg(port)));
        QCOMPARE(remote.ReadSerialNumber(), 0);
        QCOMPARE(remote.SerialNumber(), serial);
        // What one writes the other reads: one register.
        QCOMPARE(write(remote, 17, 66, 6), 0);
        local.setTableNumber(17);
        local.setFieldNumber(66);
        QCOMPARE(local.ReadTable(), 0);
        QCOMPARE(local.ValueOfFieldInteger(), 6LL);
        remote.Disconnect();

        // Restarted with the same settings, it stays there.
        device()->clearCommandLog();
        QCOMPARE(local.RebootKKT(), 0);
        waitRestarted();
        QVERIFY(logSays(QStringLiteral("TCP 127.0.0.8:%1").arg(port)));
        QCOMPARE(remote.GetECRStatus(), 0);
        remote.Disconnect();

        // The check of the wizard lets go of the register before it connects over TCP.
        local.Disconnect();
        Zelmor again;
        useTcp(again, QStringLiteral("127.0.0.8"), port);
        QCOMPARE(again.GetECRStatus(), 0);
        again.Disconnect();
        // The folder is held only while a connection lasts: it is free again.
        Zelmor back;
        QCOMPARE(back.GetECRStatus(), 0);
    }

    // An address the register cannot have: a line in its log, no listener there, and the
    // register goes on answering its own driver.
    void addressesItCannotHave_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("said");
        QTest::newRow("not loopback") << "10.0.0.5" << false << "10.0.0.5 is not a loopback IPv4 address";
        QTest::newRow("port taken") << "127.0.0.9" << true << "Address already in use";
    }
    void addressesItCannotHave()
    {
        QFETCH(QString, address);
        QFETCH(bool, taken);
        QFETCH(QString, said);
        QTcpServer taker;
        quint16 port = 7781;
        if (taken) {
            QVERIFY(taker.listen(QHostAddress(address), 0));
            port = taker.serverPort();
        }
        Zelmor local;
        QList<int> ip;
        for (const QString& octet : address.split(u'.'))
            ip << octet.toInt();
        QCOMPARE(restartAt(local, ip, port), 0);
        QVERIFY2(logSays(QStringLiteral("TCP %1:%2: %3").arg(address).arg(port).arg(said)), qPrintable(device()->commandLog().join(u'\n')));
        QCOMPARE(local.GetECRStatus(), 0);
        if (!taken) {
            Zelmor remote;
            useTcp(remote, address, port);
            QVERIFY(remote.GetECRStatus() != 0);
        }
    }

    // Another process holding the data folder: a connection is refused and said, never served
    // on a register this process may not write.
    void folderHeldElsewhere()
    {
        const quint16 port = freePort(QStringLiteral("127.0.0.10"));
        {
            Zelmor local;
            QCOMPARE(restartAt(local, {127, 0, 0, 10}, port), 0);
        }
        QVERIFY(logSays(QStringLiteral("TCP 127.0.0.10:%1").arg(port)));
        const QByteArray lockPath = QFile::encodeName(QDir(embeddedDataPath()).filePath(QStringLiteral("device.lock")));
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0); // another open file: as another process would hold it
        Zelmor remote;
        useTcp(remote, QStringLiteral("127.0.0.10"), port);
        QVERIFY(remote.GetECRStatus() != 0);
        remote.Disconnect();
        QVERIFY(logSays(QStringLiteral("TCP: Порт занят другим приложением")));
        ::close(fd);
        QCOMPARE(remote.GetECRStatus(), 0);
        remote.Disconnect();
    }

    // Stopped, nothing answers and the hook is off the register.
    void stops()
    {
        const quint16 port = freePort(QStringLiteral("127.0.0.11"));
        {
            Zelmor local;
            QCOMPARE(restartAt(local, {127, 0, 0, 11}, port), 0);
        }
        QVERIFY(logSays(QStringLiteral("TCP 127.0.0.11:%1").arg(port)));
        vkkt::stopNetworkInProcess();
        device()->control([](vkkt::Device& d) { QVERIFY(!d.module<vkkt::NetworkModel>()->onAddress); });
        Zelmor remote;
        useTcp(remote, QStringLiteral("127.0.0.11"), port);
        QVERIFY(remote.GetECRStatus() != 0);
        remote.Disconnect();
        // A driver on the register starts following again.
        Zelmor local;
        QCOMPARE(local.GetECRStatus(), 0);
        device()->control([](vkkt::Device& d) { QVERIFY(d.module<vkkt::NetworkModel>()->onAddress); });
    }
};

QTEST_MAIN(TestEmbeddedNet)
#include "tst_embeddednet.moc"
