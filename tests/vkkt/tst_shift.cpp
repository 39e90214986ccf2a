// Shifts, their registers and reports, driven by the frames the driver sends; receipts come in
// through the model's API as the receipt commands will bring them.
#include "devicecall.h"
#include "vkkt/core/device.h"
#include "vkkt/core/storage.h"
#include "vkkt/shift/shift.h"
#include "protocol/resultcodes.h"
#include "protocol/wire.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace zelmor;
using vkkt::Device;
using vkkt::Kind;
using vkkt::ShiftModel;

namespace {

// The admin password every call uses unless a step says otherwise; the steps that pass 1 stand for
// a cashier.
constexpr quint32 Admin = 30;
// One hour in milliseconds, the unit setClockOffset takes.
constexpr qint64 HourMs = 3600LL * 1000;

using devicecall::Reply;

Reply call(Device& d, MethodId id, const FieldValues& in = {}, quint32 password = Admin)
{
    return devicecall::call(d, id, in, password);
}

// Keeps only the error code of the reply.
int run(Device& d, MethodId id, quint32 password = Admin) { return call(d, id, {}, password).error; }

// Register reads go out with password 1, so a cashier's password is enough to read every register
// the tests look at.
Reply reg(Device& d, MethodId id, int n)
{
    FieldValues in;
    in.set(PropId::RegisterNumber, n);
    return call(d, id, in, 1);
}

Currency cashReg(Device& d, int n) { return reg(d, MethodId::GetCashReg, n).out.toCurrency(PropId::ContentsOfCashRegister); }
int opReg(Device& d, int n) { return reg(d, MethodId::GetOperationReg, n).out.toInt(PropId::ContentsOfOperationRegister); }
int mode(Device& d) { return call(d, MethodId::GetShortECRStatus).out.toInt(PropId::ECRMode); }

// A QString value goes into the string field; every other value, int included, is written through
// ValueOfFieldInteger after toLongLong().
int writeCell(Device& d, int table, int row, int field, const QVariant& value)
{
    FieldValues in;
    in.set(PropId::TableNumber, table);
    in.set(PropId::RowNumber, row);
    in.set(PropId::FieldNumber, field);
    if (value.typeId() == QMetaType::QString)
        in.set(PropId::ValueOfFieldString, value);
    else
        in.set(PropId::ValueOfFieldInteger, value.toLongLong());
    return call(d, MethodId::WriteTable, in).error;
}

// Runs f on the shift model under the device lock, as a command handler would.
int withShift(Device& d, const std::function<int(ShiftModel&)>& f)
{
    // Stays -1 if the lambda never runs.
    int rc = -1;
    d.control([&](Device& dev) { rc = f(*dev.module<ShiftModel>()); });
    return rc;
}

// Builds a one-item receipt from cashier 1; payments[0] is cash and payments[1] is card, so
// receipt(kind, d, rub(100), {}, rub(100)) is paid wholly by card.
vkkt::Receipt receipt(Kind kind, int department, Currency amount, Currency cash, Currency card = {})
{
    vkkt::Receipt r;
    r.kind = kind;
    r.cashier = 1;
    vkkt::ReceiptItem i;
    i.department = department;
    i.amount = amount;
    r.items = {i};
    r.payments[0] = cash;
    r.payments[1] = card;
    return r;
}

// Amounts are given in kopecks: rub(25050) is 250.50.
Currency rub(qint64 kopecks) { return Currency::fromKopecks(kopecks); }

// The lines printed since `from`.
QStringList printedSince(Device& d, int from) { return d.printTape().mid(from); }

// Both ends are matched against the trimmed line; an empty `end` matches every line, because any
// string ends with an empty one.
bool hasLine(const QStringList& lines, const QString& start, const QString& end = {})
{
    for (const QString& l : lines)
        if (l.trimmed().startsWith(start) && l.trimmed().endsWith(end))
            return true;
    return false;
}

} // namespace

class TstShift : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row is a sequence of commands from a fresh register, with the answer of each.
    void openAndCloseRules()
    {
        struct Step {
            MethodId method;
            int error;
            quint32 password = Admin;
        };
        struct Case {
            const char* name;
            // -1 leaves the fresh device in its starting mode; 8 and 9 put it in a mode first, so
            // the steps can check the refusals listed for it.
            int presetMode; // -1: as it comes
            std::vector<Step> steps;
        };
        const Case cases[] = {
            {"open a closed shift", -1, {{MethodId::OpenSession, 0, 1}}},
            {"open an open shift", -1, {{MethodId::OpenSession, 0}, {MethodId::OpenSession, 0x3C}}},
            {"Z on a closed shift", -1, {{MethodId::PrintReportWithCleaning, 0x3D}}},
            {"Z into the buffer on a closed shift", -1, {{MethodId::PrintZReportInBuffer, 0x3D}}},
            {"Z twice", -1, {{MethodId::OpenSession, 0}, {MethodId::PrintReportWithCleaning, 0}, {MethodId::PrintReportWithCleaning, 0x3D}}},
            {"reopen after Z", -1, {{MethodId::OpenSession, 0}, {MethodId::PrintReportWithCleaning, 0}, {MethodId::OpenSession, 0}}},
            {"empty buffer", -1, {{MethodId::PrintZReportFromBuffer, 0x34}}},
            {"buffer printed once",
             -1,
             {{MethodId::OpenSession, 0}, {MethodId::PrintZReportInBuffer, 0}, {MethodId::PrintZReportFromBuffer, 0}, {MethodId::PrintZReportFromBuffer, 0x34}}},
            {"X with the shift closed", -1, {{MethodId::PrintReportWithoutCleaning, 0}}},
            {"reports with the shift open",
             -1,
             {{MethodId::OpenSession, 0},
              {MethodId::PrintReportWithoutCleaning, 0},
              {MethodId::PrintDepartmentReport, 0},
              {MethodId::PrintTaxReport, 0},
              {MethodId::PrintCashierReport, 0},
              {MethodId::PrintHourlyReport, 0},
              {MethodId::PrintWareReport, 0},
              {MethodId::PrintOperationReg, 0}}},
            {"a cashier may open but not close", -1, {{MethodId::OpenSession, 0, 1}, {MethodId::PrintReportWithCleaning, D_WRONGPASSWORD, 1}}},
            {"a cashier takes no X report", -1, {{MethodId::PrintReportWithoutCleaning, D_WRONGPASSWORD, 1}}},
            {"receipt open", 8, {{MethodId::PrintReportWithoutCleaning, 0x4A}, {MethodId::OpenSession, 0x4A}}},
            {"technological mode", 9, {{MethodId::OpenSession, 0x73}, {MethodId::PrintTaxReport, 0x73}}},
            {"calculation-state report: not before the FN is registered", -1, {{MethodId::FNBuildCalculationStateReport, 0x02}}},
        };
        for (const Case& c : cases) {
            // A fresh device for each case, so no shift or buffer carries over from one case to
            // the next.
            Device d({});
            if (c.presetMode >= 0)
                d.setMode(c.presetMode);
            int i = 0;
            for (const Step& s : c.steps) {
                const int rc = run(d, s.method, s.password);
                // The failure message names the case, the step's index, and the code received
                // against the one expected.
                QVERIFY2(rc == s.error, qPrintable(QStringLiteral("%1, step %2: %3 instead of %4").arg(c.name).arg(i).arg(rc).arg(s.error)));
                ++i;
            }
        }
    }

    void shiftNumberAndModes()
    {
        Device d({});
        // Mode 4 with the shift closed and mode 2 once it is open, as the Z report below shows
        // again.
        QCOMPARE(mode(d), 4);
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        QCOMPARE(mode(d), 2);
        Reply st = call(d, MethodId::GetECRStatus);
        // SessionNumber counts closed shifts, so it stays 0 while the first shift is open and
        // becomes 1 after its Z report.
        QCOMPARE(st.out.toInt(PropId::SessionNumber), 0); // the number of the last closed shift
        QVERIFY(st.out.toBool(PropId::IsFMSessionOpen));
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        QCOMPARE(mode(d), 4);
        st = call(d, MethodId::GetECRStatus);
        QCOMPARE(st.out.toInt(PropId::SessionNumber), 1);
        QVERIFY(!st.out.toBool(PropId::IsFMSessionOpen));
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        // A Z report into the buffer also closes the shift, so the number goes on to 2.
        QCOMPARE(run(d, MethodId::PrintZReportInBuffer), 0);
        QCOMPARE(call(d, MethodId::GetECRStatus).out.toInt(PropId::SessionNumber), 2);
    }

    void twentyFourHours_data()
    {
        QTest::addColumn<qint64>("after");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("receiptError");
        // Rows just below and just above 24 hours, and one far past them, since the switch to mode
        // 3 comes at the 24-hour mark and stays.
        QTest::newRow("a minute before") << 24 * HourMs - 60000 << 2 << 0;
        QTest::newRow("a minute after") << 24 * HourMs + 60000 << 3 << 0x4E;
        QTest::newRow("days after") << 80 * HourMs << 3 << 0x4E;
    }
    void twentyFourHours()
    {
        QFETCH(qint64, after);
        QFETCH(int, mode);
        QFETCH(int, receiptError);
        Device d({});
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        // Shifts the device clock forward by `after` milliseconds from the moment the shift was
        // opened.
        d.setClockOffset(after);
        // The local `mode` hides the helper, so ::mode reaches it.
        QCOMPARE(::mode(d), mode);
        QCOMPARE(call(d, MethodId::GetECRStatus).out.toBool(PropId::IsFM24HoursOver), mode == 3);
        QCOMPARE(withShift(d, [](ShiftModel& s) { return s.addReceipt(receipt(Kind::Income, 1, rub(100), rub(100))); }), receiptError);
        // Even past 24 hours the shift counts as open, so OpenSession still refuses.
        QCOMPARE(run(d, MethodId::OpenSession), 0x3C); // still open
        // Reports are allowed, and the Z report is the way out of mode 3.
        QCOMPARE(run(d, MethodId::PrintReportWithoutCleaning), 0);
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        QCOMPARE(::mode(d), 4);
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        QCOMPARE(::mode(d), 2);
    }

    // A clock set back behind the last closed shift cannot open a new one.
    void clockBeforeTheLastShift_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("error");
        QTest::newRow("with an FN") << "fn" << 0x07;
        QTest::newRow("fiscal memory") << "fm" << 0x7C;
    }
    void clockBeforeTheLastShift()
    {
        QFETCH(QString, profile);
        QFETCH(int, error);
        Device d({}, profile);
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        // One hour back puts the clock before the Z report that was just printed.
        d.setClockOffset(-HourMs);
        QCOMPARE(run(d, MethodId::OpenSession), error);
        // The refused open leaves the shift closed, and going back to offset 0 lets the next open
        // succeed.
        QCOMPARE(mode(d), 4);
        d.setClockOffset(0);
        QCOMPARE(run(d, MethodId::OpenSession), 0);
    }

    // The registers follow the receipts of the shift; a Z report clears what belongs to the shift.
    void registersFollowTheShift()
    {
        Device d({});
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        // 100.00 in department 2, paid 150.00 in cash with 50.00 change: register 72 gets the
        // 100.00 kept, and the drawer (222) ends at 100.00 + 500.00 cash in = 600.00, because the
        // 30.00 return below is paid by card.
        vkkt::Receipt sale = receipt(Kind::Income, 2, rub(10000), rub(15000));
        sale.change = rub(5000);
        sale.items[0].tax = 1;
        sale.items[0].taxAmount = rub(1667);
        sale.items[0].wareCode = 7;
        sale.items[0].name = QStringLiteral("ХЛЕБ");
        QCOMPARE(withShift(d, [&](ShiftModel& s) { return s.addReceipt(sale); }), 0);
        QCOMPARE(withShift(d, [](ShiftModel& s) { return s.addReceipt(receipt(Kind::IncomeReturn, 2, rub(3000), {}, rub(3000))); }), 0);
        QCOMPARE(withShift(d, [](ShiftModel& s) { return s.addCashIn(1, rub(50000)); }), 0);
        QCOMPARE(run(d, MethodId::PrintReportWithoutCleaning), 0);

        struct Cash {
            int n;
            qint64 open, closed; // kopecks, before and after the Z report
        };
        // Income of department d sits in cash register d-1 (1 here for department 2); revenue 235
        // is 100.00 - 30.00 = 70.00; only 223 and 224 keep their values after the Z report.
        const Cash cash[] = {
            {1, 10000, 0},     // income, department 2
            {17, 3000, 0},     // income return, department 2
            {72, 10000, 0},    // income paid in cash, less the change
            {89, 3000, 0},     // income return paid by card
            {136, 1667, 0},    // tax 1 on income
            {176, 10000, 0},   // turnover of tax 1, income
            {216, 10000, 0},   // income total
            {217, 3000, 0},    // income return total
            {220, 50000, 0},   // cash in
            {222, 60000, 0},   // cash in the drawer: emptied by the Z report (table 1 field 2)
            {223, 10000, 10000}, // non-resettable income
            {224, 3000, 3000},
            {235, 7000, 0},    // revenue
        };
        struct Op {
            int n;
            int open, closed;
        };
        // The hourly register is 154 plus the current hour, counting both receipts.
        const int hour = QTime::currentTime().hour();
        const Op ops[] = {
            {1, 1, 0},     // income operations in department 2
            {17, 1, 0},
            {72, 1, 0},    // income receipts
            {73, 1, 0},
            {84, 1, 0},    // cash-in operations
            {150, 1, 1},   // income receipts ever
            {154 + hour, 2, 0},
            {184, 1, 0},   // X reports
            {188, 1, 0},   // income items
            {192, 1, 0},   // wares
            {193, 1, 0},   // cashiers who worked
            {198, 2, 2},   // receipts ever (low word)
            {199, 0, 0},
        };
        // Reads every listed register and compares it with the open or closed column, naming the
        // register on failure.
        auto check = [&](bool closed) {
            for (const Cash& c : cash) {
                const Currency v = cashReg(d, c.n);
                QVERIFY2(v == rub(closed ? c.closed : c.open),
                         qPrintable(QStringLiteral("cash register %1 = %2 (%3)").arg(c.n).arg(v.toString(2)).arg(closed ? "closed" : "open")));
            }
            for (const Op& o : ops) {
                const int v = opReg(d, o.n);
                QVERIFY2(v == (closed ? o.closed : o.open),
                         qPrintable(QStringLiteral("operation register %1 = %2 (%3)").arg(o.n).arg(v).arg(closed ? "closed" : "open")));
            }
        };
        check(false);
        // The document count grows with the Z report itself, so it is compared relative to what it
        // was.
        const int docs = opReg(d, 185);
        QCOMPARE(docs, 5); // open, two receipts, cash in, X
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        check(true);
        QCOMPARE(opReg(d, 185), docs + 1);
        QCOMPARE(opReg(d, 196), 1); // Z reports
    }

    void reportsCountInTheirRegisters_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("reg");
        QTest::newRow("departments") << int(MethodId::PrintDepartmentReport) << 178;
        QTest::newRow("taxes") << int(MethodId::PrintTaxReport) << 179;
        QTest::newRow("cashiers") << int(MethodId::PrintCashierReport) << 180;
        QTest::newRow("hourly") << int(MethodId::PrintHourlyReport) << 181;
        QTest::newRow("wares") << int(MethodId::PrintWareReport) << 182;
        QTest::newRow("operation registers") << int(MethodId::PrintOperationReg) << 183;
        QTest::newRow("X") << int(MethodId::PrintReportWithoutCleaning) << 184;
    }
    void reportsCountInTheirRegisters()
    {
        QFETCH(int, method);
        QFETCH(int, reg);
        Device d({});
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        // All seven report counters start at 0 in a new shift.
        for (int i = 178; i <= 184; ++i)
            QCOMPARE(opReg(d, i), 0);
        QCOMPARE(run(d, MethodId(method)), 0);
        QCOMPARE(run(d, MethodId(method)), 0);
        for (int i = 178; i <= 184; ++i)
            QCOMPARE(opReg(d, i), i == reg ? 2 : 0);
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        QCOMPARE(opReg(d, reg), 0);
    }

    void registerRanges_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("last");
        QTest::addColumn<QList<int>>("pairs"); // low register of each 32-bit pair
        // The FN profile has one operation register more (199 against 198), and its 32-bit pairs
        // start at different registers.
        QTest::newRow("with an FN") << "fn" << 199 << QList<int>{185, 196, 198};
        QTest::newRow("fiscal memory") << "fm" << 198 << QList<int>{185, 195, 197};
    }
    void registerRanges()
    {
        QFETCH(QString, profile);
        QFETCH(int, last);
        QFETCH(QList<int>, pairs);
        Device d({}, profile);
        QCOMPARE(reg(d, MethodId::GetOperationReg, last).error, 0);
        // One past the last operation register and -1 are both refused with D_BADPARAM, as are
        // cash registers 256 and -1; cash register 255 is read fine.
        QCOMPARE(reg(d, MethodId::GetOperationReg, last + 1).error, int(D_BADPARAM));
        QCOMPARE(reg(d, MethodId::GetOperationReg, -1).error, int(D_BADPARAM));
        QCOMPARE(reg(d, MethodId::GetCashReg, 255).error, 0);
        QCOMPARE(reg(d, MethodId::GetCashReg, 256).error, int(D_BADPARAM));
        QCOMPARE(reg(d, MethodId::GetCashReg, -1).error, int(D_BADPARAM));
        for (int low : pairs) {
            const QString lo = reg(d, MethodId::GetOperationReg, low).out.toString(PropId::NameOperationReg);
            const QString hi = reg(d, MethodId::GetOperationReg, low + 1).out.toString(PropId::NameOperationReg);
            QVERIFY2(lo.endsWith(QStringLiteral("(младшее слово)")), qPrintable(lo));
            // The high word's name is the low word's with that one word swapped.
            QCOMPARE(hi, QString(lo).replace(QStringLiteral("младшее"), QStringLiteral("старшее")));
        }
        // Every register has a name.
        for (int n = 0; n <= last; ++n)
            QVERIFY(!reg(d, MethodId::GetOperationReg, n).out.toString(PropId::NameOperationReg).isEmpty());
        for (int n = 0; n < 256; ++n)
            QVERIFY(!reg(d, MethodId::GetCashReg, n).out.toString(PropId::NameCashReg).isEmpty());
    }

    // A receipt the registers cannot take changes none of them.
    void refusedReceiptsChangeNothing()
    {
        Device d({});
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        // Fills cash registers 216 and 0 up to MaxAccumulator with a card payment, leaving the
        // drawer (222) at zero for the cases below.
        QCOMPARE(withShift(d, [](ShiftModel& s) { return s.addReceipt(receipt(Kind::Income, 1, vkkt::MaxAccumulator, {}, vkkt::MaxAccumulator)); }), 0);
        struct Case {
            const char* name;
            vkkt::Receipt r;
            int error;
        };
        vkkt::Receipt noCashier = receipt(Kind::Income, 1, rub(100), rub(100));
        noCashier.cashier = 0;
        vkkt::Receipt tooMuchChange = receipt(Kind::Income, 1, rub(100), rub(100));
        tooMuchChange.change = rub(200);
        // Each case is wrong in one way: one more kopeck on a full accumulator, department 17,
        // cashier 0, 2.00 change from 1.00 in cash, and a 1.00 cash return from an empty drawer.
        const Case cases[] = {
            {"accumulator overflow", receipt(Kind::Income, 1, rub(1), {}, rub(1)), 0x3B},
            {"no such department", receipt(Kind::Expense, 17, rub(1), rub(1)), 0x33},
            {"no such cashier", noCashier, 0x33},
            {"change above the cash paid", tooMuchChange, 0x33},
            {"return without cash in the drawer", receipt(Kind::IncomeReturn, 1, rub(100), rub(100)), 0x46},
        };
        for (const Case& c : cases) {
            // checkReceipt and addReceipt must both refuse with the same code, and the registers
            // below show that the refused add changed nothing.
            QVERIFY2(withShift(d, [&](ShiftModel& s) { return s.checkReceipt(c.r); }) == c.error, c.name);
            QVERIFY2(withShift(d, [&](ShiftModel& s) { return s.addReceipt(c.r); }) == c.error, c.name);
            QCOMPARE(cashReg(d, 216), vkkt::MaxAccumulator);
            QCOMPARE(cashReg(d, 0), vkkt::MaxAccumulator);
            QCOMPARE(cashReg(d, 217), Currency());
            QCOMPARE(cashReg(d, 222), Currency());
            QCOMPARE(opReg(d, 72), 1);
        }
        // A cash-out of 0.01 from the empty drawer is refused as well.
        QCOMPARE(withShift(d, [](ShiftModel& s) { return s.addCashOut(1, rub(1)); }), 0x46);
        // Without cash control (table 13 field 11) the drawer may go below zero.
        QCOMPARE(writeCell(d, 13, 1, 11, 0), 0);
        QCOMPARE(withShift(d, [](ShiftModel& s) { return s.addReceipt(receipt(Kind::IncomeReturn, 1, rub(100), rub(100))); }), 0);
        QCOMPARE(cashReg(d, 222), -rub(100));
    }

    // Everything a restart must keep: the shift, its number, the registers and the buffered Z reports.
    void survivesARestart()
    {
        QTemporaryDir dir;
        QStringList buffered;
        {
            // The inner scope destroys this device before a second one opens the same directory,
            // so everything it held must come from what it saved there.
            Device d(dir.path());
            QCOMPARE(run(d, MethodId::OpenSession), 0);
            QCOMPARE(withShift(d, [](ShiftModel& s) { return s.addReceipt(receipt(Kind::Income, 3, rub(12345), rub(12345))); }), 0);
            QCOMPARE(run(d, MethodId::PrintReportWithoutCleaning), 0);
            QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
            QCOMPARE(run(d, MethodId::OpenSession), 0);
            QCOMPARE(withShift(d, [](ShiftModel& s) { return s.addReceipt(receipt(Kind::Income, 3, rub(500), rub(500))); }), 0);
            QCOMPARE(run(d, MethodId::PrintZReportInBuffer), 0);
            QCOMPARE(run(d, MethodId::OpenSession), 0);
            QCOMPARE(withShift(d, [](ShiftModel& s) { return s.addReceipt(receipt(Kind::Income, 4, rub(700), rub(700))); }), 0);
            QCOMPARE(run(d, MethodId::PrintReportWithoutCleaning), 0);
        }
        Device d(dir.path());
        QCOMPARE(mode(d), 2);
        // Two shifts were closed (one Z printed, one Z buffered) and the third is still open, so
        // the number is 2.
        QCOMPARE(call(d, MethodId::GetECRStatus).out.toInt(PropId::SessionNumber), 2);
        QCOMPARE(cashReg(d, 3), rub(700));      // income in department 4, this shift
        QCOMPARE(cashReg(d, 2), Currency());    // department 3 belonged to closed shifts
        // Non-resettable income counts every shift: 123.45 + 5.00 + 7.00 = 135.45.
        QCOMPARE(cashReg(d, 223), rub(13545));  // non-resettable income
        QCOMPARE(opReg(d, 184), 1);             // the X report of this shift
        QCOMPARE(opReg(d, 187), 1);             // one Z report waits in the buffer
        QCOMPARE(opReg(d, 196), 2);
        // Receipts ever: the three receipts across the three shifts.
        QCOMPARE(opReg(d, 198), 3);
        const int before = d.printTape().size();
        // Prints the buffered report of shift 2, whose only income was 5.00, and empties the
        // buffer.
        QCOMPARE(run(d, MethodId::PrintZReportFromBuffer), 0);
        const QStringList z = printedSince(d, before);
        QVERIFY(hasLine(z, QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ")));
        QVERIFY(hasLine(z, QStringLiteral("ПРИХОД"), QStringLiteral("=5.00")));
        QVERIFY(hasLine(z, QStringLiteral("СМЕНА"), QStringLiteral("2")));
        QCOMPARE(opReg(d, 187), 0);
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        // Closing the third shift makes the number 3.
        QCOMPARE(call(d, MethodId::GetECRStatus).out.toInt(PropId::SessionNumber), 3);
    }

    // A 32-bit pair read back from a saved state: low word first, high word second.
    void pairsSplitTheirCounter()
    {
        QTemporaryDir dir;
        {
            Device d(dir.path());
            QCOMPARE(run(d, MethodId::OpenSession), 0);
        }
        QFile f(dir.filePath(QStringLiteral("device.json")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        QJsonObject modules = root.value(u"modules").toObject();
        QJsonObject shift = modules.value(u"shift").toObject();
        // 65536 * 3 + 7 = 196615, so the low register (185) must read 7 and the high one (186) 3.
        shift[u"documentNumber"] = 65536.0 * 3 + 7;
        shift[u"receiptCount"] = -5.0; // damaged: the factory value stays
        modules[u"shift"] = shift;
        root[u"modules"] = modules;
        // Written again with its check, as a tool that edits the state must.
        root.remove(u"crc");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(vkkt::sealRecord(QJsonDocument(root).toJson(QJsonDocument::Compact)));
        f.close();
        Device d(dir.path());
        QVERIFY2(d.loadError().isEmpty(), qPrintable(d.loadError()));
        QCOMPARE(opReg(d, 185), 7);
        QCOMPARE(opReg(d, 186), 3);
        // The negative receiptCount is not taken, so receipts ever stays 0, and the saved open
        // shift keeps the mode at 2.
        QCOMPARE(opReg(d, 198), 0);
        QCOMPARE(mode(d), 2);
    }

    // What a Z report puts on the paper comes from the registers and the tables.
    void zReportOnTheTape_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("openingReport");
        QTest::newRow("with an FN") << "fn" << "ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ" << true;
        QTest::newRow("fiscal memory") << "fm" << "СУТОЧНЫЙ ОТЧЕТ С ГАШЕНИЕМ" << false;
    }
    void zReportOnTheTape()
    {
        QFETCH(QString, profile);
        QFETCH(QString, title);
        QFETCH(bool, openingReport);
        Device d({}, profile);
        // The table values written here reappear in the Z report: the first line of the report and
        // the name of department 2.
        QCOMPARE(writeCell(d, 4, 1, 1, QStringLiteral("МАГАЗИН У ДОМА")), 0);
        QCOMPARE(writeCell(d, 7, 2, 1, QStringLiteral("БАКАЛЕЯ")), 0);
        QCOMPARE(writeCell(d, 1, 1, 21, 1), 0); // department section in the Z report
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        const QStringList opening = d.printTape();
        // Only the FN profile prints a report when the shift is opened.
        QCOMPARE(hasLine(opening, QStringLiteral("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ")), openingReport);
        QCOMPARE(withShift(d, [](ShiftModel& s) { return s.addReceipt(receipt(Kind::Income, 2, rub(25050), rub(25050))); }), 0);
        const int before = d.printTape().size();
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        const QStringList z = printedSince(d, before);
        QVERIFY(!z.isEmpty());
        QCOMPARE(z.first().trimmed(), QStringLiteral("МАГАЗИН У ДОМА"));
        QVERIFY(hasLine(z, title));
        QVERIFY(hasLine(z, QStringLiteral("КАССИР"), QStringLiteral("СИС. АДМИНИСТРАТОР")));
        QVERIFY(hasLine(z, QStringLiteral("СМЕНА"), QStringLiteral("1")));
        QVERIFY(hasLine(z, QStringLiteral("ПРИХОД"), QStringLiteral("=250.50")));
        QVERIFY(hasLine(z, QStringLiteral("НАЛИЧНЫМИ"), QStringLiteral("=250.50")));
        QVERIFY(hasLine(z, QStringLiteral("02 БАКАЛЕЯ")));
        // The whole 250.50 taken in cash also shows up as the collection line, since the Z report
        // empties the drawer.
        QVERIFY(hasLine(z, QStringLiteral("ИНКАССАЦИЯ"), QStringLiteral("=250.50")));
        // Cut off; the fiscal-memory model has no cutter and feeds the report past its tear-off bar.
        const QStringList end = profile == u"fm" ? QStringList(Device::TearOffLines, QString()) : QStringList{QStringLiteral("----")};
        QCOMPARE(z.mid(z.size() - end.size()), end);
        QCOMPARE(z.at(z.size() - end.size() - 1).trimmed(), QStringLiteral("СМЕНА ЗАКРЫТА"));
        for (const QString& l : z)
            QVERIFY2(l.size() <= 48, qPrintable(l)); // font 1 holds 48 characters
    }

    void sectionReportsShowTheirData()
    {
        Device d({});
        // Names cashier 1, who is the cashier of every receipt the helper builds.
        QCOMPARE(writeCell(d, 2, 1, 2, QStringLiteral("ИВАНОВА")), 0);
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        vkkt::Receipt r = receipt(Kind::Income, 5, rub(9900), rub(9900));
        r.items[0].tax = 2;
        r.items[0].taxAmount = rub(900);
        r.items[0].wareCode = 123;
        r.items[0].name = QStringLiteral("МОЛОКО");
        // A quantity of 2500 is printed as 2.500 in the ware report.
        r.items[0].quantity = 2500;
        QCOMPARE(withShift(d, [&](ShiftModel& s) { return s.addReceipt(r); }), 0);
        struct Case {
            MethodId method;
            QStringList expected; // "start|end" of lines that must be there
        };
        // The hourly report's line for the current hour, zero-padded to two digits.
        const QString hour = QStringLiteral("%1:00 - ").arg(QTime::currentTime().hour(), 2, 10, QChar(u'0'));
        const Case cases[] = {
            {MethodId::PrintDepartmentReport, {"ОТЧЕТ ПО ОТДЕЛАМ|", "05 ОТДЕЛ 5|", "ПРИХОД (1)|=99.00", "ИТОГО, ПРИХОД|=99.00"}},
            {MethodId::PrintTaxReport, {"ОТЧЕТ ПО НАЛОГАМ|", "НДС 10%|10.00%", "ОБОРОТ, ПРИХОД|=99.00", "НАЛОГ, ПРИХОД|=9.00"}},
            {MethodId::PrintCashierReport, {"ОТЧЕТ ПО КАССИРАМ|", "01 ИВАНОВА|", "ПРИХОД (1)|=99.00"}},
            {MethodId::PrintHourlyReport, {"ПОЧАСОВОЙ ОТЧЕТ|", hour + "|", "ПРИХОД (1)|=99.00"}},
            {MethodId::PrintWareReport, {"ОТЧЕТ ПО ТОВАРАМ|", "123 МОЛОКО|", "ПРИХОД 2.500|=99.00"}},
            {MethodId::PrintOperationReg, {"ОПЕРАЦИОННЫЕ РЕГИСТРЫ|", "072 Количество чеков прихода за смену|1"}},
        };
        for (const Case& c : cases) {
            const int before = d.printTape().size();
            QCOMPARE(run(d, c.method), 0);
            const QStringList printed = printedSince(d, before);
            for (const QString& e : c.expected) {
                const QStringList se = e.split(u'|');
                // Each expected entry is split at '|' into the start and the end of a line; an
                // empty end accepts any ending, and on failure the printed lines are shown.
                QVERIFY2(hasLine(printed, se[0], se[1]), qPrintable(e + QStringLiteral("\n") + printed.join(u'\n')));
            }
        }
        // With nothing counted a report says so.
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        const int before = d.printTape().size();
        // After the Z report nothing is counted, and the ware report prints a single no-data line.
        QCOMPARE(run(d, MethodId::PrintWareReport), 0);
        QVERIFY(hasLine(printedSince(d, before), QStringLiteral("НЕТ ДАННЫХ")));
    }

    void bufferHoldsALimitedNumber()
    {
        Device d({});
        // Every buffered Z report closes its shift, so after the loop the buffer is full and
        // SessionNumber equals MaxBufferedReports.
        for (int i = 0; i < vkkt::MaxBufferedReports; ++i) {
            QCOMPARE(run(d, MethodId::OpenSession), 0);
            QCOMPARE(run(d, MethodId::PrintZReportInBuffer), 0);
        }
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        const int printed = d.printTape().size();
        // One report too many is refused, and the shift stays open and nothing is printed.
        QCOMPARE(run(d, MethodId::PrintZReportInBuffer), 0x73);
        QCOMPARE(mode(d), 2); // the refused report closed nothing
        QCOMPARE(opReg(d, 187), vkkt::MaxBufferedReports);
        QCOMPARE(call(d, MethodId::GetECRStatus).out.toInt(PropId::SessionNumber), vkkt::MaxBufferedReports);
        QCOMPARE(d.printTape().size(), printed); // nor printed anything
        // A single call prints every buffered report; buffering prints none of these titles, so
        // the tape holds exactly MaxBufferedReports of them, and the now empty buffer takes a
        // report again.
        QCOMPARE(run(d, MethodId::PrintZReportFromBuffer), 0);
        int titles = 0;
        for (const QString& l : d.printTape())
            titles += l.trimmed() == QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ") ? 1 : 0;
        QCOMPARE(titles, vkkt::MaxBufferedReports);
        QCOMPARE(run(d, MethodId::PrintZReportInBuffer), 0);
    }
};

// Builds main() without a GUI application object.
QTEST_GUILESS_MAIN(TstShift)
#include "tst_shift.moc"
