/*
 * Renders receipts and cash documents as printed lines. Most content is read from the fiscal
 * document's TLV, with the receipt model as a fallback when no document is present. The print mask
 * in table 17 decides, tag by tag, what appears, through printedUnderMask. Head, item and tail can
 * be rendered separately, or a whole receipt at once, or a copy rebuilt from the stored TLV alone.
 * The render functions only build PrintLines; emitDocument is the step that sends lines, the QR
 * graphic and the cut to the device.
 */
#include "vkkt/shift/receiptprint.h"
#include "vkkt/fn/fn.h"
#include "vkkt/print/tape.h"
#include "vkkt/shift/receiptmath.h"
#include "vkkt/shift/shift.h"
#include "protocol/ffd.h"

#include <qrencode.h>

#include <map>

namespace vkkt {

using namespace zelmor;

namespace {

// Field numbers in table 17, read from row 1.
constexpr int MaskField = 12; // table 17
constexpr int QrField = 5;
constexpr int QrModuleField = 6;

bool bit(quint32 mask, int b) { return (mask >> b) & 1u; }

// Amounts print with a leading "=" and two decimals.
QString money(Currency c) { return u'=' + c.toString(2); }
// Reads a tag's unsigned value as a count of kopecks.
Currency kopecks(const ffd::Tlv& t) { return Currency::fromKopecks(qint64(ffd::toUInt(t))); }

// Indexed by the receipt kind from 0; the copy derives that index from tag 1054 minus 1.
const char* const KindTitles[KindCount] = {"ПРИХОД", "ВОЗВРАТ ПРИХОДА", "РАСХОД", "ВОЗВРАТ РАСХОДА"};

// On a 20 % receipt, codes 1 and 3 take the 20 % labels; an unknown code gives an empty label.
QString vatName(int ffdCode, bool nds20)
{
    switch (ffdCode) {
    case 1: return nds20 ? QStringLiteral("НДС 20%") : QStringLiteral("НДС 22%");
    case 2: return QStringLiteral("НДС 10%");
    case 3: return nds20 ? QStringLiteral("НДС 20/120") : QStringLiteral("НДС 22/122");
    case 4: return QStringLiteral("НДС 10/110");
    case 5: return QStringLiteral("НДС 0%");
    case 6: return QStringLiteral("БЕЗ НДС");
    case 7: return QStringLiteral("НДС 5%");
    case 8: return QStringLiteral("НДС 7%");
    case 9: return QStringLiteral("НДС 5/105");
    case 10: return QStringLiteral("НДС 7/107");
    }
    return QString();
}

// Values outside 1..7 give an empty line.
QString paymentTypeName(int v)
{
    static const char* const names[] = {"ПРЕДОПЛАТА 100%", "ПРЕДОПЛАТА", "АВАНС", "ПОЛНЫЙ РАСЧЕТ",
                                        "ЧАСТИЧНЫЙ РАСЧЕТ И КРЕДИТ", "ПЕРЕДАЧА В КРЕДИТ", "ОПЛАТА КРЕДИТА"};
    return v >= 1 && v <= 7 ? QString::fromUtf8(names[v - 1]) : QString();
}

// A value not in the map, 28 for one, prints as its bare number.
QString paymentItemName(int v)
{
    static const std::map<int, const char*> names{
        {1, "ТОВАР"}, {2, "ПОДАКЦИЗНЫЙ ТОВАР"}, {3, "РАБОТА"}, {4, "УСЛУГА"}, {5, "СТАВКА АЗАРТНОЙ ИГРЫ"},
        {6, "ВЫИГРЫШ АЗАРТНОЙ ИГРЫ"}, {7, "ЛОТЕРЕЙНЫЙ БИЛЕТ"}, {8, "ВЫИГРЫШ ЛОТЕРЕИ"}, {9, "ПРЕДОСТАВЛЕНИЕ РИД"},
        {10, "ПЛАТЕЖ"}, {11, "АГЕНТСКОЕ ВОЗНАГРАЖДЕНИЕ"}, {12, "ВЫПЛАТА"}, {13, "ИНОЙ ПРЕДМЕТ РАСЧЕТА"},
        {14, "ИМУЩЕСТВЕННОЕ ПРАВО"}, {15, "ВНЕРЕАЛИЗАЦИОННЫЙ ДОХОД"}, {16, "СТРАХОВЫЕ ВЗНОСЫ"}, {17, "ТОРГОВЫЙ СБОР"},
        {18, "ТУРИСТИЧЕСКИЙ НАЛОГ"}, {19, "ЗАЛОГ"}, {20, "РАСХОД"}, {21, "ВЗНОСЫ НА ОПС ИП"}, {22, "ВЗНОСЫ НА ОПС"},
        {23, "ВЗНОСЫ НА ОМС ИП"}, {24, "ВЗНОСЫ НА ОМС"}, {25, "ВЗНОСЫ НА ОСС"}, {26, "ПЛАТЕЖ КАЗИНО"}, {27, "ВЫДАЧА ДС"},
        {30, "АТНМ"}, {31, "АТМ"}, {32, "ТНМ"}, {33, "ТМ"}};
    const auto it = names.find(v);
    return it != names.end() ? QString::fromUtf8(it->second) : QString::number(v);
}

// An unknown code gives an empty unit, so the item's quantity line then shows no unit.
QString measureName(int code)
{
    static const std::map<int, const char*> names{
        {0, "шт."}, {10, "г"}, {11, "кг"}, {12, "т"}, {20, "см"}, {21, "дм"}, {22, "м"}, {30, "кв. см"}, {31, "кв. дм"},
        {32, "кв. м"}, {40, "мл"}, {41, "л"}, {42, "куб. м"}, {50, "кВт ч"}, {51, "Гкал"}, {70, "сут."}, {71, "ч"},
        {72, "мин"}, {73, "с"}, {80, "Кбайт"}, {81, "Мбайт"}, {82, "Гбайт"}, {83, "Тбайт"}};
    const auto it = names.find(code);
    return it != names.end() ? QString::fromUtf8(it->second) : QString();
}

// Only a single tax-system bit has a name; a combination such as 3 prints as its number.
QString taxSystemName(int bits)
{
    switch (bits) {
    case 1: return QStringLiteral("ОСН");
    case 2: return QStringLiteral("УСН ДОХОД");
    case 4: return QStringLiteral("УСН ДОХОД-РАСХОД");
    case 8: return QStringLiteral("ЕНВД");
    case 16: return QStringLiteral("ЕСХН");
    case 32: return QStringLiteral("ПСН");
    }
    return QString::number(bits);
}

// Which mask bit governs a tag, and whether a set bit asks for it (true) or suppresses it.
struct MaskRule {
    int bit;
    bool printWhenSet;
};
// A tag absent from this map always prints. Tag 1228 is printed only when its bit is set; every
// other tag listed is suppressed when its bit is set.
const std::map<int, MaskRule>& maskRules()
{
    static const std::map<int, MaskRule> m{
        {1048, {MaskUser, false}}, {1009, {MaskAddress, false}}, {1187, {MaskPlace, false}},
        {1117, {MaskSenderEmail, false}}, {1008, {MaskCustomerContact, false}}, {1212, {MaskItemSign, false}},
        {1060, {MaskFnsSite, false}}, {1199, {MaskItemVat, false}}, {1200, {MaskItemVat, false}},
        {1227, {MaskCustomerName, false}}, {1222, {MaskAgent, false}}, {1223, {MaskAgent, false}},
        {1005, {MaskAgent, false}}, {1016, {MaskAgent, false}}, {1026, {MaskAgent, false}}, {1044, {MaskAgent, false}},
        {1073, {MaskAgent, false}}, {1074, {MaskAgent, false}}, {1075, {MaskAgent, false}},
        {1224, {MaskSupplier, false}}, {1171, {MaskSupplier, false}}, {1225, {MaskSupplier, false}},
        {1226, {MaskSupplier, false}}, {1229, {MaskExcise, false}}, {1230, {MaskCountry, false}},
        {2106, {MaskCheckResult, false}}, {2108, {MaskMeasure, false}}, {1228, {MaskCustomerInn, true}},
    };
    return m;
}

// Elements printed by their own lines, not as "name: value".
bool ownLine(int tag)
{
    switch (tag) {
    case 1012: case 1020: case 1021: case 1031: case 1037: case 1038: case 1040: case 1041: case 1042: case 1048:
    case 1054: case 1055: case 1059: case 1077: case 1081: case 1102: case 1103: case 1104: case 1105: case 1106:
    case 1107: case 1013: case 1018: case 1009: case 1203: case 1209: case 1215: case 1216: case 1217:
        return true;
    }
    return false;
}

// A composite is flattened into its children's "name: value" lines. The mask is checked on the
// composite first, so suppressing it hides all its children. Elements whose value text is empty
// print nothing.
void printTags(Printout& p, const QVector<ffd::Tlv>& tags, quint32 mask, int font)
{
    for (const ffd::Tlv& t : tags) {
        if (ownLine(t.tag) || !printedUnderMask(t.tag, mask))
            continue;
        // A tag the registry types as STLV counts as a composite even with no children, and then
        // prints nothing.
        if (!t.children.isEmpty() || ffd::tagInfo(t.tag) && ffd::tagInfo(t.tag)->type == ffd::TagType::STLV) {
            printTags(p, t.children, mask, font);
            continue;
        }
        const QString value = ffd::valueText(t).trimmed();
        if (!value.isEmpty())
            p.pair(ffd::tagName(t.tag), value, font);
    }
}

} // namespace

// Reads four flag bits. Example: 0x0F gives [М+]; 0x01 (checked but not positive) gives [М-]; 0
// gives a plain [М].
QString checkMark(int checkResult)
{
    const bool checked = checkResult & 0x01, positive = checkResult & 0x02;
    const bool statusChecked = checkResult & 0x04, statusCorrect = checkResult & 0x08;
    if ((checked && !positive) || (statusChecked && !statusCorrect))
        return QStringLiteral("[М-]");
    if (checked && positive && statusChecked && statusCorrect)
        return QStringLiteral("[М+]");
    return QStringLiteral("[М]");
}

bool printedUnderMask(int tag, quint32 mask)
{
    const auto it = maskRules().find(tag);
    if (it == maskRules().end())
        return true;
    // Example: with the mask bit clear, tag 1228 is not printed while tag 1048 is.
    return bit(mask, it->second.bit) == it->second.printWhenSet;
}

namespace {

// Table 17: the switches of the printed receipt.
constexpr int ShiftAndNumberField = 19;
constexpr int FnsSiteField = 20;
constexpr int FnsSiteTableField = 13; // of the FN's table

// A field the table lacks counts as switched on.
bool tableSwitch(Device& d, int table, int field)
{
    const QVariant v = d.tables().value(table, 1, field);
    return !v.isValid() || v.toLongLong() != 0;
}

quint32 printMask(Device& d) { return quint32(d.tables().intValue(17, 1, MaskField)); }

// The document's elements, the outer STLV taken off; empty without a document.
struct DocumentTags {
    bool present = false;
    int type = 0;
    QVector<ffd::Tlv> tags;
    explicit DocumentTags(const QByteArray& tlv)
    {
        const auto parsed = ffd::parse(tlv);
        if (parsed && !parsed->isEmpty()) {
            present = true;
            type = parsed->first().tag;
            tags = parsed->first().children;
        }
    }
    // Answers the first element with the tag among the top-level ones only.
    const ffd::Tlv* value(int tag) const
    {
        for (const ffd::Tlv& t : tags)
            if (t.tag == tag)
                return &t;
        return nullptr;
    }
};

// One pass collects the tags it prints itself, then the fixed lines follow in a set order: name,
// quantity × price, discount, charge, payment item, payment type, VAT. Every other element then
// goes to printTags.
void itemLines(Printout& p, const ffd::Tlv& item, Currency discount, Currency charge, quint32 mask, bool nds20)
{
    const int f = p.font(21);
    QString name, quantity, unit;
    Currency price, amount, vat;
    int code = 0, paymentType = 0, paymentItem = 0, check = -1;
    bool hasVat = false;
    for (const ffd::Tlv& t : item.children) {
        switch (t.tag) {
        case 1030: name = ffd::toString(t); break;
        case 1079: price = kopecks(t); break;
        case 1023:
            // The first 1023 found is kept, but a 1291 fraction with both 1293 and 1294 present
            // replaces it, whatever their order.
            if (quantity.isEmpty())
                quantity = ffd::valueText(t);
            break;
        case 1291: // a fraction of the whole
            if (const ffd::Tlv* n = ffd::find(t.children, 1293); n && ffd::find(t.children, 1294))
                quantity = QStringLiteral("%1/%2").arg(ffd::toUInt(*n)).arg(ffd::toUInt(*ffd::find(t.children, 1294)));
            break;
        case 2108:
            if (printedUnderMask(2108, mask))
                unit = measureName(int(ffd::toUInt(t)));
            break;
        case 1043: amount = kopecks(t); break;
        case 1199: code = int(ffd::toUInt(t)); break;
        case 1200: vat = kopecks(t); hasVat = true; break;
        case 1214: paymentType = int(ffd::toUInt(t)); break;
        case 1212: paymentItem = int(ffd::toUInt(t)); break;
        case 2106: check = int(ffd::toUInt(t)); break;
        }
    }
    // The check mark goes before the name only when the item has tag 2106 and the mask lets it
    // print.
    p.text(check >= 0 && printedUnderMask(2106, mask) ? checkMark(check) + u' ' + name : name, f);
    // Quantity times price is the sum before what the item was given: those follow on lines
    // of their own, so that the lines add up.
    p.pair(QStringLiteral("%1%2 X %3").arg(quantity, unit.isEmpty() ? QString() : u' ' + unit, price.toString(2)),
           money(amount + discount - charge), f);
    // Example: an item sum of 90.00 with a 10.00 discount prints 100.00 on the line above, then
    // СКИДКА =10.00.
    if (discount != Currency())
        p.pair(QStringLiteral("СКИДКА"), money(discount), f);
    if (charge != Currency())
        p.pair(QStringLiteral("НАДБАВКА"), money(charge), f);
    if (printedUnderMask(1212, mask))
        p.text(paymentItemName(paymentItem), f);
    // The payment type is printed whatever the mask holds; an out-of-range value gives an empty
    // line.
    p.text(paymentTypeName(paymentType), f);
    if (printedUnderMask(1199, mask))
        p.pair(vatName(code, nds20), hasVat ? money(vat) : QString(), f);
    // Tags 2000 and 2102 are left out here along with those already printed, so they do not print
    // at all.
    QVector<ffd::Tlv> rest;
    for (const ffd::Tlv& t : item.children)
        if (t.tag != 1030 && t.tag != 1079 && t.tag != 1023 && t.tag != 1043 && t.tag != 1199 && t.tag != 1200 && t.tag != 1214
            && t.tag != 1212 && t.tag != 1291 && t.tag != 2108 && t.tag != 2106 && t.tag != 2000 && t.tag != 2102)
            rest.append(t);
    printTags(p, rest, mask, f);
}

void headLines(Device& d, Printout& p, bool correction, int kind, const QString& cashier, quint32 documentNumber, quint32 mask)
{
    // The user and address are printed unless their mask bits are set.
    printHeader(d, p, correction ? QStringLiteral("КАССОВЫЙ ЧЕК КОРРЕКЦИИ") : QStringLiteral("КАССОВЫЙ ЧЕК"), documentNumber, cashier,
                !bit(mask, MaskUser), !bit(mask, MaskAddress));
    // A kind outside the table, such as the -1 a copy gets without tag 1054, prints no kind title.
    if (kind >= 0 && kind < KindCount)
        p.center(QString::fromUtf8(KindTitles[kind]), p.font(20));
}

void tailLines(Device& d, Printout& p, PrintedDocument& out, const DocumentTags& doc, const Receipt& r, const QString& text,
               Currency change, bool nds20, const ReceiptAdjustments& adjustments, quint32 mask)
{
    // Order of the tail: free text, whole-receipt adjustments, total, payments, change, VAT by
    // rate, tax system, remaining elements, shift and number, footer, FNS site, then the FN
    // requisites and the QR.
    const int f = p.font(21);
    if (!text.trimmed().isEmpty())
        p.text(text, f);
    if (adjustments.discount != Currency())
        p.pair(QStringLiteral("СКИДКА НА ЧЕК"), money(adjustments.discount), f);
    if (adjustments.rounding != Currency())
        p.pair(QStringLiteral("ОКРУГЛЕНИЕ"), money(adjustments.rounding), f);
    if (adjustments.charge != Currency())
        p.pair(QStringLiteral("НАДБАВКА НА ЧЕК"), money(adjustments.charge), f);

    // Totals and payments.
    const Currency total = doc.value(1020) ? kopecks(*doc.value(1020)) : r.total();
    p.pair(QStringLiteral("ИТОГ"), money(total), p.font(22));
    const std::pair<int, const char*> payments[] = {{1081, "БЕЗНАЛИЧНЫМИ"}, {1215, "ПРЕДВАРИТЕЛЬНАЯ ОПЛАТА (АВАНС)"},
                                                    {1216, "ПОСЛЕДУЮЩАЯ ОПЛАТА (КРЕДИТ)"}, {1217, "ИНАЯ ФОРМА ОПЛАТЫ"}};
    // The document's cash tag has the change taken off, so the change is added back to show what
    // was handed over. Without that tag the expression reduces to payments[0]. Example: tag 1031
    // at 80.00 with change 20.00 prints 100.00.
    const Currency cash = (doc.value(1031) ? kopecks(*doc.value(1031)) : r.payments[0] - change) + change;
    if (cash != Currency())
        p.pair(QStringLiteral("НАЛИЧНЫМИ"), money(cash), f);
    // Each other kind of payment is printed only when the document has it and it is not zero.
    for (const auto& [tag, label] : payments)
        if (doc.value(tag) && kopecks(*doc.value(tag)) != Currency())
            p.pair(QString::fromUtf8(label), money(kopecks(*doc.value(tag))), f);
    if (change != Currency())
        p.pair(QStringLiteral("СДАЧА"), money(change), f);

    // The receipt's VAT by rate: the sums of VAT, and the sums paid at 0 % and without VAT, as
    // the document has them; the newer rates from its items.
    if (!bit(mask, MaskReceiptVat)) {
        // Item VAT summed by rate code. It fills in for any receipt-level tag the document lacks,
        // and it is the only source for codes above 6.
        std::map<int, Currency> byCode;
        for (const ffd::Tlv& item : doc.tags)
            if (item.tag == 1059)
                if (const ffd::Tlv* v = ffd::find(item.children, 1200))
                    if (const ffd::Tlv* c = ffd::find(item.children, 1199))
                        byCode[int(ffd::toUInt(*c))] += kopecks(*v);
        // Receipt-level tags paired with the rate codes they carry; codes 5 and 6 hold sums paid
        // at 0 % and without VAT, not VAT itself.
        const std::pair<int, int> receiptTags[] = {{1102, 1}, {1103, 2}, {1106, 3}, {1107, 4}, {1104, 5}, {1105, 6}};
        for (const auto& [tag, code] : receiptTags) {
            const Currency sum = doc.value(tag) ? kopecks(*doc.value(tag)) : byCode[code];
            if (sum == Currency())
                continue;
            const QString label = code == 5   ? QStringLiteral("СУММА С НДС 0%")
                                  : code == 6 ? QStringLiteral("СУММА БЕЗ НДС")
                                              : QStringLiteral("СУММА ") + vatName(code, nds20);
            p.pair(label, money(sum), f);
        }
        // The later rates, codes 7..10, come from the items alone.
        for (const auto& [code, sum] : byCode)
            if (code > 6 && sum != Currency())
                p.pair(QStringLiteral("СУММА ") + vatName(code, nds20), money(sum), f);
    }
    if (const ffd::Tlv* t = doc.value(1055))
        p.pair(QStringLiteral("СНО"), taxSystemName(int(ffd::toUInt(*t))), f);

    // The document's own attributes (customer, agent, correction basis…) as the mask lets them.
    QVector<ffd::Tlv> rest;
    // The checks' summary is for the electronic form; the items show theirs.
    for (const ffd::Tlv& t : doc.tags)
        if (t.tag != 1059 && t.tag != 2107)
            rest.append(t);
    printTags(p, rest, mask, f);

    // The shift and the receipt's number in it, unless both table 17 and the mask leave them out.
    if ((tableSwitch(d, 17, ShiftAndNumberField) || bit(mask, MaskShiftAndNumber)) && doc.value(1038) && doc.value(1042))
        p.pair(QStringLiteral("СМЕНА %1").arg(ffd::toUInt(*doc.value(1038))), QStringLiteral("ЧЕК %1").arg(ffd::toUInt(*doc.value(1042))), f);

    printFooter(d, p);
    // The site is read from field 13 of the FN's table, and only when a document exists, table 17
    // allows it and the mask does not suppress tag 1060.
    if (doc.present && tableSwitch(d, 17, FnsSiteField) && printedUnderMask(1060, mask)) {
        const QString site = tableText(d, d.modelProfile().layout.fnTable, 1, FnsSiteTableField);
        if (!site.isEmpty())
            p.pair(QStringLiteral("САЙТ ФНС"), site, p.font(21));
    }
    // The FN serial comes from tag 1041, else from the FN module, and the document number from
    // 1040, else 0. The fiscal sign and the QR need the FN to still hold a document with that
    // number; the QR is left out only when table 17 field 5 is 0.
    if (doc.present) {
        const FiscalStorage* fn = d.module<FiscalStorage>();
        const quint32 number = doc.value(1040) ? quint32(ffd::toUInt(*doc.value(1040))) : 0;
        const int rf = p.font(RequisitesFontField);
        p.pair(QStringLiteral("ФН"), doc.value(1041) ? ffd::toString(*doc.value(1041)).trimmed() : fn->serial(), rf);
        p.pair(QStringLiteral("ФД"), QString::number(number), rf);
        if (const FnDocument* stored = fn->document(number)) {
            p.pair(QStringLiteral("ФП"), QString::number(stored->fiscalSign), rf);
            const QVariant qr = d.tables().value(17, 1, QrField);
            if (!qr.isValid() || qr.toLongLong() != 0)
                out.qr = fn->fiscalBarcode(*stored);
        }
    }
}

} // namespace

// The receipt's head alone, with the print mask read at the time of the call.
PrintLines renderReceiptHead(Device& d, bool correction, int kind, const QString& cashier, quint32 documentNumber)
{
    Printout p(d);
    headLines(d, p, correction, kind, cashier, documentNumber, printMask(d));
    return p.lines;
}

// One item's lines from its TLV; a TLV that does not parse gives no lines.
PrintLines renderReceiptItem(Device& d, const QByteArray& itemTlv, Currency discount, Currency charge, bool nds20)
{
    Printout p(d);
    const auto parsed = ffd::parse(itemTlv);
    if (parsed && !parsed->isEmpty())
        itemLines(p, parsed->first(), discount, charge, printMask(d), nds20);
    return p.lines;
}

// The tail alone, with the whole-receipt discount, rounding and charge passed in; the
// whole-receipt renderer below passes none.
PrintedDocument renderReceiptTail(Device& d, const QByteArray& documentTlv, const Receipt& r, const QString& text, Currency change,
                                  bool nds20, const ReceiptAdjustments& adjustments)
{
    PrintedDocument out;
    Printout p(d);
    tailLines(d, p, out, DocumentTags(documentTlv), r, text, change, nds20, adjustments, printMask(d));
    out.lines = p.lines;
    return out;
}

// The document number is the shift model's current one. The receipt counts as a correction when
// either the document type or the model says so.
PrintedDocument renderReceipt(Device& d, const QByteArray& documentTlv, const Receipt& r, const QString& text, Currency change,
                              bool nds20)
{
    PrintedDocument out;
    Printout p(d);
    const quint32 mask = printMask(d);
    const DocumentTags doc(documentTlv);
    headLines(d, p, doc.type == ffd::DocCorrectionReceipt || r.correction, int(r.kind), cashierName(d, r.cashier),
              d.module<ShiftModel>()->documentNumber(), mask);
    // Document items are paired with model items by their order, to take the discount and charge
    // from the model; items beyond the model's count get none.
    for (qsizetype i = 0, n = 0; i < doc.tags.size(); ++i)
        if (doc.tags[i].tag == 1059) {
            const ReceiptItem* given = n < r.items.size() ? &r.items[n] : nullptr;
            itemLines(p, doc.tags[i], given ? given->discount : Currency(), given ? given->charge : Currency(), mask, nds20);
            ++n;
        }
    // Without a document, the model's items print only as name and sum.
    if (!doc.present)
        for (const ReceiptItem& i : r.items)
            p.pair(i.name, money(i.amount), p.font(21));
    tailLines(d, p, out, doc, r, text, change, nds20, {}, mask);
    out.lines = p.lines;
    return out;
}

// Rebuilds a receipt from the stored TLV alone. The kind comes from 1054, the cashier from 1021
// and the number from countDocument, and the VAT labels use the 22 % variant. Discounts and
// charges are recovered item by item below.
PrintedDocument renderReceiptCopy(Device& d, const QByteArray& documentTlv)
{
    PrintedDocument out;
    Printout p(d);
    const quint32 mask = printMask(d);
    const DocumentTags doc(documentTlv);
    const int kind = doc.value(1054) ? int(ffd::toUInt(*doc.value(1054))) - 1 : -1;
    const QString cashier = doc.value(1021) ? ffd::toString(*doc.value(1021)).trimmed() : QString();
    headLines(d, p, doc.type == ffd::DocCorrectionReceipt, kind, cashier, countDocument(d), mask);
    // The document keeps what each item came to: what the price and quantity make besides is
    // the discount or charge it was given, on a line of its own so that the lines add up.
    for (const ffd::Tlv& item : doc.tags)
        if (item.tag == 1059) {
            Currency discount, charge;
            const ffd::Tlv* price = ffd::find(item.children, 1079);
            const ffd::Tlv* quantity = ffd::find(item.children, 1023);
            const ffd::Tlv* amount = ffd::find(item.children, 1043);
            // The quantity value is read as one byte of decimal places, 0..6, followed by a
            // little-endian mantissa; it is then scaled to millionths. Example: 3 places and
            // mantissa 1500 give 1500000, i.e. 1.5.
            if (price && quantity && amount && !ffd::find(item.children, 1291) && quantity->value.size() >= 2
                && quantity->value.size() <= 7 && quint8(quantity->value[0]) <= 6) {
                qint64 mantissa = 0;
                for (qsizetype i = quantity->value.size() - 1; i >= 1; --i)
                    mantissa = mantissa << 8 | quint8(quantity->value[i]);
                // Scaling stops once the value is past MaxQuantity so it cannot overflow; the
                // check below then drops it.
                for (int k = quint8(quantity->value[0]); k < 6 && mantissa <= MaxQuantity; ++k)
                    mantissa *= 10;
                if (const auto gross = mantissa <= MaxQuantity ? lineAmount(kopecks(*price), mantissa) : std::nullopt) {
                    const Currency paid = kopecks(*amount);
                    (*gross > paid ? discount : charge) = *gross > paid ? *gross - paid : paid - *gross;
                }
            }
            itemLines(p, item, discount, charge, mask, false);
        }
    // An empty model, so the tail draws its total and payments from the document alone.
    Receipt none;
    tailLines(d, p, out, doc, none, QString(), Currency(), false, {}, mask);
    out.lines = p.lines;
    return out;
}

PrintedDocument renderCashDocument(Device& d, bool in, int cashier, Currency amount)
{
    PrintedDocument out;
    Printout p(d);
    const ShiftModel* shift = d.module<ShiftModel>();
    // The document number is built from operation register 185 as its low 16 bits and register 186
    // as its high 16 bits.
    const quint32 number = quint32(shift->operationRegister(185)) | (quint32(shift->operationRegister(186)) << 16);
    printHeader(d, p, in ? QStringLiteral("ВНЕСЕНИЕ") : QStringLiteral("ВЫПЛАТА"), number, cashier);
    p.pair(QStringLiteral("СУММА"), money(amount), p.font(22));
    // The drawer's cash as the shift model holds it when the document is rendered.
    p.pair(QStringLiteral("НАЛИЧНОСТЬ В КАССЕ"), money(shift->cash()), p.font(21));
    printFooter(d, p);
    out.lines = p.lines;
    return out;
}

// Prints the lines, then the QR as a 1-bit image, then cuts the paper unless table 1 field 4 is 0;
// an unset field counts as on.
void emitDocument(Device& d, const PrintedDocument& doc)
{
    for (const PrintLine& l : doc.lines)
        d.printLine(l.text, l.font);
    if (!doc.qr.isEmpty()) {
        const QByteArray text = doc.qr.toUtf8();
        // Version 0 lets libqrencode choose the size, at level M in 8-bit mode. If encoding fails,
        // no graphic is added but the cut still follows.
        if (QRcode* code = QRcode_encodeString(text.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1)) {
            // Each QR module becomes scale × scale dots, with scale clamped to 1..8. Example:
            // width 25 at scale 3 is 75 dots square, 10 bytes per row, 750 bytes.
            const int scale = qBound(1, int(d.tables().intValue(17, 1, QrModuleField)), 8);
            const int side = code->width * scale;
            const int bytesPerRow = (side + 7) / 8;
            TapeItem item;
            item.kind = TapeItem::Graphics;
            item.widthDots = side;
            item.image = QByteArray(bytesPerRow * side, '\0');
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    if (code->data[(y / scale) * code->width + x / scale] & 1)
                        item.image[y * bytesPerRow + x / 8] = char(quint8(item.image[y * bytesPerRow + x / 8]) | (1 << (x % 8)));
            QRcode_free(code);
            d.module<PrintTape>()->append(std::move(item));
            d.markDirty();
        }
    }
    const QVariant autoCut = d.tables().value(1, 1, 4);
    if (!autoCut.isValid() || autoCut.toLongLong() != 0)
        d.cut();
}

} // namespace vkkt
