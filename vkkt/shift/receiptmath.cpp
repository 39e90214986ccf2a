/*
 * Fixed-point receipt arithmetic: every product is formed in 128-bit integers by mulDivRound and
 * brought to whole kopecks in a single rounding, halves away from zero. The limit checks return
 * nullopt rather than an amount past MaxAmount. settle weighs the payments against the total and
 * answers either the register's error code or the change.
 */
#include "vkkt/shift/receiptmath.h"

namespace vkkt {

namespace {

// One kopeck in Currency's raw units; after every rounding in this file a raw value is a multiple
// of it.
constexpr qint64 Kopeck = Currency::Scale / 100;

// a × b / d rounded half away from zero; d > 0.
qint64 mulDivRound(__int128 a, __int128 b, __int128 d)
{
    const __int128 p = a * b;
    const __int128 mag = p < 0 ? -p : p;
    const __int128 q = (mag + d / 2) / d;
    return qint64(p < 0 ? -q : q);
}

} // namespace

Currency roundKopecks(Currency c) { return Currency::fromRaw(mulDivRound(c.raw(), 1, Kopeck) * Kopeck); }

bool wholeKopecks(Currency c) { return c.raw() % Kopeck == 0; }

std::optional<qint64> quantityMicro(double q)
{
    // The negated comparison also refuses NaN, for which every comparison is false.
    if (!(q >= 0) || q > double(MaxQuantity / QuantityScale) + 1)
        return std::nullopt;
    return qRound64(q * double(QuantityScale));
}

std::optional<Currency> lineAmount(Currency price, qint64 quantityMicro)
{
    if (price < Currency() || price > MaxAmount || quantityMicro < 0 || quantityMicro > MaxQuantity)
        return std::nullopt;
    // Straight to kopecks: one rounding, not two.
    const Currency c = Currency::fromRaw(mulDivRound(price.raw(), quantityMicro, __int128(QuantityScale) * Kopeck) * Kopeck);
    // Two inputs that are each within range can still multiply past MaxAmount, hence this second
    // check. Example: 0.33 at quantity 0.5 (500000 millionths) is 0.165, rounded once to 0.17.
    if (c > MaxAmount)
        return std::nullopt;
    return c;
}

std::optional<Currency> fractionAmount(Currency price, qint64 numerator, qint64 denominator)
{
    if (price < Currency() || price > MaxAmount || numerator < 0 || denominator <= 0)
        return std::nullopt;
    const Currency c = Currency::fromRaw(mulDivRound(price.raw(), numerator, __int128(denominator) * Kopeck) * Kopeck);
    if (c > MaxAmount)
        return std::nullopt;
    return c;
}

Currency includedVat(Currency amount, int rateHundredths)
{
    if (rateHundredths <= 0)
        return Currency();
    // Example: 122.00 at 2200 is 12200 × 2200 / 12200 = 2200 kopecks, so 22.00 of VAT.
    return Currency::fromRaw(mulDivRound(amount.raw(), rateHundredths, __int128(10000 + rateHundredths) * Kopeck) * Kopeck);
}

int ffdVatCode(int taxRow)
{
    // Rows: 22 %, 10 %, 0 %, none, 22/122, 10/110, 5 %, 7 %, 5/105, 7/107.
    static const int codes[] = {1, 2, 5, 6, 3, 4, 7, 8, 9, 10};
    // Example: row 5 gives code 3; any row outside 1..10 gives 0.
    return taxRow >= 1 && taxRow <= 10 ? codes[taxRow - 1] : 0;
}

int vatRate(int taxRow, int tableRate, bool nds20)
{
    // Only rows 1 and 5 switch; every other row keeps the table's rate even on a 20 % receipt.
    if (nds20 && (taxRow == 1 || taxRow == 5))
        return 2000;
    return tableRate;
}

Settlement settle(Currency total, Currency cash, Currency other)
{
    Settlement s;
    if (cash < Currency() || other < Currency()) {
        s.error = 0x33;
        return s;
    }
    if (other > total) {
        s.error = 0x4D; // more paid without cash than the receipt is worth
        return s;
    }
    // The checks run in order: negative input, then the non-cash part, then shortfall. Example:
    // total 100.00, cash 50.00 and other 60.00 pass all three and give change 10.00.
    if (cash + other < total) {
        s.error = 0x45;
        return s;
    }
    s.change = cash + other - total;
    return s;
}

} // namespace vkkt
