#pragma once
// The arithmetic of a receipt: item sums from price and quantity, VAT contained in an amount,
// rounding to kopecks, and the settlement of payments against the total. Fixed point only.
#include "protocol/currency.h"

#include <QtGlobal>
#include <optional>

namespace vkkt {

using zelmor::Currency;

// Quantities are kept in millionths: the finest the FN's quantity takes.
constexpr qint64 QuantityScale = 1000000;
// The largest amount the register takes in one field: five bytes of kopecks.
constexpr Currency MaxAmount = Currency::fromKopecks(0xFFFFFFFFFFLL);
// The largest quantity of one item.
constexpr qint64 MaxQuantity = 99999999LL * QuantityScale;

// Rounded to whole kopecks, halves away from zero.
Currency roundKopecks(Currency c);
bool wholeKopecks(Currency c);

// The driver's quantity (a floating-point property) in millionths; nullopt when it is negative
// or not a number.
std::optional<qint64> quantityMicro(double q);
// price × quantity (millionths), rounded to kopecks; nullopt past the register's limit.
std::optional<Currency> lineAmount(Currency price, qint64 quantityMicro);
// price × numerator / denominator, rounded to kopecks; nullopt for a zero denominator or past the limit.
std::optional<Currency> fractionAmount(Currency price, qint64 numerator, qint64 denominator);

// The VAT an amount contains at a rate given in hundredths of a percent (2200 = 22 %), rounded
// to kopecks: amount × rate / (100 % + rate). Prices include VAT, so every rate is inclusive.
Currency includedVat(Currency amount, int rateHundredths);

// The driver's tax rows 1..10 as the FN's VAT rate codes (tag 1199).
int ffdVatCode(int taxRow);
// The rate in hundredths of a percent for a tax row: the table's, except that the 20 % variant
// of a receipt takes 20 % for the rows of the full rate (1 and 5).
int vatRate(int taxRow, int tableRate, bool nds20);

// Payments against a total: cash may exceed what is due (the rest is change), the other kinds
// may not. Error codes are the register's.
struct Settlement {
    int error = 0;
    Currency change;
};
Settlement settle(Currency total, Currency cash, Currency other);

} // namespace vkkt
