// The tax inspector's commands: fiscalization of the fiscal memory, its parameters, the ranges
// of dates and shifts it holds, fiscal reports over them, and the ЭКЛЗ's activations.
#include "vkkt/core/commands.h"
#include "vkkt/fm/fiscalmemory.h"
#include "protocol/resultcodes.h"

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {

// Writes the first and last shift numbers and dates of `records`, with midnight as the time of
// each date. `records` must not be empty: `rangeOf` returns D_NODATA for an empty range, and the
// whole-range command checks the shifts first.
void putRange(Context& c, const QVector<FmShift>& records)
{
    c.out.set(P::FirstSessionNumber, records.first().number);
    c.out.set(P::LastSessionNumber, records.last().number);
    c.out.set(P::FirstSessionDate, QDateTime(records.first().date, QTime(0, 0)));
    c.out.set(P::LastSessionDate, QDateTime(records.last().date, QTime(0, 0)));
}

// The records of a range by shift numbers or dates; D_BADPARAM for a reversed range, D_NODATA
// when the fiscal memory holds none of it.
int rangeOf(const FiscalMemory& fm, const Context& c, bool byDates, QVector<FmShift>& records)
{
    // Only the date part of each input is used. A range from one day to the same day matches every
    // shift recorded on that day.
    if (byDates) {
        const QDate first = c.in.toDateTime(P::FirstSessionDate).date();
        const QDate last = c.in.toDateTime(P::LastSessionDate).date();
        // An unparsable date is refused in the same way as a reversed range. For example, first
        // 10.03 and last 09.03 gives D_BADPARAM.
        if (!first.isValid() || !last.isValid() || first > last)
            return D_BADPARAM;
        records = fm.byDates(first, last);
    } else {
        const int first = c.in.toInt(P::FirstSessionNumber);
        const int last = c.in.toInt(P::LastSessionNumber);
        // Shift numbers start at 1, and first == last asks for one shift. For example, first 5 and
        // last 3 gives D_BADPARAM.
        if (first < 1 || last < first)
            return D_BADPARAM;
        records = fm.byNumbers(first, last);
    }
    // A well-formed range that no stored shift falls in is D_NODATA. For example, 900-950 when the
    // shifts stop at 120.
    return records.isEmpty() ? int(D_NODATA) : 0;
}

} // namespace

void registerFiscalMemoryCommands(Device& d)
{
    // The device owns the module. Every lambda below captures `fm` by reference.
    auto& fm = d.addModule(std::make_unique<FiscalMemory>(d));

    // Every command checks the tax inspector's password; while a fiscal report prints only
    // its interruption is taken.
    auto tax = [&d, &fm](MethodId id, std::function<int(Context&)> body) {
        // `settle` runs before the busy test, so a report whose lines are all due ends first and
        // does not block this command. For example, a 40-line report started 1.5 s ago has 1 +
        // 1500/25 = 61 lines due, capped at 40. It finishes, and the command proceeds.
        d.addCommand(id, Access::Tax, [&fm, id, body = std::move(body)](Context& c) {
            fm.settle();
            if (fm.reportRunning() && id != MethodId::InterruptFullReport)
                return int(D_BUSYPRINTING);
            // The password is checked before the body. On a mismatch `checkTaxPassword` may lock
            // the register, and the body never runs.
            if (const int rc = fm.checkTaxPassword(c.password))
                return rc;
            return body(c);
        });
    };

    tax(MethodId::Fiscalization, [&fm](Context& c) {
        // The new password arrives as a 64-bit input and is cut to 32 bits.
        const int rc = fm.fiscalize(quint32(c.in.toInt64(P::NewPasswordTI)), c.in.toString(P::RNM), c.in.toString(P::INN));
        if (rc != 0)
            return rc;
        // A successful `fiscalize` has already applied its record to the list, so `last()` is the
        // one just made.
        const FmFiscalization& f = fm.fiscalizations().last();
        c.out.set(P::RegistrationNumber, f.number);
        // This is the number of fiscalizations left after this one.
        c.out.set(P::FreeRegistration, fm.freeFiscalizations());
        c.out.set(P::SessionNumber, f.sessionNumber);
        c.out.set(P::Date, QDateTime(f.date, QTime(0, 0)));
        return 0;
    });

    tax(MethodId::GetFiscalizationParameters, [&fm](Context& c) {
        const int n = c.in.toInt(P::RegistrationNumber);
        // Registration numbers are 1-based. Zero, a negative number or one past the count gives
        // D_NODATA.
        if (n < 1 || n > fm.fiscalizations().size())
            return int(D_NODATA);
        const FmFiscalization& f = fm.fiscalizations()[n - 1];
        c.out.set(P::NewPasswordTI, qint64(f.taxPassword));
        c.out.set(P::RNM, f.rnm);
        c.out.set(P::INN, f.inn);
        c.out.set(P::SessionNumber, f.sessionNumber);
        c.out.set(P::Date, QDateTime(f.date, QTime(0, 0)));
        return 0;
    });

    tax(MethodId::GetRangeDatesAndSessions, [&fm](Context& c) {
        if (fm.shifts().isEmpty())
            return int(D_NODATA);
        putRange(c, fm.shifts());
        return 0;
    });

    // Fiscal reports are printed with the shift closed.
    auto report = [&d, &fm](bool byDates) {
        // The range is checked before the shift state, so a bad range reports D_BADPARAM even
        // while a shift is open.
        return [&d, &fm, byDates](Context& c) {
            QVector<FmShift> records;
            if (const int rc = rangeOf(fm, c, byDates, records))
                return rc;
            if (d.state().sessionOpen)
                return int(D_SHIFTOPEN);
            // A true ReportType selects the full, shift-by-shift report.
            if (const int rc = fm.startReport(c.in.toBool(P::ReportType), records))
                return rc;
            // The echoed range is the one actually found, which can be narrower than the one asked
            // for. For example, asking for 1-100 when shifts 3-7 are recorded returns 3 and 7.
            putRange(c, records);
            return 0;
        };
    };
    tax(MethodId::FiscalReportForDatesRange, report(true));
    tax(MethodId::FiscalReportForSessionRange, report(false));

    // After `settle`, this gives D_WRONGSTATE when no report is printing.
    tax(MethodId::InterruptFullReport, [&fm](Context&) { return fm.interrupt(); });

    tax(MethodId::PrintOperationalTaxReport, [&fm](Context&) { return fm.printOperationalReport(); });

    // The short report only computes sums and returns them. It prints nothing and does not refuse
    // an open shift.
    auto shortReport = [&fm](bool byDates) {
        return [&fm, byDates](Context& c) {
            QVector<FmShift> records;
            if (const int rc = rangeOf(fm, c, byDates, records))
                return rc;
            // The sums start at zero and follow FmShift's order of the totals.
            std::array<Currency, 4> sum{};
            for (const FmShift& s : records)
                for (size_t i = 0; i < sum.size(); ++i)
                    sum[i] += s.totals[i];
            putRange(c, records);
            c.out.setCurrency(P::Summ1, sum[0]);
            c.out.setCurrency(P::Summ2, sum[1]);
            c.out.setCurrency(P::Summ3, sum[2]);
            c.out.setCurrency(P::Summ4, sum[3]);
            return 0;
        };
    };
    tax(MethodId::GetShortReportInDatesRange, shortReport(true));
    tax(MethodId::GetShortReportInSessionRange, shortReport(false));

    tax(MethodId::ReadEKLZActivizationParams, [&fm](Context& c) {
        const int n = c.in.toInt(P::RegistrationNumber);
        // Activations are 1-based, and each fiscalization adds one.
        if (n < 1 || n > fm.activations().size())
            return int(D_NODATA);
        const FmActivation& a = fm.activations()[n - 1];
        c.out.set(P::Date, QDateTime(a.date, QTime(0, 0)));
        c.out.set(P::SessionNumber, a.sessionNumber);
        c.out.set(P::EKLZNumber, a.eklzNumber);
        return 0;
    });
}

} // namespace vkkt
