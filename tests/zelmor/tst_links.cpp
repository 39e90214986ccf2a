// The three links reach the same register with the same answers; the server survives bad
// frames and keeps its state across restarts and kills.
#include "testenv.h"
#include "vkkt/server/linksession.h"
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
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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

// A bare TCP client on loopback, for what the driver would never do.
class RawClient {
public:
    explicit RawClient(int port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawClient() { close(); }
    bool connected() const { return m_fd >= 0; }
    bool send(const QByteArray& b) { return m_fd >= 0 && ::send(m_fd, b.constData(), size_t(b.size()), MSG_NOSIGNAL) == b.size(); }
    // What arrives until the peer closes or is silent for quietMs.
    QByteArray receive(int quietMs, bool* closed = nullptr)
    {
        QByteArray got;
        if (closed)
            *closed = false;
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, quietMs) <= 0)
                return got;
            char buf[65536];
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0) {
                if (closed)
                    *closed = true;
                return got;
            }
            got.append(buf, int(n));
        }
    }
    // Gone with a reset, as a crashed or killed client goes.
    void reset()
    {
        const linger l{1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        close();
    }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// CPU seconds a process has used so far.
double cpuSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = f.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toLongLong() + fields.value(12).toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

const QByteArray BeepFrame = wire::frame(QByteArray::fromHex("131e000000"));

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
        // What comes back: the bytes expected (waiting for no more), or a short silence when
        // nothing is.
        auto reply = [&](const QByteArray& bytes, const QByteArray& expected) {
            sock.write(bytes);
            sock.waitForBytesWritten(1000);
            QByteArray got;
            QElapsedTimer t;
            t.start();
            while (expected.isEmpty() ? sock.waitForReadyRead(300) : got.size() < expected.size() && t.elapsed() < 3000) {
                sock.waitForReadyRead(100);
                got += sock.readAll();
            }
            got += sock.readAll();
            return got;
        };
        const QByteArray badLength = QByteArray(1, wire::ACK) + wire::frame(QByteArray(1, char(D_BADLENGTH)));
        // Garbage is ignored; a frame with a bad checksum is refused; an empty and a short frame
        // with good checksums get an error answer.
        QCOMPARE(reply(QByteArray("\x00\xff\x13garbage", 10), QByteArray()), QByteArray());
        QByteArray bad = wire::frame(QByteArray::fromHex("131e000000"));
        bad[bad.size() - 1] = char(bad.back() ^ 0x55);
        QCOMPARE(reply(bad, QByteArray(1, wire::NAK)), QByteArray(1, wire::NAK));
        QCOMPARE(reply(wire::frame(QByteArray()), badLength), badLength);
        QCOMPARE(reply(QByteArray(1, wire::ACK) + wire::frame(QByteArray::fromHex("131e")), badLength), badLength);
        // A frame cut off in the middle is dropped after the pause: a good one then is served.
        QCOMPARE(reply(QByteArray(1, wire::ACK) + BeepFrame.left(4), QByteArray()), QByteArray());
        QTest::qWait(vkkt::LinkSession::InterByteTimeoutMs + 200);
        const QByteArray beepAnswer = QByteArray(1, wire::ACK) + wire::frame(QByteArray::fromHex("001e"));
        QCOMPARE(reply(BeepFrame, beepAnswer), beepAnswer);
        sock.close();

        Zelmor d;
        useTcp(d, s.tcpPort);
        QCOMPARE(d.Beep(), 0);
        QCOMPARE(s.proc.state(), QProcess::Running);
    }

    // Clients that send a frame and vanish at once (the acknowledgement's write fails under the
    // running session), or that never take their answers: the server serves on.
    void droppedClientsNeverCrashTheServer()
    {
        Server s;
        QVERIFY(s.start(dataDir("dropped"), false));
        for (int i = 0; i < 200; ++i) {
            RawClient c(s.tcpPort);
            QVERIFY(c.connected());
            QVERIFY(c.send(i % 2 ? BeepFrame : QByteArray(1, wire::ENQ) + BeepFrame + BeepFrame));
            c.reset();
        }
        // The server may refuse while it has not yet seen all the resets.
        Zelmor d;
        useTcp(d, s.tcpPort);
        QTRY_COMPARE_WITH_TIMEOUT(d.Beep(), 0, 5000);
        QCOMPARE(s.proc.state(), QProcess::Running);
    }

    // An answer waiting for its acknowledgement is repeated a few times on ENQ or NAK, then
    // dropped: a flood of either does not multiply it.
    void answerRepeatsAreBounded_data()
    {
        QTest::addColumn<char>("flood");
        QTest::newRow("ENQ") << wire::ENQ;
        QTest::newRow("NAK") << wire::NAK;
    }
    void answerRepeatsAreBounded()
    {
        QFETCH(char, flood);
        Server s;
        QVERIFY(s.start(dataDir("repeats"), false));
        RawClient c(s.tcpPort);
        QVERIFY(c.connected());
        QVERIFY(c.send(BeepFrame));
        const QByteArray first = c.receive(500);
        QCOMPARE(first.left(1), QByteArray(1, wire::ACK));
        const QByteArray answer = first.mid(1);
        QVERIFY(c.send(QByteArray(16000, flood)));
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            bool closed = false;
            const QByteArray more = c.receive(300, &closed);
            got += more;
            if (more.isEmpty() || closed)
                break;
        }
        const int repeats = got.count(answer);
        QVERIFY2(repeats >= 1 && repeats <= 5, qPrintable(QString::number(repeats)));
        QVERIFY2(got.size() <= 16000 + 5 * (answer.size() + 1), qPrintable(QString::number(got.size())));
        // The exchange is over: a new command is served as usual.
        QVERIFY(c.send(QByteArray(1, wire::ACK) + BeepFrame));
        QCOMPARE(c.receive(500), QByteArray(1, wire::ACK) + answer);
        QCOMPARE(s.proc.state(), QProcess::Running);
    }

    // Connections past the cap are closed at once; idle ones are closed after the idle time-out,
    // and the register is reachable again.
    void idleConnectionsAreCappedAndTimedOut()
    {
        Server s;
        QVERIFY(s.start(dataDir("idle"), false, false, {QStringLiteral("--max-clients"), QStringLiteral("4"),
                                                         QStringLiteral("--idle-timeout"), QStringLiteral("2")}));
        std::vector<std::unique_ptr<RawClient>> idle;
        for (int i = 0; i < 4; ++i) {
            idle.push_back(std::make_unique<RawClient>(s.tcpPort));
            QVERIFY(idle.back()->connected());
            QVERIFY(idle.back()->send(QByteArray(1, wire::ENQ)));
            QCOMPARE(idle.back()->receive(100), QByteArray(1, wire::NAK));
        }
        QElapsedTimer t;
        t.start();
        RawClient extra(s.tcpPort);
        bool closed = false;
        extra.send(QByteArray(1, wire::ENQ));
        QCOMPARE(extra.receive(5000, &closed), QByteArray());
        QVERIFY(closed);
        QVERIFY2(t.elapsed() < 1500, qPrintable(QString::number(t.elapsed()))); // refused, not timed out
        // The idle ones go after their time-out; then a driver gets in.
        for (auto& c : idle) {
            QCOMPARE(c->receive(5000, &closed), QByteArray());
            QVERIFY(closed);
        }
        Zelmor d;
        useTcp(d, s.tcpPort);
        QCOMPARE(d.Beep(), 0);
    }

    // Out of descriptors: the server neither spins on the failed accepts nor stops accepting
    // once descriptors are free again.
    void failedAcceptsDoNotSpin()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("prlimit")).isEmpty())
            QSKIP("prlimit is not installed");
#ifdef ZELMOR_SANITIZED
        // The sanitizers' runtime checks memory through a pipe: with no descriptor left it takes
        // sound objects for freed ones, so the exhaustion cannot be tried in such a build.
        QSKIP("needs descriptors that a sanitized build's runtime takes for itself");
#endif
        Server s;
        QVERIFY(s.start(dataDir("nofile"), false, false, {QStringLiteral("--max-clients"), QStringLiteral("1000")},
                        {QStringLiteral("prlimit"), QStringLiteral("--nofile=40:40")}));
        std::vector<std::unique_ptr<RawClient>> flood;
        for (int i = 0; i < 60; ++i)
            flood.push_back(std::make_unique<RawClient>(s.tcpPort)); // the backlog takes what is not accepted
        QTest::qWait(300);
        const double before = cpuSeconds(s.proc.processId());
        QTest::qWait(1000);
        const double used = cpuSeconds(s.proc.processId()) - before;
        QVERIFY2(used < 0.3, qPrintable(QStringLiteral("%1 s of CPU in 1 s").arg(used)));
        flood.clear();
        Zelmor d;
        useTcp(d, s.tcpPort);
        d.setTimeout(3000);
        QCOMPARE(d.Beep(), 0);
        QCOMPARE(s.proc.state(), QProcess::Running);
    }

    // A peer that trickles its answer keeps a call no longer than the time-out and the answer's
    // time on the line.
    void tricklingPeerTimesOut()
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        QVERIFY(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(listener, 4) == 0);
        QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) == 0);
        // Ready on ENQ, accepts the frame, announces the longest answer and sends a byte every
        // 0.4 s, for 5 s at most.
        std::thread peer([listener] {
            pollfd p{listener, POLLIN, 0};
            if (::poll(&p, 1, 5000) != 1)
                return;
            const int fd = ::accept(listener, nullptr, nullptr);
            QElapsedTimer t;
            t.start();
            bool trickling = false;
            while (t.elapsed() < 5000) {
                pollfd q{fd, POLLIN, 0};
                if (::poll(&q, 1, 400) == 1) {
                    char buf[256];
                    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                    if (n <= 0)
                        break;
                    const QByteArray in(buf, int(n));
                    if (!trickling && in.contains(wire::STX)) {
                        ::send(fd, "\x06\x02\xff\xff", 4, MSG_NOSIGNAL);
                        trickling = true;
                    } else if (!trickling && in.contains(wire::ENQ)) {
                        ::send(fd, "\x15", 1, MSG_NOSIGNAL);
                    }
                } else if (trickling && ::send(fd, "\x00", 1, MSG_NOSIGNAL) != 1) {
                    break;
                }
            }
            ::close(fd);
        });
        Zelmor d;
        useTcp(d, ntohs(a.sin_port));
        d.setTimeout(1000);
        QElapsedTimer t;
        t.start();
        const int rc = d.Beep();
        const qint64 took = t.elapsed();
        peer.join();
        ::close(listener);
        QCOMPARE(rc, int(E_NOLINK));
        QVERIFY2(took < 2500, qPrintable(QString::number(took)));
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
        // Other servers on this machine may announce themselves too: ours names our port.
        const QByteArray ours = QStringLiteral("; port:%1").arg(s.tcpPort).toLatin1();
        QByteArray text;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                while (listener.hasPendingDatagrams() && !text.endsWith(ours))
                    text = listener.receiveDatagram().data();
                return text.endsWith(ours);
            }(),
            8000);
        // A register without a factory number says so: the number is what ReadSerialNumber answers.
        QCOMPARE(text, QStringLiteral("SN:;IP:127.0.0.1; port:%1").arg(s.tcpPort).toLatin1());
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
