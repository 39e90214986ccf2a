// The paper, the lid, the cash drawer and the key-update outcome; command 28h opens a drawer.
#include "vkkt/service/peripherals.h"
#include "vkkt/core/commands.h"
#include "vkkt/print/printer.h"
#include "protocol/resultcodes.h"

#include <QJsonObject>

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {
// The drawers a register can drive.
constexpr int DrawerCount = 2;
// Model 254 updates its keys itself; a fresh one has nothing to update.
constexpr int KeysModel = 254;
constexpr int KeysNotNeeded = 254;
} // namespace

void Peripherals::reset(const ModelProfile& profile)
{
    receiptPaper = true;
    lidOpen = false;
    drawerOpened = QDateTime();
    keysResult = profile.modelId == KeysModel ? KeysNotNeeded : 0;
    keysStatus = 0;
}

QJsonValue Peripherals::save() const
{
    QJsonObject o;
    o[u"receiptPaper"] = receiptPaper;
    o[u"lidOpen"] = lidOpen;
    if (drawerOpened.isValid())
        o[u"drawerOpened"] = drawerOpened.toString(Qt::ISODateWithMs);
    o[u"keysResult"] = keysResult;
    o[u"keysStatus"] = keysStatus;
    return o;
}

void Peripherals::load(const QJsonValue& value)
{
    const QJsonObject o = value.toObject();
    receiptPaper = o.value(u"receiptPaper").toBool(receiptPaper);
    lidOpen = o.value(u"lidOpen").toBool(lidOpen);
    drawerOpened = QDateTime::fromString(o.value(u"drawerOpened").toString(), Qt::ISODateWithMs);
    const int result = o.value(u"keysResult").toInt(-1);
    if (result >= 0 && result <= 255)
        keysResult = result;
    const int status = o.value(u"keysStatus").toInt(-1);
    if (status >= 0 && status <= 0xFFFF)
        keysStatus = status;
}

bool Peripherals::drawerOpen(const QDateTime& now) const
{
    if (!drawerOpened.isValid())
        return false;
    const qint64 age = drawerOpened.msecsTo(now);
    // A clock set back while it was open: it is still open, not for ever.
    return age >= -DrawerOpenMs && age < DrawerOpenMs;
}

void registerPeripheralCommands(Device& d)
{
    auto& p = d.addModule(std::make_unique<Peripherals>());

    d.addCommand(MethodId::OpenDrawer, Access::Operator, [&d, &p](Context& c) {
        const int drawer = c.in.toInt(P::DrawerNumber);
        if (drawer < 0 || drawer >= DrawerCount)
            return int(D_BADPARAM);
        p.drawerOpened = d.now();
        d.markDirty();
        return 0;
    });
}

void setReceiptPaper(Device& d, bool present)
{
    d.control([present](Device& dev) {
        dev.module<Peripherals>()->receiptPaper = present;
        paperBack(dev);
    });
}

void setLidOpen(Device& d, bool open)
{
    d.control([open](Device& dev) {
        dev.module<Peripherals>()->lidOpen = open;
        paperBack(dev);
    });
}

void closeDrawer(Device& d)
{
    d.control([](Device& dev) { dev.module<Peripherals>()->drawerOpened = QDateTime(); });
}

void setKeyUpdate(Device& d, int result, int status)
{
    d.control([result, status](Device& dev) {
        Peripherals* p = dev.module<Peripherals>();
        p->keysResult = result & 0xFF;
        p->keysStatus = status & 0xFFFF;
    });
}

int printerReady(const Device& d)
{
    const Peripherals* p = d.module<Peripherals>();
    if (p && (!p->receiptPaper || p->lidOpen))
        return zelmor::D_NOPAPER;
    // The paper ran out while printing: nothing prints until it is loaded and printing goes on.
    if (d.state().advancedMode == 2)
        return zelmor::D_NOPAPER;
    if (d.state().advancedMode == 3)
        return zelmor::D_WAITCONTINUE;
    return 0;
}

Handler whenPrinterReady(Device& d, Handler h)
{
    return [&d, h = std::move(h)](Context& c) {
        if (const int rc = printerReady(d))
            return rc;
        return h(c);
    };
}

} // namespace vkkt
