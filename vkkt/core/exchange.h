#pragma once
// The register's interfaces and their exchange parameters (speed code, time-out, TCP port), as
// the commands 14h/15h write and read them. Where table 11 already holds a value (the serial
// port's speed and time-out, the Bluetooth speed, the USB time-out) the table is the one store,
// so the table and the commands never disagree; the rest is kept here.
#include "vkkt/core/device.h"

#include <map>

namespace vkkt {

struct ExchangeRecord {
    int baudCode = 6;   // 0..9, the driver's speed codes
    int timeoutMs = 150;
    int tcpPort = 7778;
};

class ExchangeParams : public DeviceModule {
public:
    // The interface numbers of the commands: RS-232, Bluetooth, USB, WiFi, TCP socket.
    static constexpr int Interfaces[] = {0, 1, 2, 3, 128};
    static constexpr int MaxTimeoutMs = 60000;

    QString key() const override { return QStringLiteral("exchange"); }
    void reset(const ModelProfile& profile) override;
    QJsonValue save() const override;
    void load(const QJsonValue& value) override;

    static bool known(int iface);
    // Handlers only (under the device lock). 0 or the device's error code (51: unknown
    // interface or a value out of range).
    int read(Device& d, int iface, ExchangeRecord& r) const;
    int write(Device& d, int iface, const ExchangeRecord& r);

private:
    std::map<int, ExchangeRecord> m_records;
};

void registerExchangeCommands(Device& d);

} // namespace vkkt
