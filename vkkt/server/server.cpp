#include "vkkt/server/server.h"
#include "vkkt/core/device.h"
#include "vkkt/server/linksession.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace vkkt {

namespace {
constexpr qint64 MaxUnreadAnswers = 1 << 20;

qint64 monotonicMs()
{
    static QElapsedTimer t = [] { QElapsedTimer e; e.start(); return e; }();
    return t.elapsed();
}
} // namespace

Server::Server(std::shared_ptr<Device> device, QObject* parent) : QObject(parent), m_device(std::move(device)) {}

Server::~Server()
{
    if (m_ptyMaster >= 0)
        ::close(m_ptyMaster);
    if (m_ptySlave >= 0)
        ::close(m_ptySlave);
}

bool Server::listenTcp(quint16 port)
{
    m_tcp = new QTcpServer(this);
    if (!m_tcp->listen(QHostAddress::LocalHost, port)) {
        m_error = m_tcp->errorString();
        return false;
    }
    connect(m_tcp, &QTcpServer::newConnection, this, &Server::onNewConnection);
    return true;
}

quint16 Server::tcpPort() const { return m_tcp ? m_tcp->serverPort() : 0; }

void Server::onNewConnection()
{
    while (QTcpSocket* s = m_tcp->nextPendingConnection()) {
        // The acknowledgement and the answer go out as separate small writes: no waiting for the
        // peer's delayed ACK between them.
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto device = m_device;
        // The status reports interface 2 (TCP) for what comes this way.
        m_clients[s] = std::make_unique<LinkSession>([device](const QByteArray& cmd) { return device->process(cmd, 2); });
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            auto it = m_clients.find(s);
            if (it == m_clients.end())
                return;
            it->second->feed(s->readAll(), monotonicMs(), [s](const QByteArray& reply) {
                s->write(reply);
                s->flush();
            });
            // A client that never reads its answers is dropped before it eats the memory.
            if (s->bytesToWrite() > MaxUnreadAnswers)
                s->abort();
        });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            m_clients.erase(s);
            s->deleteLater();
        });
    }
}

bool Server::openPty()
{
    m_ptyMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_ptyMaster < 0 || ::grantpt(m_ptyMaster) != 0 || ::unlockpt(m_ptyMaster) != 0) {
        m_error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    const char* name = ::ptsname(m_ptyMaster);
    if (!name) {
        m_error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    m_ptyPath = QString::fromLocal8Bit(name);
    m_ptySlave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_ptySlave >= 0) {
        termios tio;
        if (::tcgetattr(m_ptySlave, &tio) == 0) {
            ::cfmakeraw(&tio); // no echo: the line carries binary frames
            ::tcsetattr(m_ptySlave, TCSANOW, &tio);
        }
    }
    ::fcntl(m_ptyMaster, F_SETFL, ::fcntl(m_ptyMaster, F_GETFL) | O_NONBLOCK);
    auto device = m_device;
    m_ptySession = std::make_unique<LinkSession>([device](const QByteArray& cmd) { return device->process(cmd); });
    m_ptyNotifier = new QSocketNotifier(m_ptyMaster, QSocketNotifier::Read, this);
    connect(m_ptyNotifier, &QSocketNotifier::activated, this, &Server::onPtyReadable);
    return true;
}

void Server::onPtyReadable()
{
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_ptyMaster, buf, sizeof buf);
        if (n <= 0)
            break;
        m_ptySession->feed(QByteArray(buf, int(n)), monotonicMs(), [this](const QByteArray& reply) {
            const char* p = reply.constData();
            qint64 left = reply.size();
            while (left > 0) {
                const ssize_t w = ::write(m_ptyMaster, p, size_t(left));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    break; // nobody reads the line: the rest is lost, as on a wire
                }
                p += w;
                left -= w;
            }
        });
    }
}

void Server::startAnnouncing(quint16 udpPort, int intervalMs)
{
    m_udpPort = udpPort;
    m_udp = new QUdpSocket(this);
    m_announceTimer = new QTimer(this);
    connect(m_announceTimer, &QTimer::timeout, this, &Server::announce);
    m_announceTimer->start(intervalMs);
    announce();
}

void Server::announce()
{
    if (!m_udp || !m_tcp)
        return;
    QString serial = m_device->serialNumber();
    if (serial.isEmpty())
        serial = QStringLiteral("0000000000000000");
    const QByteArray text = QStringLiteral("SN:%1;IP:%2; port:%3").arg(serial, QStringLiteral("127.0.0.1")).arg(tcpPort()).toLatin1();
    // Only the loopback address: the announcement never leaves this machine.
    m_udp->writeDatagram(text, QHostAddress::LocalHost, m_udpPort);
}

} // namespace vkkt
