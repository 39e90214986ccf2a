// Service commands that exist only as raw frames.
#include "vkkt/core/commands.h"
#include "vkkt/core/device.h"
#include "vkkt/fn/fn.h"
#include "vkkt/service/dumps.h"
#include "vkkt/service/firmware.h"
#include "vkkt/service/sdcard.h"
#include "vkkt/service/servicestate.h"
#include "vkkt/shift/shift.h"
#include "vkkt/shift/wares.h"
#include "protocol/resultcodes.h"

#include <memory>

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {
constexpr std::uint16_t TechnologicalReset = 0x16;
constexpr std::uint16_t BoardVersion = 0xFEEB;
constexpr std::uint16_t EnterDfu = 0xFEED;
constexpr std::uint16_t LastDocumentDate = 0xFEE2;
constexpr std::uint16_t EthernetSpeed = 0xFE0E;
// The firmware's key for setting the clock from the last document: a stray frame never does it.
constexpr quint32 LastDocumentDateKey = 0xC3A55A3C;
constexpr int ServiceTable = 10;
constexpr int Ethernet100Field = 22;
constexpr int EthernetSpeedSetting = 1;

// The time of the FN's last document on the register's clock (the FN keeps the wall clock's
// fields); invalid without one.
QDateTime lastDocumentLocalTime(Device& d)
{
    const FiscalStorage* fn = d.module<FiscalStorage>();
    const QDateTime last = fn ? fn->lastDocumentTime() : QDateTime();
    return last.isValid() ? QDateTime(last.date(), last.time()) : QDateTime();
}

} // namespace

void registerServiceCommands(Device& d)
{
    // Technological reset: every table back to its factory value. Only in the mode that allows
    // it (9, entered by service staff), never by a stray byte; the factory number survives.
    d.addRawCommand(TechnologicalReset, Access::None, [&d](Context& c) {
        if (c.raw.size() != 1)
            return int(D_BADLENGTH);
        if (d.state().mode != 9)
            return int(D_NOTSUPPORTED);
        technologicalReset(d);
        return 0;
    });

    // The same reset by the service command, outside a shift: what the shift counted goes with it.
    d.addCommand(MethodId::ResetSettings, Access::Admin, [&d](Context&) {
        if (d.state().sessionOpen)
            return int(D_SHIFTOPEN);
        technologicalReset(d);
        d.printLine(QStringLiteral("ТЕХНОЛОГИЧЕСКОЕ ОБНУЛЕНИЕ"));
        d.cut();
        return 0;
    });

    // General reset: the registers and the cash in the drawer back to zero, settings kept.
    d.addCommand(MethodId::ResetSummary, Access::Admin, [&d](Context&) {
        if (d.state().sessionOpen)
            return int(D_SHIFTOPEN);
        if (auto* s = d.module<ShiftModel>())
            s->reset(d.modelProfile());
        d.markDirty();
        d.printLine(QStringLiteral("ОБЩЕЕ ГАШЕНИЕ"));
        d.cut();
        return 0;
    });

    // EEPROM initialisation, a command of the registers with fiscal memory (an FN register has
    // none): what the EEPROM holds, the settings tables, the registers, the goods and the service
    // settings, back as from the factory. The factory number, kept in the fiscal memory too,
    // is written back; the fiscal memory itself is not touched.
    d.addCommand(MethodId::InitEEPROM, Access::Admin, [&d](Context&) {
        if (d.modelProfile().capFN)
            return int(D_NOTSUPPORTED);
        if (d.state().sessionOpen)
            return int(D_SHIFTOPEN);
        technologicalReset(d);
        if (auto* w = d.module<WareBase>())
            w->reset(d.modelProfile());
        d.printLine(QStringLiteral("ИНИЦИАЛИЗАЦИЯ EEPROM"));
        d.cut();
        return 0;
    });

    // Amounts with or without kopecks: changes what every amount means, so never within a shift.
    d.addCommand(MethodId::SetPointPosition, Access::Admin, [&d](Context& c) {
        if (d.state().sessionOpen)
            return int(D_SHIFTOPEN);
        d.state().pointPosition = c.in.toBool(P::PointPosition);
        d.markDirty();
        return 0;
    });

    auto& service = d.addModule(std::make_unique<ServiceState>());
    d.addCommand(MethodId::SetSCPassword, Access::Admin, [&d, &service](Context& c) {
        const qint64 old = c.in.toInt64(P::SCPassword);
        const qint64 next = c.in.toInt64(P::NewSCPassword);
        if (old != qint64(service.scPassword))
            return int(D_WRONGPASSWORD);
        if (next < 0 || next > ServiceState::MaxSCPassword)
            return int(D_BADPARAM);
        service.scPassword = quint32(next);
        d.markDirty();
        return 0;
    });

    // The authorization key: written once, rewritten only over one, reset at any time.
    const auto putKey = [&d, &service](Context& c, bool rewrite) {
        if (service.authKey.isEmpty() == rewrite)
            return int(D_WRONGSTATE);
        const QByteArray key = parseAuthKey(c.in.toString(P::AuthKey));
        if (key.isEmpty())
            return int(D_BADPARAM);
        service.authKey = key;
        d.markDirty();
        return 0;
    };
    d.addCommand(MethodId::WriteAuthKey, Access::Admin, [putKey](Context& c) { return putKey(c, false); });
    d.addCommand(MethodId::RewriteAuthKey, Access::Admin, [putKey](Context& c) { return putKey(c, true); });
    d.addCommand(MethodId::ResetAuthKey, Access::Admin, [&d, &service](Context&) {
        service.authKey.clear();
        d.markDirty();
        return 0;
    });

    // The boot loader is not replaced by a firmware update: its version stays what the factory put.
    d.addCommand(MethodId::ReadLoaderVersion, Access::Operator, [](Context& c) {
        c.out.set(P::LoaderVersion, bootLoader().version);
        return 0;
    });

    // The factory number is written once; a register that has one refuses another.
    d.addCommand(MethodId::SetSerialNumber, Access::Admin, [&d](Context& c) {
        // Zeros only are what a register without a number reports.
        const QString stored = d.state().serialNumber.trimmed();
        if (stored.count(u'0') != stored.size())
            return int(D_WRONGSTATE);
        const QString serial = c.in.toString(P::SerialNumber).trimmed();
        bool digits = !serial.isEmpty() && serial.size() <= 20;
        bool zeros = true;
        for (QChar ch : serial) {
            digits = digits && ch >= u'0' && ch <= u'9';
            zeros = zeros && ch == u'0';
        }
        if (!digits || zeros)
            return int(D_BADPARAM);
        d.state().serialNumber = serial;
        d.tables().setValue(d.modelProfile().layout.fnTable, 1, 1, serial);
        d.markDirty();
        return 0;
    });

    // The clock: a new date takes effect once it is confirmed by the same date; the time at once.
    // Moving the clock keeps the host's clock running underneath (an offset).
    auto pendingDate = std::make_shared<QDate>();
    const auto setClock = [&d](const QDateTime& target) {
        d.state().clockOffsetMs = QDateTime::currentDateTime().msecsTo(target);
        d.markDirty();
    };
    d.addCommand(MethodId::SetDate, Access::Admin, [&d, pendingDate](Context& c) {
        const QDate date = c.in.toDateTime(P::Date).date();
        if (!date.isValid() || date.year() < 2000 || date.year() > 2099)
            return int(D_BADPARAM);
        if (d.state().sessionOpen)
            return int(D_SHIFTOPEN);
        *pendingDate = date;
        return 0;
    });
    d.addCommand(MethodId::ConfirmDate, Access::Admin, [&d, pendingDate, setClock](Context& c) {
        const QDate date = c.in.toDateTime(P::Date).date();
        if (!pendingDate->isValid() || date != *pendingDate)
            return int(D_WRONGSTATE);
        *pendingDate = QDate();
        setClock(QDateTime(date, d.now().time()));
        return 0;
    });
    d.addCommand(MethodId::SetTime, Access::Admin, [&d, setClock](Context& c) {
        const QTime time = c.in.toDateTime(P::Time).time();
        if (!time.isValid())
            return int(D_BADPARAM);
        const QDateTime target(d.now().date(), QTime(time.hour(), time.minute(), time.second()));
        // Within a shift the clock never goes back before the FN's last document: the FN would
        // refuse every document after it, the shift's closing too.
        if (d.state().sessionOpen && target < lastDocumentLocalTime(d))
            return int(D_FNDATETIME);
        setClock(target);
        return 0;
    });

    // Board firmware: a two-byte board id, then the version text; asked with no password (the
    // four bytes after the code are not looked at).
    d.addRawCommand(BoardVersion, Access::None, [&d](Context& c) {
        if (c.raw.size() != 6)
            return int(D_BADLENGTH);
        c.rawAnswer.append(char(0x01));
        c.rawAnswer.append(char(0x07));
        const RunningFirmware fw = runningFirmware(d);
        if (d.state().inLoader)
            c.rawAnswer.append("DFU ");
        c.rawAnswer.append(fw.version.toLatin1() + ' ' + QByteArray::number(fw.build));
        return 0;
    });

    // The boot loader's firmware download mode, with the service password after the code,
    // outside a shift: the program stops and the loader runs. It answers the status (its own
    // version in it), the board query, the firmware download and the restart; anything else is
    // refused until an image is installed or the register restarts into its old program.
    d.addRawCommand(EnterDfu, Access::Service, [&d](Context& c) {
        if (c.raw.size() != 6)
            return int(D_BADLENGTH);
        if (d.state().sessionOpen)
            return int(D_SHIFTOPEN);
        d.state().inLoader = true;
        return 0;
    });
    for (std::uint16_t code : {EnterDfu, BoardVersion})
        d.hearInLoader(code);
    for (MethodId m : {MethodId::GetShortECRStatus, MethodId::GetECRStatus, MethodId::GetDeviceMetrics,
                       MethodId::ReadLoaderVersion, MethodId::RebootKKT})
        d.hearInLoader(methodInfo(m).code);

    // The clock put to the time of the FN's last document: the way out for a register whose clock
    // went before it (the FN then refuses every document). Within a shift only forward, so that
    // the shift can be closed.
    d.addRawCommand(LastDocumentDate, Access::None, [&d](Context& c) {
        if (c.raw.size() != 6)
            return int(D_BADLENGTH);
        if (wire::getU32(c.raw, 2).value_or(0) != LastDocumentDateKey)
            return int(D_WRONGPASSWORD);
        const QDateTime last = lastDocumentLocalTime(d);
        if (!last.isValid())
            return int(D_WRONGSTATE);
        if (d.state().sessionOpen && d.now() >= last)
            return int(D_SHIFTOPEN);
        d.state().clockOffsetMs = QDateTime::currentDateTime().msecsTo(last);
        d.markDirty();
        return 0;
    });

    // Ethernet at 100 Mbit or 10: the service table keeps it.
    d.addRawCommand(EthernetSpeed, Access::None, [&d](Context& c) {
        if (c.raw.size() != 6)
            return int(D_BADLENGTH);
        const int setting = quint8(c.raw[2]), value = quint8(c.raw[3]);
        if (setting != EthernetSpeedSetting || value > 1)
            return int(D_BADPARAM);
        const int rc = d.tables().setValue(ServiceTable, 1, Ethernet100Field, qlonglong(value));
        if (rc != 0)
            return rc;
        d.markDirty();
        return 0;
    });

    registerSdCardCommands(d);
    registerDumpCommands(d);
    registerFirmwareCommands(d);
}

} // namespace vkkt
