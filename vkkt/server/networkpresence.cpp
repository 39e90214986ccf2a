#include "vkkt/server/networkpresence.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "vkkt/payments/provider.h"
#include "vkkt/server/server.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <map>
#include <memory>

namespace vkkt {

namespace {

// The driver is called from worker threads and the window's thread may be busy: the listener
// has an event loop of its own.
class Presence : public QThread {
public:
    explicit Presence(QString dataDir) : m_dataDir(std::move(dataDir)) {}
    ~Presence() override { stop(); }

    void begin()
    {
        start();
        m_ready.acquire(); // the hook is on the device before the caller goes on
    }

    void stop()
    {
        if (!isRunning())
            return;
        quit();
        wait();
    }

protected:
    void run() override
    {
        std::shared_ptr<Device> device = deviceFor(m_dataDir);
        {
            Server server(device);
            const QString dir = m_dataDir;
            server.setConnectionGuard([dir](QString* why) -> std::shared_ptr<void> {
                return std::shared_ptr<DeviceLease>(leaseDevice(dir, why).release());
            });
            Device* d = device.get();
            QObject::connect(&server, &Server::listenerMoved, &server,
                             [d](const QString& address, quint16 port) { d->note(QStringLiteral("TCP %1:%2").arg(address).arg(port)); });
            QObject::connect(&server, &Server::listenerNotMoved, &server, [d, &server](const QString& address, quint16 port, const QString& error) {
                d->note(server.tcpPort() ? QStringLiteral("TCP %1:%2: %3; остается %4:%5").arg(address).arg(port).arg(error, server.tcpAddress()).arg(server.tcpPort())
                                         : QStringLiteral("TCP %1:%2: %3").arg(address).arg(port).arg(error));
            });
            QObject::connect(&server, &Server::connectionRefused, &server, [d](const QString& why) { d->note(QStringLiteral("TCP: %1").arg(why)); });
            server.setPortsInUse([] { return payments::embeddedProviderPorts(); });
            server.followNetworkAddress();
            m_ready.release();
            exec();
        } // the server goes on this thread: its hook is off the device before the thread ends
    }

private:
    QString m_dataDir;
    QSemaphore m_ready;
};

QMutex& presenceMutex()
{
    static QMutex* m = new QMutex;
    return *m;
}

// Never destroyed at exit: the application's end stops the threads while Qt is still whole.
std::map<QString, std::unique_ptr<Presence>>& presences()
{
    static auto* p = new std::map<QString, std::unique_ptr<Presence>>;
    return *p;
}

} // namespace

void followNetworkInProcess(const QString& dataDir)
{
    if (dataDir.isEmpty())
        return;
    QMutexLocker lock(&presenceMutex());
    auto& p = presences()[QDir(dataDir).absolutePath()];
    if (p)
        return;
    if (presences().size() == 1 && QCoreApplication::instance())
        qAddPostRoutine(stopNetworkInProcess);
    p = std::make_unique<Presence>(QDir(dataDir).absolutePath());
    p->begin();
}

void stopNetworkInProcess()
{
    std::map<QString, std::unique_ptr<Presence>> stopping;
    {
        QMutexLocker lock(&presenceMutex());
        stopping.swap(presences());
    }
    stopping.clear(); // each stops and waits for its thread
}

} // namespace vkkt
