#pragma once
// One device per data folder in a process; a data folder is held by one process at a time.
#include <QString>
#include <memory>

namespace vkkt {

class Device;

// Why a data folder was not leased.
enum class LeaseRefusal { Busy, NoAccess, Damaged };

// The device of a data folder in this process (created on first use, never locked by this call).
std::shared_ptr<Device> deviceFor(const QString& dataDir);

// Holds the data folder against other processes while alive. The first lease in a process
// reloads the device from disk (another process may have changed it); the last one flushes it.
class DeviceLease {
public:
    ~DeviceLease();
    Device& device() const { return *m_device; }
    // The register stays on when the last lease goes (the embedded one): a program that lets it
    // go is a cable pulled, not a power cut (Device::release).
    void keepPowered() { m_staysOn = true; }
    std::shared_ptr<Device> sharedDevice() const { return m_device; }

private:
    friend std::unique_ptr<DeviceLease> leaseDevice(const QString&, QString*, LeaseRefusal*);
    DeviceLease(QString dir, std::shared_ptr<Device> d) : m_dir(std::move(dir)), m_device(std::move(d)) {}
    QString m_dir;
    std::shared_ptr<Device> m_device;
    bool m_staysOn = false;
};

// nullptr when another process holds the folder, or when its saved state cannot be loaded (it
// is left on disk as it is); error says which, naming the file.
std::unique_ptr<DeviceLease> leaseDevice(const QString& dataDir, QString* error = nullptr, LeaseRefusal* why = nullptr);

} // namespace vkkt
