#pragma once
// The ways to a register: a serial line (or pseudo-terminal), TCP, and the embedded register on
// its virtual serial port.
#include "zelmor/driversettings.h"

#include <QByteArray>
#include <QString>
#include <QThread>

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
    // embedded register); empty when it cannot tell.
    virtual QString modelStamp() const { return {}; }
};

// Picks the link the settings describe: TCP for type 6, the embedded register for its virtual
// port, a serial device otherwise.
std::unique_ptr<Link> makeLink(const ConnectionSettings& s, int maxSendCount = 3, int maxReadCount = 3);

// The host side of the framing over a file descriptor (serial line or socket).
class FdLink : public Link {
public:
    ~FdLink() override;
    int exchange(const QByteArray& command, QByteArray& answer, int timeoutMs, QString& error) override;

protected:
    FdLink(int maxSend, int maxRead) : m_maxSend(qMax(1, maxSend)), m_maxRead(qMax(1, maxRead)) {}
    int m_fd = -1;
    bool m_isSocket = false; // a peer that went away must not kill the process with SIGPIPE

private:
    bool writeAll(const QByteArray& data);
    int readByte(int timeoutMs); // -1 time-out or failure
    bool readFrame(QByteArray& data, int firstByteTimeoutMs, bool& badChecksum);
    void drainInput();
    int m_maxSend;
    int m_maxRead;
};

class SerialLink : public FdLink {
public:
    SerialLink(QString path, int baudCode, int maxSend, int maxRead)
        : FdLink(maxSend, maxRead), m_path(std::move(path)), m_baudCode(baudCode) {}
    int open(QString& error) override;

private:
    QString m_path;
    int m_baudCode;
};

class TcpLink : public FdLink {
public:
    TcpLink(QString host, int port, int connectTimeoutMs, int maxSend, int maxRead)
        : FdLink(maxSend, maxRead), m_host(std::move(host)), m_port(port), m_connectTimeout(connectTimeoutMs) {}
    int open(QString& error) override;

private:
    QString m_host;
    int m_port;
    int m_connectTimeout;
};

class EmbeddedLink : public Link {
public:
    EmbeddedLink(QString dataDir, int baudCode);
    ~EmbeddedLink() override;
    int open(QString& error) override;
    int exchange(const QByteArray& command, QByteArray& answer, int timeoutMs, QString& error) override;
    QString modelStamp() const override;

private:
    QString m_dataDir;
    int m_baudCode;
    std::unique_ptr<vkkt::DeviceLease> m_lease;
};

} // namespace zelmor
