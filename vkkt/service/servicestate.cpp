/*
 * Keeps the service centre password and the authentication key, saving and loading them with range
 * and size checks, and turns typed hex text into a key. It also performs the technological reset:
 * the tables go back to their defaults with the serial number kept, the state's point position and
 * mode are set, and the shift, receipt and service modules are reset before the state is marked
 * dirty.
 */
#include "vkkt/service/servicestate.h"
#include "vkkt/core/commands.h"
#include "vkkt/shift/receipt.h"
#include "vkkt/shift/shift.h"
#include "protocol/resultcodes.h"
#include "protocol/wire.h"

#include <QJsonObject>

namespace vkkt {

using namespace zelmor;
using P = PropId;

void ServiceState::reset(const ModelProfile&)
{
    scPassword = FactorySCPassword;
    authKey.clear();
}

QJsonValue ServiceState::save() const
{
    QJsonObject o;
    o[u"scPassword"] = qint64(scPassword);
    if (!authKey.isEmpty())
        o[u"authKey"] = QString::fromLatin1(authKey.toHex());
    return o;
}

void ServiceState::load(const QJsonValue& value)
{
    const QJsonObject o = value.toObject();
    const qint64 password = o.value(u"scPassword").toInteger(-1);
    // A missing or out-of-range password keeps the current one.
    if (password >= 0 && password <= MaxSCPassword)
        scPassword = quint32(password);
    const QByteArray key = QByteArray::fromHex(o.value(u"authKey").toString().toLatin1());
    // A stored key that does not decode to exactly AuthKeySize bytes is dropped, leaving no key.
    authKey = key.size() == AuthKeySize ? key : QByteArray();
}

QByteArray parseAuthKey(const QString& text)
{
    QString digits = text;
    // Spaces are removed, so hex typed in groups parses like hex written solid.
    digits.remove(u' ');
    const auto bytes = wire::fromHex(digits);
    return bytes && bytes->size() == ServiceState::AuthKeySize ? *bytes : QByteArray();
}

void technologicalReset(Device& d)
{
    // Read before the tables are reset, then written back into cell 1, 1 of the profile's FN
    // table; an empty serial is not written.
    const QString serial = d.state().serialNumber;
    d.tables().reset(tableDefinitions(d.modelProfile()), d.modelProfile().layout.links);
    if (!serial.isEmpty())
        d.tables().setValue(d.modelProfile().layout.fnTable, 1, 1, serial);
    d.state().pointPosition = true;
    d.state().mode = 4;
    if (auto* s = d.module<ShiftModel>())
        s->reset(d.modelProfile());
    if (auto* r = d.module<ReceiptEngine>())
        r->reset(d.modelProfile());
    // Puts the service password back to the factory one and clears the authentication key.
    if (auto* s = d.module<ServiceState>())
        s->reset(d.modelProfile());
    d.markDirty();
}

} // namespace vkkt
