/*
 * Keeps the register's ware base: wares by code, each with a name, price, department and four tax
 * rows, saved to and restored from JSON and served to the ware commands. update() is the only
 * place an entry is added or replaced, so load() goes through it and drops whatever it refuses.
 * takeWare() fills a receipt line from a ware when the command asks for a ware code.
 * GetWareBaseCashRegs joins what the open receipt holds of a ware (inReceipt) with the shift's
 * totals from ShiftModel.
 */
#include "vkkt/shift/wares.h"
#include "vkkt/shift/receipt.h"
#include "vkkt/shift/receiptmath.h"
#include "protocol/codepages.h"
#include "protocol/resultcodes.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {

constexpr int NoSuchWare = D_NODATA;
constexpr int BaseFull = 0x5D; // no room for another ware

// Sums are kept as strings of the raw value, so a 64-bit amount survives JSON, whose numbers are
// doubles.
QJsonValue sumJson(Currency c) { return QString::number(c.raw()); }
Currency sumFromJson(const QJsonValue& v) { return Currency::fromRaw(v.toString().toLongLong()); }

// Code 0 is excluded: on a receipt item it means "not a ware of the ware base".
bool validCode(int code) { return code >= 1 && code <= WareBase::MaxCode; }

} // namespace

void WareBase::reset(const ModelProfile&)
{
    m_wares.clear();
}

QJsonValue WareBase::save() const
{
    QJsonArray list;
    for (auto it = m_wares.begin(); it != m_wares.end(); ++it) {
        const Ware& w = it.value();
        QJsonArray taxes;
        for (int t : w.taxes)
            taxes.append(t);
        list.append(QJsonObject{{QStringLiteral("code"), it.key()}, {QStringLiteral("name"), w.name},
                                {QStringLiteral("price"), sumJson(w.price)}, {QStringLiteral("department"), w.department},
                                {QStringLiteral("taxes"), taxes}});
    }
    return QJsonObject{{QStringLiteral("wares"), list}};
}

// Entries are added to whatever the base already holds; the base is not cleared first.
void WareBase::load(const QJsonValue& value)
{
    const QJsonObject o = value.toObject();
    for (const QJsonValue& v : o.value(u"wares").toArray()) {
        const QJsonObject j = v.toObject();
        const int code = j.value(u"code").toInt();
        Ware w;
        w.name = j.value(u"name").toString();
        w.price = sumFromJson(j.value(u"price"));
        w.department = j.value(u"department").toInt();
        const QJsonArray taxes = j.value(u"taxes").toArray();
        for (int i = 0; i < 4; ++i)
            w.taxes[size_t(i)] = taxes.at(i).toInt();
        // What this register would not have taken is not taken from the file either.
        update(code, w);
    }
}

// The ware is written only on success; on NoSuchWare the caller's ware is left as it was.
int WareBase::read(int code, Ware& ware)
{
    const auto it = m_wares.constFind(code);
    if (it == m_wares.constEnd())
        return NoSuchWare;
    ware = it.value();
    return 0;
}

// Department may be 0..16 and each tax row 0..4. The price must lie between zero and MaxAmount in
// whole kopecks, and the name, in CP1251, may hold at most MaxName bytes.
int WareBase::update(int code, const Ware& ware)
{
    if (!validCode(code) || ware.department < 0 || ware.department > DepartmentCount)
        return D_BADPARAM;
    for (int t : ware.taxes)
        if (t < 0 || t > 4)
            return D_BADPARAM;
    if (ware.price < Currency() || ware.price > MaxAmount || !wholeKopecks(ware.price))
        return D_BADPARAM;
    if (UnicodeToCp1251(ware.name).size() > MaxName)
        return D_BADPARAM;
    // Only a new code is refused when the base is full. With MaxWares wares stored, replacing an
    // existing code still succeeds, while a new code gets 0x5D.
    if (!m_wares.contains(code) && m_wares.size() >= MaxWares)
        return BaseFull;
    m_wares[code] = ware;
    m_device.markDirty();
    return 0;
}

int WareBase::remove(int code)
{
    // QMap::remove returns how many entries went; 0 means the code was absent.
    if (!m_wares.remove(code))
        return NoSuchWare;
    m_device.markDirty();
    return 0;
}

// The open receipt has a single kind, so at most one of the four sums is nonzero. All four are
// zero when there is no receipt engine or no open receipt.
std::array<Currency, KindCount> WareBase::inReceipt(int code) const
{
    std::array<Currency, KindCount> r{};
    const ReceiptEngine* e = m_device.module<ReceiptEngine>();
    if (e && e->isOpen())
        for (const ReceiptLine& l : e->items())
            if (l.wareCode == code)
                r[size_t(e->kind())] += l.amount;
    return r;
}

int takeWare(Device& d, const Context& c, ReceiptLine& l)
{
    // Without UseWareCode the line is left untouched and the call succeeds.
    if (!c.in.toBool(P::UseWareCode))
        return 0;
    WareBase* base = d.module<WareBase>();
    Ware w;
    const int code = c.in.toInt(P::WareCode);
    if (const int rc = base ? base->read(code, w) : int(D_NOTSUPPORTED))
        return rc;
    l.wareCode = code;
    l.name = w.name;
    l.price = w.price;
    l.department = w.department;
    // The line takes the first nonzero of the ware's four tax rows, so taxes {0, 3, 2, 0} give tax
    // 3, and all zeros give none.
    l.tax = 0;
    for (int t : w.taxes)
        if (t != 0) {
            l.tax = t;
            break;
        }
    return 0;
}

void registerWareCommands(Device& d)
{
    // Each command lambda keeps a reference to the module that addModule returns.
    auto& base = d.addModule(std::make_unique<WareBase>(d));
    d.addCommand(MethodId::ReadWare, Access::Operator, [&base](Context& c) {
        Ware w;
        if (const int rc = base.read(c.in.toInt(P::WareCode), w))
            return rc;
        c.out.set(P::Department, w.department);
        c.out.setCurrency(P::Price, w.price);
        c.out.set(P::StringForPrinting, w.name);
        // Tax1..Tax4 map to taxes[0..3] in order.
        const P taxes[] = {P::Tax1, P::Tax2, P::Tax3, P::Tax4};
        for (int i = 0; i < 4; ++i)
            c.out.set(taxes[i], w.taxes[size_t(i)]);
        return 0;
    });
    d.addCommand(MethodId::UpdateWare, Access::Operator, [&base](Context& c) {
        Ware w;
        w.department = c.in.toInt(P::Department);
        w.price = c.in.toCurrency(P::Price);
        w.name = c.in.toString(P::StringForPrinting);
        const P taxes[] = {P::Tax1, P::Tax2, P::Tax3, P::Tax4};
        for (int i = 0; i < 4; ++i)
            w.taxes[size_t(i)] = c.in.toInt(taxes[i]);
        return base.update(c.in.toInt(P::WareCode), w);
    });
    d.addCommand(MethodId::RemoveWare, Access::Operator, [&base](Context& c) { return base.remove(c.in.toInt(P::WareCode)); });
    d.addCommand(MethodId::GetWareBaseCashRegs, Access::Operator, [&d, &base](Context& c) {
        Ware w;
        const int code = c.in.toInt(P::WareCode);
        if (const int rc = base.read(code, w))
            return rc;
        c.out.set(P::WareCode, code);
        // The pairs name each kind explicitly, because the properties go sale, buy, return of
        // sale, return of buy, while Kind puts IncomeReturn second.
        const std::pair<P, Kind> receipt[] = {{P::RegSaleRec, Kind::Income}, {P::RegBuyRec, Kind::Expense},
                                              {P::RegSaleReturnRec, Kind::IncomeReturn}, {P::RegBuyReturnRec, Kind::ExpenseReturn}};
        const std::pair<P, Kind> shift[] = {{P::RegSaleSession, Kind::Income}, {P::RegBuySession, Kind::Expense},
                                            {P::RegSaleReturnSession, Kind::IncomeReturn}, {P::RegBuyReturnSession, Kind::ExpenseReturn}};
        const auto open = base.inReceipt(code);
        for (const auto& [p, k] : receipt)
            c.out.setCurrency(p, open[size_t(k)]);
        const ShiftModel* shiftModel = d.module<ShiftModel>();
        // Without a shift model, the shift registers read zero rather than failing the command.
        const auto shiftTotals = shiftModel ? shiftModel->wareTotals(code) : std::array<Currency, KindCount>{};
        for (const auto& [p, k] : shift)
            c.out.setCurrency(p, shiftTotals[size_t(k)]);
        return 0;
    });
}

} // namespace vkkt
