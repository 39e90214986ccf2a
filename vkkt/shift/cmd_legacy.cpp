// The older operation-by-operation receipt commands: sale, purchase and their returns, storno,
// discounts and charges on the last item, the excise operation and the four closes with the
// discount on the receipt. They run on the one receipt engine, so a receipt made with them is
// an FN document like any other.
#include "vkkt/core/commands.h"
#include "vkkt/fn/fn.h"
#include "vkkt/service/peripherals.h"
#include "vkkt/shift/receipt.h"
#include "vkkt/shift/wares.h"
#include "protocol/resultcodes.h"

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {

constexpr int WrongReceiptType = 0x49;
constexpr int QuantityRange = 0x5B;
constexpr int ExciseItem = 2; // tag 1212: excisable goods

// The item's tax: the first of the four groups given (0 leaves the register's default).
int firstTax(const Context& c)
{
    for (P t : {P::Tax1, P::Tax2, P::Tax3, P::Tax4})
        if (const int v = c.in.toInt(t))
            return v;
    return 0;
}

// The item of an older command; 0 and the line, or the register's code.
int legacyLine(const Context& c, ReceiptLine& l)
{
    const auto q = quantityMicro(c.in.toDouble(P::Quantity));
    if (!q)
        return QuantityRange;
    l.quantity = *q;
    l.price = c.in.toCurrency(P::Price);
    if (l.price < Currency())
        return D_BADPARAM;
    l.name = c.in.toString(P::StringForPrinting);
    l.department = c.in.toInt(P::Department);
    l.tax = firstTax(c);
    return 0;
}

// Adds the line to the open receipt of this kind, opening one when none is (and the shift with
// it when that is closed).
int addToReceipt(ReceiptEngine& e, Kind kind, const ReceiptLine& l, int cashier)
{
    bool opened = false;
    if (!e.isOpen()) {
        if (const int rc = e.open(kind, false, false, cashier))
            return rc;
        opened = true;
    } else if (e.kind() != kind || e.correction()) {
        return WrongReceiptType;
    }
    const int rc = e.addItem(l, 0);
    if (rc != 0 && opened)
        e.dropEmpty();
    return rc;
}

// The discount on the receipt in per cent of its total, to the kopeck.
std::optional<Currency> percentOf(Currency total, double percent)
{
    if (!(percent >= 0) || percent > 100)
        return std::nullopt;
    const qint64 hundredths = qRound64(percent * 100);
    return roundKopecks(Currency::fromRaw(total.raw() * hundredths / 10000));
}

// The KPK line of a closed receipt: its document number and fiscal sign.
QString kpkText(const FnStamp& s)
{
    return QStringLiteral("%1 #%2").arg(s.fiscalSign, 10, 10, QLatin1Char('0')).arg(s.number, 6, 10, QLatin1Char('0'));
}

} // namespace

void registerLegacyReceiptCommands(Device& d, ReceiptEngine& e)
{
    // ---- items ----
    const auto item = [&d, &e](Kind kind) -> Handler {
        return [&d, &e, kind](Context& c) {
            ReceiptLine l;
            if (const int rc = legacyLine(c, l))
                return rc;
            if (const int rc = takeWare(d, c, l))
                return rc;
            return addToReceipt(e, kind, l, c.operatorNumber);
        };
    };
    // The first item may open the shift, which prints.
    d.addCommand(MethodId::Sale, Access::Operator, whenPrinterReady(d, item(Kind::Income)));
    d.addCommand(MethodId::SaleEx, Access::Operator, whenPrinterReady(d, item(Kind::Income)));
    d.addCommand(MethodId::Buy, Access::Operator, whenPrinterReady(d, item(Kind::Expense)));
    d.addCommand(MethodId::ReturnSale, Access::Operator, whenPrinterReady(d, item(Kind::IncomeReturn)));
    d.addCommand(MethodId::ReturnBuy, Access::Operator, whenPrinterReady(d, item(Kind::ExpenseReturn)));
    d.addCommand(MethodId::Storno, Access::Operator, [&d, &e](Context& c) {
        ReceiptLine l;
        if (const int rc = legacyLine(c, l))
            return rc;
        if (const int rc = takeWare(d, c, l))
            return rc;
        l.paymentItem = 0;
        return e.stornoItem(l);
    });
    const auto adjust = [&e](bool charge, bool storno) -> Handler {
        return [&e, charge, storno](Context& c) { return e.adjustLast(charge, storno, c.in.toCurrency(P::Summ1)); };
    };
    d.addCommand(MethodId::Discount, Access::Operator, adjust(false, false));
    d.addCommand(MethodId::Charge, Access::Operator, adjust(true, false));
    d.addCommand(MethodId::StornoDiscount, Access::Operator, adjust(false, true));
    d.addCommand(MethodId::StornoCharge, Access::Operator, adjust(true, true));

    // An excisable item (one piece at the price), or its storno with the operation type + 16.
    d.addCommand(MethodId::ExcisableOperation, Access::Operator, whenPrinterReady(d, [&e](Context& c) {
        const int op = c.in.toInt(P::OperationType);
        const bool storno = op >= 16;
        const auto kind = kindFromCheckType(storno ? op - 16 : op);
        if (!kind || (op > 3 && op < 16) || op > 19 || c.in.toInt(P::ExciseCode) < 0)
            return int(D_BADPARAM);
        ReceiptLine l;
        l.price = c.in.toCurrency(P::Price);
        if (l.price < Currency())
            return int(D_BADPARAM);
        l.name = c.in.toString(P::StringForPrinting);
        l.department = c.in.toInt(P::Department);
        l.tax = firstTax(c);
        l.paymentItem = ExciseItem;
        if (!storno)
            return addToReceipt(e, *kind, l, c.operatorNumber);
        if (e.isOpen() && e.kind() != *kind)
            return WrongReceiptType;
        return e.stornoItem(l);
    }));

    // ---- closing ----
    // Payments Summ1..count, the discount on the receipt in per cent, the text.
    const auto closeInputs = [&e](const Context& c, int count, ReceiptClose& in) {
        static const P summs[] = {P::Summ1, P::Summ2, P::Summ3, P::Summ4, P::Summ5, P::Summ6, P::Summ7, P::Summ8,
                                  P::Summ9, P::Summ10, P::Summ11, P::Summ12, P::Summ13, P::Summ14, P::Summ15, P::Summ16};
        for (int i = 0; i < count; ++i)
            in.payments[size_t(i)] = c.in.toCurrency(summs[i]);
        const auto discount = percentOf(e.subtotal(), c.in.toDouble(P::DiscountOnCheck));
        if (!discount)
            return int(D_BADPARAM);
        in.discount = *discount;
        return 0;
    };
    const auto close = [&e, closeInputs](int payments, bool kpk) -> Handler {
        return [&e, closeInputs, payments, kpk](Context& c) {
            if (!e.isOpen())
                return 0x55;
            ReceiptClose in;
            if (const int rc = closeInputs(c, payments, in))
                return rc;
            in.text = c.in.toString(P::StringForPrinting);
            Currency change;
            FnStamp stamp;
            if (const int rc = e.close(in, change, stamp))
                return rc;
            c.out.setCurrency(P::Change, change);
            if (kpk)
                c.out.set(P::KPKStr, kpkText(stamp));
            return 0;
        };
    };
    d.addCommand(MethodId::CloseCheck, Access::Operator, whenPrinterReady(d, close(4, false)));
    d.addCommand(MethodId::CloseCheckWithKPK, Access::Operator, whenPrinterReady(d, close(4, true)));
    d.addCommand(MethodId::CloseCheckEx, Access::Operator, whenPrinterReady(d, close(PaymentCount, false)));
    // Absolute discount and charge besides the per cent; no taxes and no text.
    d.addCommand(MethodId::CloseCheckBel, Access::Operator, whenPrinterReady(d, [&e, closeInputs](Context& c) {
        if (!e.isOpen())
            return 0x55;
        ReceiptClose in;
        if (const int rc = closeInputs(c, 4, in))
            return rc;
        const Currency discount = c.in.toCurrency(P::DiscountValue);
        const Currency charge = c.in.toCurrency(P::ChargeValue);
        if (discount < Currency() || charge < Currency())
            return int(D_BADPARAM);
        in.discount += discount;
        in.charge = charge;
        Currency change;
        FnStamp stamp;
        if (const int rc = e.close(in, change, stamp))
            return rc;
        c.out.setCurrency(P::Change, change);
        return 0;
    }));
    d.addCommand(MethodId::CancelCheck, Access::Operator, [&e](Context&) { return e.cancel(); });

    // ---- the rest ----
    d.addCommand(MethodId::Beep, Access::Operator, [](Context&) { return 0; });
}

} // namespace vkkt
