#pragma once
// The register's side of the link framing on a byte stream (serial line or TCP):
// ENQ is answered NAK (ready) or ACK and the answer again (an answer waits); a good frame is
// acknowledged, processed and answered; a frame with a bad checksum gets NAK; anything else is
// ignored. An answer is repeated a few times at most, then the exchange is dropped.
#include <QByteArray>
#include <functional>
#include <optional>

namespace vkkt {

class LinkSession {
public:
    // The answer to a command; empty when nothing heard it (no acknowledgement, no answer);
    // nullopt when it comes later: the command is acknowledged now, and deliver() sends the answer.
    using Processor = std::function<std::optional<QByteArray>(const QByteArray& command)>;
    explicit LinkSession(Processor p) : m_process(std::move(p)) {}

    // Takes bytes to the peer; false when the peer does not take them (nothing more is fed).
    using Sender = std::function<bool(const QByteArray& bytes)>;
    // Feeds received bytes. The replies to them go out through send in one piece (in pieces of
    // about OutputChunk when a burst of input asks for much). nowMs drives the inter-byte
    // time-out. false when send refused: the peer is to be dropped.
    bool feed(const QByteArray& bytes, qint64 nowMs, const Sender& send);
    // The same, collecting the replies (tests).
    QByteArray feed(const QByteArray& bytes, qint64 nowMs);
    // The answer to a command whose answer was put off; false when send refused.
    bool deliver(const QByteArray& answer, const Sender& send);

    static constexpr int InterByteTimeoutMs = 1000;
    // How many times an unacknowledged answer is sent again (on ENQ or NAK) before it is dropped.
    static constexpr int MaxAnswerRepeats = 3;
    static constexpr int OutputChunk = 64 * 1024;

private:
    enum class State { Idle, Length, Data };
    Processor m_process;
    State m_state = State::Idle;
    QByteArray m_buf;
    int m_expected = 0;
    qint64 m_lastByteMs = 0;
    QByteArray m_pendingAnswer; // framed, not yet acknowledged
    int m_repeats = 0;          // of the pending answer
};

} // namespace vkkt
