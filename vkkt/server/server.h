#pragma once
// Serves one device over TCP on the loopback address and over a pseudo-terminal, and announces
// itself over UDP for network searches. Runs on the Qt event loop of its thread.
#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QSocketNotifier;
class QTimer;
class QUdpSocket;

namespace vkkt {

class Device;
class LinkSession;

class Server : public QObject {
    Q_OBJECT
public:
    explicit Server(std::shared_ptr<Device> device, QObject* parent = nullptr);
    ~Server() override;

    // false with errorString() when the port cannot be had.
    bool listenTcp(quint16 port);
    quint16 tcpPort() const;
    // Opens a pseudo-terminal; its slave path is what clients open as a serial port.
    bool openPty();
    QString ptyPath() const { return m_ptyPath; }
    // Sends "SN:…;IP:…; port:…" to the loopback UDP port every intervalMs.
    void startAnnouncing(quint16 udpPort = 16327, int intervalMs = 2000);
    QString errorString() const { return m_error; }

private:
    void onNewConnection();
    void onPtyReadable();
    void announce();

    std::shared_ptr<Device> m_device;
    QTcpServer* m_tcp = nullptr;
    std::map<QTcpSocket*, std::unique_ptr<LinkSession>> m_clients;
    int m_ptyMaster = -1;
    int m_ptySlave = -1; // kept open so the master never sees a hang-up between clients
    QString m_ptyPath;
    QSocketNotifier* m_ptyNotifier = nullptr;
    std::unique_ptr<LinkSession> m_ptySession;
    QUdpSocket* m_udp = nullptr;
    QTimer* m_announceTimer = nullptr;
    quint16 m_udpPort = 16327;
    QString m_error;
};

} // namespace vkkt
