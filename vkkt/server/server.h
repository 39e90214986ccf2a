#pragma once
// Serves one device over TCP on the loopback address and over a pseudo-terminal, and announces
// itself over UDP for network searches. Runs on the Qt event loop of its thread.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;
class QTimer;
class QUdpSocket;

namespace vkkt {

class Device;
class LinkSession;
class TcpClient;

class Server : public QObject {
    Q_OBJECT
public:
    explicit Server(std::shared_ptr<Device> device, QObject* parent = nullptr);
    ~Server() override;

    // Connections past maxClients are closed at once; a connection silent for idleTimeoutMs is
    // closed (0: never).
    void setClientLimits(int maxClients, int idleTimeoutMs);
    static constexpr int DefaultMaxClients = 32;
    static constexpr int DefaultIdleTimeoutMs = 5 * 60 * 1000;
    // Asked for each connection accepted: it is served while the token lives (it holds what the
    // session needs); a null token closes it at once, and why goes to refused.
    using ConnectionGuard = std::function<std::shared_ptr<void>(QString* why)>;
    void setConnectionGuard(ConnectionGuard guard) { m_guard = std::move(guard); }

    // false with errorString() when the port cannot be had (or the address is not a loopback one).
    bool listenTcp(quint16 port, const QString& address = QStringLiteral("127.0.0.1"));
    quint16 tcpPort() const;
    QString tcpAddress() const { return m_address; }
    // Moves the listener to another loopback address and port; connections made stay. False
    // with errorString() when it cannot (another address than a loopback one, the port taken):
    // the listener then stays where it was. Without a listener yet, it opens one there.
    bool moveListener(const QString& address, quint16 port);
    // After the register restarts, the listener follows the address and port its network
    // settings give (a DHCP lease: once it comes).
    void followNetworkAddress();
    // The ports this server's other services listen at (the payment provider's): the listener
    // never moves onto one, on any address. Asked at each move, from any thread; set it before
    // followNetworkAddress().
    using PortsInUse = std::function<QList<quint16>()>;
    void setPortsInUse(PortsInUse ports);

Q_SIGNALS:
    void listenerMoved(const QString& address, quint16 port);
    void connectionRefused(const QString& why);
    void listenerNotMoved(const QString& address, quint16 port, const QString& error);

public:
    int clientCount() const { return m_clientCount; }
    // Whether a TCP client holds the port lock (drivers in remote mode lock the register for a
    // run of theirs: the other clients and the pseudo-terminal are refused meanwhile).
    bool portLocked() const { return m_lockHolder != nullptr; }
    // Opens a pseudo-terminal; its slave path is what clients open as a serial port.
    bool openPty();
    QString ptyPath() const { return m_ptyPath; }
    // Sends "SN:…;IP:…; port:…" to the loopback UDP port every intervalMs.
    void startAnnouncing(quint16 udpPort = 16327, int intervalMs = 2000);
    QString errorString() const { return m_error; }

private:
    friend class TcpClient;
    // A client's command: the port lock's own, or one for the register; nullopt: answered later.
    std::optional<QByteArray> serve(TcpClient* client, const QByteArray& command);
    void forgetClient(TcpClient* client);
    void dropWaiters(TcpClient* client);
    void grantLock();
    void expireLockWaiters();
    void armLockTimer();
    void onAcceptable();
    void pauseAccepting();
    void dropIdleClients();
    void onPtyReadable();
    void announce();
    // A listening socket on address:port; -1 with m_error set.
    int openListener(const QString& address, quint16 port, quint16* bound);
    // Listens on fd (already listening at address:bound) instead of the listener it had.
    void adoptListener(int fd, const QString& address, quint16 bound);

    std::shared_ptr<Device> m_device;
    int m_listenFd = -1;
    quint16 m_port = 0;
    QString m_address = QStringLiteral("127.0.0.1");
    bool m_following = false;
    QSocketNotifier* m_acceptNotifier = nullptr;
    int m_spareFd = -1; // given up to refuse a connection when descriptors run out
    int m_maxClients = DefaultMaxClients;
    int m_idleTimeoutMs = DefaultIdleTimeoutMs;
    int m_clientCount = 0;
    QTimer* m_idleTimer = nullptr;
    int m_ptyMaster = -1;
    int m_ptySlave = -1; // kept open so the master never sees a hang-up between clients
    QString m_ptyPath;
    QSocketNotifier* m_ptyNotifier = nullptr;
    std::unique_ptr<LinkSession> m_ptySession;
    QUdpSocket* m_udp = nullptr;
    QTimer* m_announceTimer = nullptr;
    quint16 m_udpPort = 16327;
    QString m_error;
    ConnectionGuard m_guard;
    std::shared_ptr<PortsInUse> m_portsInUse = std::make_shared<PortsInUse>();
    struct LockWaiter {
        TcpClient* client;
        QDeadlineTimer deadline;
        bool take; // Lock; false: WaitFree
    };
    TcpClient* m_lockHolder = nullptr;
    std::vector<LockWaiter> m_lockWaiters;
    QTimer* m_lockTimer = nullptr;
};

} // namespace vkkt
