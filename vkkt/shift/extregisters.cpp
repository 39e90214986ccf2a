/*
 * Maps extended register numbers to their values and names. Each number falls either in one of
 * five contiguous blocks laid out below or among a few single registers. extendedRegisterName and
 * extendedRegister decode a number with the same base-and-stride arithmetic, so the two must
 * change together. Values come from the ShiftModel's cash and operation registers, or from the
 * FN's shift and lifetime counters, and a null counters pointer makes its blocks read zero.
 * isCountRegister marks the numbers that hold counts rather than money.
 */
#include "vkkt/shift/extregisters.h"

#include "vkkt/fn/fn.h"
#include "vkkt/shift/shift.h"

#include <algorithm>
#include <array>

namespace vkkt {

namespace {

using zelmor::Currency;

// Layout. Per kind (income, its return, expense, its return):
//   4096 + 33k + 0..15   sums by department, 16..31 by payment type, 32 the kind's total
//   4231 + 13k + 0..11   the FN's shift counters (total, 5 payment forms, 6 VAT sums), +12 receipts
//   4283 + 2k            correction receipts of the shift (count, then sum)
//   4294 + 13k           as 4231, since the FN was new
//   4346 + 2k            as 4283, since the FN was new
constexpr int KindBlock = 4096;
// The bases follow each other: the kind block ends at 4096 + 33*4 = 4228, and 4228..4230 are
// single registers. ShiftCorrections is 4231 + 13*4 = 4283 and its eight registers end at 4290.
// 4291..4293 are singles, TotalCorrections is 4294 + 13*4 = 4346, and 4354 onward are singles
// again.
constexpr int ShiftFn = 4231;
constexpr int ShiftCorrections = 4283;
constexpr int TotalFn = 4294;
constexpr int TotalCorrections = 4346;

// Must stay sorted ascending for binary_search. It holds the receipt count at offset 12 of every
// 13-register FN group (e.g. 4243 = 4231 + 12, 4282 = 4231 + 51) and the even, count half of every
// correction pair. It also holds each single register that extendedRegister builds with count().
// Money singles such as 4356, 4358 and 4360 are absent.
constexpr std::array<int, 27> CountRegisters = {4228, 4229, 4230, 4243, 4256, 4269, 4282, 4283, 4285,
                                                4287, 4289, 4291, 4292, 4293, 4306, 4319, 4332, 4345,
                                                4346, 4348, 4350, 4352, 4354, 4355, 4357, 4359, 4361};

// Indexed by the kind k taken from the block arithmetic, in the layout's order (income, its
// return, expense, its return); SumNames is indexed by j 0..11 in the order of
// FnSignCounters::sums.
const char* const KindOf[KindCount] = {"прихода", "возврата прихода", "расхода", "возврата расхода"};
const char* const SumNames[FnSignCounters::SumCount] = {
    "сумма",          "наличными",          "безналичными", "предоплатой", "постоплатой", "встречным предоставлением",
    "НДС 22%",        "НДС 10%",            "НДС 22/122",   "НДС 10/110",  "по ставке 0%", "без НДС"};

// k must be 0..KindCount-1, which every caller gets from (n - base) / stride inside a checked
// range.
QString kindOf(int k) { return QString::fromUtf8(KindOf[k]); }

// Counts travel in the Currency type as whole units, so a count of 7 reads as 7, not 7 kopecks.
Currency count(qint64 n) { return Currency::fromUnits(n); }

// Adds the receipt or correction count of all four calculation signs, e.g. 3 + 0 + 1 + 2 = 6.
quint32 allCounts(const std::array<FnSignCounters, 4>& signs)
{
    quint32 n = 0;
    for (const FnSignCounters& s : signs)
        n += s.count;
    return n;
}

} // namespace

bool isExtendedRegister(int n) { return n >= FirstExtendedRegister && n <= LastExtendedRegister; }

bool isCountRegister(int n) { return std::binary_search(CountRegisters.begin(), CountRegisters.end(), n); }

// Example: n = 4133 gives offset 37, so k = 1 and j = 4, which names department 5 of income
// returns for the shift.
QString extendedRegisterName(int n)
{
    if (n >= KindBlock && n < KindBlock + 33 * KindCount) {
        const int k = (n - KindBlock) / 33, j = (n - KindBlock) % 33;
        if (j < 16)
            return QStringLiteral("Сумма %1 в отдел %2 за смену").arg(kindOf(k)).arg(j + 1);
        if (j < 32)
            return QStringLiteral("Сумма %1 видом оплаты %2 за смену").arg(kindOf(k)).arg(j - 15);
        return QStringLiteral("Итог %1 за смену").arg(kindOf(k));
    }
    // Offset 12 of a 13-register group names the receipt count, and 0..11 name the sum. E.g. n =
    // 4250 gives offset 19, so k = 1 and j = 6, which is the first VAT sum of income returns.
    auto fnBlock = [](int n, int base, const QString& when) -> QString {
        const int k = (n - base) / 13, j = (n - base) % 13;
        if (j == 12)
            return QStringLiteral("Количество чеков %1 %2").arg(kindOf(k), when);
        return QStringLiteral("ФН: %1 чеков %2 %3").arg(QString::fromUtf8(SumNames[j]), kindOf(k), when);
    };
    // Even offsets name the count and odd ones the sum, e.g. 4288 is offset 5: the correction sum
    // of expense (k = 2).
    auto corrections = [](int n, int base, const QString& when) -> QString {
        const int k = (n - base) / 2;
        return (n - base) % 2 == 0 ? QStringLiteral("Количество чеков коррекции %1 %2").arg(kindOf(k), when)
                                   : QStringLiteral("Сумма чеков коррекции %1 %2").arg(kindOf(k), when);
    };
    const QString shift = QStringLiteral("за смену"), ever = QStringLiteral("за все время ФН");
    if (n >= ShiftFn && n < ShiftFn + 13 * KindCount)
        return fnBlock(n, ShiftFn, shift);
    if (n >= ShiftCorrections && n < ShiftCorrections + 2 * KindCount)
        return corrections(n, ShiftCorrections, shift);
    if (n >= TotalFn && n < TotalFn + 13 * KindCount)
        return fnBlock(n, TotalFn, ever);
    if (n >= TotalCorrections && n < TotalCorrections + 2 * KindCount)
        return corrections(n, TotalCorrections, ever);
    switch (n) {
    case 4228: return QStringLiteral("Количество чеков за смену");
    case 4229: return QStringLiteral("Количество чеков коррекции за смену");
    case 4230: return QStringLiteral("Количество документов за смену");
    case 4291: return QStringLiteral("Количество отчетов о состоянии расчетов");
    case 4292: return QStringLiteral("Количество внесений за смену");
    case 4293: return QStringLiteral("Количество выплат за смену");
    case 4354: return QStringLiteral("Количество всех чеков коррекции за все время ФН");
    case 4355: return QStringLiteral("Количество аннулированных чеков за смену");
    case 4356: return QStringLiteral("Сумма аннулированных чеков за смену");
    case 4357: return QStringLiteral("Количество чеков за все время ФН");
    case 4358: return QStringLiteral("Внесения за смену");
    case 4359: return QStringLiteral("Количество отчетов с гашением");
    case 4360: return QStringLiteral("Выплаты за смену");
    case 4361: return QStringLiteral("Количество чеков всего");
    }
    // Numbers inside the extended range that no block or single covers are reserved; anything
    // outside gets an empty name.
    return isExtendedRegister(n) ? QStringLiteral("Резерв") : QString();
}

// Example: n = 4182 is offset 86, so k = 2 and j = 20, a payment type, which reads cashRegister(72
// + 32 + 4) = cashRegister(108). Departments map to 0..63, payment types to 72..135 and kind
// totals to 216..219.
Currency extendedRegister(int n, const ShiftModel& s, const FnCounters* shift, const FnCounters* total)
{
    if (n >= KindBlock && n < KindBlock + 33 * KindCount) {
        const int k = (n - KindBlock) / 33, j = (n - KindBlock) % 33;
        if (j < 16)
            return s.cashRegister(k * 16 + j);
        if (j < 32)
            return s.cashRegister(72 + k * 16 + (j - 16));
        return s.cashRegister(216 + k);
    }
    // With no FN module the caller passes null, and every FN register then reads zero instead of
    // failing.
    auto fnBlock = [](int n, int base, const FnCounters* c) -> Currency {
        if (!c)
            return {};
        const FnSignCounters& sign = c->receipts[size_t((n - base) / 13)];
        const int j = (n - base) % 13;
        return j == 12 ? count(sign.count) : sign.sums[size_t(j)];
    };
    // A correction pair keeps only the total, sums[0], as its sum register.
    auto corrections = [](int n, int base, const FnCounters* c) -> Currency {
        if (!c)
            return {};
        const FnSignCounters& sign = c->corrections[size_t((n - base) / 2)];
        return (n - base) % 2 == 0 ? count(sign.count) : sign.sums[0];
    };
    if (n >= ShiftFn && n < ShiftFn + 13 * KindCount)
        return fnBlock(n, ShiftFn, shift);
    if (n >= ShiftCorrections && n < ShiftCorrections + 2 * KindCount)
        return corrections(n, ShiftCorrections, shift);
    if (n >= TotalFn && n < TotalFn + 13 * KindCount)
        return fnBlock(n, TotalFn, total);
    if (n >= TotalCorrections && n < TotalCorrections + 2 * KindCount)
        return corrections(n, TotalCorrections, total);
    // Operation registers of the FN numbering: 72..75 receipts, 76..79 cancelled, 84/85 cash in/out,
    // 194 documents, 195 calculation-state reports, 196/197 closed shifts, 198/199 receipts.
    auto op = [&s](int i) { return qint64(s.operationRegister(i)); };
    switch (n) {
    case 4228: return count(op(72) + op(73) + op(74) + op(75));
    case 4229: return count(shift ? allCounts(shift->corrections) : 0);
    case 4230: return count(op(194));
    case 4291: return count(op(195));
    case 4292: return count(op(84));
    case 4293: return count(op(85));
    case 4354: return count(total ? allCounts(total->corrections) : 0);
    case 4355: return count(op(76) + op(77) + op(78) + op(79));
    case 4356: return s.cashRegister(227) + s.cashRegister(228) + s.cashRegister(229) + s.cashRegister(230);
    case 4357: return count(total ? allCounts(total->receipts) : 0);
    case 4358: return s.cashRegister(220);
    // The count is split over two operation registers, 196 as the low 16 bits and 197 as the high
    // ones: 196 = 5 with 197 = 1 gives 65541. 198/199 below work the same way.
    case 4359: return count(op(196) | (op(197) << 16));
    case 4360: return s.cashRegister(221);
    case 4361: return count(op(198) | (op(199) << 16));
    }
    // Reserved numbers, and any number outside the blocks and singles, read zero.
    return {};
}

} // namespace vkkt
