#pragma once
// The register's own network link: the settings in tables 16, 21 and 22 take effect when the
// register restarts. After a restart with DHCP the address comes after a while (or never, as
// on a network without a DHCP server); until then table 16 field 2 shows the request running
// and 10 once the address is there.
#include "vkkt/core/device.h"

#include <functional>

namespace vkkt {

class NetworkModel : public DeviceModule {
public:
    static constexpr int DhcpObtained = 10;
    static constexpr int DhcpRequesting = 1;

    QString key() const override { return QStringLiteral("network"); }
    void reset(const ModelProfile& profile) override;
    QJsonValue save() const override;
    void load(const QJsonValue& value) override;

    // Handlers and control hooks, under the device lock.
    void restart(Device& d);
    // Brings the DHCP state up to the register clock.
    void refresh(Device& d);
    // How long DHCP takes after a restart; never: the request never gets an answer.
    void setDhcp(int delayMs, bool never);
    int dhcpDelayMs() const { return m_dhcpDelayMs; }
    bool dhcpNever() const { return m_dhcpNever; }
    int restarts() const { return m_restarts; }
    // The address and port the register answers at since its last restart: the static address,
    // or the DHCP lease once it came; empty while a lease is awaited.
    QString address(Device& d) const;
    int tcpPort(Device& d) const;
    // Called (under the device lock) when the register's address takes effect: after a
    // restart with a static address, or when the DHCP lease comes. A server moves there.
    std::function<void(const QString& address, int port)> onAddress;

private:
    void addressTakesEffect(Device& d);

    qint64 m_restartAt = 0; // register clock, ms since the epoch; 0: no request running
    int m_dhcpDelayMs = 2000;
    bool m_dhcpNever = false;
    int m_restarts = 0;
};

void registerNetworkCommands(Device& d);

} // namespace vkkt
