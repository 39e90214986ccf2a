#pragma once
// The register's side of the link framing on a byte stream (serial line or TCP):
// ENQ is answered NAK (ready) or ACK (an answer waits); a good frame is acknowledged, processed
// and answered; a frame with a bad checksum gets NAK; anything else is ignored.
#include <QByteArray>
#include <functional>

namespace vkkt {

class LinkSession {
public:
    using Processor = std::function<QByteArray(const QByteArray& command)>;
    explicit LinkSession(Processor p) : m_process(std::move(p)) {}

    using Sender = std::function<void(const QByteArray& bytes)>;
    // Feeds received bytes; replies go out through send as they arise, so a frame is
    // acknowledged before its command runs. nowMs drives the inter-byte time-out.
    void feed(const QByteArray& bytes, qint64 nowMs, const Sender& send);
    // The same, collecting the replies (tests).
    QByteArray feed(const QByteArray& bytes, qint64 nowMs);

    static constexpr int InterByteTimeoutMs = 1000;

private:
    enum class State { Idle, Length, Data };
    Processor m_process;
    State m_state = State::Idle;
    QByteArray m_buf;
    int m_expected = 0;
    qint64 m_lastByteMs = 0;
    QByteArray m_pendingAnswer; // framed, not yet acknowledged
};

} // namespace vkkt
