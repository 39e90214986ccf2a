/*
 * Runs a fiscal receipt from opening through added items to its close or cancellation, and also
 * handles one-step corrections for the older format, cash in and out, a copy of the last document
 * and the building of composite tags. ReceiptEngine holds the open receipt's items in m_items.
 * Each new item first prints the head and every earlier item, so the newest one stays off paper
 * while tags, discounts or a storno can still change it. close applies the receipt's discount,
 * rounding and charge to a copy of the items, settles the payments and writes the receipt TLV to
 * the FN, then passes the totals to ShiftModel and prints the tail. The calls must run as open,
 * then addItem (with addItemTags and adjustLast acting on the last item), then close or cancel.
 * save/load keep only enough to count an open receipt as cancelled after a restart, while
 * saveMemory/loadMemory keep the whole receipt across a handover.
 */
#include "vkkt/shift/receipt.h"
#include "vkkt/core/commands.h"
#include "vkkt/fn/fn.h"
#include "vkkt/fn/tagrules.h"
#include "vkkt/shift/receiptprint.h"
#include "protocol/ffd.h"
#include "protocol/resultcodes.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vkkt {

using namespace zelmor;
using ffd::TlvWriter;

namespace {

// The register's codes for the receipt's own refusals.
constexpr int ReceiptClosed = 0x55;
// Returned when a step needs an earlier one that has not happened, such as tags or a discount
// before any item, or adding to a composite that was never begun.
constexpr int WrongSequence = 0x95;
constexpr int WrongReceiptType = 0x49;
constexpr int PriceRange = 0x61;
constexpr int QuantityRange = 0x5B;
constexpr int DepartmentRange = 0x63;
constexpr int SumRange = 0x44;
constexpr int TotalOverflow = 0x48;
constexpr int TaxOverSum = 0xAD;
constexpr int WrongItemSum = 0xAE;
constexpr int ItemLimit = 0x94;
constexpr int NoSuchSetting = 0x35; // not with the format version the register was registered for
constexpr int NotRegisteredTax = 0x19;
constexpr int NoDocument = 0x56;
// The size checks add 4 to this for the tag and length header that itemTlv puts around the item
// under 1059.
constexpr int MaxItemTlv = 1024;
constexpr int DiscountOverTotal = 0x59;
constexpr int ChargeRange = 0x5A;
constexpr int NoSuchOperation = 0x5E; // a storno of what the receipt does not hold

// ffdVersion() values up to this one count as the older format; anything greater counts as the
// newer one, where items may have fractions, measures and marking codes.
constexpr int Ffd105 = 2;

// Table 13 (the cash core) gives the defaults an item may leave out; table 17 the item sum check.
constexpr int CoreTable = 13;
// Field numbers in row 1 of table 13, read by addItem and stornoItem when an item leaves an
// attribute at 0, and for the item limit.
enum CoreField { DefPaymentType = 6, DefPaymentItem = 7, DefTax = 8, DefDepartment = 9, MaxItems = 14 };
// Field numbers in row 1 of table 17. A field that is not set reads as an invalid QVariant, and
// the callers treat that as switched on.
enum RegionalField { FieldFfd = 17, ItemSumControl = 24, ItemSumTolerance = 26, OpenShiftOnReceipt = 63 };

// Gives 0..3 for the four kinds. setMode shifts this into the high nibble of the mode, so an open
// IncomeReturn gives 8 | (2 << 4) = 0x28. The final return covers values outside the enum.
int legacyCheckType(Kind k)
{
    switch (k) {
    case Kind::Income: return 0;
    case Kind::Expense: return 1;
    case Kind::IncomeReturn: return 2;
    case Kind::ExpenseReturn: return 3;
    }
    return 0;
}

// 0 is in the list, so an item that gives no measure passes.
bool validMeasure(int m)
{
    static const int codes[] = {0, 10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42, 50, 51, 70, 71, 72, 73, 80, 81, 82, 83, 255};
    return std::find(std::begin(codes), std::end(codes), m) != std::end(codes);
}

// Payment items 30..33 are the ones treated as marked goods. They may go above the ordinary upper
// limit of 27 and, with a newer-format FN, must carry a checked code.
bool marked(int paymentItem) { return paymentItem >= 30 && paymentItem <= 33; }

// Sums are stored as the decimal text of the raw value, so 64-bit raws keep every digit that a
// JSON double would lose. A missing or non-numeric string reads back as 0.
QJsonValue sumJson(Currency c) { return QString::number(c.raw()); }
Currency sumFromJson(const QJsonValue& v) { return Currency::fromRaw(v.toString().toLongLong()); }

} // namespace

// ---- state ----

void ReceiptEngine::reset(const ModelProfile&)
{
    clearReceipt();
    m_lastDocument.clear();
    m_lastQr.clear();
}

// Resets only the engine's own fields. Callers that leave an FN document open must cancel it
// first, as dropEmpty and cancel do. Any composite tag in progress is dropped too.
void ReceiptEngine::clearReceipt()
{
    m_open = false;
    m_kind = Kind::Income;
    m_correction = false;
    m_nds20 = false;
    m_cashier = 1;
    m_items.clear();
    m_headPrinted = false;
    m_printedItems = 0;
    m_paper.clear();
    m_compositeTag = 0;
    m_composite.clear();
}

// The open receipt is written only while one is open. The last document's lines and QR are always
// written so repeatLast still works after a restart.
QJsonValue ReceiptEngine::save() const
{
    QJsonObject o;
    if (m_open) {
        // Enough to cancel it, and count it cancelled, after a restart.
        QJsonObject r;
        r[u"kind"] = int(m_kind);
        r[u"cashier"] = m_cashier;
        // The subtotal already holds the items' own discounts and charges, because adjustLast
        // changes the item amounts.
        r[u"total"] = sumJson(subtotal());
        o[u"open"] = r;
    }
    QJsonArray lines;
    // Each printed line is stored as a [font, text] pair. load rebuilds only entries that still
    // have that shape.
    for (const PrintLine& l : m_lastDocument)
        lines.append(QJsonArray{l.font, l.text});
    o[u"last"] = lines;
    if (!m_lastQr.isEmpty())
        o[u"lastQr"] = m_lastQr;
    return o;
}

void ReceiptEngine::load(const QJsonValue& value)
{
    const QJsonObject o = value.toObject();
    // Entries that are not a number-and-string pair are skipped, so a damaged list gives a shorter
    // copy rather than an error.
    m_lastDocument.clear();
    for (const QJsonValue& v : o.value(u"last").toArray()) {
        const QJsonArray l = v.toArray();
        if (l.size() == 2 && l[0].isDouble() && l[1].isString())
            m_lastDocument.append({l[0].toInt(), l[1].toString()});
    }
    // A missing lastQr reads as an empty string.
    m_lastQr = o.value(u"lastQr").toString();
    // Handed over by the last program (the register stayed on): the receipt goes on (loadMemory).
    if (m_device.resuming())
        return;
    // The FN drops the document it was making; the register counts the receipt as cancelled.
    if (FiscalStorage* fn = m_device.modelProfile().capFN ? m_device.module<FiscalStorage>() : nullptr) {
        // Only a receipt or correction document is cancelled here. Any other kind of document the
        // FN has open is left alone.
        if (fn->openDocument() == OpenReceipt || fn->openDocument() == OpenCorrection)
            fn->cancelDocument();
    }
    const QJsonObject r = o.value(u"open").toObject();
    if (!r.isEmpty()) {
        // The -1 default makes a missing kind fail the range check. A negative total is also
        // ignored. A stored cashier outside 1..CashierCount is clamped, so 0 becomes 1.
        const int k = r.value(u"kind").toInt(-1);
        const Currency total = sumFromJson(r.value(u"total"));
        if (k >= 0 && k < KindCount && total >= Currency())
            m_device.module<ShiftModel>()->addCancelledReceipt(Kind(k), qBound(1, r.value(u"cashier").toInt(1), CashierCount), total);
    }
    // A low nibble of 8 is what setMode writes for an open receipt. Since the receipt is now gone,
    // the mode falls back to 2 with a shift open or 4 without one, as setMode would give.
    if ((m_device.state().mode & 0x0F) == 8)
        m_device.state().mode = m_device.state().sessionOpen ? 2 : 4;
}

QJsonValue ReceiptEngine::saveMemory() const
{
    // Returns null when there is neither an open receipt nor a composite tag in progress.
    // loadMemory then finds no valid kind and restores nothing.
    if (!m_open && m_compositeTag == 0)
        return {};
    QJsonObject o;
    o[u"open"] = m_open;
    o[u"kind"] = int(m_kind);
    o[u"correction"] = m_correction;
    o[u"nds20"] = m_nds20;
    o[u"cashier"] = m_cashier;
    o[u"compositeTag"] = m_compositeTag;
    // Byte arrays travel as hex text and return through QByteArray::fromHex.
    o[u"composite"] = QString::fromLatin1(m_composite.toHex());
    QJsonArray items;
    for (const ReceiptLine& l : m_items) {
        QJsonObject j;
        j[u"name"] = l.name;
        j[u"price"] = sumJson(l.price);
        // Quantities and the fraction parts are stored as strings for the same 64-bit reason as
        // sums.
        j[u"quantity"] = QString::number(l.quantity);
        j[u"numerator"] = QString::number(l.numerator);
        j[u"denominator"] = QString::number(l.denominator);
        j[u"amount"] = sumJson(l.amount);
        j[u"amountGiven"] = l.amountGiven;
        j[u"vat"] = sumJson(l.vat);
        j[u"vatGiven"] = l.vatGiven;
        j[u"tax"] = l.tax;
        j[u"department"] = l.department;
        j[u"paymentType"] = l.paymentType;
        j[u"paymentItem"] = l.paymentItem;
        j[u"measure"] = l.measure;
        j[u"status"] = l.status;
        j[u"discount"] = sumJson(l.discount);
        j[u"charge"] = sumJson(l.charge);
        j[u"tags"] = QString::fromLatin1(l.tags.toHex());
        j[u"mark"] = QString::fromLatin1(l.mark.code.toHex());
        j[u"markStatus"] = l.mark.itemStatus;
        j[u"markCheck"] = l.mark.checkStatus;
        j[u"ware"] = l.wareCode;
        items.append(j);
    }
    o[u"items"] = items;
    o[u"headPrinted"] = m_headPrinted;
    o[u"printedItems"] = m_printedItems;
    QJsonArray paper;
    for (const PrintLine& l : m_paper)
        paper.append(QJsonArray{l.font, l.text});
    o[u"paper"] = paper;
    return o;
}

void ReceiptEngine::loadMemory(const QJsonValue& value)
{
    const QJsonObject o = value.toObject();
    // A missing or out-of-range kind drops the whole handover, and the engine's current state is
    // left as it is.
    const int kind = o.value(u"kind").toInt(-1);
    if (kind < 0 || kind >= KindCount)
        return;
    m_open = o.value(u"open").toBool();
    m_kind = Kind(kind);
    m_correction = o.value(u"correction").toBool();
    m_nds20 = o.value(u"nds20").toBool();
    m_cashier = qBound(1, o.value(u"cashier").toInt(1), CashierCount);
    m_compositeTag = o.value(u"compositeTag").toInt();
    m_composite = QByteArray::fromHex(o.value(u"composite").toString().toLatin1());
    m_items.clear();
    for (const QJsonValue& v : o.value(u"items").toArray()) {
        const QJsonObject j = v.toObject();
        ReceiptLine l;
        l.name = j.value(u"name").toString();
        l.price = sumFromJson(j.value(u"price"));
        l.quantity = j.value(u"quantity").toString().toLongLong();
        l.numerator = j.value(u"numerator").toString().toLongLong();
        l.denominator = j.value(u"denominator").toString().toLongLong();
        l.amount = sumFromJson(j.value(u"amount"));
        l.amountGiven = j.value(u"amountGiven").toBool();
        l.vat = sumFromJson(j.value(u"vat"));
        l.vatGiven = j.value(u"vatGiven").toBool();
        // These defaults apply only when a field is missing or not a number.
        l.tax = j.value(u"tax").toInt(4);
        l.department = j.value(u"department").toInt(1);
        l.paymentType = j.value(u"paymentType").toInt(4);
        l.paymentItem = j.value(u"paymentItem").toInt(1);
        l.measure = j.value(u"measure").toInt();
        l.status = j.value(u"status").toInt();
        l.discount = sumFromJson(j.value(u"discount"));
        l.charge = sumFromJson(j.value(u"charge"));
        l.tags = QByteArray::fromHex(j.value(u"tags").toString().toLatin1());
        l.mark.code = QByteArray::fromHex(j.value(u"mark").toString().toLatin1());
        l.mark.itemStatus = j.value(u"markStatus").toInt();
        l.mark.checkStatus = j.value(u"markCheck").toInt();
        l.wareCode = j.value(u"ware").toInt();
        m_items.append(l);
    }
    m_headPrinted = o.value(u"headPrinted").toBool();
    // Clamped to the item count so printPending can never index past the list. For example, a
    // stored 7 with 5 items becomes 5.
    m_printedItems = qBound(0, o.value(u"printedItems").toInt(), int(m_items.size()));
    m_paper.clear();
    for (const QJsonValue& v : o.value(u"paper").toArray()) {
        const QJsonArray l = v.toArray();
        // Each entry is read as a [font, text] pair, with no shape check like the one in load.
        m_paper.append({l.at(0).toInt(), l.at(1).toString()});
    }
}

// ---- the receipt ----

Currency ReceiptEngine::subtotal() const
{
    Currency t;
    for (const ReceiptLine& l : m_items)
        t += l.amount;
    return t;
}

void ReceiptEngine::setMode()
{
    DeviceState& s = m_device.state();
    // An open receipt gives 8 plus the legacy type in bits 4..7. With no receipt the mode is 2
    // while the shift is open and 4 otherwise.
    s.mode = m_open ? 8 | (legacyCheckType(m_kind) << 4) : (s.sessionOpen ? 2 : 4);
    m_device.markDirty();
}

// Opens the shift if it is closed, unless the register has an FN and table 17 explicitly turns
// receipt-opened shifts off. After that it returns whatever canRegister says, where 0 means
// registering is allowed.
int ReceiptEngine::ensureShift(int cashier)
{
    ShiftModel* shift = m_device.module<ShiftModel>();
    if (!shift->isOpen()) {
        const QVariant autoOpen = m_device.tables().value(17, 1, OpenShiftOnReceipt);
        if (m_device.modelProfile().capFN && autoOpen.isValid() && autoOpen.toLongLong() == 0)
            return D_SHIFTCLOSED;
        if (const int rc = shift->open(cashier))
            return rc;
    }
    return shift->canRegister();
}

int ReceiptEngine::checkOpenAllowed() const
{
    if (m_open)
        return D_RECEIPTOPEN;
    // A new receipt can start only from modes 2, 3 or 4. Mode 8, a receipt already open, is
    // refused.
    const int mode = m_device.state().mode & 0x0F;
    if (mode != 2 && mode != 3 && mode != 4)
        return D_WRONGSTATE;
    if (m_device.modelProfile().capFN) {
        const FiscalStorage* fn = m_device.module<FiscalStorage>();
        // The FN must be fiscal and must have no document of any kind open.
        if (!fn->fiscal())
            return FnWrongState;
        if (fn->openDocument() != OpenNone)
            return FnWrongState;
    }
    return 0;
}

int ReceiptEngine::open(Kind kind, bool correction, bool nds20, int cashier)
{
    if (const int rc = checkOpenAllowed())
        return rc;
    FiscalStorage* fn = m_device.modelProfile().capFN ? m_device.module<FiscalStorage>() : nullptr;
    // A correction made of items is the newer format's; the older one builds it in one step.
    if (correction && (!fn || fn->ffdVersion() <= Ffd105))
        return NoSuchSetting;
    // The shift is opened before the FN is asked. If checkReceipt or begin then refuses, the newly
    // opened shift stays open.
    if (const int rc = ensureShift(cashier))
        return rc;
    if (fn) {
        if (const int rc = fn->checkReceipt(correction ? ffd::DocCorrectionReceipt : ffd::DocReceipt))
            return rc;
        if (const int rc = fn->begin(correction ? OpenCorrection : OpenReceipt))
            return rc;
    }
    // Cleared only after the FN has begun the document, so a refusal above keeps the previous
    // state, including any composite in progress.
    clearReceipt();
    m_open = true;
    m_kind = kind;
    m_correction = correction;
    m_nds20 = nds20;
    m_cashier = cashier;
    setMode();
    return 0;
}

int ReceiptEngine::taxRate(int row) const
{
    // Column 1 of the item's row in table 6 gives the rate setting. vatRate turns that, together
    // with the receipt's nds20 flag, into the rate that includedVat and itemTlv use.
    return vatRate(row, int(m_device.tables().intValue(6, row, 1)), m_nds20);
}

// Checks and completes the item in a fixed order: limits, attributes with their table 13 defaults,
// quantity and amount, VAT, then the marking code. Every refusal comes before the item is printed
// or stored. The item is appended only after printPending has put the head and all earlier items
// on paper.
int ReceiptEngine::addItem(ReceiptLine l, int operationType)
{
    if (!m_open)
        return ReceiptClosed;
    // An operationType of 0 skips the check. Any other value must map to the kind the receipt was
    // opened with.
    if (operationType != 0) {
        const auto k = kindFromOperationType(operationType);
        if (!k)
            return D_BADPARAM;
        if (*k != m_kind)
            return WrongReceiptType;
    }
    const TableStore& t = m_device.tables();
    const int maxItems = int(t.intValue(CoreTable, 1, MaxItems));
    // A table value of 0 or less means a limit of 1000. With MaxItems set to 50, the 51st item is
    // refused.
    if (m_items.size() >= (maxItems > 0 ? maxItems : 1000))
        return ItemLimit;
    // An FFD text longer than its tag allows is refused, never cut.
    if (l.name.size() > ffd::tagInfo(1030)->maxLength)
        return TagMalformed;
    if (l.price < Currency())
        return D_BADPARAM;
    if (l.price > MaxAmount)
        return PriceRange;
    // Fractions of a kopeck are refused when strict is set and rounded otherwise.
    if (!wholeKopecks(l.price)) {
        if (strict)
            return D_BADPARAM;
        l.price = roundKopecks(l.price);
    }
    // Left-out attributes take the register's defaults.
    if (l.tax == 0 && !strict)
        l.tax = int(t.intValue(CoreTable, 1, DefTax));
    // When strict is set, a tax of 0 is not replaced and so fails here. The department below is
    // defaulted in either mode.
    if (l.tax < 1 || l.tax > TaxCount)
        return D_BADPARAM;
    if (l.department == 0)
        l.department = int(t.intValue(CoreTable, 1, DefDepartment));
    if (l.department < 1 || l.department > DepartmentCount)
        return DepartmentRange;
    if (l.paymentType == 0 && !strict)
        l.paymentType = int(t.intValue(CoreTable, 1, DefPaymentType));
    if (l.paymentType < 1 || l.paymentType > 7)
        return D_BADPARAM;
    if (l.paymentItem == 0 && !strict)
        l.paymentItem = int(t.intValue(CoreTable, 1, DefPaymentItem));
    // Payment items 1..27 and 30..33 are accepted. For example, 28 and 29 are refused.
    if (l.paymentItem < 1 || (l.paymentItem > 27 && !marked(l.paymentItem)))
        return D_BADPARAM;
    if (!validMeasure(l.measure))
        return D_BADPARAM;
    // A status on a good that is not marked is an error when strict is set and is silently dropped
    // otherwise.
    if (!marked(l.paymentItem) && l.status != 0) {
        if (strict)
            return D_BADPARAM;
        l.status = 0;
    }
    // Accepted statuses are 0 (none), 1..6 and 255.
    if (l.status != 0 && l.status != 255 && (l.status < 1 || l.status > 6))
        return D_BADPARAM;

    const FiscalStorage* fn = m_device.modelProfile().capFN ? m_device.module<FiscalStorage>() : nullptr;
    std::optional<Currency> computed;
    // A fractional quantity is given as numerator/denominator. It is refused on an older-format FN
    // and must satisfy 0 < numerator ≤ denominator. The quantity then becomes one whole unit and
    // the amount is the price's fraction, for example 1/3 of the price.
    if (l.denominator != 0) {
        if (fn && fn->ffdVersion() <= Ffd105)
            return NoSuchSetting;
        if (l.numerator <= 0 || l.denominator <= 0 || l.numerator > l.denominator)
            return D_BADPARAM;
        l.quantity = QuantityScale;
        computed = fractionAmount(l.price, l.numerator, l.denominator);
    } else {
        // Nothing sold is no item: the FN takes no quantity of 0.
        if (l.quantity <= 0 || l.quantity > MaxQuantity)
            return QuantityRange;
        // When lineAmount or fractionAmount gives no value, the item is refused with SumRange.
        computed = lineAmount(l.price, l.quantity);
    }
    if (!computed)
        return SumRange;
    // A caller-given amount is checked against the computed one. The difference is counted in
    // raw()/100, the unit the TLV writes sums in. With a tolerance of 2, a gap of 3 is refused
    // unless the table 17 control field is set to 0.
    if (!l.amountGiven) {
        l.amount = *computed;
    } else {
        if (l.amount < Currency() || l.amount > MaxAmount || !wholeKopecks(l.amount))
            return SumRange;
        const QVariant control = t.value(17, 1, ItemSumControl);
        const qint64 tolerance = qMax<qint64>(0, t.intValue(17, 1, ItemSumTolerance));
        const qint64 diff = qAbs(l.amount.raw() - computed->raw()) / 100;
        if ((!control.isValid() || control.toLongLong() != 0) && diff > tolerance)
            return WrongItemSum;
    }
    // The receipt total, with this item added, must stay within MaxAmount.
    if (subtotal() + l.amount > MaxAmount)
        return TotalOverflow;
    // A given VAT must be whole kopecks and no more than the item amount. Without a given VAT it
    // is computed from the tax row's rate.
    if (l.vatGiven) {
        if (l.vat < Currency() || !wholeKopecks(l.vat))
            return D_BADPARAM;
        if (l.vat > l.amount)
            return TaxOverSum;
    } else {
        l.vat = includedVat(l.amount, taxRate(l.tax));
    }
    // A marked good is sold only with a code the FN checked and the cashier accepted.
    MarkingStore* marking = fn ? m_device.module<MarkingStore>() : nullptr;
    if (marking)
        marking->followFn();
    // A code is demanded only with an FN and marking support, a marked payment item and a
    // newer-format FN.
    const bool needsCode = marking && marked(l.paymentItem) && fn->ffdVersion() > Ffd105;
    if (needsCode) {
        if (const int rc = marking->checkItemCode())
            return rc;
    }
    // The size is checked before the accepted code is taken, so a refused item leaves the code in
    // the marking store for the next try.
    if (itemTlv(l).size() > MaxItemTlv + 4)
        return FnTlvTooBig;
    if (needsCode)
        l.mark = marking->takeItemCode();
    // The head, or the item before, goes on paper now: this one waits for what is bound to it.
    printPending();
    // Not written through: a receipt still open when the register stops is cancelled anyway,
    // and a write per item would make receipts slow.
    m_items.append(l);
    // The new item is still unprinted, so addItemTags and adjustLast may change it before a later
    // printPending prints it.
    return 0;
}

// Adds tags to the last item only. The change is tried on a copy, so a rejected tag set or an item
// that grows too big leaves the item unchanged.
int ReceiptEngine::addItemTags(const QByteArray& sent)
{
    if (!m_open)
        return ReceiptClosed;
    if (m_items.isEmpty())
        return WrongSequence;
    const QByteArray tlv = withFullInns(sent);
    if (const int rc = checkTags(tlv, TagPlace::Item))
        return rc;
    ReceiptLine l = m_items.last();
    l.tags += tlv;
    if (itemTlv(l).size() > MaxItemTlv + 4)
        return FnTlvTooBig;
    m_items.last() = l;
    return 0;
}

int ReceiptEngine::stornoItem(const ReceiptLine& s)
{
    if (!m_open)
        return ReceiptClosed;
    if (s.price < Currency() || s.quantity <= 0)
        return D_BADPARAM;
    // What is taken back was printed first.
    printPending();
    // Rounded the same way addItem rounds, so a storno sent with the original unrounded price
    // still matches.
    const Currency price = strict ? s.price : roundKopecks(s.price);
    const int department = s.department != 0 ? s.department : int(m_device.tables().intValue(CoreTable, 1, DefDepartment));
    // Searches from the newest item back. A match needs the same price and department, the same
    // tax and payment item when those are given, a whole (not fractional) quantity and at least
    // the quantity taken back.
    for (int i = int(m_items.size()) - 1; i >= 0; --i) {
        ReceiptLine& l = m_items[i];
        if (l.price != price || l.department != department || (s.tax != 0 && s.tax != l.tax) || l.denominator != 0
            || l.quantity < s.quantity || (s.paymentItem != 0 && s.paymentItem != l.paymentItem))
            continue;
        // Taking back the full quantity removes the item. A smaller quantity reduces it.
        if (l.quantity == s.quantity) {
            // The code of a marked item taken back is the FN's again, for another item.
            if (!l.mark.code.isEmpty())
                if (MarkingStore* marking = m_device.module<MarkingStore>())
                    marking->returnItemCode(l.mark.code);
            printStorno(l, l.quantity, l.amount);
            m_items.removeAt(i);
            // printPending above printed every item, so after the removal all remaining items
            // count as printed.
            m_printedItems = int(m_items.size());
            return 0;
        }
        // Part of an item whose sum was changed cannot be taken back: which part had the discount?
        if (l.amountGiven || l.discount != Currency() || l.charge != Currency())
            return NoSuchOperation;
        // The remainder is recomputed from the price. For 3 units at 10.00 with 1 taken back, the
        // amount becomes 20.00 and the storno line shows 30.00 − 20.00 = 10.00.
        const auto amount = lineAmount(l.price, l.quantity - s.quantity);
        if (!amount)
            return SumRange;
        printStorno(l, s.quantity, l.amount - *amount);
        l.quantity -= s.quantity;
        l.amount = *amount;
        // A computed VAT follows the new amount. A given VAT is only capped at it.
        if (!l.vatGiven)
            l.vat = includedVat(l.amount, taxRate(l.tax));
        else if (l.vat > l.amount)
            l.vat = l.amount;
        return 0;
    }
    return NoSuchOperation;
}

// Applies to the last item one of four changes: a discount, a charge, or a storno of either one.
// The storno can take back at most what was given earlier.
int ReceiptEngine::adjustLast(bool charge, bool storno, Currency amount)
{
    if (!m_open)
        return ReceiptClosed;
    if (m_items.isEmpty())
        return WrongSequence;
    if (amount < Currency())
        return D_BADPARAM;
    if (amount > MaxAmount)
        return SumRange;
    if (!wholeKopecks(amount)) {
        if (strict)
            return D_BADPARAM;
        amount = roundKopecks(amount);
    }
    ReceiptLine& l = m_items.last();
    // A discount cannot be larger than the item's current amount.
    if (!storno && !charge && amount > l.amount)
        return DiscountOverTotal;
    if (!storno && charge && subtotal() + amount > MaxAmount)
        return ChargeRange;
    // For example, with a discount of 5.00 on the item, a discount storno of 6.00 is refused.
    if (storno && amount > (charge ? l.charge : l.discount))
        return NoSuchOperation;
    // A discount storno raises the total, so it must stay within MaxAmount.
    if (storno && !charge && subtotal() + amount > MaxAmount)
        return TotalOverflow;
    // A charge or a discount storno raises the amount. A discount or a charge storno lowers it.
    const bool up = charge != storno;
    l.amount += up ? amount : -amount;
    Currency& given = charge ? l.charge : l.discount;
    given += storno ? -amount : amount;
    if (!l.vatGiven)
        l.vat = includedVat(l.amount, taxRate(l.tax));
    else if (l.vat > l.amount)
        l.vat = l.amount;
    // An item not yet printed shows it with its own lines; one on paper already gets a line now.
    if (m_printedItems == m_items.size()) {
        // Equality means the last item is already on paper, for example after a storno ran
        // printPending. Otherwise renderReceiptItem prints the item later with its discount and
        // charge.
        Printout p(m_device);
        const QString what = charge ? (storno ? QStringLiteral("СТОРНО НАДБАВКИ") : QStringLiteral("НАДБАВКА"))
                                    : (storno ? QStringLiteral("СТОРНО СКИДКИ") : QStringLiteral("СКИДКА"));
        p.pair(what, u'=' + amount.toString(2), p.font(21));
        printReceiptPart(p.lines);
    }
    return 0;
}

void ReceiptEngine::printPending()
{
    if (!m_open)
        return;
    // The head is printed once per receipt and carries the next document number from ShiftModel.
    if (!m_headPrinted) {
        m_headPrinted = true;
        // The receipt counts as the register's next document when it is closed or cancelled.
        printReceiptPart(renderReceiptHead(m_device, m_correction, int(m_kind), cashierName(m_device, m_cashier),
                                           m_device.module<ShiftModel>()->documentNumber() + 1));
    }
    // Prints every item not yet printed, together with the discount and charge it holds at that
    // moment.
    while (m_printedItems < m_items.size()) {
        const ReceiptLine& l = m_items[m_printedItems++];
        printReceiptPart(renderReceiptItem(m_device, itemTlv(l), l.discount, l.charge, m_nds20));
    }
}

// The printed lines are also kept in m_paper. That lets close store the whole receipt for
// repeatLast and lets saveMemory hand it over.
void ReceiptEngine::printReceiptPart(const PrintLines& lines)
{
    printPart(m_device, lines);
    m_paper += lines;
    m_device.markDirty();
}

void ReceiptEngine::printStorno(const ReceiptLine& item, qint64 quantity, Currency amount)
{
    Printout p(m_device);
    const int f = p.font(21);
    // The quantity with as few decimals as it needs.
    QString q = QString::number(quantity / QuantityScale);
    // The fraction is padded to six digits and its trailing zeros are dropped. A remainder of
    // 500000 gives "500000" and then "5", so the line reads "2.5" for two and a half.
    if (const qint64 part = quantity % QuantityScale) {
        QString decimals = QStringLiteral("%1").arg(part, 6, 10, QChar(u'0'));
        while (decimals.endsWith(u'0'))
            decimals.chop(1);
        q += u'.' + decimals;
    }
    p.center(QStringLiteral("СТОРНО"), f);
    p.text(item.name, f);
    p.pair(QStringLiteral("%1 X %2").arg(q, item.price.toString(2)), u'=' + amount.toString(2), f);
    printReceiptPart(p.lines);
}

// Ends a receipt that was opened but got no items. The FN document is cancelled and the mode is
// restored, and unlike cancel it is not counted as a cancelled receipt in the shift.
void ReceiptEngine::dropEmpty()
{
    if (!m_open || !m_items.isEmpty())
        return;
    if (FiscalStorage* fn = m_device.modelProfile().capFN ? m_device.module<FiscalStorage>() : nullptr)
        fn->cancelDocument();
    clearReceipt();
    setMode();
}

// Builds one item's TLV, wrapped in 1059. addItem and addItemTags use it for size checks,
// printPending for printing and close for the receipt body.
QByteArray ReceiptEngine::itemTlv(const ReceiptLine& l) const
{
    TlvWriter w;
    w.byte(1214, quint8(l.paymentType));
    w.byte(1212, quint8(l.paymentItem));
    w.string(1030, l.name);
    w.vln(1079, quint64(l.price.raw() / 100));
    // The quantity with its decimals, as few as it needs.
    qint64 q = l.quantity;
    // Trailing zeros are taken off the quantity. For example, 1500000 passes through 150000,
    // 15000, 1500 and 150 to 15, leaving 15 with 1 decimal.
    int decimals = 6;
    while (decimals > 0 && q % 10 == 0) {
        q /= 10;
        --decimals;
    }
    w.fvln(1023, q, decimals);
    // A fractional quantity also goes as a nested 1291 holding its numerator and denominator.
    if (l.denominator != 0) {
        TlvWriter f;
        f.vln(1293, quint64(l.numerator));
        f.vln(1294, quint64(l.denominator));
        w.stlv(1291, f);
    }
    const FiscalStorage* fn = m_device.modelProfile().capFN ? m_device.module<FiscalStorage>() : nullptr;
    // The measure is written without an FN or with a newer-format FN only.
    if (!fn || fn->ffdVersion() > Ffd105)
        w.byte(2108, quint8(l.measure));
    // A marked good carries the status it gets by this sale: the one given, else the one its
    // code was checked for.
    const int status = l.status != 0 ? l.status : l.mark.itemStatus;
    if (status != 0)
        w.byte(2110, quint8(status));
    // The code's product-code TLV, the code itself, 2102 and the check status all go in only when
    // the item carries an accepted code.
    if (!l.mark.code.isEmpty()) {
        w.raw(MarkingStore::itemProductCode(l.mark.code));
        w.bytes(2000, l.mark.code);
        w.byte(2102, 0); // the code processed as the format's current mode has it
        w.byte(2106, quint8(l.mark.checkStatus));
    }
    w.byte(1199, quint8(ffdVatCode(l.tax)));
    w.vln(1043, quint64(l.amount.raw() / 100));
    // The VAT sum is left out at a zero rate unless the caller gave one.
    if (taxRate(l.tax) > 0 || l.vatGiven)
        w.vln(1200, quint64(l.vat.raw() / 100));
    w.raw(l.tags);
    return TlvWriter().stlv(1059, w).data();
}

// Chooses the receipt's taxation system as a single bit. The allowed bits come from the FN's last
// registration, or 0x3F without an FN or registrations.
std::optional<int> ReceiptEngine::taxSystem(int requested) const
{
    const FiscalStorage* fn = m_device.module<FiscalStorage>();
    const int registered = fn && !fn->registrations().isEmpty() ? fn->registrations().last().taxType : 0x3F;
    // Isolates the lowest set bit. A registered mask of 0b0110 gives 0b0010.
    const int lowest = registered & -registered;
    if (requested == 0)
        return lowest ? std::optional<int>(lowest) : std::nullopt;
    // One system per receipt, one of those registered.
    if ((requested & (requested - 1)) != 0 || (requested & registered) == 0)
        return strict || !lowest ? std::nullopt : std::optional<int>(lowest);
    // A request with several bits set, such as 0b0011, or one not registered, falls back to the
    // lowest registered bit. When strict is set, or nothing is registered, it is refused instead.
    return requested;
}

// Works on a copy of the items so every refusal before the FN write leaves the receipt open and
// unchanged. Only after the FN accepts does it update the marking store, finish the paper, count
// the receipt in the shift and clear it.
int ReceiptEngine::close(const ReceiptClose& in, Currency& change, FnStamp& stamp)
{
    if (!m_open)
        return ReceiptClosed;
    if (m_items.isEmpty())
        return WrongSequence;
    FiscalStorage* fn = m_device.modelProfile().capFN ? m_device.module<FiscalStorage>() : nullptr;
    const TableStore& t = m_device.tables();

    // Rounding down to the rouble is a discount taken off the last items first, as is a
    // discount on the receipt; a charge goes onto the last item.
    QVector<ReceiptLine> items = m_items;
    // Rounding is in kopecks, 0..99, and cannot exceed the subtotal.
    if (in.rounding < 0 || in.rounding > 99 || Currency::fromKopecks(in.rounding) > subtotal())
        return D_BADPARAM;
    if (in.discount < Currency() || in.charge < Currency() || !wholeKopecks(in.discount) || !wholeKopecks(in.charge))
        return D_BADPARAM;
    if (Currency::fromKopecks(in.rounding) + in.discount > subtotal())
        return DiscountOverTotal;
    // Each item's share of the receipt's discount and charge, for the shift's registers.
    QVector<Currency> closeDiscount(items.size()), closeCharge(items.size());
    // The receipt's charge goes onto the last item and is recorded as that item's share.
    if (in.charge > Currency()) {
        if (subtotal() + in.charge > MaxAmount)
            return TotalOverflow;
        ReceiptLine& l = items.last();
        l.amount += in.charge;
        closeCharge.last() = in.charge;
        if (!l.vatGiven)
            l.vat = includedVat(l.amount, taxRate(l.tax));
    }
    Currency left = Currency::fromKopecks(in.rounding) + in.discount;
    // The discount and rounding are taken from the last item backward. With items of 30.00 and
    // 5.00 and 7.50 off, the second becomes 0.00 and the first 27.50.
    for (int i = int(items.size()) - 1; i >= 0 && left > Currency(); --i) {
        ReceiptLine& l = items[i];
        const Currency off = qMin(left, l.amount);
        l.amount -= off;
        closeDiscount[i] = off;
        left -= off;
        if (!l.vatGiven)
            l.vat = includedVat(l.amount, taxRate(l.tax));
        else if (l.vat > l.amount)
            l.vat = l.amount;
    }
    Currency total;
    std::array<Currency, TaxCount> turnover{}, vat{};
    for (const ReceiptLine& l : items) {
        total += l.amount;
        turnover[size_t(l.tax - 1)] += l.amount;
        vat[size_t(l.tax - 1)] += l.vat;
    }
    // VAT sums the caller computed replace the register's, row by row.
    for (int r = 0; r < TaxCount; ++r) {
        const Currency given = in.vat[size_t(r)];
        // A zero means the caller gave no VAT for that row. Rows from the seventh on are used only
        // with addTaxes.
        if (given == Currency() || (r >= 6 && !in.addTaxes))
            continue;
        if (given < Currency() || !wholeKopecks(given) || given > MaxAmount)
            return D_BADPARAM;
        if (given > turnover[size_t(r)])
            return TaxOverSum;
        vat[size_t(r)] = given;
    }

    // Payments by the FN's kinds (table 5): 1 cash, 2 electronic, 3 prepayment, 4 credit, 5 counter-provision.
    std::array<Currency, 5> byKind{};
    // Payment type p+1 is mapped to its kind by table 5, field 2. The clamp makes a setting of 0
    // count as cash and anything over 5 as the fifth kind.
    for (int p = 0; p < PaymentCount; ++p) {
        const Currency s = in.payments[size_t(p)];
        if (s < Currency() || s > MaxAmount || !wholeKopecks(s))
            return D_BADPARAM;
        const int k = qBound(1, int(t.intValue(5, p + 1, 2)), 5);
        byKind[size_t(k - 1)] += s;
    }
    Currency other;
    for (int k = 1; k < 5; ++k)
        other += byKind[size_t(k)];
    // Cash is settled separately from the other kinds, which give no change.
    const Settlement settlement = settle(total, byKind[0], other);
    if (settlement.error)
        return settlement.error;
    change = settlement.change;

    const auto tax = taxSystem(in.taxType);
    if (!tax)
        return NotRegisteredTax;

    // The shift's totals: each payment type as paid, the change from the cash.
    Receipt r;
    r.kind = m_kind;
    r.cashier = m_cashier;
    r.correction = m_correction;
    r.change = change;
    r.payments = in.payments;
    // The shift counts items at their own sums and the discounts and charges, given to an item
    // or to the receipt, apart, as the register's discount and charge registers hold them.
    for (qsizetype n = 0; n < items.size(); ++n) {
        const ReceiptLine& l = items[n];
        const ReceiptLine& given = m_items[n];
        ReceiptItem i;
        i.department = l.department;
        i.tax = l.tax;
        i.discount = given.discount + closeDiscount[n];
        i.charge = given.charge + closeCharge[n];
        i.amount = l.amount + i.discount - i.charge;
        r.discount += i.discount;
        r.charge += i.charge;
        i.taxAmount = l.vat;
        i.quantity = l.quantity / 1000;
        i.name = l.name;
        i.wareCode = l.wareCode;
        r.items.append(i);
    }
    // Change comes from the cash of the first type; other types counted as cash give none.
    if (change > r.payments[0])
        return D_BADPARAM;
    ShiftModel* shift = m_device.module<ShiftModel>();
    // The shift is asked before the FN, so a refusal from the shift leaves nothing written.
    if (const int rc = shift->checkReceipt(r))
        return rc;

    TlvWriter body;
    body.string(1021, cashierName(m_device, m_cashier));
    // The cashier's INN from table 2, field 3, padded with spaces to 12 characters.
    if (const QString inn = tableText(m_device, 2, qBound(1, m_cashier, CashierCount), 3); !inn.isEmpty())
        body.string(1203, inn.leftJustified(12, u' '));
    body.byte(1055, quint8(*tax));
    for (const ReceiptLine& l : items)
        body.raw(itemTlv(l));
    // The cash tag carries the cash paid minus the change.
    body.vln(1031, quint64((byKind[0] - change).raw() / 100));
    body.vln(1081, quint64(byKind[1].raw() / 100));
    body.vln(1215, quint64(byKind[2].raw() / 100));
    body.vln(1216, quint64(byKind[3].raw() / 100));
    body.vln(1217, quint64(byKind[4].raw() / 100));
    // VAT of the receipt by rate: rows 1, 2, 3 (the sum at 0 %), 4 (the sum without VAT), 5, 6.
    const std::pair<int, int> vatTags[] = {{1, 1102}, {2, 1103}, {5, 1106}, {6, 1107}};
    // VAT is written for rows 1, 2, 5 and 6 only when they have turnover. Rows 3 and 4 carry their
    // turnover instead.
    for (const auto& [row, tag] : vatTags)
        if (turnover[size_t(row - 1)] != Currency())
            body.vln(tag, quint64(vat[size_t(row - 1)].raw() / 100));
    if (turnover[2] != Currency())
        body.vln(1104, quint64(turnover[2].raw() / 100));
    if (turnover[3] != Currency())
        body.vln(1105, quint64(turnover[3].raw() / 100));
    if (fn)
        body.byte(1209, quint8(fn->ffdVersion()));

    // The codes sold make a sale notification; the FN refuses the receipt when it has no room.
    QVector<AcceptedCode> codes;
    for (const ReceiptLine& l : items)
        if (!l.mark.code.isEmpty())
            codes.append(l.mark);
    MarkingStore* marking = fn ? m_device.module<MarkingStore>() : nullptr;
    // Room for the sale notification is checked before the FN writes the receipt.
    if (marking && !marking->canHoldNotification(codes))
        return McTableFull;
    if (fn) {
        const int type = m_correction ? ffd::DocCorrectionReceipt : ffd::DocReceipt;
        // The receipt's kind is passed as index plus 1.
        if (const int rc = fn->receipt(type, int(m_kind) + 1, total, body.data(), stamp))
            return rc;
        if (marking) {
            marking->addNotification(stamp.number, stamp.fiscalSign, codes);
            marking->receiptEnded(true);
        }
    }
    // What is not on paper yet goes before the end, under the number the head carries.
    printPending();
    // The shift is counted only after the FN has taken the receipt.
    shift->addReceipt(r);
    // Without an FN, or without a stored document, the tail is rendered from an empty TLV.
    const QByteArray document = fn && fn->document(stamp.number) ? fn->document(stamp.number)->tlv : QByteArray();
    const PrintedDocument tail = renderReceiptTail(m_device, document, r, in.text, change, m_nds20,
                                                   {in.discount, Currency::fromKopecks(in.rounding), in.charge});
    // Copied before clearReceipt empties m_paper. repeatLast then reprints the paper lines
    // followed by the tail.
    const PrintLines printed = m_paper;
    clearReceipt();
    setMode();
    emitDocument(m_device, tail);
    m_lastDocument = printed + tail.lines;
    m_lastQr = tail.qr;
    m_device.markDirty();
    return 0;
}

// Cancels the open receipt, counts it in the shift at its subtotal and prints the cancel line.
// With no receipt open it can still end a document that mode 8 shows as open.
int ReceiptEngine::cancel()
{
    if (!m_open) {
        // A document another part of the register left open ends as well.
        if ((m_device.state().mode & 0x0F) != 8)
            return D_WRONGSTATE;
        // With no receipt of its own, only the FN document is cancelled and the mode restored.
        // Nothing is counted in the shift.
        if (FiscalStorage* fn = m_device.modelProfile().capFN ? m_device.module<FiscalStorage>() : nullptr)
            fn->cancelDocument();
        setMode();
        return 0;
    }
    // Taken before clearReceipt, since the shift counts the cancelled receipt at this sum.
    const Currency total = subtotal();
    // Pending items are printed before the cancel line only when the receipt has items.
    if (!m_items.isEmpty())
        printPending();
    if (FiscalStorage* fn = m_device.modelProfile().capFN ? m_device.module<FiscalStorage>() : nullptr) {
        fn->cancelDocument();
        // Nothing was sold: the items' codes are saved again for the next receipt.
        if (MarkingStore* marking = m_device.module<MarkingStore>())
            marking->receiptEnded(false);
    }
    m_device.module<ShiftModel>()->addCancelledReceipt(m_kind, m_cashier, total);
    clearReceipt();
    setMode();
    Printout p(m_device);
    p.center(QStringLiteral("ЧЕК АННУЛИРОВАН"), p.font(20));
    printLines(m_device, p.lines);
    return 0;
}

// Makes an older-format correction in one step, from totals alone and without opening a receipt.
// The shift counts it as one item of the full sum with tax 0.
int ReceiptEngine::correction105(const Correction105& in, FnStamp& stamp, int& receiptNumber, int cashier)
{
    FiscalStorage* fn = m_device.modelProfile().capFN ? m_device.module<FiscalStorage>() : nullptr;
    if (!fn)
        return D_NOTSUPPORTED;
    if (m_open)
        return D_RECEIPTOPEN;
    if (fn->ffdVersion() > Ffd105)
        return NoSuchSetting;
    // Only correction types 0 and 1 and calculation signs 1 and 3 are accepted.
    if (in.correctionType < 0 || in.correctionType > 1 || (in.calculationSign != 1 && in.calculationSign != 3))
        return D_BADPARAM;
    auto bad = [](Currency c) { return c < Currency() || c > MaxAmount || !wholeKopecks(c); };
    if (bad(in.total))
        return D_BADPARAM;
    for (Currency c : in.payments)
        if (bad(c))
            return D_BADPARAM;
    for (Currency c : in.vat)
        if (bad(c))
            return D_BADPARAM;
    Currency other;
    for (int i = 1; i < 5; ++i)
        other += in.payments[size_t(i)];
    const Settlement s = settle(in.total, in.payments[0], other);
    if (s.error)
        return s.error;
    if (s.change != Currency())
        return D_BADPARAM; // a correction gives no change
    const auto tax = taxSystem(in.taxType);
    if (!tax)
        return NotRegisteredTax;
    // Continues only when the FN has no document open or has a correction open.
    if (fn->openDocument() != OpenNone && fn->openDocument() != OpenCorrection)
        return FnWrongState;
    if (const int rc = ensureShift(cashier))
        return rc;

    Receipt r;
    r.kind = *kindFromOperationType(in.calculationSign);
    r.cashier = cashier;
    r.correction = true;
    r.payments[0] = in.payments[0];
    // The shift sees the first payment as is and every other payment summed into the second.
    r.payments[1] = other;
    ReceiptItem item;
    item.amount = in.total;
    item.tax = 0;
    r.items.append(item);
    ShiftModel* shift = m_device.module<ShiftModel>();
    if (const int rc = shift->checkReceipt(r))
        return rc;

    TlvWriter body;
    body.string(1021, cashierName(m_device, cashier));
    body.byte(1173, quint8(in.correctionType));
    body.byte(1055, quint8(*tax));
    const int payTags[] = {1031, 1081, 1215, 1216, 1217};
    // Unlike close, all five payment tags and six VAT tags are written, including those that are
    // zero.
    for (int i = 0; i < 5; ++i)
        body.vln(payTags[i], quint64(in.payments[size_t(i)].raw() / 100));
    const int vatTags[] = {1102, 1103, 1104, 1105, 1106, 1107};
    for (int i = 0; i < 6; ++i)
        body.vln(vatTags[i], quint64(in.vat[size_t(i)].raw() / 100));
    body.byte(1209, quint8(fn->ffdVersion()));
    if (const int rc = fn->receipt(ffd::DocCorrectionReceipt, in.calculationSign, in.total, body.data(), stamp))
        return rc;
    shift->addReceipt(r);
    receiptNumber = fn->receiptNumber();
    const FnDocument* doc = fn->document(stamp.number);
    // Printed and kept for repeatLast like any other document.
    remember(renderReceipt(m_device, doc ? doc->tlv : QByteArray(), r, QString(), Currency(), false));
    return 0;
}

int ReceiptEngine::cash(bool in, int cashier, Currency amount)
{
    if (m_open)
        return D_RECEIPTOPEN;
    // The amount must be positive, within MaxAmount and whole kopecks.
    if (amount <= Currency() || amount > MaxAmount || !wholeKopecks(amount))
        return D_BADPARAM;
    if (const int rc = ensureShift(cashier))
        return rc;
    ShiftModel* shift = m_device.module<ShiftModel>();
    // A refusal from the shift comes before anything is printed or kept.
    if (const int rc = in ? shift->addCashIn(cashier, amount) : shift->addCashOut(cashier, amount))
        return rc;
    remember(renderCashDocument(m_device, in, cashier, amount));
    return 0;
}

int ReceiptEngine::repeatLast()
{
    if (m_open)
        return D_RECEIPTOPEN;
    // With nothing kept yet, for example after reset, NoDocument is returned.
    if (m_lastDocument.isEmpty())
        return NoDocument;
    PrintedDocument copy{m_lastDocument, m_lastQr};
    // The copy line goes on top of a copy, and the kept document stays as it was.
    copy.lines.prepend({1, QStringLiteral("КОПИЯ")});
    emitDocument(m_device, copy);
    return 0;
}

// Prints a finished document and keeps it, with its QR, as the one repeatLast reprints.
void ReceiptEngine::remember(const PrintedDocument& doc)
{
    emitDocument(m_device, doc);
    m_lastDocument = doc.lines;
    m_lastQr = doc.qr;
    m_device.markDirty();
}

// ---- composite tags ----

int ReceiptEngine::beginComposite(int tag)
{
    // The fractional quantity is put together for the TLV of a marking-code check; sent for an
    // item or the document it is refused there, as the register forms it itself.
    if (!isComposite(tag) && tag != 1291)
        return TagMalformed;
    // A new begin drops any children gathered for an earlier composite.
    m_compositeTag = tag;
    m_composite.clear();
    return 0;
}

int ReceiptEngine::addToComposite(const QByteArray& childTlv)
{
    // Only children that pass checkChild for the open tag are added.
    if (m_compositeTag == 0)
        return WrongSequence;
    const QByteArray child = withFullInns(childTlv);
    if (const int rc = checkChild(m_compositeTag, child))
        return rc;
    const ffd::TagInfo* info = ffd::tagInfo(m_compositeTag);
    // Children are limited by the open tag's maxLength. A tag with no entry has no limit here.
    if (info && m_composite.size() + child.size() > info->maxLength)
        return FnTlvTooBig;
    m_composite += child;
    return 0;
}

int ReceiptEngine::takeComposite(int tag, QByteArray& tlv)
{
    // The state is taken and cleared before the checks, so even a refused take ends the composite
    // and it must be begun again.
    const int open = m_compositeTag;
    const QByteArray children = m_composite;
    m_compositeTag = 0;
    m_composite.clear();
    if (open == 0)
        return WrongSequence;
    if (tag != open)
        return D_BADPARAM;
    TlvWriter inner;
    inner.raw(children);
    // The gathered children are wrapped under the tag as one STLV.
    tlv = TlvWriter().stlv(tag, inner).data();
    return 0;
}

} // namespace vkkt
