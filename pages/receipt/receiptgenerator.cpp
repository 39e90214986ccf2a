/*
 * Generates load for the register. Run validates the parameters, locks the port, sends
 * SysAdminCancelCheck in one mode, waits for printing, and then runs shifts. Shift issues the
 * shift's receipts and, when CloseDay is set, the report with cleaning. Receipt opens a receipt,
 * adds the items, takes the subtotal, puts all of it on one payment type and closes with
 * FNCloseCheckEx. Item sets one position's attributes and registers it with FNOperation. Each
 * result goes through Check, which throws EAbort once a stop was seen. Every pause goes through
 * GoOn. All draws come from one mt19937, so the same seed and parameters repeat the same sequence.
 */
#include "pages/receipt/receiptgenerator.h"

#include "driver/abort.h"
#include "driver/retry.h"
#include "driver/untdriver.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QThread>

#include <stdexcept>

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// Result codes that Call treats as "busy" and retries instead of failing.
constexpr int BusyPrinting = 80;
// What the closing of an FN receipt answers while the FN is still writing; busy as well.
constexpr int BusyClosing = 50;
// Position names are cut to this many characters.
constexpr int ItemNameLength = 128;
// Upper bounds of the random receipt count per shift and the random item count per receipt; the
// lower bound of each is 1.
constexpr int MaxRandomReceipts = 100;
constexpr int MaxRandomItems = 20;
// Barcodes are drawn from 0 to BarcodeLimit - 1.
constexpr int BarcodeLimit = 1234567890;

using Setter = void (zelmor::Zelmor::*)(zelmor::Currency);
// Indexed by payment number - 1: payment 2 uses setSumm2. Only the first 16 are ever chosen, but
// Receipt clears all 20.
const Setter SummSetters[] = {&TDriver::setSumm1,  &TDriver::setSumm2,  &TDriver::setSumm3,  &TDriver::setSumm4,  &TDriver::setSumm5,
                              &TDriver::setSumm6,  &TDriver::setSumm7,  &TDriver::setSumm8,  &TDriver::setSumm9,  &TDriver::setSumm10,
                              &TDriver::setSumm11, &TDriver::setSumm12, &TDriver::setSumm13, &TDriver::setSumm14, &TDriver::setSumm15,
                              &TDriver::setSumm16, &TDriver::setSumm17, &TDriver::setSumm18, &TDriver::setSumm19, &TDriver::setSumm20};
// All ten tax values are cleared before each close.
const Setter TaxValueSetters[] = {&TDriver::setTaxValue1, &TDriver::setTaxValue2, &TDriver::setTaxValue3, &TDriver::setTaxValue4,
                                  &TDriver::setTaxValue5, &TDriver::setTaxValue6, &TDriver::setTaxValue7, &TDriver::setTaxValue8,
                                  &TDriver::setTaxValue9, &TDriver::setTaxValue10};

} // namespace

// Example with Limit 3: N = 1, 2, 3, 4 give 1, 2, 3, 1. N must be at least 1, and Limit 0 would
// divide by zero; ValidateParams rejects a cycle limit below 1.
int GetCycleValue(int N, int Limit) { return ((N - 1) % Limit) + 1; }

// Type 2 maps to 2, 3 to 1 and 4 to 3. Type 1, and any value outside 1..4, maps to 0.
int CheckTypeToOldType(int T)
{
    switch (T) {
    case 2: return 2;
    case 3: return 1;
    case 4: return 3;
    default: return 0;
    }
}

// The 1-based number becomes a single bit: SetSNO(1) = 1, SetSNO(3) = 4.
int SetSNO(int N) { return 1 << (N - 1); }

// 31 codes: 1..27, then 30..33. Codes 28 and 29 are absent, so from index 27 onward index and code
// differ; index 27 holds code 30. The list is built once, on the first call.
const QVector<int>& ItemSignCodes()
{
    static const QVector<int> codes = [] {
        QVector<int> c;
        for (int i = 1; i <= 27; ++i)
            c << i;
        c << 30 << 31 << 32 << 33;
        return c;
    }();
    return codes;
}

// Returns the first problem found. The SNO and item-sign cycles use index + 1 as their limit, so
// they fail only on a negative index.
QString ValidateParams(const TTestReceiptParams& P)
{
    // A cycle runs from 1 up to its value: up to 0 there is nothing to run through.
    const std::pair<int, int> cycles[] = {{P.ReceiptTypeApplyType, P.ReceiptType}, {P.DepartmentApplyType, P.Department},
                                          {P.PaymentApplyType, P.PaymentType},     {P.SNOApplyType, P.SNOIndex + 1},
                                          {P.TaxApplyType, P.Tax},                 {P.ItemTypeApplyType, P.ItemType},
                                          {P.ItemSignApplyType, P.ItemSignIndex + 1}};
    for (const auto& [apply, limit] : cycles)
        if (apply == atCycle && limit < 1)
            return tr_("Перебор до 0 невозможен: выберите значение больше 0");
    // The three counts are checked even when unused, for example DayCount without CloseDay.
    if (P.OperationCount < 1 || P.ReceiptCount < 1 || P.DayCount < 1)
        return tr_("Количество должно быть больше 0");
    if (P.ItemSignIndex < 0 || P.ItemSignIndex >= ItemSignCodes().size())
        return tr_("Неверный признак предмета расчета");
    return {};
}

QString ElapsedText(qint64 Seconds)
{
    // Negative input shows as 00:00:00. Hours are not wrapped: 90061 seconds gives "25:01:01".
    const qint64 s = qMax<qint64>(0, Seconds);
    return QStringLiteral("%1:%2:%3").arg(s / 3600, 2, 10, QLatin1Char('0')).arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

TReceiptGenerator::TReceiptGenerator(TDriver& D, const TTestReceiptParams& P, quint32 Seed, std::function<bool(int)> Wait,
                                     std::function<void()> Progress)
    : FDriver(D), FParams(P), FRandom(Seed), FWait(std::move(Wait)), FProgress(std::move(Progress))
{
}

// Both ends are included, and Low must not exceed High.
int TReceiptGenerator::Random(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }

double TReceiptGenerator::Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(FRandom); }

// Example: atCycle with Exact 3 and Number 5 gives ((5 - 1) % 3) + 1 = 2. atRandom ignores Exact.
// Any apply type other than 1 or 2 returns Exact.
int TReceiptGenerator::Pick(int ApplyType, int Exact, int Low, int High, int Number)
{
    switch (ApplyType) {
    case atRandom: return Random(Low, High);
    case atCycle: return GetCycleValue(Number, Exact);
    default: return Exact;
    }
}

// With FWait, the callback decides, and a false answer latches FStopped until Run resets it.
// Without FWait, the call just sleeps on this thread and never stops the run.
bool TReceiptGenerator::GoOn(int DelayMs)
{
    if (FWait) {
        if (!FWait(DelayMs))
            FStopped = true;
    } else if (DelayMs > 0) {
        QThread::msleep(unsigned(DelayMs));
    }
    return !FStopped;
}

// The stop is tested before the code is handed to the driver, so a stop seen during a wait ends
// the run at the next checked result, even a successful one.
void TReceiptGenerator::Check(int Code)
{
    if (FStopped)
        throw EAbort();
    FDriver.Check(Code);
}

void TReceiptGenerator::Call(int (TDriver::*Method)(), std::initializer_list<int> Busy)
{
    // The method is reissued through RetryWhileBusy with the given busy codes and the default
    // policy. Its pauses are GoOn, so a stop requested during the retries sets FStopped, and Check
    // then throws.
    Check(RetryWhileBusy([this, Method] { return (FDriver.*Method)(); }, Busy, TRetryPolicy{}, [this](int ms) { return GoOn(ms); }));
}

void TReceiptGenerator::Run(TReceiptTestState& State)
{
    // Checked here as well, so a generator used without the page still refuses unusable
    // parameters.
    const QString invalid = ValidateParams(FParams);
    if (!invalid.isEmpty())
        throw std::runtime_error(invalid.toStdString());
    // Counters restart at each run. Setting StartTime makes the page's status fields start showing
    // values.
    State.DayCount = 0;
    State.RecCount = 0;
    State.StartTime = QDateTime::currentDateTime();
    FStopped = false;
    TDriver& D = FDriver;
    // The port is given back however the run ends; an unlock without the lock does no harm.
    const auto unlock = qScopeGuard([&D] { D.UnlockPort(); });
    Check(D.LockPort());
    Check(D.GetECRStatus());
    // When the low four bits of ECRMode equal 8, SysAdminCancelCheck is sent before any receipt.
    if ((D.ECRMode() & 0x0F) == 8)
        Check(D.SysAdminCancelCheck());
    Check(D.WaitForPrinting());
    if (FParams.RequestDocStatus) {
        Check(D.FNGetStatus());
        // Seeds LastDocument from the FN status before any receipt has been closed.
        State.LastDocument = D.DocumentNumber();
    }
    // Without CloseDay, exactly one shift runs with no report, and DayCount is ignored. With
    // UnlimitedDayCount, the loop ends only through EAbort or another thrown error.
    const int limit = FParams.CloseDay ? FParams.DayCount : 1;
    const bool unlimited = FParams.CloseDay && FParams.UnlimitedDayCount;
    while (unlimited || State.DayCount < limit) {
        if (!GoOn(0))
            throw EAbort();
        // The shift is counted only after it completes, so an aborted shift is not included in
        // DayCount.
        Shift(State);
        ++State.DayCount;
    }
}

void TReceiptGenerator::Shift(TReceiptTestState& State)
{
    // Receipts are numbered from 1 in every shift, so cycled attributes restart with each shift.
    const int count = FParams.RandomReceiptCount ? Random(1, MaxRandomReceipts) : FParams.ReceiptCount;
    for (int i = 1; i <= count; ++i) {
        // Random types stay with sales, their returns and purchases.
        Receipt(State, i, Pick(FParams.ReceiptTypeApplyType, FParams.ReceiptType, 1, 3, i));
        ++State.RecCount;
        if (FProgress)
            FProgress();
    }
    if (FParams.CloseDay)
        Call(&TDriver::PrintReportWithCleaning, {BusyPrinting});
    // Waits for printing after every shift, whether or not a report was printed.
    Check(FDriver.WaitForPrinting());
}

void TReceiptGenerator::Receipt(TReceiptTestState& State, int Number, int Type)
{
    TDriver& D = FDriver;
    // OpenCheck takes the older type numbering. Item later sets the 1..4 type, which stays set for
    // FNCloseCheckEx.
    D.setCheckType(CheckTypeToOldType(Type));
    Check(D.OpenCheck());
    const int items = FParams.RandomOperationCount ? Random(1, MaxRandomItems) : FParams.OperationCount;
    for (int j = 1; j <= items; ++j) {
        if (!GoOn(0))
            throw EAbort();
        Item(Number, j, Type);
    }
    // Printed with the subtotal, for example "Чек #3 ".
    D.setStringForPrinting(QStringLiteral("%1 #%2 ").arg(tr_("Чек")).arg(Number));
    Call(&TDriver::CheckSubTotal, {BusyPrinting});
    // The subtotal is read back from Summ1 after CheckSubTotal.
    const zelmor::Currency subtotal = D.Summ1();

    // All payment sums are cleared first so no value from an earlier receipt adds a second
    // payment. Then the whole subtotal goes on one type: payment 2 calls setSumm2(subtotal).
    for (Setter s : SummSetters)
        (D.*s)(zelmor::Currency());
    const int payment = Pick(FParams.PaymentApplyType, FParams.PaymentType, 1, 16, Number);
    (D.*SummSetters[payment - 1])(subtotal);
    D.setTax1(0);
    D.setTax2(0);
    D.setTax3(0);
    D.setTax4(0);
    D.setRoundingSumm(0);
    for (Setter s : TaxValueSetters)
        (D.*s)(zelmor::Currency());
    D.setDiscountOnCheck(0);
    switch (FParams.SNOApplyType) {
    case atRandom: D.setTaxType(SetSNO(Random(1, 6))); break; // any of the six systems, never none
    // The cycle limit is SNOIndex + 1. With SNOIndex 2, receipts 1..4 get bits 1, 2, 4, 1.
    case atCycle: D.setTaxType(SetSNO(GetCycleValue(Number, FParams.SNOIndex + 1))); break;
    // Exact mode uses the stored bit as it is.
    default: D.setTaxType(FParams.SNO);
    }
    // The close is retried while the FN is writing or the printer is busy.
    Call(&TDriver::FNCloseCheckEx, {BusyClosing, BusyPrinting});
    // The register's own number: shift openings it made come between the receipts.
    State.LastDocument = D.DocumentNumber();
    if (FParams.RequestDocStatus) {
        // Looks up the document just closed and then asks for the exchange status; only their
        // result codes are used.
        D.setDocumentNumber(State.LastDocument);
        Check(D.FNFindDocument());
        Check(D.FNGetInfoExchangeStatus());
    }
    Check(D.WaitForPrinting());
}

void TReceiptGenerator::Item(int Number, int Item, int Type)
{
    TDriver& D = FDriver;
    // A random price is (u * 1000 + 1) * 10000 raw units for u in [0, 1), which runs from 10000 up
    // to 10010000.
    D.setPrice(FParams.RandomPrice ? zelmor::Currency::fromRaw(qRound64((Uniform() * 1000 + 1) * 10000)) : FParams.Price);
    // A random quantity lies in [1, 11).
    D.setQuantity(FParams.RandomQuantity ? Uniform() * 10 + 1 : FParams.Quantity);
    // Random departments cover 0..15. A cycle runs 1..Department, so department 0 never comes from
    // a cycle.
    D.setDepartment(Pick(FParams.DepartmentApplyType, FParams.Department, 0, 15, Number));
    D.setTax1(Pick(FParams.TaxApplyType, FParams.Tax, 1, 6, Number));
    D.setPaymentTypeSign(Pick(FParams.ItemTypeApplyType, FParams.ItemType, 1, 7, Number));
    const QVector<int>& signs = ItemSignCodes();
    int sign = FParams.ItemSignIndex;
    // A marked good (30-33) is sold only with a checked marking code, which a generated receipt
    // has not: the random draw keeps to the unmarked signs.
    if (FParams.ItemSignApplyType == atRandom)
        sign = Random(0, int(signs.indexOf(30)) - 1);
    else if (FParams.ItemSignApplyType == atCycle)
        sign = GetCycleValue(Number, FParams.ItemSignIndex + 1) - 1;
    // sign is an index into signs, not a code. A random draw stops at index 26, code 27, just
    // before code 30. Cycle example: ItemSignIndex 28 and receipt 29 give index 28, code 31.
    D.setPaymentItemSign(signs[sign]);
    // The other taxes and the first two sums are cleared for every item, so values left from the
    // payment step or an earlier item do not carry over.
    D.setTax2(0);
    D.setTax3(0);
    D.setTax4(0);
    D.setSumm1(zelmor::Currency());
    D.setSumm2(zelmor::Currency());
    D.setBarCode(QString::number(Random(0, BarcodeLimit - 1)));
    D.setSumm1Enabled(false);
    D.setTaxValueEnabled(false);
    // Overwrites the older-numbered type set for OpenCheck with the 1..4 type.
    D.setCheckType(Type);
    // With PositionAddNumber set, item 3 of "Товар" is named "3 Товар".
    const QString name = FParams.PositionAddNumber ? QStringLiteral("%1 %2").arg(Item).arg(FParams.PositionName) : FParams.PositionName;
    D.setStringForPrinting(name.left(ItemNameLength));
    Call(&TDriver::FNOperation, {BusyPrinting});
    // The answer is not tested here, but a stop sets FStopped, and the next loop test or Check
    // throws EAbort.
    GoOn(0);
}
