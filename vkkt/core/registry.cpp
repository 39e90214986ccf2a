/*
 * Keeps one Device per absolute data-folder path for the whole process, and guards each folder
 * against other processes with an exclusive flock on its device.lock file. A process-wide mutex
 * covers the map. leaseDevice counts leases per entry, and only the first lease takes the lock,
 * reloads the device and makes it writable. The last DeviceLease destructor releases the device,
 * makes it read-only again and drops the lock. deviceFor hands out the same device with no lease
 * and no lock.
 */
#include "vkkt/core/registry.h"
#include "vkkt/core/device.h"

#include <QDir>
#include <QFile>
#include <QMutex>

#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vkkt {

namespace {

struct Entry {
    std::shared_ptr<Device> device;
    int leases = 0;
    int lockFd = -1;
};

// Never destroyed: a driver object freed at exit still finds them.
QMutex& registryMutex()
{
    static QMutex* m = new QMutex;
    return *m;
}

std::map<QString, Entry>& registry()
{
    static auto* r = new std::map<QString, Entry>;
    return *r;
}

// Keyed by absolute path, so a relative and an absolute spelling of the same folder share one
// entry.
QString key(const QString& dir) { return QDir(dir).absolutePath(); }

Entry& entryFor(const QString& dir)
{
    // operator[] creates an empty entry on first use; the device is then built here and stays
    // read-only until a lease holds the folder.
    Entry& e = registry()[key(dir)];
    if (!e.device) {
        QDir().mkpath(dir);
        e.device = std::make_shared<Device>(dir);
        e.device->setWritable(false); // until this process holds the folder
    }
    return e;
}

} // namespace

std::shared_ptr<Device> deviceFor(const QString& dataDir)
{
    QMutexLocker lock(&registryMutex());
    return entryFor(dataDir).device;
}

std::unique_ptr<DeviceLease> leaseDevice(const QString& dataDir, QString* error, LeaseRefusal* why)
{
    auto refuse = [&](LeaseRefusal r, const QString& text) {
        if (error)
            *error = text;
        if (why)
            *why = r;
        return nullptr;
    };
    QMutexLocker lock(&registryMutex());
    QDir().mkpath(dataDir);
    Entry& e = entryFor(dataDir);
    // Only the first lease in this process takes the file lock; later leases just share the entry
    // and raise the count.
    if (e.leases == 0) {
        const QByteArray path = QFile::encodeName(QDir(dataDir).filePath(QStringLiteral("device.lock")));
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return refuse(LeaseRefusal::NoAccess, QStringLiteral("Нет доступа к папке данных виртуальной ККТ: %1").arg(dataDir));
        // LOCK_NB: if another process holds the folder, this refuses at once instead of blocking
        // while the registry mutex is held.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return refuse(LeaseRefusal::Busy, QStringLiteral("Порт занят другим приложением (виртуальная ККТ в %1)").arg(dataDir));
        }
        // Reloaded only once the lock is held, so the state read is one no other process can still
        // be changing; a damaged load gives the lock back and leaves the entry read-only.
        e.device->reload();
        if (const QString damaged = e.device->loadError(); !damaged.isEmpty()) {
            ::flock(fd, LOCK_UN);
            ::close(fd);
            return refuse(LeaseRefusal::Damaged, damaged);
        }
        e.lockFd = fd;
        e.device->setWritable(true);
        // What the last program left in the register's memory is the register's again.
        e.device->takeOver();
    }
    ++e.leases;
    return std::unique_ptr<DeviceLease>(new DeviceLease(key(dataDir), e.device));
}

DeviceLease::~DeviceLease()
{
    QMutexLocker lock(&registryMutex());
    auto it = registry().find(m_dir);
    if (it == registry().end())
        return;
    Entry& e = it->second;
    // The last lease passes m_staysOn to release, and writability is dropped before the lock, so
    // nothing is written after another process may have taken the folder.
    if (--e.leases == 0) {
        e.device->release(m_staysOn);
        e.device->setWritable(false);
        if (e.lockFd >= 0) {
            ::flock(e.lockFd, LOCK_UN);
            ::close(e.lockFd);
            e.lockFd = -1;
        }
    }
}

} // namespace vkkt
