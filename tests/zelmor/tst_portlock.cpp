// The port lock between programs: a second program waits for a locked port (asleep) and gets it
// the moment it is given back, its holder ends or the administrator breaks it; in remote mode
// the vkkt server keeps the lock, so that its other clients and its pseudo-terminal stay out.
#include "testenv.h"
#include "vkktserver.h"
#include "zelmor/driversettings.h"
#include "protocol/portserver.h"
#include "protocol/resultcodes.h"
#include "zelmor/zelmor.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <ctime>
#include <thread>

using namespace zelmor;

namespace {

QString bin(const char* name) { return qEnvironmentVariable("ZELMOR_TEST_BIN") + u'/' + QString::fromLatin1(name); }

// CPU time of the calling thread, in milliseconds.
double threadCpuMs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Starts zelmorctl with words and waits until it printed the line that starts with mark.
bool startHolder(QProcess& p, const QStringList& words, const QByteArray& mark)
{
    p.start(bin("zelmorctl"), words);
    if (!p.waitForStarted(5000))
        return false;
    QByteArray out;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && p.state() == QProcess::Running) {
        p.waitForReadyRead(100);
        out += p.readAllStandardOutput();
        if (out.contains(mark))
            return true;
    }
    qWarning() << out << p.readAllStandardError();
    return false;
}

void useTcp(Zelmor& d, int port, int timeoutMs)
{
    d.setConnectionType(6);
    d.setIPAddress(QStringLiteral("127.0.0.1"));
    d.setTCPPort(port);
    d.setTimeout(timeoutMs);
}

} // namespace

class TstPortLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }

    // Another process holds the virtual port: LockPort sleeps until the port is free and takes
    // it then, or says busy when the driver's time-out passes first.
    void waitsForAnotherProcess_data()
    {
        QTest::addColumn<QString>("release"); // how the holder lets go
        QTest::addColumn<int>("timeoutMs");   // of the waiting driver
        QTest::addColumn<bool>("gets");
        QTest::newRow("given back") << "unlock" << 8000 << true;
        QTest::newRow("holder killed") << "kill" << 8000 << true;
        QTest::newRow("broken by the administrator") << "admin" << 8000 << true;
        QTest::newRow("held past the time-out") << "never" << 400 << false;
    }
    void waitsForAnotherProcess()
    {
        QFETCH(QString, release);
        QFETCH(int, timeoutMs);
        QFETCH(bool, gets);
        const int com = loadEmbeddedSettings().comNumber;
        const QString comArg = QStringLiteral("ComNumber=%1").arg(com);
        // "given back": locked for 600 ms, then the holder lives on for 3 s without the lock.
        const QStringList words = release == u"unlock"
                                      ? QStringList{"set", comArg, "call", "LockPort", "wait", "600", "call", "UnlockPort", "wait", "3000"}
                                      : QStringList{"set", comArg, "call", "LockPort", "wait", "5000"};
        QProcess holder;
        QVERIFY(startHolder(holder, words, "LockPort: 0"));

        std::thread other;
        if (release == u"kill")
            other = std::thread([pid = holder.processId()] {
                QThread::msleep(400);
                ::kill(pid_t(pid), SIGKILL);
            });
        if (release == u"admin")
            other = std::thread([com] {
                QThread::msleep(400);
                Zelmor admin;
                admin.setComNumber(com);
                admin.AdminUnlockPort();
            });

        Zelmor d;
        d.setComNumber(com);
        d.setTimeout(timeoutMs);
        QElapsedTimer t;
        t.start();
        const double cpuBefore = threadCpuMs();
        const int rc = d.LockPort();
        const qint64 waited = t.elapsed();
        const double cpu = threadCpuMs() - cpuBefore;
        if (other.joinable())
            other.join();
        if (gets) {
            QCOMPARE(rc, 0);
            QVERIFY2(waited >= 250 && waited < 2500, qPrintable(QString::number(waited)));
            if (release == u"unlock") // taken when given back, not when the holder ended
                QCOMPARE(holder.state(), QProcess::Running);
            // Another program's driver is kept off the line until this one lets go.
            Zelmor third;
            third.setComNumber(com);
            third.setTimeout(100);
            QCOMPARE(third.Beep(), int(E_PORTBUSY));
            QCOMPARE(d.UnlockPort(), 0);
            QCOMPARE(third.Beep(), 0);
        } else {
            QCOMPARE(rc, int(E_PORTBUSY));
            QVERIFY2(waited >= timeoutMs && waited < timeoutMs + 1500, qPrintable(QString::number(waited)));
        }
        // Asleep while waiting: a spinning wait would burn the whole time on the processor.
        QVERIFY2(cpu < 0.25 * double(waited), qPrintable(QStringLiteral("%1 ms of CPU in %2 ms").arg(cpu).arg(waited)));
        holder.kill();
        holder.waitForFinished();
    }

    // Remote mode: the server holds the lock for one client. The others are kept out (their
    // commands wait, then say busy), LockPort waits at the server, and the lock goes to the next
    // when the holder gives it back, disconnects, or the administrator breaks it.
    void throughTheServer()
    {
        Server s;
        QVERIFY(s.start(testenv::isolate().path() + QStringLiteral("/servers/lock"), false));
        Zelmor a;
        Zelmor b;
        useTcp(a, s.tcpPort, 300);
        useTcp(b, s.tcpPort, 300);
        QCOMPARE(b.UnlockPort(), int(E_PORTNOTLOCKED));
        QCOMPARE(a.LockPort(), 0);
        QCOMPARE(a.LockPort(), 0); // held already
        QCOMPARE(a.Beep(), 0);
        QElapsedTimer t;
        t.start();
        QCOMPARE(b.Beep(), int(E_PORTBUSY));
        QVERIFY(t.elapsed() >= 300);
        QCOMPARE(b.LockPort(), int(E_PORTBUSY));

        // Given back while b waits at the server: b gets it at once.
        b.setTimeout(8000);
        std::thread giveBack([&a] {
            QThread::msleep(300);
            a.UnlockPort();
        });
        t.restart();
        QCOMPARE(b.LockPort(), 0);
        const qint64 waited = t.elapsed();
        giveBack.join();
        QVERIFY2(waited >= 250 && waited < 2000, qPrintable(QString::number(waited)));
        QCOMPARE(a.UnlockPort(), int(E_PORTNOTLOCKED));

        // A command of a waits for b's lock and goes through once b lets go.
        a.setTimeout(8000);
        std::thread later([&b] {
            QThread::msleep(200);
            b.UnlockPort();
        });
        QCOMPARE(a.Beep(), 0);
        later.join();

        // The holder's connection ends: the lock goes with it.
        QCOMPARE(b.LockPort(), 0);
        std::thread hangUp([&b] {
            QThread::msleep(200);
            b.Disconnect();
        });
        QCOMPARE(a.LockPort(), 0);
        hangUp.join();

        // The administrator breaks a's lock from any client.
        b.setTimeout(300);
        QCOMPARE(b.Beep(), int(E_PORTBUSY));
        QCOMPARE(b.AdminUnlockPort(), 0);
        QCOMPARE(b.Beep(), 0);
        QCOMPARE(a.UnlockPort(), int(E_PORTNOTLOCKED));
    }

    // Another program holds the server's register: this one waits for it as for a local port.
    void serverLockAcrossProcesses()
    {
        Server s;
        QVERIFY(s.start(testenv::isolate().path() + QStringLiteral("/servers/lock2"), true));
        QProcess holder;
        QVERIFY(startHolder(holder, {"set", "ConnectionType=6", "IPAddress=127.0.0.1", QStringLiteral("TCPPort=%1").arg(s.tcpPort),
                                     "call", "LockPort", "wait", "500", "call", "UnlockPort", "wait", "3000"},
                            "LockPort: 0"));
        // The server's pseudo-terminal is kept out as well.
        Zelmor serial;
        serial.setComNumber(s.ptyCom);
        serial.setBaudRate(6);
        QCOMPARE(serial.Beep(), int(E_PORTBUSY));
        serial.Disconnect();
        Zelmor d;
        useTcp(d, s.tcpPort, 8000);
        QElapsedTimer t;
        t.start();
        QCOMPARE(d.LockPort(), 0);
        QVERIFY2(t.elapsed() >= 200, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(holder.state(), QProcess::Running);
        QCOMPARE(d.Beep(), 0);
        QCOMPARE(d.UnlockPort(), 0);
        holder.kill();
        holder.waitForFinished();
    }

    // Holding the register keeps every other client out, so the lock takes a password the
    // register accepts, and breaking another's lock the administrator's: a stray client (or a
    // bare frame) neither takes the register nor frees it.
    void lockTakesAPassword()
    {
        Server s;
        QVERIFY(s.start(testenv::isolate().path() + QStringLiteral("/servers/lock3"), false));
        Zelmor stray;
        useTcp(stray, s.tcpPort, 300);
        stray.setPassword(12345678);
        QCOMPARE(stray.LockPort(), int(D_WRONGPASSWORD));
        stray.setBinaryConversion(1);
        stray.setTransferBytes(QStringLiteral("FE C0 00 00 00 00"));
        QCOMPARE(stray.ExchangeBytes(), int(portserver::WrongPassword));
        Zelmor other;
        useTcp(other, s.tcpPort, 300);
        QCOMPARE(other.Beep(), 0); // nobody holds it

        // An operator's password takes it; the administrator's alone breaks it.
        Zelmor cashier;
        useTcp(cashier, s.tcpPort, 300);
        cashier.setPassword(1);
        QCOMPARE(cashier.LockPort(), 0);
        QCOMPARE(other.Beep(), int(E_PORTBUSY));
        QCOMPARE(stray.AdminUnlockPort(), int(D_WRONGPASSWORD));
        other.setPassword(1);
        QCOMPARE(other.AdminUnlockPort(), int(D_WRONGPASSWORD));
        stray.setTransferBytes(QStringLiteral("FE C2"));
        QCOMPARE(stray.ExchangeBytes(), int(portserver::WrongPassword));
        QCOMPARE(other.Beep(), int(E_PORTBUSY));
        other.setPassword(30);
        QCOMPARE(other.AdminUnlockPort(), 0);
        QCOMPARE(other.Beep(), 0);
    }

    // A register without a port server in front of it knows none of the lock's commands.
    void noServerThere()
    {
        Zelmor d;
        d.setComNumber(loadEmbeddedSettings().comNumber);
        d.setBinaryConversion(1);
        d.setTransferBytes(QStringLiteral("FE C0 00 00 00 00"));
        QCOMPARE(d.ExchangeBytes(), int(D_NOTSUPPORTED));
    }
};

QTEST_GUILESS_MAIN(TstPortLock)
#include "tst_portlock.moc"
