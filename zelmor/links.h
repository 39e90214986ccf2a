#pragma once
// The ways to a register: a serial line (or pseudo-terminal), TCP, and the embedded register on
// its virtual serial port.
#include "zelmor/driversettings.h"
#include "protocol/spinwait.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <initializer_list>
#include <memory>


namespace vkkt {
class DeviceLease;
}

namespace zelmor {

class Link {
public:
    virtual ~Link() = default;
    // 0, or a negative result code with a description in error.
    virtual int open(QString& error) = 0;
    // One command, one answer (the answer's first byte is the device's error code).
    virtual int exchange(const QByteArray& command, QByteArray& answer, int timeoutMs, QString& error) = 0;
    // The model of the register at the other end, when the link knows it without asking (the
    // embedded register: its profile); empty when it cannot tell. It stands for the device's
    // metrics in what identifies a model.
    virtual QString modelStamp() const { return {}; }
};

// Picks the link the settings describe: TCP for type 6, the embedded register for its virtual
// port, a serial device otherwise.
std::unique_ptr<Link> makeLink(const ConnectionSettings& s, int maxSendCount = 3, int maxReadCount = 3);

// The host side of the framing over a file descriptor (serial line or socket). The whole
// exchange is bounded by the time-out plus the answer's time on the line. After a clean exchange
// the next command goes at once; after any trouble the register is asked (ENQ) first, so that a
// command never runs twice.
class FdLink : public Link {
public:
    ~FdLink() override;
    int exchange(const QByteArray& command, QByteArray& answer, int timeoutMs, QString& error) override;

protected:
    FdLink(int maxSend, int maxRead, int bytesPerSecond)
        : m_bytesPerSecond(qMax(1, bytesPerSecond)), m_maxSend(qMax(1, maxSend)), m_maxRead(qMax(1, maxRead)) {}
    int m_fd = -1;
    bool m_isSocket = false; // a peer that went away must not kill the process with SIGPIPE
    int m_bytesPerSecond;
    std::unique_ptr<wire::SpinWait> m_spin; // set for a peer that may answer within microseconds

private:
    enum class Read { Ok, TimedOut, Closed };
    enum class Frame { Good, BadChecksum, None };
    bool writeAll(const QByteArray& data);
    bool writeByte(char c);
    Read fill(const QDeadlineTimer& deadline); // reads what is there (waiting for something) into m_in
    int nextByte(const QDeadlineTimer& deadline); // -1 time-out or failure
    int waitFor(std::initializer_list<char> wanted, const QDeadlineTimer& deadline); // skips other bytes
    Frame readFrame(QByteArray& data, QDeadlineTimer& deadline);
    bool handshake(QDeadlineTimer& deadline);
    void dropInput();
    qint64 transferMs(qint64 bytes) const { return bytes * 1000 / m_bytesPerSecond + 1; }
    int m_maxSend;
    int m_maxRead;
    QByteArray m_in; // read in bulk, taken byte by byte
    qsizetype m_inPos = 0;
    bool m_clean = false;  // the last exchange ended with our ACK of a good answer
    bool m_closed = false; // the peer is gone
};

class SerialLink : public FdLink {
public:
    SerialLink(QString path, int baudCode, int maxSend, int maxRead);
    int open(QString& error) override;

private:
    QString m_path;
    int m_baudCode;
};

class TcpLink : public FdLink {
public:
    // What an answer's time on a network link is reckoned at.
    static constexpr int TcpBytesPerSecond = 100000;
    TcpLink(QString host, int port, int connectTimeoutMs, int maxSend, int maxRead)
        : FdLink(maxSend, maxRead, TcpBytesPerSecond), m_host(std::move(host)), m_port(port), m_connectTimeout(connectTimeoutMs) {}
    int open(QString& error) override;

private:
    QString m_host;
    int m_port;
    int m_connectTimeout;
};

class EmbeddedLink : public Link {
public:
    // lineSpeedModel: each exchange lasts as long as its bytes would take on a wire.
    EmbeddedLink(QString dataDir, int baudCode, bool lineSpeedModel = false);
    ~EmbeddedLink() override;
    int open(QString& error) override;
    int exchange(const QByteArray& command, QByteArray& answer, int timeoutMs, QString& error) override;
    QString modelStamp() const override;

private:
    QString m_dataDir;
    int m_baudCode;
    bool m_lineSpeedModel;
    std::unique_ptr<vkkt::DeviceLease> m_lease;
    mutable QString m_stampProfile, m_stamp; // the stamp of the profile of that name
};

} // namespace zelmor
