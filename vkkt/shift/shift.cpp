/*
 * Keeps a shift's running totals for the register: receipts, cancellations and cash in or out are
 * checked and added, the shift is opened and closed, and reports are rendered from those totals.
 * Receipts go through apply on copies of the shift totals, grand totals and drawer cash, and only
 * a run that succeeds is committed, so a refused receipt changes nothing. Each counted document
 * bumps the shift's document count and the running document number, and the printed header shows
 * that number, so countDocument comes before rendering. The cash and operation registers expose
 * the same totals by index, and save and load carry all of it through JSON.
 */
#include "vkkt/shift/shift.h"
#include "vkkt/print/printout.h"
#include "vkkt/fn/fn.h"
#include "vkkt/fm/fiscalmemory.h"
#include "protocol/resultcodes.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace vkkt {

namespace {


// One day in milliseconds; a shift open longer than this counts as expired.
constexpr qint64 DayMs = 24LL * 3600 * 1000;

// Drops the milliseconds and keeps hour, minute and second. open uses it on both sides of a
// comparison, so a difference of less than a second never refuses an opening.
QDateTime wholeSeconds(QDateTime t)
{
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

// Four grammatical forms of each kind's name, indexed by int(kind): the plain word for printed
// lines, and the genitive, "of" and prepositional forms for register names. All four arrays must
// keep the same order.
const char* const KindWords[KindCount] = {"Приход", "Возврат прихода", "Расход", "Возврат расхода"};
const char* const KindGenitive[KindCount] = {"приходов", "возвратов прихода", "расходов", "возвратов расхода"};
const char* const KindOf[KindCount] = {"прихода", "возврата прихода", "расхода", "возврата расхода"};
const char* const KindPrepositional[KindCount] = {"приходе", "возврате прихода", "расходе", "возврате расхода"};

// Built-in name of kind k. k must lie within 0..KindCount-1, because nothing here checks it.
QString kindWord(int k) { return QString::fromUtf8(KindWords[k]); }

// Both bounds are inclusive, so exactly MaxAccumulator and its negative still count as valid.
bool inRange(Currency c) { return c <= MaxAccumulator && c >= -MaxAccumulator; }

// JSON keeps amounts as decimal text of the raw value: doubles lose precision past 2^53.
QJsonValue sum(Currency c) { return QString::number(c.raw()); }

// Reads an amount that sum wrote. Text that does not parse as a 64-bit integer, or that parses to
// a value outside the accumulator range, yields nullopt, and the caller keeps its fallback.
std::optional<Currency> readSum(const QJsonValue& v)
{
    bool ok = false;
    const qint64 raw = v.toString().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const Currency c = Currency::fromRaw(raw);
    if (!inRange(c))
        return std::nullopt;
    return c;
}

template <size_t N>
QJsonArray sums(const std::array<Currency, N>& a)
{
    // Most of a shift's registers are zero, and the whole state is written with every document:
    // an all-zero array is saved empty, which loads as the factory zeros it was.
    QJsonArray out;
    if (std::all_of(a.begin(), a.end(), [](Currency c) { return c.raw() == 0; }))
        return out;
    for (Currency c : a)
        out.append(sum(c));
    return out;
}

// Counterpart of sums for counters: an array whose entries are all zero saves as an empty JSON
// array.
template <size_t N>
QJsonArray counts(const std::array<int, N>& a)
{
    QJsonArray out;
    if (std::all_of(a.begin(), a.end(), [](int n) { return n == 0; }))
        return out; // as with sums
    for (int n : a)
        out.append(n);
    return out;
}

// A saved array of the wrong length or with a bad entry leaves the factory value.
template <size_t N>
void readSums(const QJsonValue& v, std::array<Currency, N>& a)
{
    const QJsonArray arr = v.toArray();
    if (arr.size() != qsizetype(N))
        return;
    // Entries are read into a scratch array and copied over only when all N read. A bad entry in
    // the middle therefore never leaves the target half overwritten.
    std::array<Currency, N> out{};
    for (size_t i = 0; i < N; ++i) {
        const auto c = readSum(arr[qsizetype(i)]);
        if (!c)
            return;
        out[i] = *c;
    }
    a = out;
}

// A missing, non-integer or negative value falls back to def, because toInt(-1) returns -1 for the
// first two and the check rejects the third.
int readCount(const QJsonValue& v, int def)
{
    const int n = v.toInt(-1);
    return n >= 0 ? n : def;
}

template <size_t N>
void readCounts(const QJsonValue& v, std::array<int, N>& a)
{
    const QJsonArray arr = v.toArray();
    if (arr.size() != qsizetype(N))
        return;
    // Same all-or-nothing rule as readSums: one negative or unreadable entry keeps the old array
    // whole.
    std::array<int, N> out{};
    for (size_t i = 0; i < N; ++i) {
        const int n = arr[qsizetype(i)].toInt(-1);
        if (n < 0)
            return;
        out[i] = n;
    }
    a = out;
}

} // namespace

// Check type 0 maps to income, 1 to expense, 2 to income return and 3 to expense return. Any other
// value gives nullopt.
std::optional<Kind> kindFromCheckType(int checkType)
{
    switch (checkType) {
    case 0: return Kind::Income;
    case 1: return Kind::Expense;
    case 2: return Kind::IncomeReturn;
    case 3: return Kind::ExpenseReturn;
    }
    return std::nullopt;
}

// Operation types 1..KindCount become Kind values 0..KindCount-1, so operation type 1 gives
// Kind(0). Zero and anything above KindCount are refused.
std::optional<Kind> kindFromOperationType(int operationType)
{
    if (operationType < 1 || operationType > KindCount)
        return std::nullopt;
    return Kind(operationType - 1);
}

// A ware code not sold this shift reads as all-zero totals, not as an error.
std::array<Currency, KindCount> ShiftModel::wareTotals(int wareCode) const
{
    const auto it = m_shift.wares.find(wareCode);
    return it != m_shift.wares.end() ? it->second.totals : std::array<Currency, KindCount>{};
}

// Sum of the item amounts, less the receipt-wide discount, plus its charge. For items of 100 and
// 50 with a discount of 20 and a charge of 5, the total is 135. Item-level discounts and charges
// are not taken off here.
Currency Receipt::total() const
{
    Currency t;
    for (const ReceiptItem& i : items)
        t += i.amount;
    return t - discount + charge;
}


// Clears every shift and lifetime counter, the drawer cash and the buffered Z reports. The profile
// argument is not read, and the session fields of the device state are not touched.
void ShiftModel::reset(const ModelProfile&)
{
    m_shift = ShiftTotals();
    m_grandTotals = {};
    m_receiptsEver = {};
    m_documentNumber = 0;
    m_receiptCount = 0;
    m_calculationReports = 0;
    m_cash = Currency();
    m_lastClosed = QDateTime();
    m_buffer.clear();
}

// Replaces the lifetime per-kind totals and counts with the FN's figures, adding receipts and
// corrections together. For example, 10 receipts and 2 corrections of one kind give 12 in
// m_receiptsEver, and the count summed over all kinds becomes m_receiptCount.
void ShiftModel::takeFnTotals(const FnCounters& total)
{
    quint32 all = 0;
    for (int k = 0; k < KindCount; ++k) {
        const FnSignCounters& r = total.receipts[size_t(k)];
        const FnSignCounters& c = total.corrections[size_t(k)];
        m_grandTotals[size_t(k)] = r.sums[0] + c.sums[0];
        m_receiptsEver[size_t(k)] = int(r.count + c.count);
        all += r.count + c.count;
    }
    m_receiptCount = all;
    m_device.markDirty();
}

bool ShiftModel::isOpen() const { return m_device.state().sessionOpen; }

// Only an open shift with a valid opening time can expire, and only once more than DayMs has
// passed since it opened. At exactly 24 hours the shift has not yet expired.
bool ShiftModel::expired() const
{
    const DeviceState& s = m_device.state();
    return s.sessionOpen && s.sessionOpened.isValid() && s.sessionOpened.msecsTo(m_device.now()) > DayMs;
}

// sessionNumber counts closed shifts, since close adds one to it, so an open shift shows the next
// number. After 5 closed shifts the open one is shift 6, and once it closes the count of closed
// shifts reads 6 as well.
int ShiftModel::number() const
{
    const DeviceState& s = m_device.state();
    return s.sessionOpen ? s.sessionNumber + 1 : s.sessionNumber;
}

// Looks at the low four bits of the mode. Mode 8 means a receipt is open and refuses with its own
// code. Only 2, 3 and 4 allow a report, opening or closing; open and close themselves set 2 and 4.
// A return of zero means allowed.
int ShiftModel::reportAllowed() const
{
    const int mode = m_device.state().mode & 0x0F;
    if (mode == 8)
        return zelmor::D_RECEIPTOPEN;
    if (mode != 2 && mode != 3 && mode != 4)
        return zelmor::D_WRONGSTATE;
    return 0;
}

// Counts one document in the shift and returns the new running number, incremented before it is
// returned, so after reset the first document is 1. Callers run it before rendering, because the
// header reads m_documentNumber.
quint32 ShiftModel::countDocument()
{
    ++m_shift.documents;
    m_device.markDirty();
    return ++m_documentNumber;
}

int ShiftModel::open(int cashier)
{
    if (const int rc = reportAllowed())
        return rc;
    DeviceState& s = m_device.state();
    if (s.sessionOpen)
        return zelmor::D_SHIFTOPEN;
    // Whole seconds, as the FN counts its shift from the same moment.
    const QDateTime now = wholeSeconds(m_device.now());
    const bool fn = m_device.modelProfile().capFN;
    // Refuses a clock that stands before the last closing, compared in whole seconds. The error
    // code depends on whether the model has an FN.
    if (m_lastClosed.isValid() && now < wholeSeconds(m_lastClosed))
        return fn ? zelmor::D_FNDATETIME : zelmor::D_DATEMISMATCH;
    // A registered FN makes the opening document; a closed one allows no more shifts. Before
    // registration the register works without it.
    FiscalStorage* storage = fn ? m_device.module<FiscalStorage>() : nullptr;
    // A closed FN refuses the shift before any state changes.
    if (storage && storage->closed())
        return FnWrongState;
    const bool fiscal = storage && storage->fiscal();
    // The FN's own checks run first, so an FN refusal leaves the register's shift closed.
    if (fiscal) {
        if (const int rc = storage->checkOpenShift())
            return rc;
    }
    // From here on the opening cannot fail: the state becomes open with mode 2, and the shift
    // totals start from zero.
    s.sessionOpen = true;
    s.sessionOpened = now;
    s.mode = 2;
    m_shift = ShiftTotals();
    // stamp is filled only when the FN records the opening. Otherwise renderOpen gets nullptr and
    // prints no FN requisites.
    FnStamp stamp;
    if (fiscal)
        storage->openShift(cashier, stamp);
    // Registers with an FN print the opening report (unless table 17 turns it off).
    const QVariant print = m_device.tables().value(17, 1, 39);
    if (fn && (!print.isValid() || print.toLongLong() != 0)) {
        countDocument();
        printLines(renderOpen(cashier, fiscal ? &stamp : nullptr));
    }
    m_device.markDirty();
    return 0;
}

int ShiftModel::canRegister() const
{
    if (!isOpen())
        return zelmor::D_SHIFTCLOSED;
    // With a registered FN it is the FN that counts the shift's hours and refuses.
    const FiscalStorage* storage = m_device.modelProfile().capFN ? m_device.module<FiscalStorage>() : nullptr;
    if (storage && storage->fiscal())
        return storage->sessionExpired() ? int(FnShiftOver24) : 0;
    // Without a fiscal FN, the register's own clock decides, through the opening time kept in the
    // device state.
    if (expired())
        return zelmor::D_SHIFTOVER24H;
    return 0;
}

int ShiftModel::checkReceipt(const Receipt& r) const
{
    if (const int rc = canRegister())
        return rc;
    // Runs apply on throwaway copies. The caller gets the exact code a real addReceipt would
    // return, and no total changes.
    ShiftTotals shift = m_shift;
    std::array<Currency, KindCount> grand = m_grandTotals;
    Currency cash = m_cash;
    return apply(r, shift, grand, cash);
}

int ShiftModel::addReceipt(const Receipt& r)
{
    if (const int rc = canRegister())
        return rc;
    ShiftTotals shift = m_shift;
    std::array<Currency, KindCount> grand = m_grandTotals;
    Currency cash = m_cash;
    if (const int rc = apply(r, shift, grand, cash))
        return rc;
    // The copies are committed only after apply accepted the whole receipt. A refusal on the last
    // item or on the cash check leaves every total as it was.
    m_shift = std::move(shift);
    m_grandTotals = grand;
    m_cash = cash;
    const int k = int(r.kind);
    // The lifetime per-kind and overall receipt counts and the document number go up only on
    // success.
    ++m_receiptsEver[k];
    ++m_receiptCount;
    countDocument();
    m_device.markDirty();
    return 0;
}

// Adds the receipt to copies of the totals; an error leaves the caller's copies to be dropped.
int ShiftModel::apply(const Receipt& r, ShiftTotals& shift, std::array<Currency, KindCount>& grand, Currency& cash) const
{
    const int k = int(r.kind);
    // Kind and cashier are checked before anything is indexed by them. The cashier runs
    // 1..CashierCount and indexes at cashier-1.
    if (k < 0 || k >= KindCount || r.cashier < 1 || r.cashier > CashierCount)
        return zelmor::D_BADPARAM;
    if (r.change < Currency() || r.discount < Currency() || r.charge < Currency())
        return zelmor::D_BADPARAM;
    for (const Currency& p : r.payments)
        if (p < Currency())
            return zelmor::D_BADPARAM;
    if (r.change > r.payments[0])
        return zelmor::D_BADPARAM; // change is given from the cash paid
    // t refers into the caller's copy, so every addition below lands in that copy only.
    KindTotals& t = shift.kinds[size_t(k)];
    const Currency total = r.total();
    for (const ReceiptItem& i : r.items) {
        // Departments are 1-based. Tax 0 means no tax, and 1..TaxCount index the tax arrays at
        // tax-1. A bad item stops the receipt here, even though earlier items were already added
        // to the copies.
        if (i.department < 1 || i.department > DepartmentCount || i.tax < 0 || i.tax > TaxCount || i.quantity < 0 || i.wareCode < 0)
            return zelmor::D_BADPARAM;
        t.departments[size_t(i.department - 1)] += i.amount;
        ++t.departmentOps[size_t(i.department - 1)];
        // Only taxed items feed the tax turnovers and tax amounts. The department still gets the
        // amount before the item's discount and charge: amount 100 with discount 10 and charge 0
        // adds 100 to the department and 90 to the turnover.
        if (i.tax > 0) {
            t.turnovers[size_t(i.tax - 1)] += i.amount - i.discount + i.charge; // what was paid for it
            t.taxes[size_t(i.tax - 1)] += i.taxAmount;
        }
        ++t.items;
        if (i.wareCode > 0) {
            auto it = shift.wares.find(i.wareCode);
            // A new ware code takes a slot only while fewer than MaxShiftWares codes are held.
            // Codes already held keep accumulating even when the map is full.
            if (it == shift.wares.end()) {
                if (int(shift.wares.size()) >= MaxShiftWares)
                    return zelmor::D_SHIFTOVERFLOW;
                it = shift.wares.emplace(i.wareCode, WareTotals()).first;
            }
            WareTotals& w = it->second;
            // An empty name keeps the earlier one, so the last non-empty name sold under a code is
            // the one shown.
            if (!i.name.isEmpty())
                w.name = i.name;
            w.quantity[size_t(k)] += i.quantity;
            w.totals[size_t(k)] += i.amount;
            // Ware totals are checked right after each addition, unlike the kind totals, which are
            // checked once at the end.
            if (!inRange(w.totals[size_t(k)]) || w.quantity[size_t(k)] > MaxWareQuantity)
                return zelmor::D_SHIFTOVERFLOW;
        }
    }
    for (int p = 0; p < PaymentCount; ++p) {
        // Payment 0 is counted net of change: 1000 paid in payment 0 with change of 150 records
        // 850. A payment that nets to zero adds neither an amount nor an operation.
        const Currency paid = p == 0 ? r.payments[0] - r.change : r.payments[size_t(p)];
        if (paid != Currency()) {
            t.payments[size_t(p)] += paid;
            ++t.paymentOps[size_t(p)];
        }
    }
    if (r.discount != Currency()) {
        t.discounts += r.discount;
        ++t.discountOps;
    }
    if (r.charge != Currency()) {
        t.charges += r.charge;
        ++t.chargeOps;
    }
    // A correction receipt also counts as an ordinary receipt below, so its total lands in t.total
    // as well as in correctionTotal.
    if (r.correction) {
        ++t.corrections;
        t.correctionTotal += total;
    }
    ++t.receipts;
    t.total += total;
    // The hour of the current device time picks one of 24 slots; for example, 14:35 goes to slot
    // 14.
    const int hour = m_device.now().time().hour();
    ++t.hourReceipts[size_t(hour)];
    t.hourTotals[size_t(hour)] += total;
    ++t.cashierReceipts[size_t(r.cashier - 1)];
    t.cashierTotals[size_t(r.cashier - 1)] += total;
    grand[size_t(k)] += total;

    // Income and expense returns bring cash in; income returns and expenses take it out.
    const Currency cashPart = r.payments[0] - r.change;
    const bool inflow = r.kind == Kind::Income || r.kind == Kind::ExpenseReturn;
    cash += inflow ? cashPart : -cashPart;
    // With table 13's cash control on, a drawer that would drop below zero refuses the receipt.
    // For example, 300 in the drawer and an income return paying 500 in payment 0 would leave
    // -200. With cash control off, the drawer may go negative.
    if (cash < Currency() && cashControl())
        return zelmor::D_NOTENOUGHCASH;

    // After the additions, each touched array is checked whole. The first value outside
    // ±MaxAccumulator refuses with SHIFTOVERFLOW.
    for (const auto* arr : {&t.departments, &t.payments})
        for (Currency c : *arr)
            if (!inRange(c))
                return zelmor::D_SHIFTOVERFLOW;
    for (const auto* arr : {&t.taxes, &t.turnovers})
        for (Currency c : *arr)
            if (!inRange(c))
                return zelmor::D_SHIFTOVERFLOW;
    // Among the per-hour and per-cashier totals, only the slots this receipt changed are checked.
    for (Currency c : {t.total, t.discounts, t.charges, t.correctionTotal, t.hourTotals[size_t(hour)],
                       t.cashierTotals[size_t(r.cashier - 1)], grand[size_t(k)], cash})
        if (!inRange(c))
            return zelmor::D_SHIFTOVERFLOW;
    return 0;
}

// Table 13, row 1, field 11: a missing or non-zero value turns cash control on, and zero turns it
// off.
bool ShiftModel::cashControl() const
{
    const QVariant v = m_device.tables().value(13, 1, 11);
    return !v.isValid() || v.toLongLong() != 0;
}

int ShiftModel::addCancelledReceipt(Kind kind, int cashier, Currency total)
{
    // Needs only an open shift, not canRegister, so a shift past 24 hours still records
    // cancellations.
    if (!isOpen())
        return zelmor::D_SHIFTCLOSED;
    const int k = int(kind);
    if (k < 0 || k >= KindCount || cashier < 1 || cashier > CashierCount || total < Currency())
        return zelmor::D_BADPARAM;
    KindTotals& t = m_shift.kinds[size_t(k)];
    // Checked before any change, so an overflowing total leaves the counts as they were. A zero
    // total still counts as a cancellation.
    if (!inRange(t.cancelledTotal + total))
        return zelmor::D_SHIFTOVERFLOW;
    ++t.cancelled;
    t.cancelledTotal += total;
    countDocument();
    m_device.markDirty();
    return 0;
}

int ShiftModel::addCashIn(int cashier, Currency amount)
{
    if (const int rc = canRegister())
        return rc;
    // Amounts must be strictly positive. Both the shift's cash-in and the drawer must stay in
    // range before anything changes.
    if (cashier < 1 || cashier > CashierCount || amount <= Currency())
        return zelmor::D_BADPARAM;
    if (!inRange(m_shift.cashIn + amount) || !inRange(m_cash + amount))
        return zelmor::D_SHIFTOVERFLOW;
    m_shift.cashIn += amount;
    ++m_shift.cashInOps;
    m_cash += amount;
    countDocument();
    m_device.markDirty();
    return 0;
}

int ShiftModel::addCashOut(int cashier, Currency amount)
{
    if (const int rc = canRegister())
        return rc;
    if (cashier < 1 || cashier > CashierCount || amount <= Currency())
        return zelmor::D_BADPARAM;
    // A cash-out larger than the drawer is refused whatever table 13 says, unlike receipts, which
    // honour the cash-control setting.
    if (amount > m_cash)
        return zelmor::D_NOTENOUGHCASH;
    if (!inRange(m_shift.cashOut + amount))
        return zelmor::D_SHIFTOVERFLOW;
    m_shift.cashOut += amount;
    ++m_shift.cashOutOps;
    m_cash -= amount;
    countDocument();
    m_device.markDirty();
    return 0;
}

// Feeds operation register 195, which only models with an FN show.
void ShiftModel::addCalculationStateReport()
{
    // The document itself was counted when it printed.
    ++m_calculationReports;
    m_device.markDirty();
}

int ShiftModel::close(int cashier, bool toBuffer)
{
    if (const int rc = reportAllowed())
        return rc;
    DeviceState& s = m_device.state();
    if (!s.sessionOpen)
        return zelmor::D_SHIFTCLOSED;
    // The buffer holds at most MaxBufferedReports Z reports. A full buffer refuses the closing
    // before anything changes.
    if (toBuffer && m_buffer.size() >= MaxBufferedReports)
        return zelmor::D_WRONGSTATE;
    FiscalStorage* storage = m_device.modelProfile().capFN ? m_device.module<FiscalStorage>() : nullptr;
    // The FN closes its shift only if the FN is registered and has a shift open. For example, a
    // shift opened while the FN was not yet registered closes here without it.
    const bool fiscal = storage && storage->fiscal() && storage->sessionOpen();
    if (fiscal) {
        if (const int rc = storage->checkCloseShift())
            return rc;
    }
    // Without an FN the shift's totals go into the fiscal memory.
    FiscalMemory* memory = m_device.modelProfile().capFN ? nullptr : m_device.module<FiscalMemory>();
    // Both the FN's and the fiscal memory's checks run before either records anything, so a
    // refusal leaves the shift open and untouched.
    if (memory) {
        if (const int rc = memory->canRecordShift())
            return rc;
    }
    FnStamp stamp;
    if (fiscal)
        storage->closeShift(cashier, stamp);
    if (memory) {
        // The fiscal memory gets the number of the shift being closed (sessionNumber + 1, as
        // number() shows it), the date, and the four kind totals in this named order.
        std::array<Currency, 4> totals{};
        totals[0] = m_shift.kinds[size_t(Kind::Income)].total;
        totals[1] = m_shift.kinds[size_t(Kind::Expense)].total;
        totals[2] = m_shift.kinds[size_t(Kind::IncomeReturn)].total;
        totals[3] = m_shift.kinds[size_t(Kind::ExpenseReturn)].total;
        memory->recordShift(s.sessionNumber + 1, m_device.now().date(), totals);
    }
    // The Z report is counted and rendered before the totals are cleared and the shift is marked
    // closed. It therefore shows this shift's figures, its opening time, and the drawer cash as it
    // was before auto-zeroing.
    countDocument();
    Lines lines = renderTotals(cashier, true);
    if (fiscal)
        lines += renderStamp(stamp);
    // Table 1 may have the register pay out the drawer's cash with the Z report.
    const QVariant autoZero = m_device.tables().value(1, 1, 2);
    // Zeroing only after rendering lets the report's ИНКАССАЦИЯ line show the amount paid out.
    if (!autoZero.isValid() || autoZero.toLongLong() != 0)
        m_cash = Currency();
    s.sessionNumber += 1;
    s.sessionOpen = false;
    s.sessionOpened = QDateTime();
    s.mode = 4;
    // The exact closing time, milliseconds included; open compares it in whole seconds.
    m_lastClosed = m_device.now();
    m_shift = ShiftTotals();
    // A buffered report is kept as rendered lines; printBuffered prints it later and save persists
    // it.
    if (toBuffer)
        m_buffer.append(lines);
    else
        printLines(lines);
    m_device.markDirty();
    return 0;
}

int ShiftModel::printReport(Report report, int cashier)
{
    // The report is checked against ReportKinds before it indexes the counters and titles.
    if (report < 0 || report >= ReportKinds)
        return zelmor::D_BADPARAM;
    if (const int rc = reportAllowed())
        return rc;
    // The counter is raised before rendering, so an operation-register report lists itself: its
    // own register already counts this printout.
    ++m_shift.reports[size_t(report)];
    countDocument();
    printLines(render(report, cashier));
    m_device.markDirty();
    return 0;
}

int ShiftModel::printBuffered()
{
    if (const int rc = reportAllowed())
        return rc;
    if (m_buffer.isEmpty())
        return zelmor::D_NOBUFFEREDDATA;
    // Buffered reports print in the order they were closed, and then the buffer empties.
    // reportAllowed still applies, so an open receipt blocks them.
    for (const Lines& lines : std::as_const(m_buffer))
        printLines(lines);
    m_buffer.clear();
    m_device.markDirty();
    return 0;
}

void ShiftModel::printLines(const Lines& lines)
{
    vkkt::printLines(m_device, lines);
}

// ---- Printouts ----

namespace {

// A kind's printed name comes from table 3, row k+1, field 1. An empty text falls back to the
// built-in word in capitals.
QString kindName(Device& d, int k)
{
    const QString s = tableText(d, 3, k + 1, 1);
    return s.isEmpty() ? kindWord(k).toUpper() : s;
}

// Amounts print after "=", with two decimals when the point position flag is set and none
// otherwise.
QString amountText(Device& d, Currency c)
{
    return u'=' + c.toString(d.state().pointPosition ? 2 : 0);
}

// Prints thousandths as whole units plus three zero-padded decimals. The sign is split off so the
// fraction stays positive: -1500 prints as -1.500, and 2005 as 2.005.
QString quantityText(qint64 thousandths)
{
    const QString sign = thousandths < 0 ? QStringLiteral("-") : QString();
    const qint64 a = thousandths < 0 ? -thousandths : thousandths;
    return sign + QStringLiteral("%1.%2").arg(a / 1000).arg(a % 1000, 3, 10, QChar(u'0'));
}

} // namespace


// The header shows m_documentNumber as it stands, which is why countDocument runs before
// rendering.
void ShiftModel::header(Printout& p, const QString& title, int cashier) const
{
    printHeader(m_device, p, title, m_documentNumber, cashier);
}

void ShiftModel::footer(Printout& p) const
{
    printFooter(m_device, p);
}

// Prints the FN requisites: its serial, plus the document number and fiscal sign from the stamp.
// It reads the FiscalStorage module directly, so it belongs only where that module exists, as in
// the fiscal branches of open and close.
ShiftModel::Lines ShiftModel::renderStamp(const FnStamp& stamp) const
{
    Printout p(m_device);
    const int f = p.font(RequisitesFontField);
    p.pair(QStringLiteral("ФН"), m_device.module<FiscalStorage>()->serial(), f);
    p.pair(QStringLiteral("ФД"), QString::number(stamp.number), f);
    p.pair(QStringLiteral("ФП"), QString::number(stamp.fiscalSign), f);
    return p.lines;
}

// Opening report. The FN stamp, when one is given, follows after the footer.
ShiftModel::Lines ShiftModel::renderOpen(int cashier, const FnStamp* stamp) const
{
    Printout p(m_device);
    const int f = p.font(21);
    header(p, QStringLiteral("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ"), cashier);
    p.pair(QStringLiteral("СМЕНА"), QString::number(number()), f);
    p.pair(QStringLiteral("ОТКРЫТА"), m_device.state().sessionOpened.toString(QStringLiteral("dd.MM.yyyy hh:mm")), f);
    footer(p);
    if (stamp)
        p.lines += renderStamp(*stamp);
    return p.lines;
}

// The X report, and the Z report before it closes the shift.
ShiftModel::Lines ShiftModel::renderTotals(int cashier, bool closing) const
{
    Printout p(m_device);
    // Picks the title: the X report when not closing, otherwise the FN wording or the
    // fiscal-memory wording of the Z report.
    const QString title = !closing                         ? QStringLiteral("ОТЧЕТ БЕЗ ГАШЕНИЯ")
                          : m_device.modelProfile().capFN ? QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ")
                                                          : QStringLiteral("СУТОЧНЫЙ ОТЧЕТ С ГАШЕНИЕМ");
    header(p, title, cashier);
    totals(p, closing);
    footer(p);
    return p.lines;
}

void ShiftModel::totals(Printout& p, bool closing) const
{
    Device& d = m_device;
    const int f = p.font(21);
    const DeviceState& s = d.state();
    p.pair(QStringLiteral("СМЕНА"), QString::number(number()), f);
    // During a Z report the shift is still open when this runs, so the opening time prints. СМЕНА
    // ЗАКРЫТА prints here only when a report renders with no shift open.
    if (s.sessionOpen)
        p.pair(QStringLiteral("ОТКРЫТА"), s.sessionOpened.toString(QStringLiteral("dd.MM.yyyy hh:mm")), f);
    else
        p.center(QStringLiteral("СМЕНА ЗАКРЫТА"), f);
    int cancelled = 0;
    for (int k = 0; k < KindCount; ++k) {
        const KindTotals& t = m_shift.kinds[size_t(k)];
        p.pair(kindName(d, k), amountText(d, t.total), f);
        p.pair(QStringLiteral("  ЧЕКОВ"), QString::number(t.receipts), f);
        // Only payment types with a non-zero amount are listed, each named from table 5, row
        // pay+1.
        for (int pay = 0; pay < PaymentCount; ++pay)
            if (t.payments[size_t(pay)] != Currency())
                p.pair(QStringLiteral("  ") + tableText(d, 5, pay + 1, 1), amountText(d, t.payments[size_t(pay)]), f);
        if (t.discountOps > 0)
            p.pair(QStringLiteral("  СКИДКИ"), amountText(d, t.discounts), f);
        if (t.chargeOps > 0)
            p.pair(QStringLiteral("  НАДБАВКИ"), amountText(d, t.charges), f);
        if (t.corrections > 0)
            p.pair(QStringLiteral("  КОРРЕКЦИЯ (%1)").arg(t.corrections), amountText(d, t.correctionTotal), f);
        cancelled += t.cancelled;
    }
    // The cash-in and cash-out labels come from table 3, rows 5 and 6, the rows after the four
    // kinds.
    p.pair(tableText(d, 3, 5, 1), amountText(d, m_shift.cashIn), f);
    p.pair(tableText(d, 3, 6, 1), amountText(d, m_shift.cashOut), f);
    p.pair(QStringLiteral("НАЛИЧНОСТЬ В КАССЕ"), amountText(d, m_cash), f);
    // Revenue is kind 0's total less kind 1's: totals of 1000 and 200 print 800.
    p.pair(QStringLiteral("ВЫРУЧКА"), amountText(d, m_shift.kinds[0].total - m_shift.kinds[1].total), f);
    if (cancelled > 0)
        p.pair(QStringLiteral("АННУЛИРОВАНО ЧЕКОВ"), QString::number(cancelled), f);
    p.pair(QStringLiteral("ДОКУМЕНТОВ ЗА СМЕНУ"), QString::number(m_shift.documents), f);
    p.text(QStringLiteral("НЕОБНУЛЯЕМЫЕ СУММЫ"), f);
    for (int k = 0; k < KindCount; ++k)
        p.pair(QStringLiteral("  ") + kindName(d, k), amountText(d, m_grandTotals[size_t(k)]), f);
    if (!closing)
        return;
    // Table 1 fields 21-25 add the section reports to the Z report.
    const Report sections[] = {DepartmentReport, TaxReport, CashierReport, HourlyReport, WareReport};
    // Each enabled field adds its section in this fixed order, after the grand totals.
    for (int i = 0; i < 5; ++i) {
        if (d.tables().intValue(1, 1, 21 + i) != 0)
            body(p, sections[i]);
    }
    // Reads the same table 1 field 2 as close. When auto-zeroing is on and the drawer holds cash,
    // the payout is shown here, before close clears m_cash.
    const QVariant autoZero = d.tables().value(1, 1, 2);
    if ((!autoZero.isValid() || autoZero.toLongLong() != 0) && m_cash != Currency())
        p.pair(QStringLiteral("ИНКАССАЦИЯ"), amountText(d, m_cash), f);
    p.center(QStringLiteral("СМЕНА ЗАКРЫТА"), p.font(20));
}

ShiftModel::Lines ShiftModel::render(Report report, int cashier) const
{
    if (report == XReport)
        return renderTotals(cashier, false);
    // Titles are indexed directly by the Report value, so their order must match the enum's. The X
    // report never reaches this array.
    static const char* const titles[] = {"", "ОТЧЕТ ПО ОТДЕЛАМ", "ОТЧЕТ ПО НАЛОГАМ", "ОТЧЕТ ПО КАССИРАМ",
                                         "ПОЧАСОВОЙ ОТЧЕТ", "ОТЧЕТ ПО ТОВАРАМ", "ОПЕРАЦИОННЫЕ РЕГИСТРЫ"};
    Printout p(m_device);
    header(p, QString::fromUtf8(titles[report]), cashier);
    p.pair(QStringLiteral("СМЕНА"), QString::number(number()), p.font(21));
    body(p, report);
    footer(p);
    return p.lines;
}

// The section of a report; a section with nothing to show says so.
void ShiftModel::body(Printout& p, Report report) const
{
    Device& d = m_device;
    const int f = p.font(21);
    // A dashed rule as wide as the font allows opens each section.
    p.text(QString(p.width(f), u'-'), f);
    bool any = false;
    // "  ПРИХОД (3)   =150.00" for each kind with something counted.
    auto kindLines = [&](auto count, auto amount) {
        for (int k = 0; k < KindCount; ++k) {
            const int n = count(k);
            const Currency a = amount(k);
            // Kinds with both a zero count and a zero amount are left out.
            if (n != 0 || a != Currency())
                p.pair(QStringLiteral("  %1 (%2)").arg(kindName(d, k)).arg(n), amountText(d, a), f);
        }
    };
    switch (report) {
    case DepartmentReport:
        p.center(QStringLiteral("ОТДЕЛЫ"), f);
        for (int dep = 0; dep < DepartmentCount; ++dep) {
            // A department is listed if any kind used it at least once, even when its amounts net
            // to zero.
            bool used = false;
            for (const KindTotals& t : m_shift.kinds)
                used = used || t.departmentOps[size_t(dep)] != 0;
            if (!used)
                continue;
            any = true;
            const QString name = tableText(d, 7, dep + 1, 1);
            p.text(QStringLiteral("%1 %2").arg(dep + 1, 2, 10, QChar(u'0')).arg(name), f);
            kindLines([&](int k) { return m_shift.kinds[size_t(k)].departmentOps[size_t(dep)]; },
                      [&](int k) { return m_shift.kinds[size_t(k)].departments[size_t(dep)]; });
        }
        break;
    case TaxReport:
        p.center(QStringLiteral("НАЛОГИ"), f);
        for (int tax = 0; tax < TaxCount; ++tax) {
            bool used = false;
            for (const KindTotals& t : m_shift.kinds)
                used = used || t.turnovers[size_t(tax)] != Currency() || t.taxes[size_t(tax)] != Currency();
            if (!used)
                continue;
            any = true;
            // The format divides the rate by 100 and pads two decimals: 2000 prints as 20.00%, and
            // 1050 as 10.50%.
            const qint64 rate = d.tables().intValue(6, tax + 1, 1);
            p.pair(tableText(d, 6, tax + 1, 2), QStringLiteral("%1.%2%").arg(rate / 100).arg(rate % 100, 2, 10, QChar(u'0')), f);
            for (int k = 0; k < KindCount; ++k) {
                const KindTotals& t = m_shift.kinds[size_t(k)];
                if (t.turnovers[size_t(tax)] == Currency() && t.taxes[size_t(tax)] == Currency())
                    continue;
                p.pair(QStringLiteral("  ОБОРОТ, %1").arg(kindName(d, k)), amountText(d, t.turnovers[size_t(tax)]), f);
                p.pair(QStringLiteral("  НАЛОГ, %1").arg(kindName(d, k)), amountText(d, t.taxes[size_t(tax)]), f);
            }
        }
        break;
    case CashierReport:
        p.center(QStringLiteral("КАССИРЫ"), f);
        for (int c = 0; c < CashierCount; ++c) {
            bool used = false;
            // A cashier counts as used by receipt count, not by amount.
            for (const KindTotals& t : m_shift.kinds)
                used = used || t.cashierReceipts[size_t(c)] != 0;
            if (!used)
                continue;
            any = true;
            p.text(QStringLiteral("%1 %2").arg(c + 1, 2, 10, QChar(u'0')).arg(tableText(d, 2, c + 1, 2)), f);
            kindLines([&](int k) { return m_shift.kinds[size_t(k)].cashierReceipts[size_t(c)]; },
                      [&](int k) { return m_shift.kinds[size_t(k)].cashierTotals[size_t(c)]; });
        }
        break;
    case HourlyReport:
        p.center(QStringLiteral("ПО ЧАСАМ"), f);
        for (int h = 0; h < 24; ++h) {
            bool used = false;
            for (const KindTotals& t : m_shift.kinds)
                used = used || t.hourReceipts[size_t(h)] != 0;
            if (!used)
                continue;
            any = true;
            p.text(QStringLiteral("%1:00 - %2:00").arg(h, 2, 10, QChar(u'0')).arg(h + 1, 2, 10, QChar(u'0')), f);
            kindLines([&](int k) { return m_shift.kinds[size_t(k)].hourReceipts[size_t(h)]; },
                      [&](int k) { return m_shift.kinds[size_t(k)].hourTotals[size_t(h)]; });
        }
        break;
    case WareReport:
        p.center(QStringLiteral("ТОВАРЫ"), f);
        // Every ware held this shift is listed. Kinds with no quantity and no total are skipped.
        for (const auto& [code, w] : m_shift.wares) {
            any = true;
            p.text(QStringLiteral("%1 %2").arg(code).arg(w.name), f);
            for (int k = 0; k < KindCount; ++k) {
                if (w.quantity[size_t(k)] == 0 && w.totals[size_t(k)] == Currency())
                    continue;
                p.pair(QStringLiteral("  %1 %2").arg(kindName(d, k), quantityText(w.quantity[size_t(k)])),
                       amountText(d, w.totals[size_t(k)]), f);
            }
        }
        break;
    case OperationRegReport:
        // Only non-zero registers print, each under its three-digit index and its name. This
        // section has no heading line.
        for (int n = 0; n < operationRegisterCount(); ++n) {
            const int v = operationRegister(n);
            if (v == 0)
                continue;
            any = true;
            p.pair(QStringLiteral("%1 %2").arg(n, 3, 10, QChar(u'0')).arg(operationRegisterName(n)), QString::number(v), f);
        }
        break;
    // Other reports, the X report among them, have no section. Nothing follows the rule, not even
    // НЕТ ДАННЫХ.
    default:
        return;
    }
    if (!any)
        p.center(QStringLiteral("НЕТ ДАННЫХ"), f);
    // Department and tax sections end with per-kind totals. These print even when the section had
    // no data, and then show zeros.
    if (report == DepartmentReport || report == TaxReport) {
        for (int k = 0; k < KindCount; ++k) {
            Currency sum;
            const KindTotals& t = m_shift.kinds[size_t(k)];
            if (report == DepartmentReport)
                for (Currency c : t.departments)
                    sum += c;
            else
                for (Currency c : t.taxes)
                    sum += c;
            const QString label = report == DepartmentReport ? QStringLiteral("ИТОГО, %1") : QStringLiteral("ИТОГО НАЛОГ, %1");
            p.pair(label.arg(kindName(d, k)), amountText(d, sum), f);
        }
    }
}

// ---- Registers ----

int ShiftModel::operationRegisterCount() const
{
    return m_device.modelProfile().capFN ? OperationRegisterCountFN : OperationRegisterCountFM;
}

// Without an FN register 195 (calculation-state reports) does not exist and those after it move down.
int ShiftModel::fnIndex(int n) const
{
    // Maps a shown index to the internal layout used below. Without an FN, index 195 reads
    // internal 196 (the low word of the shift number), so every shown index from 195 up moves up
    // by one.
    return !m_device.modelProfile().capFN && n >= 195 ? n + 1 : n;
}

QString ShiftModel::cashRegisterName(int n) const
{
    auto kind = [](int k) { return QString::fromUtf8(KindWords[k]); };
    auto gen = [](int k) { return QString::fromUtf8(KindGenitive[k]); };
    auto of = [](int k) { return QString::fromUtf8(KindOf[k]); };
    if (n < 0 || n >= CashRegisterCount)
        return {};
    // Cash registers are laid out in blocks: 0-63 department sums (16 per kind), 64-67 discounts,
    // 68-71 charges, 72-135 payment types (16 per kind), 136-175 taxes and 176-215 turnovers (10
    // per kind each), 216-219 kind totals, 220-222 cash in, cash out and drawer, 223-226 grand
    // totals, 227-230 cancelled, 231-234 corrections, 235 revenue. The rest are reserve.
    if (n < 64)
        return QStringLiteral("%1 в отдел %2 за смену").arg(kind(n / 16)).arg(n % 16 + 1);
    if (n < 68)
        return QStringLiteral("Скидки с %1 за смену").arg(gen(n - 64));
    if (n < 72)
        return QStringLiteral("Надбавки на суммы %1 за смену").arg(gen(n - 68));
    if (n < 136)
        return QStringLiteral("%1: оплата видом %2 за смену").arg(kind((n - 72) / 16)).arg((n - 72) % 16 + 1);
    // In the tax and turnover blocks the tax number varies fastest. Register 150 is tax 5 of kind
    // 1: 150-136 = 14, 14/10 = 1 and 14%10+1 = 5.
    if (n < 176)
        return QStringLiteral("Налог %1 с %2 за смену").arg((n - 136) % 10 + 1).arg(gen((n - 136) / 10));
    if (n < 216)
        return QStringLiteral("Оборот по налогу %1, %2 за смену").arg((n - 176) % 10 + 1).arg(kind((n - 176) / 10).toLower());
    if (n < 220)
        return QStringLiteral("Итог %1 за смену").arg(gen(n - 216));
    switch (n) {
    case 220: return QStringLiteral("Внесения за смену");
    case 221: return QStringLiteral("Выплаты за смену");
    case 222: return QStringLiteral("Наличность в кассе");
    }
    if (n < 227)
        return QStringLiteral("Необнуляемая сумма %1").arg(gen(n - 223));
    if (n < 231)
        return QStringLiteral("Аннулированные чеки %1 за смену").arg(of(n - 227));
    if (n < 235)
        return QStringLiteral("Чеки коррекции %1 за смену").arg(of(n - 231));
    if (n == 235)
        return QStringLiteral("Выручка за смену");
    return QStringLiteral("Резерв");
}

Currency ShiftModel::cashRegister(int n) const
{
    if (n < 0 || n >= CashRegisterCount)
        return {};
    const auto& k = m_shift.kinds;
    // Must follow cashRegisterName's layout index for index. Register 37 is kind 2, department 6:
    // 37/16 = 2, and 37%16 = 5, which is 6 counted from 1.
    if (n < 64)
        return k[size_t(n / 16)].departments[size_t(n % 16)];
    if (n < 68)
        return k[size_t(n - 64)].discounts;
    if (n < 72)
        return k[size_t(n - 68)].charges;
    if (n < 136)
        return k[size_t((n - 72) / 16)].payments[size_t((n - 72) % 16)];
    if (n < 176)
        return k[size_t((n - 136) / 10)].taxes[size_t((n - 136) % 10)];
    if (n < 216)
        return k[size_t((n - 176) / 10)].turnovers[size_t((n - 176) % 10)];
    if (n < 220)
        return k[size_t(n - 216)].total;
    switch (n) {
    case 220: return m_shift.cashIn;
    case 221: return m_shift.cashOut;
    case 222: return m_cash;
    }
    if (n < 227)
        return m_grandTotals[size_t(n - 223)];
    if (n < 231)
        return k[size_t(n - 227)].cancelledTotal;
    if (n < 235)
        return k[size_t(n - 231)].correctionTotal;
    // Register 235 computes revenue on demand; it is not stored.
    if (n == 235)
        return k[0].total - k[1].total;
    return {};
}

QString ShiftModel::operationRegisterName(int n) const
{
    if (n < 0 || n >= operationRegisterCount())
        return {};
    const int i = fnIndex(n);
    auto gen = [](int k) { return QString::fromUtf8(KindGenitive[k]); };
    auto of = [](int k) { return QString::fromUtf8(KindOf[k]); };
    auto prep = [](int k) { return QString::fromUtf8(KindPrepositional[k]); };
    // The internal layout after fnIndex: 0-63 department operations, 64-71 discount and charge
    // operations, 72-83 receipts, cancellations and corrections per kind, 84-85 cash in and out,
    // 86-149 payment operations, 150-153 lifetime receipts, 154-177 hours, 178-184 report counts,
    // 185-187 the document number and buffer, 188-191 items per kind, 192-199 single counters.
    if (i < 64)
        return QStringLiteral("Количество %1 в отдел %2 за смену").arg(gen(i / 16)).arg(i % 16 + 1);
    if (i < 68)
        return QStringLiteral("Количество скидок с %1 за смену").arg(gen(i - 64));
    if (i < 72)
        return QStringLiteral("Количество надбавок на суммы %1 за смену").arg(gen(i - 68));
    if (i < 76)
        return QStringLiteral("Количество чеков %1 за смену").arg(of(i - 72));
    if (i < 80)
        return QStringLiteral("Количество аннулированных чеков %1 за смену").arg(of(i - 76));
    if (i < 84)
        return QStringLiteral("Количество чеков коррекции %1 за смену").arg(of(i - 80));
    if (i == 84)
        return QStringLiteral("Количество внесений за смену");
    if (i == 85)
        return QStringLiteral("Количество выплат за смену");
    if (i < 150)
        return QStringLiteral("Количество оплат видом %1 при %2 за смену").arg((i - 86) % 16 + 1).arg(prep((i - 86) / 16));
    if (i < 154)
        return QStringLiteral("Количество чеков %1 всего").arg(of(i - 150));
    // Hour registers name their slot: 154 is 00:00 to 01:00, and 177 is 23:00 to 24:00.
    if (i < 178)
        return QStringLiteral("Количество чеков с %1:00 до %2:00 за смену").arg(i - 154, 2, 10, QChar(u'0')).arg(i - 153, 2, 10, QChar(u'0'));
    switch (i) {
    case 178: return QStringLiteral("Количество отчетов по отделам за смену");
    case 179: return QStringLiteral("Количество отчетов по налогам за смену");
    case 180: return QStringLiteral("Количество отчетов по кассирам за смену");
    case 181: return QStringLiteral("Количество почасовых отчетов за смену");
    case 182: return QStringLiteral("Количество отчетов по товарам за смену");
    case 183: return QStringLiteral("Количество отчетов по операционным регистрам за смену");
    case 184: return QStringLiteral("Количество отчетов без гашения за смену");
    case 185: return QStringLiteral("Сквозной номер документа (младшее слово)");
    case 186: return QStringLiteral("Сквозной номер документа (старшее слово)");
    case 187: return QStringLiteral("Количество отчетов с гашением в буфере");
    case 192: return QStringLiteral("Количество разных товаров за смену");
    case 193: return QStringLiteral("Количество кассиров, работавших в смене");
    case 194: return QStringLiteral("Количество документов за смену");
    case 195: return QStringLiteral("Количество отчетов о состоянии расчетов");
    case 196: return QStringLiteral("Количество отчетов с гашением (младшее слово)");
    case 197: return QStringLiteral("Количество отчетов с гашением (старшее слово)");
    case 198: return QStringLiteral("Количество чеков (младшее слово)");
    case 199: return QStringLiteral("Количество чеков (старшее слово)");
    }
    return QStringLiteral("Количество позиций в чеках %1 за смену").arg(of(i - 188)); // 188-191
}

int ShiftModel::operationRegister(int n) const
{
    if (n < 0 || n >= operationRegisterCount())
        return 0;
    const int i = fnIndex(n);
    const auto& k = m_shift.kinds;
    // Values are gathered as 64-bit and cut to 16 bits when returned. Indexes that match no branch
    // read 0.
    qint64 v = 0;
    if (i < 64)
        v = k[size_t(i / 16)].departmentOps[size_t(i % 16)];
    else if (i < 68)
        v = k[size_t(i - 64)].discountOps;
    else if (i < 72)
        v = k[size_t(i - 68)].chargeOps;
    else if (i < 76)
        v = k[size_t(i - 72)].receipts;
    else if (i < 80)
        v = k[size_t(i - 76)].cancelled;
    else if (i < 84)
        v = k[size_t(i - 80)].corrections;
    else if (i == 84)
        v = m_shift.cashInOps;
    else if (i == 85)
        v = m_shift.cashOutOps;
    else if (i < 150)
        v = k[size_t((i - 86) / 16)].paymentOps[size_t((i - 86) % 16)];
    else if (i < 154)
        v = m_receiptsEver[size_t(i - 150)];
    else if (i < 178) {
        for (const KindTotals& t : k)
            v += t.hourReceipts[size_t(i - 154)];
    } else if (i < 185) {
        // Registers 178-184 map to reports through this list, so it must stay in step with the
        // names in operationRegisterName.
        static const Report order[] = {DepartmentReport, TaxReport,          CashierReport, HourlyReport,
                                       WareReport,       OperationRegReport, XReport};
        v = m_shift.reports[size_t(order[i - 178])];
    } else if (i == 185)
        v = m_documentNumber & 0xFFFF;
    else if (i == 186)
        v = m_documentNumber >> 16;
    else if (i == 187)
        v = m_buffer.size();
    else if (i < 192)
        v = k[size_t(i - 188)].items;
    else if (i == 192)
        v = qint64(m_shift.wares.size());
    else if (i == 193) {
        // Counts the cashiers with at least one receipt of any kind this shift.
        for (int c = 0; c < CashierCount; ++c) {
            bool worked = false;
            for (const KindTotals& t : k)
                worked = worked || t.cashierReceipts[size_t(c)] != 0;
            v += worked ? 1 : 0;
        }
    } else if (i == 194)
        v = m_shift.documents;
    else if (i == 195)
        v = m_calculationReports;
    else if (i == 196)
        v = quint32(m_device.state().sessionNumber) & 0xFFFF;
    else if (i == 197)
        v = quint32(m_device.state().sessionNumber) >> 16;
    else if (i == 198)
        v = m_receiptCount & 0xFFFF;
    else if (i == 199)
        v = m_receiptCount >> 16;
    // Every value is cut to 16 bits. The two-word registers split theirs beforehand: document
    // number 70000 reads 4464 at 185 and 1 at 186, while a one-word count of 70000 would read
    // 4464.
    return int(v & 0xFFFF);
}

// ---- Persistence ----

QJsonValue ShiftModel::save() const
{
    QJsonObject o;
    QJsonArray kinds;
    // One object per kind, in m_shift.kinds order. load accepts the array only with exactly
    // KindCount entries.
    for (const KindTotals& t : m_shift.kinds) {
        QJsonObject k;
        k[u"receipts"] = t.receipts;
        k[u"total"] = sum(t.total);
        k[u"items"] = t.items;
        k[u"departments"] = sums(t.departments);
        k[u"departmentOps"] = counts(t.departmentOps);
        k[u"taxes"] = sums(t.taxes);
        k[u"turnovers"] = sums(t.turnovers);
        k[u"payments"] = sums(t.payments);
        k[u"paymentOps"] = counts(t.paymentOps);
        k[u"discounts"] = sum(t.discounts);
        k[u"charges"] = sum(t.charges);
        k[u"discountOps"] = t.discountOps;
        k[u"chargeOps"] = t.chargeOps;
        k[u"cancelled"] = t.cancelled;
        k[u"cancelledTotal"] = sum(t.cancelledTotal);
        k[u"corrections"] = t.corrections;
        k[u"correctionTotal"] = sum(t.correctionTotal);
        k[u"hourReceipts"] = counts(t.hourReceipts);
        k[u"hourTotals"] = sums(t.hourTotals);
        k[u"cashierReceipts"] = counts(t.cashierReceipts);
        k[u"cashierTotals"] = sums(t.cashierTotals);
        kinds.append(k);
    }
    QJsonObject shift;
    shift[u"kinds"] = kinds;
    QJsonArray wares;
    for (const auto& [code, w] : m_shift.wares) {
        QJsonObject jw;
        jw[u"code"] = code;
        jw[u"name"] = w.name;
        // Ware quantities are saved as decimal text, like amounts, so 64-bit values survive JSON.
        QJsonArray q;
        for (qint64 v : w.quantity)
            q.append(QString::number(v));
        jw[u"quantity"] = q;
        jw[u"totals"] = sums(w.totals);
        wares.append(jw);
    }
    shift[u"wares"] = wares;
    shift[u"cashIn"] = sum(m_shift.cashIn);
    shift[u"cashOut"] = sum(m_shift.cashOut);
    shift[u"cashInOps"] = m_shift.cashInOps;
    shift[u"cashOutOps"] = m_shift.cashOutOps;
    shift[u"documents"] = m_shift.documents;
    shift[u"reports"] = counts(m_shift.reports);
    o[u"shift"] = shift;
    o[u"grandTotals"] = sums(m_grandTotals);
    o[u"receiptsEver"] = counts(m_receiptsEver);
    // The two 32-bit counters are stored as doubles, which hold every 32-bit value exactly. load
    // takes them back only within 0..4294967295.
    o[u"documentNumber"] = double(m_documentNumber);
    o[u"receiptCount"] = double(m_receiptCount);
    o[u"calculationReports"] = m_calculationReports;
    o[u"cash"] = sum(m_cash);
    // An invalid time is left out, and load reads the missing key back as an invalid QDateTime.
    if (m_lastClosed.isValid())
        o[u"lastClosed"] = m_lastClosed.toString(Qt::ISODateWithMs);
    QJsonArray buffer;
    for (const Lines& lines : m_buffer) {
        QJsonArray report;
        // Each buffered line saves as a two-entry array of font number and text.
        for (const PrintLine& l : lines)
            report.append(QJsonArray{l.font, l.text});
        buffer.append(report);
    }
    o[u"buffer"] = buffer;
    return o;
}

void ShiftModel::load(const QJsonValue& value)
{
    // Writes over the current state instead of starting from reset. Malformed arrays keep what the
    // model already held, and wares and buffered reports are added to those already present.
    const QJsonObject o = value.toObject();
    const QJsonObject shift = o.value(u"shift").toObject();
    const QJsonArray kinds = shift.value(u"kinds").toArray();
    // The kinds array is used only with exactly KindCount entries. Within it, missing scalars read
    // as zero, while malformed arrays keep their old contents.
    if (kinds.size() == KindCount) {
        for (int i = 0; i < KindCount; ++i) {
            const QJsonObject k = kinds[i].toObject();
            KindTotals& t = m_shift.kinds[size_t(i)];
            t.receipts = readCount(k.value(u"receipts"), 0);
            t.total = readSum(k.value(u"total")).value_or(Currency());
            t.items = readCount(k.value(u"items"), 0);
            readSums(k.value(u"departments"), t.departments);
            readCounts(k.value(u"departmentOps"), t.departmentOps);
            readSums(k.value(u"taxes"), t.taxes);
            readSums(k.value(u"turnovers"), t.turnovers);
            readSums(k.value(u"payments"), t.payments);
            readCounts(k.value(u"paymentOps"), t.paymentOps);
            t.discounts = readSum(k.value(u"discounts")).value_or(Currency());
            t.charges = readSum(k.value(u"charges")).value_or(Currency());
            t.discountOps = readCount(k.value(u"discountOps"), 0);
            t.chargeOps = readCount(k.value(u"chargeOps"), 0);
            t.cancelled = readCount(k.value(u"cancelled"), 0);
            t.cancelledTotal = readSum(k.value(u"cancelledTotal")).value_or(Currency());
            t.corrections = readCount(k.value(u"corrections"), 0);
            t.correctionTotal = readSum(k.value(u"correctionTotal")).value_or(Currency());
            readCounts(k.value(u"hourReceipts"), t.hourReceipts);
            readSums(k.value(u"hourTotals"), t.hourTotals);
            readCounts(k.value(u"cashierReceipts"), t.cashierReceipts);
            readSums(k.value(u"cashierTotals"), t.cashierTotals);
        }
    }
    for (const QJsonValue& v : shift.value(u"wares").toArray()) {
        const QJsonObject jw = v.toObject();
        const int code = jw.value(u"code").toInt(0);
        const QJsonArray q = jw.value(u"quantity").toArray();
        // A ware is skipped for a non-positive code, a quantity array of the wrong length, or a
        // full table. A repeated code replaces the earlier entry.
        if (code <= 0 || q.size() != KindCount || int(m_shift.wares.size()) >= MaxShiftWares)
            continue;
        WareTotals w;
        w.name = jw.value(u"name").toString();
        bool ok = true;
        for (int k = 0; k < KindCount; ++k) {
            bool one = false;
            w.quantity[size_t(k)] = q[k].toString().toLongLong(&one);
            ok = ok && one; // every quantity must read, not only the last
        }
        if (!ok)
            continue;
        // Totals that fail to read stay as a fresh WareTotals holds them, while the quantities and
        // the name are kept.
        readSums(jw.value(u"totals"), w.totals);
        m_shift.wares[code] = w;
    }
    m_shift.cashIn = readSum(shift.value(u"cashIn")).value_or(Currency());
    m_shift.cashOut = readSum(shift.value(u"cashOut")).value_or(Currency());
    m_shift.cashInOps = readCount(shift.value(u"cashInOps"), 0);
    m_shift.cashOutOps = readCount(shift.value(u"cashOutOps"), 0);
    m_shift.documents = readCount(shift.value(u"documents"), 0);
    readCounts(shift.value(u"reports"), m_shift.reports);
    readSums(o.value(u"grandTotals"), m_grandTotals);
    readCounts(o.value(u"receiptsEver"), m_receiptsEver);
    // Only an out-of-range number keeps the current value. A missing key reads as 0 and sets the
    // counter to 0, and a fraction is truncated, so 12.7 gives 12.
    const double doc = o.value(u"documentNumber").toDouble(0);
    if (doc >= 0 && doc <= 4294967295.0)
        m_documentNumber = quint32(doc);
    const double receipts = o.value(u"receiptCount").toDouble(0);
    if (receipts >= 0 && receipts <= 4294967295.0)
        m_receiptCount = quint32(receipts);
    m_calculationReports = readCount(o.value(u"calculationReports"), 0);
    m_cash = readSum(o.value(u"cash")).value_or(Currency());
    m_lastClosed = QDateTime::fromString(o.value(u"lastClosed").toString(), Qt::ISODateWithMs);
    // Buffered reports load up to MaxBufferedReports in all. A line that is not [number, text] is
    // dropped, and a report left with no lines is skipped.
    for (const QJsonValue& v : o.value(u"buffer").toArray()) {
        if (m_buffer.size() >= MaxBufferedReports)
            break;
        Lines lines;
        for (const QJsonValue& lv : v.toArray()) {
            const QJsonArray l = lv.toArray();
            if (l.size() == 2 && l[0].isDouble() && l[1].isString())
                lines.append({l[0].toInt(), l[1].toString()});
        }
        if (!lines.isEmpty())
            m_buffer.append(lines);
    }
}

} // namespace vkkt
