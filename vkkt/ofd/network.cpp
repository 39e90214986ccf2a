/*
 * Models the register's own network link as a device module that keeps its state through save and
 * load. A restart counts itself and then looks at the active interface: with a static address that
 * address takes effect at once, and with DHCP the request is marked running and stamped with the
 * register clock. A later refresh writes the loopback lease into the tables once the delay has
 * passed. The onAddress hook fires each time an address takes effect, and RebootKKT restarts this
 * link before the device itself.
 */
#include "vkkt/ofd/network.h"

#include "protocol/resultcodes.h"

#include <QJsonObject>

namespace vkkt {

using namespace zelmor;

namespace {

constexpr int IfaceTable = 21, WifiTable = 22;
// The wired network's table: 16, or where the model's layout puts it.
int netTable(const Device& d) { return d.modelProfile().layout.netTable; }
// Where a leased address answers: the virtual register is reached on loopback only.
constexpr int LeaseAddress[4] = {127, 0, 0, 1};

// Wi-Fi only when table 21 row 1 field 6 reads exactly 1; any other value means the wired table.
bool wifi(Device& d) { return d.tables().intValue(IfaceTable, 1, 6) == 1; }
// Field 1 of the active interface's table reads 0 for DHCP; any other value means a static
// address.
bool usesDhcp(Device& d) { return wifi(d) ? d.tables().intValue(WifiTable, 1, 1) == 0 : d.tables().intValue(netTable(d), 1, 1) == 0; }

} // namespace

void NetworkModel::reset(const ModelProfile&)
{
    m_restartAt = 0;
    m_dhcpDelayMs = 2000;
    m_dhcpNever = false;
    m_restarts = 0;
}

QJsonValue NetworkModel::save() const
{
    return QJsonObject{{QStringLiteral("restartAt"), double(m_restartAt)},
                       {QStringLiteral("dhcpDelayMs"), m_dhcpDelayMs},
                       {QStringLiteral("dhcpNever"), m_dhcpNever},
                       {QStringLiteral("restarts"), m_restarts}};
}

void NetworkModel::load(const QJsonValue& value)
{
    const QJsonObject o = value.toObject();
    m_restartAt = qint64(o.value(QStringLiteral("restartAt")).toDouble(0));
    // A missing value falls back to 2000, and anything stored is clamped to 0..one hour.
    m_dhcpDelayMs = qBound(0, o.value(QStringLiteral("dhcpDelayMs")).toInt(2000), 3600 * 1000);
    m_dhcpNever = o.value(QStringLiteral("dhcpNever")).toBool(false);
    m_restarts = qMax(0, o.value(QStringLiteral("restarts")).toInt(0));
}

void NetworkModel::restart(Device& d)
{
    ++m_restarts;
    // m_restartAt turns nonzero only on the DHCP branch, and that is what decides below whether
    // the address takes effect now or later.
    m_restartAt = 0;
    if (usesDhcp(d)) {
        d.tables().setValue(netTable(d), 1, 2, qlonglong(DhcpRequesting));
        m_restartAt = d.now().toMSecsSinceEpoch();
    } else {
        d.tables().setValue(netTable(d), 1, 2, qlonglong(0));
    }
    d.markDirty();
    if (m_restartAt == 0)
        addressTakesEffect(d);
    // With a delay of 0, now - m_restartAt is 0, which is not below 0, so the lease is granted
    // within the restart itself.
    refresh(d);
}

QString NetworkModel::address(Device& d) const
{
    if (m_restartAt != 0)
        return {};
    if (wifi(d))
        return d.tables().value(WifiTable, 1, 2).toString().trimmed();
    QStringList octets;
    for (int i = 0; i < 4; ++i)
        octets << QString::number(d.tables().intValue(netTable(d), 1, 3 + i));
    return octets.join(u'.');
}

int NetworkModel::tcpPort(Device& d) const { return int(d.tables().intValue(IfaceTable, 1, 4)); }

void NetworkModel::addressTakesEffect(Device& d)
{
    if (onAddress)
        onAddress(address(d), tcpPort(d));
}

void NetworkModel::refresh(Device& d)
{
    // Example: a restart at T with a 2000 ms delay still waits at T+1999 and grants the lease at
    // T+2000; in never mode it waits forever.
    if (m_restartAt == 0 || m_dhcpNever || d.now().toMSecsSinceEpoch() - m_restartAt < m_dhcpDelayMs)
        return;
    m_restartAt = 0;
    d.tables().setValue(netTable(d), 1, 2, qlonglong(DhcpObtained));
    const QString dotted = QStringLiteral("%1.%2.%3.%4").arg(LeaseAddress[0]).arg(LeaseAddress[1]).arg(LeaseAddress[2]).arg(LeaseAddress[3]);
    if (wifi(d)) {
        d.tables().setValue(WifiTable, 1, 2, dotted);
        d.tables().setValue(WifiTable, 1, 3, QStringLiteral("255.0.0.0"));
    } else {
        for (int i = 0; i < 4; ++i)
            d.tables().setValue(netTable(d), 1, 3 + i, qlonglong(LeaseAddress[i]));
        // The wired mask goes into fields 11..14, one octet each.
        const int mask[4] = {255, 0, 0, 0};
        for (int i = 0; i < 4; ++i)
            d.tables().setValue(netTable(d), 1, 11 + i, qlonglong(mask[i]));
    }
    d.markDirty();
    addressTakesEffect(d);
}

void NetworkModel::setDhcp(int delayMs, bool never)
{
    m_dhcpDelayMs = qMax(0, delayMs);
    m_dhcpNever = never;
}

void registerNetworkCommands(Device& d)
{
    auto& net = d.addModule(std::make_unique<NetworkModel>());
    // The lambda holds the module by reference into the device that owns it; the link restarts
    // before the device does.
    d.addCommand(MethodId::RebootKKT, Access::Admin, [&d, &net](Context&) {
        net.restart(d);
        d.restart();
        return 0;
    });
}

} // namespace vkkt
