// The register's side of the line protocol.
#include "vkkt/server/linksession.h"
#include "protocol/wire.h"

#include <QtTest>

using namespace zelmor;

class TstLinkSession : public QObject {
    Q_OBJECT

    int processed = 0;
    vkkt::LinkSession session{[this](const QByteArray& cmd) {
        ++processed;
        return QByteArray(1, '\0') + cmd;
    }};

private Q_SLOTS:
    void init()
    {
        session = vkkt::LinkSession([this](const QByteArray& cmd) {
            ++processed;
            return QByteArray(1, '\0') + cmd;
        });
        processed = 0;
    }

    void enqWhenIdleIsNak() { QCOMPARE(session.feed(QByteArray(1, wire::ENQ), 0), QByteArray(1, wire::NAK)); }

    void frameIsAcknowledgedAndAnswered()
    {
        const QByteArray reply = session.feed(wire::frame("\x13\x1e"), 0);
        QCOMPARE(reply, QByteArray(1, wire::ACK) + wire::frame(QByteArray("\x00\x13\x1e", 3)));
        QCOMPARE(processed, 1);
    }

    // An answer the host did not acknowledge is offered again on ENQ and resent on NAK,
    // without running the command twice.
    void unacknowledgedAnswerIsKept()
    {
        const QByteArray answer = wire::frame(QByteArray("\x00\x13", 2));
        session.feed(wire::frame("\x13"), 0);
        QCOMPARE(session.feed(QByteArray(1, wire::ENQ), 10), QByteArray(1, wire::ACK) + answer);
        QCOMPARE(session.feed(QByteArray(1, wire::NAK), 20), answer);
        QCOMPARE(session.feed(QByteArray(1, wire::ACK), 30), QByteArray());
        QCOMPARE(session.feed(QByteArray(1, wire::ENQ), 40), QByteArray(1, wire::NAK));
        QCOMPARE(processed, 1);
    }

    // A few repeats, then the exchange is dropped: ENQ finds the register ready, NAK gets nothing.
    void repeatsAreBounded_data()
    {
        QTest::addColumn<char>("ask");
        QTest::newRow("ENQ") << wire::ENQ;
        QTest::newRow("NAK") << wire::NAK;
    }
    void repeatsAreBounded()
    {
        QFETCH(char, ask);
        const QByteArray answer = wire::frame(QByteArray("\x00\x13", 2));
        const QByteArray repeat = ask == wire::ENQ ? QByteArray(1, wire::ACK) + answer : answer;
        session.feed(wire::frame("\x13"), 0);
        QCOMPARE(session.feed(QByteArray(vkkt::LinkSession::MaxAnswerRepeats, ask), 10), repeat.repeated(vkkt::LinkSession::MaxAnswerRepeats));
        QCOMPARE(session.feed(QByteArray(1000, ask), 20), ask == wire::ENQ ? QByteArray(1000, wire::NAK) : QByteArray());
        QCOMPARE(processed, 1);
    }

    // A peer that takes no more output stops the processing of what it sent.
    void refusedOutputStopsTheFeed()
    {
        int sends = 0;
        const QByteArray burst = wire::frame(QByteArray(200, '\x13')).repeated(1000);
        QVERIFY(!session.feed(burst, 0, [&](const QByteArray&) {
            ++sends;
            return false;
        }));
        QCOMPARE(sends, 1);
        QVERIFY2(processed <= vkkt::LinkSession::OutputChunk / 200 + 1, qPrintable(QString::number(processed)));
    }

    void badChecksumIsNak()
    {
        QByteArray f = wire::frame("\x13\x1e");
        f[f.size() - 1] = char(f.back() ^ 1);
        QCOMPARE(session.feed(f, 0), QByteArray(1, wire::NAK));
        QCOMPARE(processed, 0);
    }

    void frameSplitAcrossReads()
    {
        const QByteArray f = wire::frame("\x10\x01\x02");
        QByteArray reply;
        for (int i = 0; i < f.size(); ++i)
            reply += session.feed(f.mid(i, 1), i);
        QCOMPARE(reply.left(1), QByteArray(1, wire::ACK));
        QCOMPARE(processed, 1);
    }

    void stalledFrameIsDropped()
    {
        const QByteArray f = wire::frame("\x13\x1e\x00\x00\x00");
        QCOMPARE(session.feed(f.left(3), 0), QByteArray());
        // The rest arrives after the inter-byte time-out: it is not glued to the old start.
        QCOMPARE(session.feed(f.mid(3), vkkt::LinkSession::InterByteTimeoutMs + 10), QByteArray());
        QCOMPARE(processed, 0);
        QCOMPARE(session.feed(f, 5000).left(1), QByteArray(1, wire::ACK));
        QCOMPARE(processed, 1);
    }
};

QTEST_GUILESS_MAIN(TstLinkSession)
#include "tst_linksession.moc"
