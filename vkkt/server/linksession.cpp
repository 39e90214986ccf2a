#include "vkkt/server/linksession.h"
#include "protocol/wire.h"

namespace vkkt {

using namespace zelmor;

QByteArray LinkSession::feed(const QByteArray& bytes, qint64 nowMs)
{
    QByteArray all;
    feed(bytes, nowMs, [&all](const QByteArray& b) { all.append(b); });
    return all;
}

void LinkSession::feed(const QByteArray& bytes, qint64 nowMs, const Sender& send)
{
    QByteArray reply;
    auto flush = [&] {
        if (!reply.isEmpty()) {
            send(reply);
            reply.clear();
        }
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
                if (m_pendingAnswer.isEmpty())
                    reply.append(wire::NAK);
                else {
                    reply.append(wire::ACK);
                    reply.append(m_pendingAnswer);
                }
            } else if (ch == wire::ACK) {
                m_pendingAnswer.clear();
            } else if (ch == wire::NAK) {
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
                reply.append(wire::ACK);
                flush(); // the host must not resend while the command runs
                const QByteArray answer = m_process(body.mid(2));
                m_pendingAnswer = wire::frame(answer);
                reply.append(m_pendingAnswer);
            }
            break;
        }
    }
    flush();
}

} // namespace vkkt
