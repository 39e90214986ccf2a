// The receipt commands: opening, items, subtotal, closing, cancelling, corrections, cash in and
// out, copies, the tags bound to items and the composite tags, and the non-clearable sums.
#include "vkkt/core/commands.h"
#include "vkkt/fn/fn.h"
#include "vkkt/fn/tagrules.h"
#include "vkkt/print/printer.h"
#include "vkkt/service/peripherals.h"
#include "vkkt/shift/receipt.h"
#include "vkkt/shift/wares.h"
#include "protocol/ffd.h"
#include "protocol/resultcodes.h"

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {

// The FN's numerator and denominator arrive as text: whole positive numbers.
std::optional<qint64> wholeNumber(const QString& s)
{
    // Trims blanks first, so " 3 " gives 3. "0", negatives, text that is not a number and anything
    // above 0xFFFFFFFF (e.g. 4294967296) give nullopt.
    bool ok = false;
    const qint64 n = s.trimmed().toLongLong(&ok);
    return ok && n > 0 && n <= 0xFFFFFFFFLL ? std::optional<qint64>(n) : std::nullopt;
}

// Collects every close input at once: all PaymentCount payments from Summ1 on, all TaxCount VAT
// sums from TaxValue1 on, the add-taxes flag, rounding, tax system and text. The summs and taxes
// tables hold 16 and 10 properties.
ReceiptClose closeInputs(const Context& c)
{
    static const P summs[] = {P::Summ1, P::Summ2, P::Summ3, P::Summ4, P::Summ5, P::Summ6, P::Summ7, P::Summ8,
                              P::Summ9, P::Summ10, P::Summ11, P::Summ12, P::Summ13, P::Summ14, P::Summ15, P::Summ16};
    static const P taxes[] = {P::TaxValue1, P::TaxValue2, P::TaxValue3, P::TaxValue4, P::TaxValue5,
                              P::TaxValue6, P::TaxValue7, P::TaxValue8, P::TaxValue9, P::TaxValue10};
    ReceiptClose in;
    for (int i = 0; i < PaymentCount; ++i)
        in.payments[size_t(i)] = c.in.toCurrency(summs[i]);
    for (int i = 0; i < TaxCount; ++i)
        in.vat[size_t(i)] = c.in.toCurrency(taxes[i]);
    in.addTaxes = c.in.toBool(P::AddTaxesEnabled);
    in.rounding = c.in.toInt(P::RoundingSumm);
    in.taxType = c.in.toInt(P::TaxType);
    in.text = c.in.toString(P::StringForPrinting);
    return in;
}

} // namespace

// The ReceiptEngine is created here and owned by the device; every handler below captures it by
// reference, so they all act on one open receipt.
void registerReceiptCommands(Device& d)
{
    auto& e = d.addModule(std::make_unique<ReceiptEngine>(d));
    // Lines printed while a receipt is open follow what it printed so far.
    d.module<Printer>()->beforeOtherLines = [&e] { e.printPending(); };
    // Shorthand so each registration wraps its handler with vkkt::fnOnly without naming the device
    // again.
    const auto fnOnly = [&d](Handler h) { return vkkt::fnOnly(d, std::move(h)); };

    // ---- opening ----
    const auto opener = [&e](bool correction, bool nds20) -> Handler {
        // The check type is mapped to a kind before the engine is called, so an unknown type fails
        // with D_BADPARAM and opens nothing. The correction and NDS20 flags are fixed per
        // registered command.
        return [&e, correction, nds20](Context& c) {
            const auto kind = kindFromCheckType(c.in.toInt(P::CheckType));
            if (!kind)
                return int(D_BADPARAM);
            return e.open(*kind, correction, nds20, c.operatorNumber);
        };
    };
    // Opening may open the shift, which prints. A receipt opened is written, not synced: a power
    // cut cancels it anyway (the shift's opening document, when there is one, is synced with the
    // FN's archive).
    constexpr auto unsynced = Device::Saved::Unsynced;
    d.addCommand(MethodId::OpenCheck, Access::Operator, whenPrinterReady(d, opener(false, false)), unsynced);
    d.addCommand(MethodId::OpenCheckNDS20, Access::Operator, whenPrinterReady(d, opener(false, true)), unsynced);
    d.addCommand(MethodId::FNOpenCheckCorrection, Access::Operator, fnOnly(whenPrinterReady(d, opener(true, false))), unsynced);
    d.addCommand(MethodId::FNOpenCheckCorrectionNDS20, Access::Operator, fnOnly(whenPrinterReady(d, opener(true, true))), unsynced);

    // ---- items ----
    d.addCommand(MethodId::FNOperation, Access::Operator, fnOnly([&d, &e](Context& c) {
        ReceiptLine l;
        l.name = c.in.toString(P::StringForPrinting);
        l.price = c.in.toCurrency(P::Price);
        // Quantity is turned into micro-units; a value quantityMicro rejects returns 0x5B, the
        // same code the older commands use for a quantity out of range.
        const auto q = quantityMicro(c.in.toDouble(P::Quantity));
        if (!q)
            return 0x5B;
        l.quantity = *q;
        // Both numerator and denominator must pass wholeNumber, e.g. "1" and "3" for a third; one
        // bad text fails the whole item.
        if (c.in.toBool(P::DivisionalQuantity)) {
            const auto num = wholeNumber(c.in.toString(P::Numerator));
            const auto den = wholeNumber(c.in.toString(P::Denominator));
            if (!num || !den)
                return int(D_BADPARAM);
            l.numerator = *num;
            l.denominator = *den;
        }
        // The amount and VAT are always read, and the Enabled flags tell the engine whether they
        // were given.
        l.amountGiven = c.in.toBool(P::Summ1Enabled);
        l.amount = c.in.toCurrency(P::Summ1);
        l.vatGiven = c.in.toBool(P::TaxValueEnabled);
        l.vat = c.in.toCurrency(P::TaxValue);
        // The item's VAT rate, 1..10: 0 is the older commands' "no tax group", which an FN item
        // does not have, and no rate is chosen for the caller. A ware brings its own.
        l.tax = c.in.toInt(P::Tax1);
        if (l.tax == 0 && !c.in.toBool(P::UseWareCode))
            return int(D_BADPARAM);
        l.department = c.in.toInt(P::Department);
        l.paymentType = c.in.toInt(P::PaymentTypeSign);
        l.paymentItem = c.in.toInt(P::PaymentItemSign);
        l.measure = c.in.toInt(P::MeasureUnit);
        l.status = c.in.toInt(P::ProductAssignedStatus);
        // takeWare runs after every field is set from the properties, so whatever it writes into
        // the line overrides them.
        if (const int rc = takeWare(d, c, l))
            return rc;
        // Unlike the older commands, which pass 0, the item carries its own check type into
        // addItem.
        return e.addItem(l, c.in.toInt(P::CheckType));
    }));
    d.addCommand(MethodId::CheckSubTotal, Access::Operator, [&e](Context& c) {
        // 0x55 with no open receipt, the same code the older closes return.
        if (!e.isOpen())
            return 0x55;
        c.out.setCurrency(P::Summ1, e.subtotal());
        return 0;
    });

    // ---- closing and cancelling ----
    d.addCommand(MethodId::FNCloseCheckEx, Access::Operator, fnOnly(whenPrinterReady(d, [&e](Context& c) {
        Currency change;
        FnStamp stamp;
        // On failure the output gets neither change nor stamp; on success both are set.
        const int rc = e.close(closeInputs(c), change, stamp);
        if (rc != 0)
            return rc;
        c.out.setCurrency(P::Change, change);
        putStamp(c, stamp);
        return 0;
    })));
    // The system administrator cancels a receipt left open (and the FN's document with it).
    d.addCommand(MethodId::SysAdminCancelCheck, Access::Admin, [&e](Context&) { return e.cancel(); });

    // ---- corrections of the older format ----
    d.addCommand(MethodId::FNBeginCorrectionReceipt, Access::Operator, fnOnly([&d, &e](Context&) {
        FiscalStorage* fn = d.module<FiscalStorage>();
        // Checks run in order: an open receipt refuses first, then an FFD version above 2 gives
        // 0x35, then the FN's own check for a correction document, and only then does the FN begin
        // one.
        if (e.isOpen())
            return int(D_RECEIPTOPEN);
        if (fn->ffdVersion() > 2)
            return 0x35;
        if (const int rc = fn->checkReceipt(ffd::DocCorrectionReceipt))
            return rc;
        return fn->begin(OpenCorrection);
    }));
    // Shared by both build commands: on success it reports the receipt number and the FN stamp,
    // otherwise only the code.
    const auto build = [&d, &e](const Correction105& in, Context& c) {
        FnStamp stamp;
        int receipt = 0;
        const int rc = e.correction105(in, stamp, receipt, c.operatorNumber);
        if (rc != 0)
            return rc;
        c.out.set(P::ReceiptNumber, receipt);
        putStamp(c, stamp);
        return 0;
    };
    d.addCommand(MethodId::FNBuildCorrectionReceipt, Access::Operator, fnOnly(whenPrinterReady(d, [build](Context& c) {
        Correction105 in;
        in.calculationSign = c.in.toInt(P::CheckType);
        in.total = c.in.toCurrency(P::Summ1);
        // This variant takes one sum, so the whole total is booked as the first payment.
        in.payments[0] = in.total;
        return build(in, c);
    })));
    d.addCommand(MethodId::FNBuildCorrectionReceipt2, Access::Operator, fnOnly(whenPrinterReady(d, [build](Context& c) {
        Correction105 in;
        in.correctionType = c.in.toInt(P::CorrectionType);
        in.calculationSign = c.in.toInt(P::CalculationSign);
        in.taxType = c.in.toInt(P::TaxType);
        in.total = c.in.toCurrency(P::Summ1);
        // Payments come from Summ2..Summ6 and VAT sums from Summ7..Summ12.
        const P pays[] = {P::Summ2, P::Summ3, P::Summ4, P::Summ5, P::Summ6};
        for (int i = 0; i < 5; ++i)
            in.payments[size_t(i)] = c.in.toCurrency(pays[i]);
        const P vats[] = {P::Summ7, P::Summ8, P::Summ9, P::Summ10, P::Summ11, P::Summ12};
        for (int i = 0; i < 6; ++i)
            in.vat[size_t(i)] = c.in.toCurrency(vats[i]);
        in.addTaxes = c.in.toBool(P::AddTaxesEnabled);
        const P adds[] = {P::Summ17, P::Summ18, P::Summ19, P::Summ20};
        // The four additional VAT sums (Summ17..Summ20) are read only when AddTaxesEnabled is set
        // and are zero otherwise.
        for (int i = 0; i < 4; ++i)
            in.addVat[size_t(i)] = in.addTaxes ? c.in.toCurrency(adds[i]) : Currency();
        return build(in, c);
    })));

    // ---- cash ----
    d.addCommand(MethodId::CashIncome, Access::Operator,
                 whenPrinterReady(d, [&e](Context& c) { return e.cash(true, c.operatorNumber, c.in.toCurrency(P::Summ1)); }));
    // The same engine call as cash income, with the direction flag false.
    d.addCommand(MethodId::CashOutcome, Access::Operator,
                 whenPrinterReady(d, [&e](Context& c) { return e.cash(false, c.operatorNumber, c.in.toCurrency(P::Summ1)); }));
    d.addCommand(MethodId::FNGetNonClearableSumm, Access::Operator, fnOnly([&d](Context& c) {
        const ShiftModel* s = d.module<ShiftModel>();
        const P out[] = {P::Summ1, P::Summ2, P::Summ3, P::Summ4};
        // Registers 223..226: the totals of each calculation sign since the register was new.
        for (int k = 0; k < KindCount; ++k)
            c.out.setCurrency(out[k], s->cashRegister(223 + k));
        return 0;
    }));

    // By receipt type 1..4: the FN's twelve sums of its receipts since it was new (total, cash,
    // electronic, prepayment, credit, counter-provision, six VAT sums), then its correction
    // receipts of that type (total, cash, electronic) and the total of both. Type 5: the
    // correction totals of the four types.
    d.addCommand(MethodId::FNGetNonClearableSummEx, Access::Operator, fnOnly([&d](Context& c) {
        const FiscalStorage* fn = d.module<FiscalStorage>();
        const int type = c.in.toInt(P::CheckType);
        if (!fn || type < 1 || type > 5)
            return int(D_BADPARAM);
        const P out[] = {P::Summ1, P::Summ2,  P::Summ3,  P::Summ4,  P::Summ5,  P::Summ6,  P::Summ7,  P::Summ8,
                         P::Summ9, P::Summ10, P::Summ11, P::Summ12, P::Summ13, P::Summ14, P::Summ15, P::Summ16};
        const FnCounters& t = fn->totalCounters();
        std::array<Currency, 16> sums{};
        // Type 5 fills only the first KindCount outputs with each type's correction total, and the
        // rest stay zero.
        if (type == 5) {
            for (int k = 0; k < KindCount; ++k)
                sums[size_t(k)] = t.corrections[size_t(k)].sums[0];
        } else {
            // Example: type 2 reads receipts[1] and corrections[1]; Summ16 is then the receipts'
            // total plus the corrections' total.
            const FnSignCounters& r = t.receipts[size_t(type - 1)];
            const FnSignCounters& k = t.corrections[size_t(type - 1)];
            for (int i = 0; i < FnSignCounters::SumCount; ++i)
                sums[size_t(i)] = r.sums[size_t(i)];
            sums[12] = k.sums[0];
            sums[13] = k.sums[1];
            sums[14] = k.sums[2];
            sums[15] = r.sums[0] + k.sums[0];
        }
        // The requested type is echoed back with the sums.
        c.out.set(P::CheckType, type);
        for (int i = 0; i < 16; ++i)
            c.out.setCurrency(out[i], sums[size_t(i)]);
        return 0;
    }));

    // ---- printing ----
    d.addCommand(MethodId::RepeatDocument, Access::Operator, whenPrinterReady(d, [&e](Context&) { return e.repeatLast(); }));

    // ---- tags ----
    d.addCommand(MethodId::FNSendTagOperation, Access::Operator, fnOnly([&e](Context& c) {
        int error = 0;
        // An empty TLV means tagFromProperties failed, and error then holds its code; otherwise
        // the tag is bound to the item.
        const QByteArray tlv = tagFromProperties(c.in, error);
        return tlv.isEmpty() ? error : e.addItemTags(tlv);
    }));
    // The caller's TLV bytes go to the item unchanged, with no building step.
    d.addCommand(MethodId::FNSendTLVOperation, Access::Operator,
                 fnOnly([&e](Context& c) { return e.addItemTags(c.in.toBytes(P::TLVData)); }));
    // Composite tags are built in steps: FNBeginSTLVTag, then FNAddTag once per part, then
    // FNSendSTLVTag (to the receipt) or FNSendSTLVTagOperation (to the item) with the tag number.
    d.addCommand(MethodId::FNBeginSTLVTag, Access::Operator, fnOnly([&e](Context& c) { return e.beginComposite(c.in.toInt(P::TagNumber)); }));
    d.addCommand(MethodId::FNAddTag, Access::Operator, fnOnly([&e](Context& c) {
        int error = 0;
        const QByteArray tlv = tagFromProperties(c.in, error);
        return tlv.isEmpty() ? error : e.addToComposite(tlv);
    }));
    d.addCommand(MethodId::FNSendSTLVTag, Access::Operator, fnOnly([&d, &e](Context& c) {
        QByteArray tlv;
        // takeComposite hands over the built composite for the given tag number, and its error
        // code stops the send.
        if (const int rc = e.takeComposite(c.in.toInt(P::TagNumber), tlv))
            return rc;
        return d.module<FiscalStorage>()->addTlv(tlv);
    }));
    d.addCommand(MethodId::FNSendSTLVTagOperation, Access::Operator, fnOnly([&e](Context& c) {
        QByteArray tlv;
        if (const int rc = e.takeComposite(c.in.toInt(P::TagNumber), tlv))
            return rc;
        return e.addItemTags(tlv);
    }));
    // Attributes of the receipt with commands of their own.
    const auto sendString = [&d](int tag, const QString& text) {
        // An empty text gives FnBadParams, and text longer than the tag's maxLength gives
        // TagMalformed. A tag with no entry in the FFD table skips the length check.
        const ffd::TagInfo* info = ffd::tagInfo(tag);
        if (text.isEmpty())
            return int(FnBadParams);
        if (info && text.size() > info->maxLength)
            return int(TagMalformed);
        return d.module<FiscalStorage>()->addTlv(ffd::TlvWriter().string(tag, text).data());
    };
    // The customer's e-mail is sent as a string under tag 1008; the sender's e-mail below uses tag
    // 1117.
    d.addCommand(MethodId::FNSendCustomerEmail, Access::Operator,
                 fnOnly([sendString](Context& c) { return sendString(1008, c.in.toString(P::CustomerEmail)); }));
    d.addCommand(MethodId::FNSendSenderEmail, Access::Operator,
                 fnOnly([sendString](Context& c) { return sendString(1117, c.in.toString(P::EmailAddress)); }));
    d.addCommand(MethodId::FNSendUserAttribute, Access::Operator, fnOnly([&d](Context& c) {
        const QString name = c.in.toString(P::UserAttributeName);
        const QString value = c.in.toString(P::UserAttributeValue);
        // Name and value must both be non-empty and within the lengths of tags 1085 and 1086. They
        // are sent as one composite tag 1084 holding both.
        if (name.isEmpty() || value.isEmpty())
            return int(FnBadParams);
        if (name.size() > ffd::tagInfo(1085)->maxLength || value.size() > ffd::tagInfo(1086)->maxLength)
            return int(TagMalformed);
        ffd::TlvWriter inner;
        inner.string(1085, name).string(1086, value);
        return d.module<FiscalStorage>()->addTlv(ffd::TlvWriter().stlv(1084, inner).data());
    }));

    // The older commands are registered on the same engine, so a receipt opened by either family
    // is continued or closed by the other.
    registerLegacyReceiptCommands(d, e);
}

} // namespace vkkt
