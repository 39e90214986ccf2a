// The paper, the lid, the cash drawer, the presenter and the key-update outcome; command 28h
// opens a drawer, the presenter has its own, and a kiosk's printer answers the IBM status.
#include "vkkt/service/peripherals.h"
#include "vkkt/core/commands.h"
#include "vkkt/fn/fn.h"
#include "vkkt/print/printer.h"
#include "vkkt/shift/shift.h"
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
// The keysResult that reset gives a register of model KeysModel; every other model starts at 0.
constexpr int KeysNotNeeded = 254;

// Indexes of the model parameters; hasPresenter needs both flags set.
constexpr int PresenterParam = 17;
constexpr int PresenterCommandsParam = 18;

// How OutputReceipt disposes of the receipt in the presenter.
enum ReceiptOutput { Issue = 0, Retain = 1, IssueRetained = 2 };

// The IBM status bytes as the register's state makes them; reserved bits as the printer sets them.
std::array<int, 8> ibmStatusBytes(const Device& d, const Peripherals& p)
{
    const bool idle = d.state().advancedMode == 0;
    std::array<int, 8> b{};
    // With the lid open and no paper, byte 1 is 0x0F | 0x20 | 0x40 = 0x6F.
    b[0] = 0x01 | 0x02 | 0x04 | 0x08; // command complete, every home position reached
    if (p.lidOpen)
        b[0] |= 0x20;
    if (!p.receiptPaper)
        b[0] |= 0x40;
    b[1] = 0x08; // reserved, always 1
    // The 0x40 bit of byte 2 follows the same advancedMode == 0 test as the short status's 0x01
    // flag.
    if (idle)
        b[1] |= 0x40;
    b[2] = 0x80; // command complete
    b[4] = 0x20; // reserved, defaults to 1
    // Only the low 8 bits are sent: 300 lines since the cut report 44.
    b[5] = p.linesSinceCut & 0xFF;
    b[6] = 0x20; // reserved, defaults to 1
    // The bit follows drawerOpen at the register clock, so it clears by itself DrawerOpenMs after
    // the pulse.
    if (p.drawerOpen(d.now()))
        b[6] |= 0x08;
    return b;
}

void putIbmStatusBytes(FieldValues& out, const std::array<int, 8>& b)
{
    static const P bytes[] = {P::IBMStatusByte1, P::IBMStatusByte2, P::IBMStatusByte3, P::IBMStatusByte4,
                              P::IBMStatusByte5, P::IBMStatusByte6, P::IBMStatusByte7, P::IBMStatusByte8};
    // b[i] goes to IBMStatusByte(i + 1).
    for (int i = 0; i < 8; ++i)
        out.set(bytes[i], b[std::size_t(i)]);
}
} // namespace

bool hasPresenter(const ModelProfile& profile) { return profile.flag(PresenterParam) && profile.flag(PresenterCommandsParam); }

void Peripherals::receiptCut(const ModelProfile& profile)
{
    // A cut always zeroes the line count; with a presenter the receipt enters the store, and
    // presenterOut is left as it was.
    linesSinceCut = 0;
    if (hasPresenter(profile))
        presenterIn = true;
}

void Peripherals::reset(const ModelProfile& profile)
{
    receiptPaper = true;
    lidOpen = false;
    drawerOpened = QDateTime();
    keysResult = profile.modelId == KeysModel ? KeysNotNeeded : 0;
    keysStatus = 0;
    presenterIn = false;
    presenterOut = false;
    screenOpen = true;
    linesSinceCut = 0;
}

QJsonValue Peripherals::save() const
{
    QJsonObject o;
    // drawerOpened is left out while invalid, so load reads an empty string, which gives an
    // invalid time: closed.
    o[u"receiptPaper"] = receiptPaper;
    o[u"lidOpen"] = lidOpen;
    if (drawerOpened.isValid())
        o[u"drawerOpened"] = drawerOpened.toString(Qt::ISODateWithMs);
    o[u"keysResult"] = keysResult;
    o[u"keysStatus"] = keysStatus;
    o[u"presenterIn"] = presenterIn;
    o[u"presenterOut"] = presenterOut;
    o[u"screenOpen"] = screenOpen;
    o[u"linesSinceCut"] = linesSinceCut;
    return o;
}

void Peripherals::load(const QJsonValue& value)
{
    const QJsonObject o = value.toObject();
    // A missing or non-boolean entry keeps the value the member had before load.
    receiptPaper = o.value(u"receiptPaper").toBool(receiptPaper);
    lidOpen = o.value(u"lidOpen").toBool(lidOpen);
    drawerOpened = QDateTime::fromString(o.value(u"drawerOpened").toString(), Qt::ISODateWithMs);
    // The default of -1 puts a missing entry out of range; out-of-range values likewise keep the
    // current value.
    const int result = o.value(u"keysResult").toInt(-1);
    if (result >= 0 && result <= 255)
        keysResult = result;
    const int status = o.value(u"keysStatus").toInt(-1);
    if (status >= 0 && status <= 0xFFFF)
        keysStatus = status;
    presenterIn = o.value(u"presenterIn").toBool(presenterIn);
    presenterOut = o.value(u"presenterOut").toBool(presenterOut);
    screenOpen = o.value(u"screenOpen").toBool(screenOpen);
    // Unlike the flags, a missing count becomes 0, and a negative one is raised to 0.
    linesSinceCut = qMax(0, o.value(u"linesSinceCut").toInt(0));
}

bool Peripherals::drawerOpen(const QDateTime& now) const
{
    if (!drawerOpened.isValid())
        return false;
    // Opened at 10:00:00.000: at 10:00:03 the age is 3000, open; at 10:00:05 it is 5000, closed;
    // with the clock set back to 09:59:58 it is −2000, open; at 09:59:50 it is −10000, closed.
    const qint64 age = drawerOpened.msecsTo(now);
    // A clock set back while it was open: it is still open, not for ever.
    return age >= -DrawerOpenMs && age < DrawerOpenMs;
}

void registerPeripheralCommands(Device& d)
{
    auto& p = d.addModule(std::make_unique<Peripherals>());

    d.addCommand(MethodId::OpenDrawer, Access::Operator, [&d, &p](Context& c) {
        const int drawer = c.in.toInt(P::DrawerNumber);
        // Drawers 0 and 1 are accepted. Opening a drawer that is already open restarts its
        // DrawerOpenMs.
        if (drawer < 0 || drawer >= DrawerCount)
            return int(D_BADPARAM);
        p.drawerOpened = d.now();
        d.markDirty();
        return 0;
    });

    // ---- the presenter ----
    const auto presenter = [&d](Handler h) -> Handler {
        // The profile is checked on every call, not once at registration; without a presenter each
        // of its commands answers D_NOTSUPPORTED.
        return [&d, h = std::move(h)](Context& c) { return hasPresenter(d.modelProfile()) ? h(c) : int(D_NOTSUPPORTED); };
    };
    d.addCommand(MethodId::OutputReceipt, Access::Operator, presenter([&d, &p](Context& c) {
        const int how = c.in.toInt(P::ReceiptOutputType);
        if (how < Issue || how > IssueRetained)
            return int(D_BADPARAM);
        // Nothing in the store: nothing to issue or hold (a receipt held at the exit counts).
        if (!p.presenterIn)
            return int(D_WRONGSTATE);
        // Retain works with the shutter closed; Issue and IssueRetained need it open.
        if (how != Retain && !p.screenOpen)
            return int(D_WRONGSTATE);
        switch (how) {
        case Issue:
            // The receipt leaves the store entirely, so takeReceipt can clear it from the exit.
            p.presenterIn = false;
            p.presenterOut = true;
            break;
        case Retain:
            p.presenterOut = false;
            break;
        // presenterIn stays true, which keeps takeReceipt from clearing the exit.
        case IssueRetained:
            p.presenterOut = true; // out at the exit, its tail still in the store
            break;
        }
        d.markDirty();
        return 0;
    }));
    d.addCommand(MethodId::OpenScreen, Access::Operator, presenter([&d, &p](Context&) {
        p.screenOpen = true;
        d.markDirty();
        return 0;
    }));
    // Closing the shutter on a receipt in the exit pulls it back into the store.
    d.addCommand(MethodId::CloseScreen, Access::Operator, presenter([&d, &p](Context&) {
        // A receipt at the exit goes back to the store; one issued and held (both sensors set)
        // stays in the store.
        if (p.presenterOut) {
            p.presenterOut = false;
            p.presenterIn = true;
        }
        p.screenOpen = false;
        d.markDirty();
        return 0;
    }));

    // ---- the IBM-protocol printer's status ----
    d.addCommand(MethodId::GetIBMStatus, Access::Operator, [&d, &p](Context& c) {
        if (!d.modelProfile().ibmPrinter)
            return int(D_NOTSUPPORTED);
        const DeviceState& s = d.state();
        const QDateTime now = d.now();
        c.out.set(P::OperatorNumber, c.operatorNumber);
        c.out.set(P::Date, dateOnly(now));
        c.out.set(P::Time, timeOnly(now));
        // While a session is open the number is one less, floored at 0: an open session 5 reports
        // 4, and a closed one reports 5.
        c.out.set(P::SessionNumber, s.sessionOpen ? qMax(0, s.sessionNumber - 1) : s.sessionNumber);
        const ShiftModel* shift = d.module<ShiftModel>();
        c.out.set(P::IBMDocumentNumber, shift ? int(shift->documentNumber()) : 0);
        c.out.set(P::IBMLastSaleReceiptNumber, shift ? shift->receiptsEver(Kind::Income) : 0);
        c.out.set(P::IBMLastBuyReceiptNumber, shift ? shift->receiptsEver(Kind::Expense) : 0);
        c.out.set(P::IBMLastReturnSaleReceiptNumber, shift ? shift->receiptsEver(Kind::IncomeReturn) : 0);
        c.out.set(P::IBMLastReturnBuyReceiptNumber, shift ? shift->receiptsEver(Kind::ExpenseReturn) : 0);
        // With no open session, opened is invalid and every session date and time field reads 0.
        const QDateTime opened = s.sessionOpen ? s.sessionOpened : QDateTime();
        c.out.set(P::IBMSessionDay, opened.isValid() ? opened.date().day() : 0);
        c.out.set(P::IBMSessionMonth, opened.isValid() ? opened.date().month() : 0);
        // Two digits of the year: the year modulo 100.
        c.out.set(P::IBMSessionYear, opened.isValid() ? opened.date().year() % 100 : 0);
        c.out.set(P::IBMSessionHour, opened.isValid() ? opened.time().hour() : 0);
        c.out.set(P::IBMSessionMin, opened.isValid() ? opened.time().minute() : 0);
        c.out.set(P::IBMSessionSec, opened.isValid() ? opened.time().second() : 0);
        c.out.setCurrency(P::Summ1, shift ? shift->cash() : Currency());
        putIbmStatusBytes(c.out, ibmStatusBytes(d, p));
        const FiscalStorage* fn = d.module<FiscalStorage>();
        int flags = 0;
        const QString serial = s.serialNumber.trimmed();
        // Set only when the trimmed serial has a character other than '0': "0000000000" and an
        // all-space serial leave it clear.
        if (!serial.isEmpty() && serial.count(u'0') != serial.size())
            flags |= 0x01;
        // 0x02 is set when the FN is fiscal or closed, and 0x04 only when it is fiscal; with no FN
        // module both stay clear.
        if (fn && (fn->fiscal() || fn->closed()))
            flags |= 0x02;
        if (fn && fn->fiscal())
            flags |= 0x04;
        if (s.sessionOpen)
            flags |= 0x08;
        if (shift && shift->expired())
            flags |= 0x10;
        c.out.set(P::IBMFlags, flags);
        return 0;
    });
    d.addCommand(MethodId::GetShortIBMStatus, Access::Operator, [&d, &p](Context& c) {
        if (!d.modelProfile().ibmPrinter)
            return int(D_NOTSUPPORTED);
        c.out.set(P::OperatorNumber, c.operatorNumber);
        putIbmStatusBytes(c.out, ibmStatusBytes(d, p));
        // The flag is 0x01 when advancedMode is 0, the same test as the 0x40 bit of status byte 2.
        c.out.set(P::IBMFlags, d.state().advancedMode == 0 ? 0x01 : 0);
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
    // An invalid time reads as closed in drawerOpen whatever the clock says.
    d.control([](Device& dev) { dev.module<Peripherals>()->drawerOpened = QDateTime(); });
}

void takeReceipt(Device& d)
{
    // Clears only a receipt that is wholly at the exit; one issued with its tail held stays.
    d.control([](Device& dev) {
        Peripherals* p = dev.module<Peripherals>();
        // A receipt held at the exit is clamped by its tail: it stays.
        if (p->presenterOut && !p->presenterIn)
            p->presenterOut = false;
    });
}

void setKeyUpdate(Device& d, int result, int status)
{
    d.control([result, status](Device& dev) {
        Peripherals* p = dev.module<Peripherals>();
        // The values are masked, not range-checked: result 0x1FE becomes 0xFE, and status 0x12345
        // becomes 0x2345.
        p->keysResult = result & 0xFF;
        p->keysStatus = status & 0xFFFF;
    });
}

int printerReady(const Device& d)
{
    const Peripherals* p = d.module<Peripherals>();
    // With no Peripherals module the paper and lid checks are skipped. An open lid gives the same
    // code as missing paper.
    if (p && (!p->receiptPaper || p->lidOpen))
        return zelmor::D_NOPAPER;
    // The paper ran out while printing: nothing prints until it is loaded and printing goes on.
    if (d.state().advancedMode == 2)
        return zelmor::D_NOPAPER;
    // advancedMode 2 reports no paper even with paper loaded and the lid shut; advancedMode 3
    // waits for printing to go on.
    if (d.state().advancedMode == 3)
        return zelmor::D_WAITCONTINUE;
    return 0;
}

Handler whenPrinterReady(Device& d, Handler h)
{
    return [&d, h = std::move(h)](Context& c) {
        // A non-zero code is returned in place of h's, so h never starts a print that cannot run.
        if (const int rc = printerReady(d))
            return rc;
        return h(c);
    };
}

} // namespace vkkt
