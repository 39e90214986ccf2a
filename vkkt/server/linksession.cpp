#include "vkkt/server/linksession.h"
#include "protocol/wire.h"

namespace vkkt {

using namespace zelmor;

QByteArray LinkSession::feed(const QByteArray& bytes, qint64 nowMs)
{
    QByteArray all;
    feed(bytes, nowMs, [&all](const QByteArray& b) {
        all.append(b);
        return true;
    });
    return all;
}

bool LinkSession::feed(const QByteArray& bytes, qint64 nowMs, const Sender& send)
{
    QByteArray reply;
    // A repeat of the waiting answer, or false when it has been repeated enough: then the
    // exchange is over, as if it had been acknowledged.
    auto repeat = [this] {
        if (m_pendingAnswer.isEmpty())
            return false;
        if (m_repeats >= MaxAnswerRepeats) {
            m_pendingAnswer.clear();
            return false;
        }
        ++m_repeats;
        return true;
    };
    for (char ch : bytes) {
        if (m_state != State::Idle && nowMs - m_lastByteMs > InterByteTimeoutMs) {
            m_state = State::Idle; // a stalled frame is dropped
            m_buf.clear();
        }
        m_lastByteMs = nowMs;
        switch (m_state) {
        case State::Idle:
            if (ch == wire::ENQ) {
                if (repeat()) {
                    reply.append(wire::ACK);
                    reply.append(m_pendingAnswer);
                } else {
                    reply.append(wire::NAK);
                }
            } else if (ch == wire::ACK) {
                m_pendingAnswer.clear();
            } else if (ch == wire::NAK) {
                if (repeat())
                    reply.append(m_pendingAnswer);
            } else if (ch == wire::STX) {
                m_state = State::Length;
                m_buf.clear();
            }
            break;
        case State::Length:
            m_buf.append(ch);
            if (m_buf.size() == 2) {
                m_expected = quint8(m_buf[0]) | (quint8(m_buf[1]) << 8);
                m_buf.reserve(2 + m_expected + 1);
                m_state = State::Data;
            }
            break;
        case State::Data:
            m_buf.append(ch);
            if (m_buf.size() == 2 + m_expected + 1) {
                m_state = State::Idle;
                const QByteArray body = m_buf.left(2 + m_expected);
                if (wire::lrc(body) != quint8(m_buf.back())) {
                    reply.append(wire::NAK);
                    break;
                }
                const std::optional<QByteArray> later = m_process(body.mid(2));
                if (!later) { // acknowledged now, answered by deliver()
                    m_pendingAnswer.clear();
                    reply.append(wire::ACK);
                    break;
                }
                const QByteArray& answer = *later;
                // A register that is restarting heard nothing: no acknowledgement, no answer.
                if (answer.isEmpty()) {
                    m_pendingAnswer.clear();
                    break;
                }
                // The acknowledgement and the answer leave together.
                reply.append(wire::ACK);
                m_pendingAnswer = wire::frame(answer);
                m_repeats = 0;
                reply.append(m_pendingAnswer);
            }
            break;
        }
        // A burst of requests must not pile up answers nobody reads.
        if (reply.size() >= OutputChunk) {
            if (!send(reply))
                return false;
            reply.clear();
        }
    }
    return reply.isEmpty() || send(reply);
}

bool LinkSession::deliver(const QByteArray& answer, const Sender& send)
{
    m_pendingAnswer = wire::frame(answer);
    m_repeats = 0;
    return send(m_pendingAnswer);
}

} // namespace vkkt
