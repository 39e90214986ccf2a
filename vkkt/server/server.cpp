#include "vkkt/server/server.h"
#include "vkkt/core/device.h"
#include "vkkt/ofd/network.h"
#include "vkkt/server/linksession.h"
#include "protocol/portserver.h"
#include "protocol/spinwait.h"
#include "protocol/wire.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <stdlib.h>
#include <iterator>
#include <termios.h>
#include <unistd.h>

#include <limits>
#include <utility>

namespace vkkt {

namespace {
// A client that does not read its answers is dropped before it eats the memory.
constexpr qint64 MaxUnsentBytes = 1 << 20;
// After a failed accept (out of descriptors) the listener rests instead of spinning.
constexpr int AcceptPauseMs = 200;

// A listening socket on address:port; -1 with error set. Never on a port in inUse.
int openListenerAt(const QString& address, quint16 port, quint16* bound, QString* error, const QList<quint16>& inUse = {})
{
    if (port != 0 && inUse.contains(port)) {
        *error = QStringLiteral("port %1 is taken by this server's payment provider").arg(port);
        return -1;
    }
    // Only loopback addresses: the virtual register is never reachable from another machine.
    const QHostAddress host(address);
    bool v4 = false;
    const quint32 ip = host.toIPv4Address(&v4);
    if (!v4 || (ip >> 24) != 127 || host.toString() != address) {
        *error = QStringLiteral("%1 is not a loopback IPv4 address").arg(address);
        return -1;
    }
    // A listener of our own rather than QTcpServer: that one retries a failed accept at once,
    // for ever, when the descriptors run out.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(ip);
    socklen_t len = sizeof a;
    const int one = 1;
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0
        || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 64) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        *error = QString::fromLocal8Bit(strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    *bound = ntohs(a.sin_port);
    return fd;
}

qint64 monotonicMs()
{
    static QElapsedTimer t = [] { QElapsedTimer e; e.start(); return e; }();
    return t.elapsed();
}
// The line speed of each speed code of the register's serial port.
speed_t lineSpeedOfCode(int code)
{
    static const speed_t speeds[] = {B2400, B4800, B9600, B19200, B38400, B57600, B115200, B230400, B460800, B921600};
    return code >= 0 && code < int(std::size(speeds)) ? speeds[code] : B0;
}

} // namespace

// One TCP connection and its line state, on the bare descriptor: a wake-up costs one poll, one
// read and one write, and no socket object can signal into a client being destroyed. A client
// is only ever deleted from the event loop (deleteLater), so it never goes while it is feeding.
class TcpClient : public QObject {
public:
    TcpClient(Server* server, int fd, std::shared_ptr<void> token)
        : QObject(server), m_server(server), m_fd(fd), m_token(std::move(token)), m_lastActivityMs(monotonicMs()),
          m_session([this](const QByteArray& cmd) { return m_server->serve(this, cmd); })
    {
        ++m_server->m_clientCount;
        m_reader = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_reader, &QSocketNotifier::activated, this, &TcpClient::onReadable);
        m_writer = new QSocketNotifier(fd, QSocketNotifier::Write, this);
        m_writer->setEnabled(false);
        connect(m_writer, &QSocketNotifier::activated, this, &TcpClient::onWritable);
    }

    ~TcpClient() override
    {
        if (!m_released) {
            m_server->forgetClient(this);
            --m_server->m_clientCount;
        }
        closeFd();
    }

    qint64 lastActivityMs() const { return m_lastActivityMs; }
    bool open() const { return !m_released; }

    // The answer to a command that was put off (a wait for the port lock).
    void answerLater(const QByteArray& answer)
    {
        if (m_released)
            return;
        m_lastActivityMs = monotonicMs();
        if (!m_session.deliver(answer, [this](const QByteArray& reply) { return send(reply); }))
            drop();
    }

    // Closes the connection at once, unsent data and all.
    void drop()
    {
        if (m_released)
            return;
        const linger hard{1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        release();
    }

private:
    void onReadable()
    {
        if (m_released)
            return;
        if (m_idleSinceNs > 0)
            m_spin.waited(zelmor::wire::SpinWait::nowNs() - m_idleSinceNs);
        m_idleSinceNs = 0;
        for (;;) {
            char buf[16384];
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return;
            if (n <= 0) { // the peer is gone
                release();
                return;
            }
            m_lastActivityMs = monotonicMs();
            const bool ok = m_session.feed(QByteArray::fromRawData(buf, int(n)), m_lastActivityMs,
                                           [this](const QByteArray& reply) { return send(reply); });
            if (!ok) {
                drop();
                return;
            }
            if (m_released || !m_unsent.isEmpty())
                return;
            // A driver on this machine acknowledges and sends its next command within
            // microseconds: catch it awake rather than going back to sleep in the event loop.
            const qint64 idleStart = zelmor::wire::SpinWait::nowNs();
            if (!m_spin.spin(m_fd)) {
                m_idleSinceNs = idleStart;
                return;
            }
            m_spin.waited(zelmor::wire::SpinWait::nowNs() - idleStart);
        }
    }

    // Writes what the socket takes now and keeps the rest for when it can take more; false when
    // the peer is gone or does not read its answers.
    bool send(const QByteArray& bytes)
    {
        if (m_released)
            return false;
        m_unsent.append(bytes);
        flush();
        return !m_released && m_unsent.size() <= MaxUnsentBytes;
    }

    void flush()
    {
        qsizetype done = 0;
        while (done < m_unsent.size()) {
            const ssize_t w = ::send(m_fd, m_unsent.constData() + done, size_t(m_unsent.size() - done), MSG_NOSIGNAL);
            if (w > 0) {
                done += w;
            } else if (w < 0 && errno == EINTR) {
                continue;
            } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            } else {
                release();
                return;
            }
        }
        m_unsent.remove(0, done);
        m_writer->setEnabled(!m_unsent.isEmpty());
    }

    void onWritable()
    {
        if (!m_released)
            flush();
    }

    void release()
    {
        if (m_released)
            return;
        m_released = true;
        m_server->forgetClient(this);
        --m_server->m_clientCount;
        closeFd();
        deleteLater();
    }

    void closeFd()
    {
        if (m_fd < 0)
            return;
        // Unwatched before it is closed: the next accept may reuse the number.
        m_reader->setEnabled(false);
        m_writer->setEnabled(false);
        ::close(m_fd);
        m_fd = -1;
    }

    Server* m_server;
    int m_fd;
    std::shared_ptr<void> m_token;
    QSocketNotifier* m_reader = nullptr;
    QSocketNotifier* m_writer = nullptr;
    qint64 m_lastActivityMs;
    bool m_released = false;
    QByteArray m_unsent;
    LinkSession m_session;
    zelmor::wire::SpinWait m_spin;
    qint64 m_idleSinceNs = 0;
};

Server::Server(std::shared_ptr<Device> device, QObject* parent) : QObject(parent), m_device(std::move(device)) {}

Server::~Server()
{
    // The clients go first: they give the port lock back to a server still whole.
    const QObjectList kids = children();
    for (QObject* o : kids)
        if (auto* c = dynamic_cast<TcpClient*>(o))
            delete c;
    m_lockHolder = nullptr;
    m_lockWaiters.clear();
    if (m_following)
        m_device->attach([](Device& d) {
            if (NetworkModel* net = d.module<NetworkModel>())
                net->onAddress = nullptr;
        });
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    if (m_spareFd >= 0)
        ::close(m_spareFd);
    if (m_ptyMaster >= 0)
        ::close(m_ptyMaster);
    if (m_ptySlave >= 0)
        ::close(m_ptySlave);
}

void Server::setClientLimits(int maxClients, int idleTimeoutMs)
{
    m_maxClients = qMax(1, maxClients);
    m_idleTimeoutMs = qMax(0, idleTimeoutMs);
    if (m_idleTimer)
        m_idleTimer->setInterval(qBound(50, m_idleTimeoutMs / 4, 10000));
}

int Server::openListener(const QString& address, quint16 port, quint16* bound)
{
    return openListenerAt(address, port, bound, &m_error, *m_portsInUse ? (*m_portsInUse)() : QList<quint16>());
}

void Server::setPortsInUse(PortsInUse ports)
{
    *m_portsInUse = std::move(ports);
}

bool Server::listenTcp(quint16 port, const QString& address)
{
    if (m_listenFd >= 0)
        return moveListener(address, port);
    quint16 bound = 0;
    const int fd = openListener(address, port, &bound);
    if (fd < 0)
        return false;
    adoptListener(fd, address, bound);
    return true;
}

quint16 Server::tcpPort() const { return m_port; }

bool Server::moveListener(const QString& address, quint16 port)
{
    if (m_listenFd < 0)
        return listenTcp(port, address);
    if (address == m_address && port == m_port)
        return true;
    quint16 bound = 0;
    // The old listener stays open until the new one listens: a refused move loses nothing.
    const int next = openListener(address, port, &bound);
    if (next < 0)
        return false;
    adoptListener(next, address, bound);
    return true;
}

void Server::adoptListener(int fd, const QString& address, quint16 bound)
{
    if (m_listenFd >= 0) {
        delete m_acceptNotifier;
        ::close(m_listenFd);
    } else {
        m_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        m_idleTimer = new QTimer(this);
        m_idleTimer->setInterval(qBound(50, m_idleTimeoutMs / 4, 10000));
        connect(m_idleTimer, &QTimer::timeout, this, &Server::dropIdleClients);
        m_idleTimer->start();
    }
    m_listenFd = fd;
    m_address = address;
    m_port = bound;
    m_acceptNotifier = new QSocketNotifier(m_listenFd, QSocketNotifier::Read, this);
    connect(m_acceptNotifier, &QSocketNotifier::activated, this, &Server::onAcceptable);
}

void Server::followNetworkAddress()
{
    QPointer<Server> self(this);
    m_following = true;
    m_device->attach([self, inUse = m_portsInUse](Device& d) {
        NetworkModel* net = d.module<NetworkModel>();
        if (!net)
            return;
        net->onAddress = [self, inUse](const QString& address, int port) {
            // Under the device lock, maybe on another thread: the socket listens at once, so a
            // client that saw the register's new address connects (its connection waits in the
            // backlog); the server takes it over on its own thread.
            quint16 bound = 0;
            QString error = QStringLiteral("bad port %1").arg(port);
            const int fd = port < 1 || port > 65535 ? -1
                                                    : openListenerAt(address, quint16(port), &bound, &error, *inUse ? (*inUse)() : QList<quint16>());
            auto listener = std::shared_ptr<int>(new int(fd), [](int* f) {
                if (*f >= 0)
                    ::close(*f); // never taken over: the server went first
                delete f;
            });
            QMetaObject::invokeMethod(
                self, [self, address, port, bound, error, listener] {
                    if (!self)
                        return;
                    const quint16 wanted = quint16(qBound(0, port, 65535));
                    const bool opened = *listener >= 0;
                    if (opened)
                        self->adoptListener(std::exchange(*listener, -1), address, bound);
                    // Refused because it listens there already (a restart with the same settings): it stays.
                    const bool there = self->m_listenFd >= 0 && address == self->m_address && wanted == self->m_port;
                    if (opened || there)
                        Q_EMIT self->listenerMoved(self->m_address, self->m_port);
                    else
                        Q_EMIT self->listenerNotMoved(address, wanted, error);
                },
                Qt::QueuedConnection);
        };
    });
}

void Server::onAcceptable()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            // Out of descriptors (or memory): refuse the one waiting with the spare descriptor,
            // then rest a little instead of retrying at once.
            if ((errno == EMFILE || errno == ENFILE) && m_spareFd >= 0) {
                ::close(m_spareFd);
                const int refused = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
                if (refused >= 0)
                    ::close(refused);
                m_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            }
            pauseAccepting();
            return;
        }
        if (m_clientCount >= m_maxClients) {
            ::close(fd); // refused at once rather than left waiting in silence
            continue;
        }
        std::shared_ptr<void> token;
        if (m_guard) {
            QString why;
            token = m_guard(&why);
            if (!token) {
                ::close(fd);
                Q_EMIT connectionRefused(why);
                continue;
            }
        }
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        new TcpClient(this, fd, std::move(token));
    }
}

void Server::pauseAccepting()
{
    m_acceptNotifier->setEnabled(false);
    QTimer::singleShot(AcceptPauseMs, this, [this] { m_acceptNotifier->setEnabled(true); });
}

void Server::dropIdleClients()
{
    if (m_idleTimeoutMs <= 0)
        return;
    const qint64 now = monotonicMs();
    // TcpClient has no meta-object of its own, so findChildren<TcpClient*> would also return the
    // server's other children (its socket notifiers): pick the clients by their C++ type.
    for (QObject* child : children())
        if (auto* c = dynamic_cast<TcpClient*>(child); c && c->open() && now - c->lastActivityMs() > m_idleTimeoutMs)
            c->drop();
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
    m_ptySession = std::make_unique<LinkSession>([this, device](const QByteArray& cmd) {
        return m_lockHolder ? zelmor::portserver::lockedAnswer() : device->process(cmd);
    });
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
        // As on a wire: what the other end sends at another speed than the register's port is
        // noise (the master reports the line settings the other end chose).
        termios tio;
        if (::tcgetattr(m_ptyMaster, &tio) == 0 && ::cfgetospeed(&tio) != lineSpeedOfCode(m_device->serialBaudCode()))
            continue;
        m_ptySession->feed(QByteArray(buf, int(n)), monotonicMs(), [this](const QByteArray& reply) {
            const char* p = reply.constData();
            qint64 left = reply.size();
            while (left > 0) {
                const ssize_t w = ::write(m_ptyMaster, p, size_t(left));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    return true; // nobody reads the line: the rest is lost, as on a wire
                }
                p += w;
                left -= w;
            }
            return true;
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
    if (!m_udp || m_listenFd < 0)
        return;
    // What ReadSerialNumber answers: empty while the register has no factory number.
    const QString serial = m_device->serialNumber();
    const QByteArray text = QStringLiteral("SN:%1;IP:%2; port:%3").arg(serial, m_address).arg(tcpPort()).toLatin1();
    // Only the loopback address: the announcement never leaves this machine.
    m_udp->writeDatagram(text, QHostAddress::LocalHost, m_udpPort);
}

// ---- the port lock of drivers in remote mode ----

std::optional<QByteArray> Server::serve(TcpClient* client, const QByteArray& command)
{
    namespace ps = zelmor::portserver;
    const auto code = zelmor::wire::peekCode(command);
    if (!code || !ps::isServerCommand(*code)) {
        if (m_lockHolder && m_lockHolder != client)
            return ps::lockedAnswer();
        return m_device->process(command, 2); // interface 2: TCP
    }
    auto answer = [](char c) { return QByteArray(1, c); };
    // The lock and its breaking are the register's users' to ask for: a password it takes.
    auto passwordOk = [this, &command](Access access) {
        const auto password = zelmor::wire::getU32(command, 2);
        return password && m_device->authorize(*password, access) == 0;
    };
    switch (*code) {
    case ps::Lock:
    case ps::WaitFree: {
        const bool take = *code == ps::Lock;
        if (take && (command.size() != 10 || !passwordOk(Access::Operator)))
            return answer(ps::WrongPassword);
        // A client asks again when its earlier wait ran out on its side: that one is over.
        dropWaiters(client);
        if (!m_lockHolder || m_lockHolder == client) {
            if (take)
                m_lockHolder = client;
            return answer(ps::Ok);
        }
        const auto waitMs = zelmor::wire::getU32(command, take ? 6 : 2);
        if (!waitMs || *waitMs == 0)
            return answer(ps::Busy);
        m_lockWaiters.push_back({client, QDeadlineTimer(qint64(qMin<quint32>(*waitMs, 600000))), take});
        armLockTimer();
        return std::nullopt;
    }
    case ps::Unlock:
        if (m_lockHolder != client)
            return answer(ps::NotLocked);
        m_lockHolder = nullptr;
        grantLock();
        return answer(ps::Ok);
    default: // AdminUnlock
        if (command.size() != 6 || !passwordOk(Access::Admin))
            return answer(ps::WrongPassword);
        m_lockHolder = nullptr;
        grantLock();
        return answer(ps::Ok);
    }
}

void Server::dropWaiters(TcpClient* client)
{
    std::erase_if(m_lockWaiters, [client](const LockWaiter& w) { return w.client == client; });
}

void Server::grantLock()
{
    // In the order they asked: the first taker gets the lock, those only waiting for a free
    // port before it are told it is free. The answers go once the state is settled: a client
    // that cannot take one is dropped, which comes back here.
    std::vector<TcpClient*> told;
    while (!m_lockWaiters.empty() && !m_lockHolder) {
        const LockWaiter w = m_lockWaiters.front();
        m_lockWaiters.erase(m_lockWaiters.begin());
        if (w.take)
            m_lockHolder = w.client;
        told.push_back(w.client);
    }
    armLockTimer();
    for (TcpClient* c : told)
        c->answerLater(QByteArray(1, zelmor::portserver::Ok));
}

void Server::expireLockWaiters()
{
    std::vector<TcpClient*> late;
    std::erase_if(m_lockWaiters, [&late](const LockWaiter& w) {
        if (!w.deadline.hasExpired())
            return false;
        late.push_back(w.client);
        return true;
    });
    for (TcpClient* c : late)
        c->answerLater(QByteArray(1, zelmor::portserver::Busy));
    armLockTimer();
}

void Server::armLockTimer()
{
    if (m_lockWaiters.empty()) {
        if (m_lockTimer)
            m_lockTimer->stop();
        return;
    }
    if (!m_lockTimer) {
        m_lockTimer = new QTimer(this);
        m_lockTimer->setSingleShot(true);
        m_lockTimer->setTimerType(Qt::PreciseTimer);
        connect(m_lockTimer, &QTimer::timeout, this, &Server::expireLockWaiters);
    }
    qint64 next = std::numeric_limits<qint64>::max();
    for (const LockWaiter& w : m_lockWaiters)
        next = qMin(next, w.deadline.remainingTime());
    m_lockTimer->start(int(qBound(qint64(0), next, qint64(1) << 30)));
}

void Server::forgetClient(TcpClient* client)
{
    dropWaiters(client);
    if (m_lockHolder == client) {
        m_lockHolder = nullptr; // a client gone leaves the port to the next
        grantLock();
    } else {
        armLockTimer();
    }
}

} // namespace vkkt
