// Status, identity and model commands.
#include "vkkt/core/commands.h"
#include "vkkt/core/device.h"
#include "vkkt/service/firmware.h"
#include "vkkt/fm/fiscalmemory.h"
#include "vkkt/service/peripherals.h"
#include "vkkt/print/printer.h"
#include "protocol/resultcodes.h"

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {

// Only the low four bits choose the text. For example, 0x28 gives 8, "Открытый документ". The high
// bits are reported separately as ECRModeStatus.
QString modeDescription(int mode)
{
    switch (mode & 0x0F) {
    case 0: return QStringLiteral("Принтер в рабочем режиме");
    case 1: return QStringLiteral("Выдача данных");
    case 2: return QStringLiteral("Открытая смена, 24 часа не кончились");
    case 3: return QStringLiteral("Открытая смена, 24 часа кончились");
    case 4: return QStringLiteral("Закрытая смена");
    case 5: return QStringLiteral("Блокировка по неправильному паролю налогового инспектора");
    case 6: return QStringLiteral("Ожидание подтверждения ввода даты");
    case 7: return QStringLiteral("Разрешение изменения положения десятичной точки");
    case 8: return QStringLiteral("Открытый документ");
    case 9: return QStringLiteral("Режим разрешения технологического обнуления");
    case 10: return QStringLiteral("Тестовый прогон");
    case 11: return QStringLiteral("Печать полного фискального отчета");
    case 12: return QStringLiteral("Печать отчёта ЭКЛЗ");
    case 13: return QStringLiteral("Работа с фискальным подкладным документом");
    case 14: return QStringLiteral("Печать подкладного документа");
    case 15: return QStringLiteral("Фискальный подкладной документ сформирован");
    }
    return {};
}

// Only submodes 0 to 5 have a text; any other value gives an empty one.
QString advancedModeDescription(int mode)
{
    switch (mode) {
    case 0: return QStringLiteral("Бумага есть");
    case 1: return QStringLiteral("Пассивное отсутствие бумаги");
    case 2: return QStringLiteral("Активное отсутствие бумаги");
    case 3: return QStringLiteral("После активного отсутствия бумаги");
    case 4: return QStringLiteral("Фаза печати операции полных фискальных отчетов");
    case 5: return QStringLiteral("Фаза печати операции");
    }
    return {};
}

// Status flags of the register (ECRFlags): the Boolean properties are views of these bits.
enum EcrFlag {
    // Each bit backs one Boolean property in putEcrFlags.
    F_JournalPresent = 1 << 0,
    F_ReceiptPresent = 1 << 1,
    F_SlipUpper = 1 << 2,
    F_SlipLower = 1 << 3,
    F_PointPosition = 1 << 4,
    F_EKLZPresent = 1 << 5,
    F_JournalOptical = 1 << 6,
    F_ReceiptOptical = 1 << 7,
    F_JournalLever = 1 << 8,
    F_ReceiptLever = 1 << 9,
    F_LidOpen = 1 << 10,
    F_DrawerOpen = 1 << 11,
    F_PresenterOut = 1 << 12,
    F_PresenterIn = 1 << 13,
    F_EKLZOverflow = 1 << 14,
    F_QuantityPoint = 1 << 15,
};

// Only receipt paper, the lid, the drawer, the presenter, the point position and the EKLZ bits are
// ever set here. Journal, slip, EKLZ overflow and quantity point bits stay 0.
int ecrFlags(Device& d)
{
    const Peripherals& p = *d.module<Peripherals>();
    int f = 0;
    // Having receipt paper sets both the presence bit and the optical sensor bit.
    if (p.receiptPaper)
        f |= F_ReceiptPresent | F_ReceiptOptical;
    // Lifting the lid lifts the thermal head off the paper.
    if (!p.lidOpen)
        f |= F_ReceiptLever;
    else
        f |= F_LidOpen;
    if (p.drawerOpened.isValid() && p.drawerOpen(d.now())) // the clock is read only for an open drawer
        f |= F_DrawerOpen;
    if (p.presenterIn)
        f |= F_PresenterIn;
    if (p.presenterOut)
        f |= F_PresenterOut;
    if (d.state().pointPosition)
        f |= F_PointPosition;
    // The EKLZ bit is set for models without capFN.
    if (!d.modelProfile().capFN)
        f |= F_EKLZPresent;
    return f;
}

// Without paper an idle printer reports the passive paper-out submode.
int advancedMode(Device& d)
{
    // Only submode 0 is changed. With no receipt paper it becomes 1, while submodes 4 and 5 pass
    // through unchanged.
    const int mode = d.state().advancedMode;
    if (mode == 0 && !d.module<Peripherals>()->receiptPaper)
        return 1;
    return mode;
}

// Modes a reset ends: documents, data output, tests and reports in progress.
bool resettableMode(int mode)
{
    // The mode is masked to its low four bits before matching. Shift modes 2, 3 and 4, and blocked
    // mode 5, are not ended by a reset.
    switch (mode & 0x0F) {
    case 1: case 8: case 10: case 11: case 12: case 13: case 14: case 15:
        return true;
    }
    return false;
}

void putEcrFlags(FieldValues& out, int f)
{
    // The number and its Booleans are written together from the same value, so the properties
    // always agree with ECRFlags.
    out.set(P::ECRFlags, f);
    out.set(P::JournalRibbonIsPresent, bool(f & F_JournalPresent));
    out.set(P::ReceiptRibbonIsPresent, bool(f & F_ReceiptPresent));
    out.set(P::SlipDocumentIsPresent, bool(f & F_SlipUpper));
    out.set(P::SlipDocumentIsMoving, bool(f & F_SlipLower));
    out.set(P::PointPosition, bool(f & F_PointPosition));
    out.set(P::EKLZIsPresent, bool(f & F_EKLZPresent));
    out.set(P::JournalRibbonOpticalSensor, bool(f & F_JournalOptical));
    out.set(P::ReceiptRibbonOpticalSensor, bool(f & F_ReceiptOptical));
    out.set(P::JournalRibbonLever, bool(f & F_JournalLever));
    out.set(P::ReceiptRibbonLever, bool(f & F_ReceiptLever));
    out.set(P::LidPositionSensor, bool(f & F_LidOpen));
    out.set(P::IsDrawerOpen, bool(f & F_DrawerOpen));
    out.set(P::PresenterOut, bool(f & F_PresenterOut));
    out.set(P::PresenterIn, bool(f & F_PresenterIn));
    out.set(P::IsEKLZOverflow, bool(f & F_EKLZOverflow));
    out.set(P::QuantityPointPosition, bool(f & F_QuantityPoint));
}

// Fiscal memory flags (FMFlags) of the long status.
enum FmFlag {
    FM_FM1Present = 1 << 0,
    FM_FM2Present = 1 << 1,
    // Bit 2 has no flag here.
    FM_Overflow = 1 << 3,
    FM_BatteryLow = 1 << 4,
    FM_LastRecordCorrupted = 1 << 5,
    FM_SessionOpen = 1 << 6,
    FM_24HoursOver = 1 << 7,
};

} // namespace

// Keeps the date at midnight. timeOnly puts the time of day on the fixed day 30 Dec 1899, and an
// invalid input stays invalid.
QDateTime dateOnly(const QDateTime& dt) { return dt.isValid() ? QDateTime(dt.date(), QTime(0, 0)) : QDateTime(); }
QDateTime timeOnly(const QDateTime& dt) { return dt.isValid() ? QDateTime(QDate(1899, 12, 30), dt.time()) : QDateTime(); }

// Pending test runs and fiscal reports are settled first. While a shift is open, modes 2, 3 and 4
// are reported as 3 if it opened over 24 hours ago, else 2. For example, mode 4 with a shift
// opened 25 hours ago gives 3. Every other mode is returned unchanged, high bits included.
int reportedMode(Device& d)
{
    settleTestRun(d);
    settleFiscalReport(d);
    DeviceState& s = d.state();
    if (s.sessionOpen) {
        // A shift with no valid opening time never counts as past its 24 hours.
        const bool over = s.sessionOpened.isValid() && s.sessionOpened.msecsTo(d.now()) > 24LL * 3600 * 1000;
        if ((s.mode & 0x0F) == 2 || (s.mode & 0x0F) == 3 || (s.mode & 0x0F) == 4)
            return over ? 3 : 2;
    }
    return s.mode;
}

void registerStatusCommands(Device& d)
{
    d.addCommand(MethodId::Beep, Access::Operator, [](Context&) { return 0; });

    d.addCommand(MethodId::GetShortECRStatus, Access::Operator, [&d](Context& c) {
        const int mode = reportedMode(d);
        c.out.set(P::ECRMode, mode);
        c.out.set(P::ECRModeDescription, modeDescription(mode));
        const int advanced = advancedMode(d);
        c.out.set(P::ECRAdvancedMode, advanced);
        c.out.set(P::ECRAdvancedModeDescription, advancedModeDescription(advanced));
        // The status part is the mode's bits above the low four.
        c.out.set(P::ECRModeStatus, mode >> 4);
        c.out.set(P::QuantityOfOperations, d.state().operationsCount);
        // The voltages, head temperature and result codes are fixed values, not readings.
        c.out.set(P::BatteryVoltage, 3.02);
        c.out.set(P::PowerSourceVoltage, 23.91);
        c.out.set(P::PreviousECRMode, d.state().previousMode);
        c.out.set(P::PrinterHeadTemperature, 31);
        c.out.set(P::UpdateKeysResultCode, d.module<Peripherals>()->keysResult);
        c.out.set(P::UpdateKeysStatus, d.module<Peripherals>()->keysStatus);
        c.out.set(P::LastPrintResult, 0);
        c.out.set(P::FMResultCode, 0);
        c.out.set(P::EKLZResultCode, 0);
        putEcrFlags(c.out, ecrFlags(d));
        return 0;
    });

    d.addCommand(MethodId::GetECRStatus, Access::Operator, [&d](Context& c) {
        const DeviceState& s = d.state();
        const ModelProfile& p = d.modelProfile();
        const int mode = reportedMode(d);
        c.out.set(P::ECRMode, mode);
        c.out.set(P::ECRModeDescription, modeDescription(mode));
        const int advanced = advancedMode(d);
        c.out.set(P::ECRAdvancedMode, advanced);
        c.out.set(P::ECRAdvancedModeDescription, advancedModeDescription(advanced));
        c.out.set(P::ECRModeStatus, mode >> 4);
        const RunningFirmware fw = runningFirmware(d);
        c.out.set(P::ECRSoftVersion, fw.version);
        c.out.set(P::ECRBuild, fw.build);
        c.out.set(P::ECRSoftDate, QDateTime(fw.date, QTime(0, 0)));
        c.out.set(P::FMSoftVersion, p.fmSoftVersion);
        c.out.set(P::FMBuild, p.fmBuild);
        c.out.set(P::FMSoftDate, QDateTime(QDate::fromString(p.fmSoftDate, QStringLiteral("dd.MM.yyyy")), QTime(0, 0)));
        // The logical number is the integer in table 1, row 1, field 1.
        c.out.set(P::LogicalNumber, int(d.tables().intValue(1, 1, 1)));
        c.out.set(P::OpenDocumentNumber, 0);
        c.out.set(P::PortNumber, d.portNumber());
        // Models with capFN have no fiscal memory module here. Their registration and free-record
        // counts are 0, and their INN comes from field 2 of row 1 of the layout's fnTable.
        const FiscalMemory* memory = p.capFN ? nullptr : d.module<FiscalMemory>();
        c.out.set(P::RegistrationNumber, memory ? int(memory->fiscalizations().size()) : 0);
        c.out.set(P::FreeRegistration, memory ? memory->freeFiscalizations() : 0);
        c.out.set(P::SessionNumber, s.sessionNumber);
        c.out.set(P::FreeRecordInFM, memory ? memory->freeShiftRecords() : 0);
        const QDateTime now = d.now();
        c.out.set(P::Date, dateOnly(now));
        c.out.set(P::Time, timeOnly(now));
        c.out.set(P::SerialNumber, s.serialNumber);
        // With fiscal memory, the INN is the one from the last fiscalization, or empty before any
        // fiscalization.
        c.out.set(P::INN, memory ? (memory->fiscal() ? memory->fiscalizations().last().inn : QString()) : d.tables().stringValue(p.layout.fnTable, 1, 2));
        putEcrFlags(c.out, ecrFlags(d));
        int fm = p.capFN ? 0 : FM_FM1Present;
        if (s.sessionOpen)
            fm |= FM_SessionOpen;
        // reportedMode is called a second time here, settling again, and only the value 3 sets the
        // 24-hour flag.
        if (reportedMode(d) == 3)
            fm |= FM_24HoursOver;
        c.out.set(P::FMFlags, fm);
        c.out.set(P::FMFlagsEx, 0);
        c.out.set(P::FM1IsPresent, bool(fm & FM_FM1Present));
        c.out.set(P::FM2IsPresent, bool(fm & FM_FM2Present));
        c.out.set(P::FMOverflow, bool(fm & FM_Overflow));
        c.out.set(P::IsBatteryLow, bool(fm & FM_BatteryLow));
        c.out.set(P::IsLastFMRecordCorrupted, bool(fm & FM_LastRecordCorrupted));
        c.out.set(P::IsFMSessionOpen, bool(fm & FM_SessionOpen));
        c.out.set(P::IsFM24HoursOver, bool(fm & FM_24HoursOver));
        c.out.set(P::IsASPDMode, false);
        // The blocked state is read from the stored mode's low four bits, not from the reported
        // mode.
        c.out.set(P::IsBlockedByWrongTaxPassword, (s.mode & 0x0F) == 5);
        c.out.set(P::IsCorruptedFMRecords, false);
        c.out.set(P::IsCorruptedFiscalizationInfo, false);
        c.out.set(P::LastFMRecordType, 0);
        c.out.set(P::SKNOStatus, 0);
        return 0;
    });

    // Abandons what is in progress (an open document, data output, a test run) and returns to
    // the mode of the shift; fiscal data, the shift and its totals stay.
    d.addCommand(MethodId::ResetECR, Access::Operator, [&d](Context&) {
        DeviceState& s = d.state();
        if (resettableMode(s.mode)) {
            // Only resettable modes change, going back to 2 with an open shift or 4 without one. A
            // shift past its 24 hours is still reported as 3 through reportedMode.
            s.mode = s.sessionOpen ? 2 : 4;
            s.operationsCount = 0;
        }
        // Submodes 4 and 5, the printing phases, return to 0 whether or not the mode was reset.
        if (s.advancedMode == 4 || s.advancedMode == 5)
            s.advancedMode = 0;
        d.markDirty();
        return 0;
    });

    d.addCommand(MethodId::GetDeviceMetrics, Access::None, [&d](Context& c) {
        const ModelProfile& p = d.modelProfile();
        c.out.set(P::UCodePage, p.codePage);
        c.out.set(P::UCodePageText, QStringLiteral("Русский"));
        c.out.set(P::UDescription, p.description);
        c.out.set(P::UMajorProtocolVersion, p.protocolMajor);
        c.out.set(P::UMinorProtocolVersion, p.protocolMinor);
        c.out.set(P::UMajorType, p.majorType);
        c.out.set(P::UMinorType, p.minorType);
        c.out.set(P::UModel, p.modelId);
        c.out.set(P::ModelParamCount, int(p.params.size()));
        return 0;
    });

    d.addCommand(MethodId::ReadSerialNumber, Access::Operator, [&d](Context& c) {
        c.out.set(P::SerialNumber, d.state().serialNumber);
        return 0;
    });

    d.addCommand(MethodId::ReadErrorDescription, Access::Operator, [](Context& c) {
        const int code = c.in.toInt(P::ErrorCode);
        // Only codes 0 to 255 get a description; any other code is refused.
        if (code < 0 || code > 255)
            return int(D_BADPARAM);
        c.out.set(P::ErrorDescription, deviceErrorDescription(code));
        return 0;
    });

    d.addCommand(MethodId::ReadModelParamValue, Access::Operator, [&d](Context& c) {
        const ModelProfile& p = d.modelProfile();
        // Here the parameter is looked up by its number, and an unknown number is refused with
        // D_BADPARAM.
        const ModelParam* mp = p.param(c.in.toInt(P::ModelParamNumber));
        if (!mp)
            return int(D_BADPARAM);
        c.out.set(P::ModelParamValue, mp->value);
        return 0;
    });

    d.addCommand(MethodId::ReadModelParam, Access::Operator, [&d](Context& c) {
        const ModelProfile& p = d.modelProfile();
        const int index = c.in.toInt(P::ModelParamIndex);
        // Here the parameter is chosen by position, 0 to ModelParamCount-1, which is the count
        // GetDeviceMetrics reports.
        if (index < 0 || index >= p.params.size())
            return int(D_BADPARAM);
        const ModelParam& mp = p.params[index];
        c.out.set(P::ModelParamNumber, mp.number);
        c.out.set(P::ModelParamDescription, mp.description);
        c.out.set(P::ModelParamValue, mp.value);
        return 0;
    });
}

} // namespace vkkt
