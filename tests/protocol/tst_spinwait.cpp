// The short busy wait for input before sleeping: what it sees, how soon it gives up, and how its
// window follows a fast or a slow peer.
#include "protocol/spinwait.h"

#include <QtTest>

#include <sys/socket.h>
#include <unistd.h>

using zelmor::wire::SpinWait;

class TestSpinWait : public QObject {
    Q_OBJECT

    int m_fd[2] = {-1, -1};

private Q_SLOTS:
    void init() { QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, m_fd), 0); }
    void cleanup()
    {
        ::close(m_fd[0]);
        ::close(m_fd[1]);
    }

    void inputAlreadyThereIsSeenAtOnce()
    {
        SpinWait w;
        QCOMPARE(::write(m_fd[1], "x", 1), 1);
        QVERIFY(w.spin(m_fd[0]));
    }

    void silentPeerIsGivenUpOnWithinTheWindow()
    {
        SpinWait w;
        const qint64 start = SpinWait::nowNs();
        QVERIFY(!w.spin(m_fd[0]));
        // The window plus scheduling slack, far below any sleep the caller would do next.
        QVERIFY(SpinWait::nowNs() - start < 50'000'000);
    }

    void closedPeerEndsTheSpin()
    {
        SpinWait w;
        ::close(m_fd[1]);
        m_fd[1] = ::dup(m_fd[0]); // keeps cleanup simple
        ::shutdown(m_fd[0], SHUT_RDWR);
        QVERIFY(w.spin(m_fd[0]));
    }

    // A register that takes milliseconds to answer must not cost a processor spinning for it;
    // one that answers quickly again wins the spin back.
    void windowFollowsThePeer()
    {
        SpinWait w;
        for (int i = 0; i < 10; ++i)
            w.waited(5'000'000);
        QCOMPARE(w.windowNs(), 0);
        QVERIFY(!w.spin(m_fd[0]));
        w.waited(30'000);
        QVERIFY(w.windowNs() > 0);
        for (int i = 0; i < 10; ++i)
            w.waited(SpinWait::MaxWindowNs - 1);
        QCOMPARE(w.windowNs(), SpinWait::MaxWindowNs);
    }
};

QTEST_GUILESS_MAIN(TestSpinWait)
#include "tst_spinwait.moc"
