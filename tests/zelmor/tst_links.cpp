// The three links reach the same register with the same answers; the server survives bad
// frames and keeps its state across restarts and kills.
#include "testenv.h"
#include "vkktserver.h"
#include "zelmor/driversettings.h"
#include "zelmor/portmap.h"
#include "protocol/resultcodes.h"
#include "protocol/wire.h"
#include "zelmor/zelmor.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtTest>

#include <csignal>

using namespace zelmor;

namespace {

void useTcp(Zelmor& d, int port)
{
    d.setConnectionType(6);
    d.setIPAddress(QStringLiteral("127.0.0.1"));
    d.setTCPPort(port);
}

void useSerial(Zelmor& d, int com)
{
    d.setConnectionType(0);
    d.setComNumber(com);
    d.setBaudRate(6);
}

// What a caller sees of four calls, as text.
QStringList answers(Zelmor& d)
{
    QStringList out;
    out << QStringLiteral("Beep %1 %2").arg(d.Beep()).arg(d.ECROutput());
    out << QStringLiteral("Short %1 %2 %3").arg(d.GetShortECRStatus()).arg(d.ECRMode()).arg(d.ECRModeDescription());
    out << QStringLiteral("Metrics %1 %2 %3 %4").arg(d.GetDeviceMetrics()).arg(d.UModel()).arg(d.UDescription()).arg(d.ModelParamCount());
    d.setModelParamNumber(73);
    out << QStringLiteral("Param %1 %2").arg(d.ReadModelParamValue()).arg(d.ModelParamValue().toInt());
    return out;
}

} // namespace

class TstLinks : public QObject {
    Q_OBJECT
    QString dataDir(const char* name) { return testenv::isolate().path() + QStringLiteral("/servers/") + QString::fromLatin1(name); }

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }

    void sameAnswersOnEveryLink()
    {
        Zelmor embedded;
        const QStringList expected = answers(embedded);
        QCOMPARE(expected.first(), QStringLiteral("Beep 0 00 1E"));
        embedded.Disconnect();

        Server s;
        QVERIFY(s.start(dataDir("same")));
        QCOMPARE(devicePathOfCom(s.ptyCom), s.ptyPath);

        Zelmor tcp;
        useTcp(tcp, s.tcpPort);
        QCOMPARE(answers(tcp), expected);

        Zelmor pty;
        useSerial(pty, s.ptyCom);
        QCOMPARE(answers(pty), expected);

        // Several clients at once, on both links.
        Zelmor tcp2;
        useTcp(tcp2, s.tcpPort);
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(tcp.Beep(), 0);
            QCOMPARE(tcp2.Beep(), 0);
            QCOMPARE(pty.Beep(), 0);
        }
        // The unknown command answers 55 the same way over the wire.
        tcp.setTransferBytes(QStringLiteral("01"));
        QCOMPARE(tcp.ExchangeBytes(), int(D_NOTSUPPORTED));
        pty.setTransferBytes(QStringLiteral("FE 99"));
        QCOMPARE(pty.ExchangeBytes(), int(D_NOTSUPPORTED));
        s.stop();
        QCOMPARE(devicePathOfCom(s.ptyCom), QString()); // the server took its port away
    }

    void malformedFramesNeverCrashTheServer()
    {
        Server s;
        QVERIFY(s.start(dataDir("malformed"), false));
        QTcpSocket sock;
        sock.connectToHost(QStringLiteral("127.0.0.1"), quint16(s.tcpPort));
        QVERIFY(sock.waitForConnected(3000));
        auto reply = [&](const QByteArray& bytes) {
            sock.write(bytes);
            sock.waitForBytesWritten(1000);
            QByteArray got;
            while (sock.waitForReadyRead(300))
                got += sock.readAll();
            return got;
        };
        // Garbage is ignored; a frame with a bad checksum is refused; an empty and a short frame
        // with good checksums get an error answer.
        QCOMPARE(reply(QByteArray("\x00\xff\x13garbage", 10)), QByteArray());
        QByteArray bad = wire::frame(QByteArray::fromHex("131e000000"));
        bad[bad.size() - 1] = char(bad.back() ^ 0x55);
        QCOMPARE(reply(bad), QByteArray(1, wire::NAK));
        const QByteArray empty = reply(wire::frame(QByteArray()));
        QCOMPARE(empty, QByteArray(1, wire::ACK) + wire::frame(QByteArray(1, char(D_BADLENGTH))));
        reply(QByteArray(1, wire::ACK));
        const QByteArray shortBeep = reply(wire::frame(QByteArray::fromHex("131e")));
        QCOMPARE(shortBeep, QByteArray(1, wire::ACK) + wire::frame(QByteArray(1, char(D_BADLENGTH))));
        reply(QByteArray(1, wire::ACK));
        // A frame cut off in the middle, then a good one after the pause.
        reply(wire::frame(QByteArray::fromHex("131e000000")).left(4));
        QTest::qWait(1200);
        sock.close();

        Zelmor d;
        useTcp(d, s.tcpPort);
        QCOMPARE(d.Beep(), 0);
        QCOMPARE(s.proc.state(), QProcess::Running);
    }

    void stateSurvivesRestartAndKill()
    {
        const QString dir = dataDir("restart");
        auto writeName = [&](Server& s, const QString& value) {
            Zelmor d;
            useTcp(d, s.tcpPort);
            d.setTableNumber(18);
            d.setRowNumber(1);
            d.setFieldNumber(7);
            d.setValueOfFieldString(value);
            return d.WriteTable();
        };
        auto readName = [&](Server& s) {
            Zelmor d;
            useTcp(d, s.tcpPort);
            d.setTableNumber(18);
            d.setRowNumber(1);
            d.setFieldNumber(7);
            return d.ReadTable() == 0 ? d.ValueOfFieldString() : QStringLiteral("<error>");
        };
        {
            Server s;
            QVERIFY(s.start(dir, false));
            QCOMPARE(writeName(s, QStringLiteral("ИП Первый")), 0);
            s.stop();
        }
        {
            Server s;
            QVERIFY(s.start(dir, false));
            QCOMPARE(readName(s), QStringLiteral("ИП Первый"));
            QCOMPARE(writeName(s, QStringLiteral("ИП Второй")), 0);
            ::kill(pid_t(s.proc.processId()), SIGKILL); // no chance to flush anything
            QVERIFY(s.proc.waitForFinished(3000));
        }
        {
            Server s;
            QVERIFY(s.start(dir, false));
            QCOMPARE(readName(s), QStringLiteral("ИП Второй"));
        }
    }

    void missingDevice_data()
    {
        QTest::addColumn<int>("connectionType");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("code");
        QTest::newRow("nobody on the TCP port") << 6 << 1 << int(E_NOLINK);
        QTest::newRow("COM number with no device") << 0 << 31 << int(E_PORTOPEN);
    }
    void missingDevice()
    {
        QFETCH(int, connectionType);
        QFETCH(int, port);
        QFETCH(int, code);
        Zelmor d;
        d.setTimeout(300);
        if (connectionType == 6)
            useTcp(d, port);
        else
            useSerial(d, port);
        QElapsedTimer t;
        t.start();
        QCOMPARE(d.Beep(), code);
        QVERIFY(t.elapsed() < 3000);
        QVERIFY(!d.ResultCodeDescription().isEmpty());
        QVERIFY(!d.Connected());
    }

    // The network search finds the server by its announcement: serial, address and port.
    void announcesItselfOnLoopback()
    {
        QUdpSocket listener;
        if (!listener.bind(QHostAddress::LocalHost, 16327))
            QSKIP("UDP port 16327 is taken on this machine");
        const QString dir = dataDir("announce");
        Server s;
        QVERIFY(s.start(dir, false, true));
        QTRY_VERIFY_WITH_TIMEOUT(listener.hasPendingDatagrams(), 5000);
        const QByteArray text = listener.receiveDatagram().data();
        QCOMPARE(text, QStringLiteral("SN:0000000000000000;IP:127.0.0.1; port:%1").arg(s.tcpPort).toLatin1());
    }

    // The server goes away under a connected driver: the call fails in time, the process lives
    // on (no SIGPIPE), and the dead server's port number leads nowhere.
    void serverGoneMidway_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("pseudo-terminal") << false;
        QTest::newRow("tcp") << true;
    }
    void serverGoneMidway()
    {
        QFETCH(bool, tcp);
        Server s;
        QVERIFY(s.start(dataDir(tcp ? "gone-tcp" : "gone-pty")));
        Zelmor d;
        if (tcp)
            useTcp(d, s.tcpPort);
        else
            useSerial(d, s.ptyCom);
        d.setTimeout(300);
        QCOMPARE(d.Beep(), 0);
        ::kill(pid_t(s.proc.processId()), SIGKILL);
        s.proc.waitForFinished(3000);
        QElapsedTimer t;
        t.start();
        QVERIFY(d.Beep() < 0);
        QVERIFY(d.Beep() < 0);
        QVERIFY(t.elapsed() < 5000);
        if (!tcp)
            QCOMPARE(devicePathOfCom(s.ptyCom), QString());
    }

    // A command slower than the driver's time-out still runs once: the register acknowledges
    // the frame before it works on it, and the driver asks before it sends again.
    void slowCommandRunsOnce()
    {
        Server s;
        QVERIFY(s.start(dataDir("slow"), false));
        s.proc.write("delay 1500\n");
        Zelmor d;
        useTcp(d, s.tcpPort);
        d.setTimeout(1000);
        QCOMPARE(d.GetDeviceMetrics(), 0); // connected; now the slow one
        s.proc.write("log\n");
        QTest::qWait(300);
        s.proc.readAllStandardOutput();
        const int rc = d.Beep();
        QVERIFY(rc == 0 || rc == E_NOLINK);
        QTest::qWait(2000);
        s.proc.write("delay 0\nlog\n");
        QByteArray log;
        QTRY_VERIFY_WITH_TIMEOUT((log += s.proc.readAllStandardOutput()).count("13 -> 00") >= 1, 5000);
        QTest::qWait(300);
        log += s.proc.readAllStandardOutput();
        QCOMPARE(log.count("13 -> 00"), 1);
    }
};

QTEST_GUILESS_MAIN(TstLinks)
#include "tst_links.moc"
