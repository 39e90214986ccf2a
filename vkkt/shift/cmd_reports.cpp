// Shifts, shift reports and the registers.
#include "vkkt/core/commands.h"
#include "vkkt/service/peripherals.h"
#include "vkkt/core/device.h"
#include "vkkt/fn/fn.h"
#include "vkkt/shift/extregisters.h"
#include "vkkt/shift/shift.h"
#include "protocol/resultcodes.h"

namespace vkkt {

using namespace zelmor;
using P = PropId;

void registerReportCommands(Device& d)
{
    // The ShiftModel is owned by the device and captured by reference in every handler below.
    auto& s = d.addModule(std::make_unique<ShiftModel>(d));

    // Everything here prints: without paper (or with the lid up) nothing starts.
    d.addCommand(MethodId::OpenSession, Access::Operator, whenPrinterReady(d, [&s](Context& c) { return s.open(c.operatorNumber); }));
    // Reports are taken by the system administrator.
    d.addCommand(MethodId::PrintReportWithCleaning, Access::Admin,
                 whenPrinterReady(d, [&s](Context& c) { return s.close(c.operatorNumber, false); }));
    // Into the buffer: nothing is printed, so no paper is needed.
    d.addCommand(MethodId::PrintZReportInBuffer, Access::Admin, [&s](Context& c) { return s.close(c.operatorNumber, true); });
    // Prints the Z-report kept in the buffer by PrintZReportInBuffer, so paper is needed here
    // though not when it was taken.
    d.addCommand(MethodId::PrintZReportFromBuffer, Access::Admin, whenPrinterReady(d, [&s](Context&) { return s.printBuffered(); }));

    // Each entry ties a command to one ShiftModel report; all of them need the administrator and a
    // ready printer.
    const std::pair<MethodId, ShiftModel::Report> reports[] = {
        {MethodId::PrintReportWithoutCleaning, ShiftModel::XReport},
        {MethodId::PrintDepartmentReport, ShiftModel::DepartmentReport},
        {MethodId::PrintTaxReport, ShiftModel::TaxReport},
        {MethodId::PrintCashierReport, ShiftModel::CashierReport},
        {MethodId::PrintHourlyReport, ShiftModel::HourlyReport},
        {MethodId::PrintWareReport, ShiftModel::WareReport},
        {MethodId::PrintOperationReg, ShiftModel::OperationRegReport},
    };
    for (const auto& [method, report] : reports) {
        d.addCommand(method, Access::Admin,
                     whenPrinterReady(d, [&s, report = report](Context& c) { return s.printReport(report, c.operatorNumber); }));
    }

    d.addCommand(MethodId::GetCashReg, Access::Operator, [&s](Context& c) {
        const int n = c.in.toInt(P::RegisterNumber);
        // Valid numbers are 0..CashRegisterCount-1; anything else returns D_BADPARAM before any
        // output is set.
        if (n < 0 || n >= CashRegisterCount)
            return int(D_BADPARAM);
        c.out.set(P::NameCashReg, s.cashRegisterName(n));
        c.out.setCurrency(P::ContentsOfCashRegister, s.cashRegister(n));
        return 0;
    });

    d.addCommand(MethodId::GetCashRegEx, Access::Operator, [&d, &s](Context& c) {
        // Only models whose profile has capFN have extended registers; others get D_NOTSUPPORTED.
        if (!d.modelProfile().capFN)
            return int(D_NOTSUPPORTED);
        const int n = c.in.toInt(P::RegisterNumber);
        if (!isExtendedRegister(n))
            return int(D_BADPARAM);
        // The FN module may be absent; its counters are then passed as null, and the FN registers
        // read zero.
        const FiscalStorage* fn = d.module<FiscalStorage>();
        c.out.set(P::NameCashRegEx, extendedRegisterName(n));
        c.out.setCurrency(P::ContentsOfCashRegister,
                          extendedRegister(n, s, fn ? &fn->shiftCounters() : nullptr, fn ? &fn->totalCounters() : nullptr));
        return 0;
    });

    // Past the last operation register the answer is 51, which ends a listing.
    d.addCommand(MethodId::GetOperationReg, Access::Operator, [&s](Context& c) {
        const int n = c.in.toInt(P::RegisterNumber);
        // The count comes from ShiftModel, so the range follows however many operation registers
        // it keeps.
        if (n < 0 || n >= s.operationRegisterCount())
            return int(D_BADPARAM);
        c.out.set(P::NameOperationReg, s.operationRegisterName(n));
        c.out.set(P::ContentsOfOperationRegister, s.operationRegister(n));
        return 0;
    });
}

} // namespace vkkt
