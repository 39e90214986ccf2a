// The register's ware base: wares written, read back and removed, the refusals of what it cannot
// hold, items sold by ware code and the registers they move (in the receipt, for the shift), and
// the base kept across a restart.
#include "devicecall.h"
#include "testenv.h"
#include "userdata.h"
#include "vkkt/core/device.h"
#include "vkkt/shift/wares.h"
#include "protocol/innrnm.h"
#include "protocol/resultcodes.h"

#include <QtTest>

using namespace zelmor;
using devicecall::Reply;
using vkkt::Device;

namespace {

// The INN is used both as the taxpayer number and to build the registration number, so the two
// agree.
const QString Inn = QStringLiteral("7700000009");

// Forwards to devicecall::call, with empty input by default; the Reply carries the error code and
// the output fields.
Reply call(Device& d, MethodId id, const FieldValues& in = {}) { return devicecall::call(d, id, in); }

// Registers the virtual register so that receipts and shifts can run. The registration number is
// built from Inn and the device's own serial, user data is filled in, and the FN report's error
// code (0 on success) is returned.
int registerKkt(Device& d)
{
    FieldValues in;
    in.set(PropId::INN, Inn);
    in.set(PropId::KKTRegistrationNumber, MakeRNM(QStringLiteral("1"), Inn, d.serialNumber()));
    in.set(PropId::TaxType, 1);
    in.set(PropId::WorkMode, 0);
    userdata::fill(d);
    return call(d, MethodId::FNBuildRegistrationReport, in).error;
}

// Fields for UpdateWare. The defaults give a ware priced 12.34, in department 3, named Молоко,
// with tax group 2 in the first slot and 0 in the other three.
FieldValues ware(int code, const char* price = "12.34", int department = 3, const QString& name = QStringLiteral("Молоко"),
                 std::array<int, 4> taxes = {2, 0, 0, 0})
{
    FieldValues in;
    in.set(PropId::WareCode, code);
    // The price is given as decimal text, so refusal cases can pass amounts such as -1 or 1.005 to
    // UpdateWare.
    in.setCurrency(PropId::Price, *Currency::parse(QString::fromLatin1(price)));
    in.set(PropId::Department, department);
    in.set(PropId::StringForPrinting, name);
    const PropId t[] = {PropId::Tax1, PropId::Tax2, PropId::Tax3, PropId::Tax4};
    for (int i = 0; i < 4; ++i)
        in.set(t[i], taxes[size_t(i)]);
    return in;
}

// Only the ware code, which ReadWare, RemoveWare and GetWareBaseCashRegs use as their key.
FieldValues code(int c)
{
    FieldValues in;
    in.set(PropId::WareCode, c);
    return in;
}

// An item by ware code: its price and department come from the base.
FieldValues byCode(int c, double quantity)
{
    FieldValues in;
    // UseWareCode makes the device take the item from the base; without it the fields given here
    // are sold as they stand, as fnItemFromTheBase checks.
    in.set(PropId::UseWareCode, true);
    in.set(PropId::WareCode, c);
    in.set(PropId::Quantity, quantity);
    in.setCurrency(PropId::Price, Currency::fromUnits(999)); // not the ware's: not taken
    return in;
}

// The same item by the FN's item command, into a receipt opened of the kind of the legacy
// receipt type (0 sale, 1 buy, 2 return of a sale, 3 return of a buy).
int fnItem(Device& d, int type, const FieldValues& item)
{
    // Maps the legacy receipt type to the FN check type: 0 gives 1, 1 gives 3, 2 gives 2, 3 gives
    // 4. type must be in 0..3, since it indexes this table directly.
    static const int sign[] = {1, 3, 2, 4};
    FieldValues in = item;
    in.set(PropId::CheckType, sign[type]);
    in.set(PropId::Tax1, 4);
    in.set(PropId::PaymentTypeSign, 4);
    in.set(PropId::PaymentItemSign, 1);
    // A name is added only when the caller gave none; an item by code carries none, so this
    // fallback name shows whether the base's name replaced it.
    if (!in.contains(PropId::StringForPrinting))
        in.set(PropId::StringForPrinting, QStringLiteral("Не из базы"));
    return call(d, MethodId::FNOperation, in).error;
}

// Opens a receipt of the given type and returns its error code; registersByKind passes the legacy
// index 0..3 straight through.
int open(Device& d, int type)
{
    FieldValues in;
    in.set(PropId::CheckType, type);
    return call(d, MethodId::OpenCheck, in).error;
}

// Reads one cash register. A failed read returns -1 in units, so a comparison fails visibly
// instead of matching zero.
Currency cashReg(Device& d, int n)
{
    FieldValues in;
    in.set(PropId::RegisterNumber, n);
    const Reply r = call(d, MethodId::GetCashReg, in);
    return r.error == 0 ? Currency::fromRaw(r.out.toInt64(PropId::ContentsOfCashRegister)) : Currency::fromUnits(-1);
}

// Closes the receipt with the sum paid in Summ1; for example, "22" pays for a receipt of 21.00 +
// 1.00.
int closeCash(Device& d, const char* sum)
{
    FieldValues in;
    in.setCurrency(PropId::Summ1, *Currency::parse(QString::fromLatin1(sum)));
    return call(d, MethodId::CloseCheck, in).error;
}

// RegSaleRec … RegBuyReturnSession as text, in the order of the page.
QStringList regs(Device& d, int c)
{
    // A failed call gives a single "error N" entry, so QCOMPARE shows the code instead of eight
    // zeros.
    const Reply r = call(d, MethodId::GetWareBaseCashRegs, code(c));
    if (r.error != 0)
        return {QStringLiteral("error %1").arg(r.error)};
    QStringList out;
    // Entries 0..3 are the receipt registers and 4..7 the shift's, each group in the order sale,
    // buy, return of a sale, return of a buy; the tests index the list this way.
    for (PropId p : {PropId::RegSaleRec, PropId::RegBuyRec, PropId::RegSaleReturnRec, PropId::RegBuyReturnRec, PropId::RegSaleSession,
                     PropId::RegBuySession, PropId::RegSaleReturnSession, PropId::RegBuyReturnSession})
        out << Currency::fromRaw(r.out.toInt64(p)).toString(2);
    return out;
}

} // namespace

class TstWares : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }

    void writeReadRemove()
    {
        // A device built with an empty path; keptAcrossRestart gives a folder instead and expects
        // the base to survive.
        Device d(QString{});
        // An unknown code reads as D_NODATA, the same answer RemoveWare and GetWareBaseCashRegs
        // give once the ware is gone.
        QCOMPARE(call(d, MethodId::ReadWare, code(7)).error, int(D_NODATA));
        QCOMPARE(call(d, MethodId::UpdateWare, ware(7)).error, 0);
        Reply r = call(d, MethodId::ReadWare, code(7));
        QCOMPARE(r.error, 0);
        QCOMPARE(Currency::fromRaw(r.out.toInt64(PropId::Price)).toString(2), QStringLiteral("12.34"));
        QCOMPARE(r.out.toInt(PropId::Department), 3);
        QCOMPARE(r.out.toString(PropId::StringForPrinting), QStringLiteral("Молоко"));
        QCOMPARE(r.out.toInt(PropId::Tax1), 2);
        QCOMPARE(r.out.toInt(PropId::Tax2), 0);
        // Updated in place.
        QCOMPARE(call(d, MethodId::UpdateWare, ware(7, "1", 0, QStringLiteral("Кефир"), {0, 0, 0, 4})).error, 0);
        r = call(d, MethodId::ReadWare, code(7));
        QCOMPARE(r.out.toString(PropId::StringForPrinting), QStringLiteral("Кефир"));
        QCOMPARE(r.out.toInt(PropId::Tax4), 4);
        QCOMPARE(call(d, MethodId::RemoveWare, code(7)).error, 0);
        QCOMPARE(call(d, MethodId::ReadWare, code(7)).error, int(D_NODATA));
        // A second removal finds nothing, and the ware's registers go with it.
        QCOMPARE(call(d, MethodId::RemoveWare, code(7)).error, int(D_NODATA));
        QCOMPARE(call(d, MethodId::GetWareBaseCashRegs, code(7)).error, int(D_NODATA));
    }

    void refusals_data()
    {
        // Each row breaks one limit and keeps the rest valid. refusals then writes the limits
        // themselves: code 1, department 16, tax group 4 in all four slots and a name of 128
        // characters pass, while code 0, 1000000, department 17, tax group 5 and 129 characters
        // are refused.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("department");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tax");
        QTest::newRow("code 0") << 0 << "1" << 1 << "x" << 0;
        QTest::newRow("negative code") << -5 << "1" << 1 << "x" << 0;
        QTest::newRow("code too large") << 1000000 << "1" << 1 << "x" << 0;
        QTest::newRow("negative price") << 1 << "-1" << 1 << "x" << 0;
        QTest::newRow("fraction of a kopeck") << 1 << "1.005" << 1 << "x" << 0;
        QTest::newRow("department 17") << 1 << "1" << 17 << "x" << 0;
        QTest::newRow("negative department") << 1 << "1" << -1 << "x" << 0;
        QTest::newRow("tax group 5") << 1 << "1" << 1 << "x" << 5;
        QTest::newRow("name of 129") << 1 << "1" << 1 << QString(129, u'ж') << 0;
    }
    void refusals()
    {
        QFETCH(int, code);
        QFETCH(QString, price);
        QFETCH(int, department);
        QFETCH(QString, name);
        QFETCH(int, tax);
        Device d(QString{});
        QCOMPARE(call(d, MethodId::UpdateWare, ware(code, price.toLatin1().constData(), department, name, {tax, 0, 0, 0})).error,
                 int(D_BADPARAM));
        // A refused write leaves the base empty.
        QCOMPARE(d.module<vkkt::WareBase>()->count(), 0);
        QCOMPARE(call(d, MethodId::UpdateWare, ware(1, "1", 16, QString(128, u'ж'), {4, 4, 4, 4})).error, 0); // the limits themselves
    }

    void baseFull()
    {
        Device d(QString{});
        // Fills every code from 1 to MaxWares.
        for (int c = 1; c <= vkkt::WareBase::MaxWares; ++c)
            QCOMPARE(call(d, MethodId::UpdateWare, ware(c)).error, 0);
        // A new code beyond the limit gets 0x5D, while rewriting code 5 is still accepted: the
        // limit counts wares, not writes.
        QCOMPARE(call(d, MethodId::UpdateWare, ware(vkkt::WareBase::MaxWares + 1)).error, 0x5D);
        QCOMPARE(call(d, MethodId::UpdateWare, ware(5, "2")).error, 0); // one already there may change
    }

    // Receipts of each kind move the ware's registers of that kind: the receipt's while it is
    // open, the shift's once it is closed; a cancelled one moves none, a new shift starts at zero.
    // The FN's item command moves them alike.
    void registersByKind_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("index"); // of the receipt register; the shift's is 4 further
        QTest::addColumn<bool>("fn");
        QTest::newRow("sale") << int(MethodId::Sale) << 0 << false;
        QTest::newRow("buy") << int(MethodId::Buy) << 1 << false;
        QTest::newRow("return of a sale") << int(MethodId::ReturnSale) << 2 << false;
        QTest::newRow("return of a buy") << int(MethodId::ReturnBuy) << 3 << false;
        // The FN rows use FNOperation for every kind; the kind comes from the receipt that open
        // and fnItem's CheckType set up.
        QTest::newRow("FN income") << int(MethodId::FNOperation) << 0 << true;
        QTest::newRow("FN expense") << int(MethodId::FNOperation) << 1 << true;
        QTest::newRow("FN income return") << int(MethodId::FNOperation) << 2 << true;
        QTest::newRow("FN expense return") << int(MethodId::FNOperation) << 3 << true;
    }
    void registersByKind()
    {
        QFETCH(int, method);
        QFETCH(int, index);
        QFETCH(bool, fn);
        // sell takes the row's path: either fnItem with the row's kind or the row's legacy method,
        // and always an item by ware code.
        const auto sell = [&](Device& dev, int c, double quantity) {
            return fn ? fnItem(dev, index, byCode(c, quantity)) : call(dev, MethodId(method), byCode(c, quantity)).error;
        };
        Device d(QString{});
        QCOMPARE(registerKkt(d), 0);
        FieldValues cash;
        cash.setCurrency(PropId::Summ1, Currency::fromUnits(1000));
        QCOMPARE(call(d, MethodId::CashIncome, cash).error, 0);
        // Ware 42 costs 10.50 and ware 43 costs 1.00. Selling 2 of 42 and 1 of 43 gives 21.00 and
        // 1.00, a receipt of 22.00 that closeCash(d, "22") pays.
        QCOMPARE(call(d, MethodId::UpdateWare, ware(42, "10.50", 2)).error, 0);
        QCOMPARE(call(d, MethodId::UpdateWare, ware(43, "1")).error, 0);
        const QStringList zero(8, QStringLiteral("0.00"));
        // A new ware starts with all eight registers at zero.
        QCOMPARE(regs(d, 42), zero);

        // Only the FN path opens the receipt first; the legacy methods are called with no receipt
        // open.
        if (fn)
            QCOMPARE(open(d, index), 0);
        QCOMPARE(sell(d, 42, 2), 0);
        QCOMPARE(sell(d, 43, 1), 0);
        QStringList expected = zero;
        // Only this kind's receipt register moves for ware 42 (2 × 10.50 = 21.00); ware 43's item
        // stays in its own registers.
        expected[index] = QStringLiteral("21.00");
        QCOMPARE(regs(d, 42), expected);
        QCOMPARE(closeCash(d, "22"), 0);
        // After the close, the receipt register is back at zero and the amount sits in the shift
        // register four places further on.
        expected[index] = QStringLiteral("0.00");
        expected[index + 4] = QStringLiteral("21.00");
        QCOMPARE(regs(d, 42), expected);
        // Ware 43's single 1.00 item shows up in its own shift register.
        QCOMPARE(regs(d, 43)[index + 4], QStringLiteral("1.00"));

        // Cancelled: nothing more for the shift.
        if (fn)
            QCOMPARE(open(d, index), 0);
        QCOMPARE(sell(d, 42, 1), 0);
        QCOMPARE(call(d, MethodId::CancelCheck).error, 0);
        // expected still holds the state after the first close, so this proves the cancelled 10.50
        // moved neither the receipt nor the shift registers.
        QCOMPARE(regs(d, 42), expected);

        // The shift's closing report zeroes the shift registers, so a new shift starts with all
        // eight at zero.
        QCOMPARE(call(d, MethodId::PrintReportWithCleaning).error, 0);
        QCOMPARE(regs(d, 42), zero);
    }

    // The item takes the ware's name, price and department; an unknown code sells nothing.
    void itemFromTheBase()
    {
        Device d(QString{});
        QCOMPARE(registerKkt(d), 0);
        QCOMPARE(call(d, MethodId::UpdateWare, ware(9, "3.00", 5, QStringLiteral("Хлеб"))).error, 0);
        // Lines print as they are sold, not at the close.
        d.clearPrintTape();
        // Code 404 is not in the base: D_NODATA.
        QCOMPARE(call(d, MethodId::Sale, byCode(404, 1)).error, int(D_NODATA));
        QCOMPARE(call(d, MethodId::Sale, byCode(9, 3)).error, 0);
        // Storno of one item by code takes 3.00 back: 3 × 3.00 − 3.00 = 6.00 in the receipt's sale
        // register.
        FieldValues storno = byCode(9, 1);
        QCOMPARE(call(d, MethodId::Storno, storno).error, 0);
        QCOMPARE(regs(d, 9)[0], QStringLiteral("6.00"));
        // Paid with exactly 6, the total after the storno.
        QCOMPARE(closeCash(d, "6"), 0);
        // The tape must carry the base's name; on failure the whole tape is printed.
        QVERIFY2(d.printTape().join(u'\n').contains(QStringLiteral("Хлеб")), qPrintable(d.printTape().join(u'\n')));
        QCOMPARE(regs(d, 9)[4], QStringLiteral("6.00"));
    }

    // By the FN's item command: the ware's name, price, department and tax over the caller's;
    // without UseWareCode the code is no ware's and the caller's item is sold.
    void fnItemFromTheBase()
    {
        Device d(QString{});
        QCOMPARE(registerKkt(d), 0);
        // Ware 9 has its tax in the second slot, so the base's tax differs from the Tax1 of 4 that
        // fnItem sends.
        QCOMPARE(call(d, MethodId::UpdateWare, ware(9, "3.00", 5, QStringLiteral("Хлеб"), {0, 2, 0, 0})).error, 0);
        QCOMPARE(open(d, 0), 0);
        d.clearPrintTape();
        // Read before the items and compared after, so amounts left by earlier receipts do not
        // count; register 4 is taken as department 5 and register 0 as department 1.
        const Currency department5 = cashReg(d, 4), department1 = cashReg(d, 0);
        FieldValues unknown = byCode(404, 1);
        QCOMPARE(fnItem(d, 0, unknown), int(D_NODATA));
        FieldValues item = byCode(9, 3);
        // The caller asks for department 1, but the base's department 5 is used, as the register
        // differences below confirm.
        item.set(PropId::Department, 1);
        QCOMPARE(fnItem(d, 0, item), 0);
        // plain keeps code 9 but turns UseWareCode off and sets quantity 1 and price 1. It is sold
        // as given, in department 1, under the fallback name fnItem adds.
        FieldValues plain = item;
        plain.set(PropId::UseWareCode, false);
        plain.set(PropId::Quantity, 1.0);
        plain.setCurrency(PropId::Price, Currency::fromUnits(1));
        QCOMPARE(fnItem(d, 0, plain), 0);
        Reply sub = call(d, MethodId::CheckSubTotal);
        // 10.00 = 3 × 3.00 from the base + 1 × 1.00 as given; the caller's price of 999 on the
        // coded item was not taken.
        QCOMPARE(Currency::fromRaw(sub.out.toInt64(PropId::Summ1)).toString(2), QStringLiteral("10.00"));
        // Only the item from the base moves ware 9's register: 9.00, not 10.00.
        QCOMPARE(regs(d, 9)[0], QStringLiteral("9.00"));
        QCOMPARE(closeCash(d, "10"), 0);
        const QString tape = d.printTape().join(u'\n');
        QVERIFY2(tape.contains(QStringLiteral("Хлеб")), qPrintable(tape));
        // Exactly one line carries the fallback name, so the coded item printed the base's name
        // instead.
        QCOMPARE(tape.count(QStringLiteral("Не из базы")), 1);
        // The 9.00 went to department 5 and the 1.00 to department 1.
        QCOMPARE(cashReg(d, 4) - department5, Currency::fromUnits(9));
        QCOMPARE(cashReg(d, 0) - department1, Currency::fromUnits(1));
        QCOMPARE(regs(d, 9)[4], QStringLiteral("9.00"));
    }

    void keptAcrossRestart()
    {
        // Both devices use this folder; the first is destroyed at the end of the inner block,
        // before the second opens it.
        QTemporaryDir dir;
        {
            Device d(dir.path());
            QCOMPARE(registerKkt(d), 0);
            QCOMPARE(call(d, MethodId::UpdateWare, ware(77, "5")).error, 0);
            QCOMPARE(call(d, MethodId::Sale, byCode(77, 2)).error, 0);
            QCOMPARE(closeCash(d, "10"), 0);
            QCOMPARE(call(d, MethodId::Sale, byCode(77, 1)).error, 0); // left open
        }
        Device d(dir.path());
        QCOMPARE(call(d, MethodId::ReadWare, code(77)).out.toString(PropId::StringForPrinting), QStringLiteral("Молоко"));
        // The closed receipt's 2 × 5 = 10.00 is in the shift sale register, while the receipt left
        // open shows nothing in the receipt registers.
        QCOMPARE(regs(d, 77), (QStringList{"0.00", "0.00", "0.00", "0.00", "10.00", "0.00", "0.00", "0.00"}));
    }
};

// A test main without widgets.
QTEST_GUILESS_MAIN(TstWares)
#include "tst_wares.moc"
