// Exchange parameters per interface: commands 14h (write) and 15h (read).
#include "vkkt/core/exchange.h"
#include "vkkt/core/commands.h"
#include "protocol/resultcodes.h"

#include <QJsonObject>

#include <algorithm>

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {

// Table 11 "Параметры обмена": where a value of an interface lives there.
constexpr int ExchangeTable = 11;
// Links an interface to the fields of row 1 of table 11 that hold its values; a field of 0 means
// that value lives only in this module's record.
struct TableField {
    int iface;
    int speedField;   // 0: not in the table
    int timeoutField; // 0: not in the table
};
// Interface 0 keeps its speed in field 1 and its timeout in field 2, interface 1 only its speed in
// field 4, and interface 2 only its timeout in field 7; the TCP port is never in the table.
constexpr TableField TableFields[] = {{0, 1, 2}, {1, 4, 0}, {2, 0, 7}};

// Null for an interface with no entry, so read() and write() then use the record alone.
const TableField* tableField(int iface)
{
    for (const TableField& f : TableFields)
        if (f.iface == iface)
            return &f;
    return nullptr;
}

// Speed codes 0 to 9, a timeout from 1 to MaxTimeoutMs and a port from 1 to 65535. Because load()
// reads a missing key as -1, it always fails here.
bool valid(const ExchangeRecord& r)
{
    return r.baudCode >= 0 && r.baudCode <= 9 && r.timeoutMs >= 1 && r.timeoutMs <= ExchangeParams::MaxTimeoutMs
        && r.tcpPort >= 1 && r.tcpPort <= 0xFFFF;
}

} // namespace

bool ExchangeParams::known(int iface)
{
    return std::find(std::begin(Interfaces), std::end(Interfaces), iface) != std::end(Interfaces);
}

// Gives every known interface a default record, so read() finds each of them.
void ExchangeParams::reset(const ModelProfile&)
{
    m_records.clear();
    for (int iface : Interfaces)
        m_records[iface] = ExchangeRecord();
}

QJsonValue ExchangeParams::save() const
{
    QJsonObject o;
    for (const auto& [iface, r] : m_records) {
        QJsonObject e;
        e[u"baud"] = r.baudCode;
        e[u"timeout"] = r.timeoutMs;
        e[u"tcpPort"] = r.tcpPort;
        o[QString::number(iface)] = e;
    }
    return o;
}

// Unknown interface keys, non-object entries and records with any missing or out-of-range value
// are skipped, and they keep what reset() gave them.
void ExchangeParams::load(const QJsonValue& value)
{
    const QJsonObject o = value.toObject();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        bool ok = false;
        const int iface = it.key().toInt(&ok);
        if (!ok || !known(iface) || !it.value().isObject())
            continue;
        const QJsonObject e = it.value().toObject();
        ExchangeRecord r;
        r.baudCode = e.value(u"baud").toInt(-1);
        r.timeoutMs = e.value(u"timeout").toInt(-1);
        r.tcpPort = e.value(u"tcpPort").toInt(-1);
        if (valid(r))
            m_records[iface] = r;
    }
}

// Starts from the stored record and then lets table 11 override its speed and timeout, so an edit
// made through the table shows here. An interface with no record gets D_BADPARAM.
int ExchangeParams::read(Device& d, int iface, ExchangeRecord& r) const
{
    const auto it = m_records.find(iface);
    if (it == m_records.end())
        return D_BADPARAM;
    r = it->second;
    if (const TableField* f = tableField(iface)) {
        if (f->speedField)
            r.baudCode = int(d.tables().intValue(ExchangeTable, 1, f->speedField));
        if (f->timeoutField)
            r.timeoutMs = int(d.tables().intValue(ExchangeTable, 1, f->timeoutField));
    }
    return 0;
}

// The record is stored whole even where the table also holds a value, and markDirty() has the
// device save it.
int ExchangeParams::write(Device& d, int iface, const ExchangeRecord& r)
{
    if (!known(iface) || !valid(r))
        return D_BADPARAM;
    if (const TableField* f = tableField(iface)) {
        // Checked first, so a refused value leaves both untouched.
        if ((f->speedField && d.tables().check(ExchangeTable, 1, f->speedField, qlonglong(r.baudCode)) != 0)
            || (f->timeoutField && d.tables().check(ExchangeTable, 1, f->timeoutField, qlonglong(r.timeoutMs)) != 0))
            return D_BADPARAM;
        if (f->speedField)
            d.tables().setValue(ExchangeTable, 1, f->speedField, qlonglong(r.baudCode));
        if (f->timeoutField)
            d.tables().setValue(ExchangeTable, 1, f->timeoutField, qlonglong(r.timeoutMs));
    }
    m_records[iface] = r;
    d.markDirty();
    return 0;
}

// Reads the same table field that holds interface 0's speed, under the device lock, since it is
// called from outside a command.
int Device::serialBaudCode() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_tables.intValue(ExchangeTable, 1, 1));
}

void registerExchangeCommands(Device& d)
{
    // The handlers keep this reference; the module is owned by the device's module list.
    auto& params = d.addModule(std::make_unique<ExchangeParams>());

    d.addCommand(MethodId::GetExchangeParam, Access::Admin, [&d, &params](Context& c) {
        ExchangeRecord r;
        const int rc = params.read(d, c.in.toInt(P::PortNumber), r);
        if (rc != 0)
            return rc;
        c.out.set(P::Timeout, r.timeoutMs);
        c.out.set(P::BaudRate, r.baudCode);
        c.out.set(P::TCPPort, r.tcpPort);
        return 0;
    });

    // A new speed of the serial port applies from the next command on: this answer still goes
    // out at the old one.
    d.addCommand(MethodId::SetExchangeParam, Access::Admin, [&d, &params](Context& c) {
        ExchangeRecord r;
        r.baudCode = c.in.toInt(P::BaudRate);
        r.timeoutMs = c.in.toInt(P::Timeout);
        r.tcpPort = c.in.toInt(P::TCPPort);
        return params.write(d, c.in.toInt(P::PortNumber), r);
    });
}

} // namespace vkkt
