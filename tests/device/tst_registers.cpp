// The registers a receipt moves (cash, operation, extended, the FN's non-clearable totals) and
// the four register pages against the embedded register.
#include "pages/device/cashtotalizer.h"
#include "pages/device/loader.h"
#include "pages/device/nonclearablesumm.h"
#include "pages/device/totalizers.h"
#include "pages/device/worktotalizer.h"

#include "../receipt/receipttest.h"
#include "protocol/resultcodes.h"
#include "shell/busy.h"

#include "shell/format.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

using namespace receipttest;
using zelmor::Currency;

namespace {

// Reads a cash register by its number through the driver; when the read is refused it returns
// -999999 units, a value no comparison below expects, so a failed read shows up as a mismatch
// instead of passing silently.
Currency cashReg(int n)
{
    TDriver& D = Driver();
    D.setRegisterNumber(n);
    return D.GetCashReg() == 0 ? D.ContentsOfCashRegister() : Currency::fromUnits(-999999);
}

// Same as cashReg but through the extended read, whose accepted numbers lie in a separate range
// (4096 to 4522 by the refusals and the 427-line list below).
Currency extReg(int n)
{
    TDriver& D = Driver();
    D.setRegisterNumber(n);
    return D.GetCashRegEx() == 0 ? D.ContentsOfCashRegister() : Currency::fromUnits(-999999);
}

// Operation registers hold plain counts; -1 marks a refused read, which no count can equal.
int opReg(int n)
{
    TDriver& D = Driver();
    D.setRegisterNumber(n);
    return D.GetOperationReg() == 0 ? D.ContentsOfOperationRegister() : -1;
}

// Index i holds Summi for i from 1 to 16 and index 0 stays zero, so callers index by the sum's own
// number; a refused read yields all zeros.
std::array<Currency, 17> nonClearable(int type)
{
    TDriver& D = Driver();
    D.setCheckType(type);
    // Zero-initialised so the early return hands back empty sums, not garbage.
    std::array<Currency, 17> s{};
    if (D.FNGetNonClearableSummEx() != 0)
        return s;
    const Currency v[] = {D.Summ1(), D.Summ2(),  D.Summ3(),  D.Summ4(),  D.Summ5(),  D.Summ6(),  D.Summ7(),  D.Summ8(),
                          D.Summ9(), D.Summ10(), D.Summ11(), D.Summ12(), D.Summ13(), D.Summ14(), D.Summ15(), D.Summ16()};
    for (int i = 0; i < 16; ++i)
        s[size_t(i + 1)] = v[i];
    return s;
}

// A receipt of one item by the FN path, paid in full in cash (1) or electronically (2).
void receipt(int sign, Currency price, int pay, int department)
{
    // Maps the FN sign to the older check type that OpenCheck takes: sign 1 to 0, 2 to 2, 3 to 1,
    // 4 to 3; index 0 is unused. The type is then set back to the sign for FNOperation.
    static const int legacy[] = {0, 0, 2, 1, 3};
    TDriver& D = Driver();
    D.setCheckType(legacy[sign]);
    QCOMPARE(D.OpenCheck(), 0);
    D.setCheckType(sign);
    D.setQuantity(1);
    D.setPrice(price);
    D.setSumm1Enabled(false);
    D.setTaxValueEnabled(false);
    D.setTax1(4);
    D.setDepartment(department);
    D.setPaymentTypeSign(4);
    D.setPaymentItemSign(1);
    D.setStringForPrinting(QStringLiteral("Товар"));
    QCOMPARE(D.FNOperation(), 0);
    // The price goes wholly into Summ1 (cash) or Summ2 (electronic), and the other is zeroed, so
    // the receipt is paid exactly with no change.
    D.setSumm1(pay == 1 ? price : Currency());
    D.setSumm2(pay == 2 ? price : Currency());
    // The totals read before left their values in the other sums.
    for (auto set : {&TDriver::setSumm3, &TDriver::setSumm4, &TDriver::setSumm5, &TDriver::setSumm6, &TDriver::setSumm7,
                     &TDriver::setSumm8, &TDriver::setSumm9, &TDriver::setSumm10, &TDriver::setSumm11, &TDriver::setSumm12,
                     &TDriver::setSumm13, &TDriver::setSumm14, &TDriver::setSumm15, &TDriver::setSumm16})
        (D.*set)(Currency());
    D.setTaxType(1);
    // QCOMPARE in a void helper only returns from the helper on failure; the calling test still
    // records the failure.
    QCOMPARE(D.FNCloseCheckEx(), 0);
}

} // namespace

// The tests share one driver and one register and run in declaration order, so each later test
// sees the registers, shifts and documents the earlier ones left; dayOfReceipts closes the shift
// first so its shift registers start from zero.
class TstRegisters : public QObject {
    Q_OBJECT
    QStringList errors;

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        freshState(errors);
        // Registers the device and opens a shift, which every receipt below needs.
        registerAndOpenShift();
        // Cash in the drawer for the returns and expenses.
        Driver().setSumm1(Currency::fromUnits(10000));
        QCOMPARE(Driver().CashIncome(), 0);
    }
    void cleanupTestCase() { FreeDriver(); }
    // Clears injected results after each test so a refusal set up for one test cannot fail the
    // first request of the next.
    void cleanup() { device()->clearInjections(); }

    // Each row covers one sign, a payment kind and a department; together the rows reach all four
    // signs, both payment kinds and department 16, the highest the register formula allows.
    void receiptMovesRegisters_data()
    {
        QTest::addColumn<int>("sign");
        QTest::addColumn<int>("pay");
        QTest::addColumn<int>("department");
        QTest::addColumn<int>("drawer"); // the cash in the drawer moves by price times this
        QTest::newRow("income, cash") << 1 << 1 << 1 << 1;
        QTest::newRow("income, electronic") << 1 << 2 << 3 << 0;
        QTest::newRow("income return, cash") << 2 << 1 << 2 << -1;
        QTest::newRow("expense, cash") << 3 << 1 << 1 << -1;
        QTest::newRow("expense return, electronic") << 4 << 2 << 16 << 0;
        QTest::newRow("expense return, cash") << 4 << 1 << 5 << 1;
    }
    void receiptMovesRegisters()
    {
        QFETCH(int, sign);
        QFETCH(int, pay);
        QFETCH(int, department);
        QFETCH(int, drawer);
        // k is the zero-based sign, which offsets every register number below.
        const int k = sign - 1;
        const Currency price = Currency::fromRaw(123'4500);
        // For sign 1, cash, department 1: k=0 gives {216, 0, 72, 222, 223}. For sign 4, department
        // 16, electronic: k=3 gives {219, 63, 121, 222, 226}; each sign owns a block of 16
        // department and 16 payment registers.
        const int regs[] = {216 + k, k * 16 + department - 1, 72 + k * 16 + pay - 1, 222, 223 + k};
        // Each sign owns 13 extended registers; for k=0, pay 1 this is {4231, 4232, 4243, 4294,
        // 4306, 4228}, and 4228 is shared by all signs.
        const int exts[] = {4231 + 13 * k, 4231 + 13 * k + pay, 4243 + 13 * k, 4294 + 13 * k, 4306 + 13 * k, 4228};
        std::vector<Currency> before, extBefore;
        for (int r : regs)
            before.push_back(cashReg(r));
        for (int r : exts)
            extBefore.push_back(extReg(r));
        // Register 72+k counts the shift's receipts of this sign; 72 is named "Количество чеков
        // прихода за смену" on the single-register page.
        const int receiptsBefore = opReg(72 + k);
        const auto totalsBefore = nonClearable(sign);

        receipt(sign, price, pay, department);

        QCOMPARE(cashReg(regs[0]), before[0] + price);
        QCOMPARE(cashReg(regs[1]), before[1] + price);
        QCOMPARE(cashReg(regs[2]), before[2] + price);
        // The drawer register 222 moves by price times the row's factor: +price for cash income,
        // -price for a cash return or expense, 0 when paid electronically.
        QCOMPARE(cashReg(regs[3]), before[3] + Currency::fromRaw(price.raw() * drawer));
        QCOMPARE(cashReg(regs[4]), before[4] + price);
        QCOMPARE(opReg(72 + k), receiptsBefore + 1);
        QCOMPARE(extReg(exts[0]), extBefore[0] + price);
        QCOMPARE(extReg(exts[1]), extBefore[1] + price);
        // Registers 4243+13k, 4306+13k and the shared 4228 are counts and each grows by exactly
        // one per receipt, while the others grow by the price.
        QCOMPARE(extReg(exts[2]), extBefore[2] + Currency::fromUnits(1));
        QCOMPARE(extReg(exts[3]), extBefore[3] + price);
        QCOMPARE(extReg(exts[4]), extBefore[4] + Currency::fromUnits(1));
        QCOMPARE(extReg(exts[5]), extBefore[5] + Currency::fromUnits(1));
        const auto totals = nonClearable(sign);
        // Reading the non-clearable sums leaves the check type as set, so the sums read belong to
        // this sign.
        QCOMPARE(Driver().CheckType(), sign);
        QCOMPARE(totals[1], totalsBefore[1] + price);
        // Sum number 1+pay is the payment kind's total: Summ2 for cash, Summ3 for electronic.
        QCOMPARE(totals[size_t(1 + pay)], totalsBefore[size_t(1 + pay)] + price);
        QCOMPARE(totals[16], totalsBefore[16] + price);
        // The plain totals agree with the extended ones.
        QCOMPARE(Driver().FNGetNonClearableSumm(), 0);
        // The plain read gives one total per sign in Summ1 to Summ4, so plain[k] must match the
        // extended Summ1 of sign k+1.
        const Currency plain[] = {Driver().Summ1(), Driver().Summ2(), Driver().Summ3(), Driver().Summ4()};
        QCOMPARE(plain[k], totals[1]);
    }

    // A day of receipts by both paths (FN items, the older item commands with a discount and a
    // change), a cancelled one, cash in and out, closed by the report with cleaning: the shift's
    // registers and the non-clearable totals agree with the receipts the FN keeps, the cash in the
    // drawer with what was paid in cash, and the cleaning clears only the shift's.
    void dayOfReceipts()
    {
        TDriver& D = Driver();
        // Closing and reopening the shift zeroes the shift's registers, so the checks at 610 and
        // 612 hold whatever earlier tests did.
        QCOMPARE(D.PrintReportWithCleaning(), 0);
        QCOMPARE(D.OpenSession(), 0);
        QCOMPARE(D.FNGetStatus(), 0);
        // The status reports the last document, the shift opening, so the day's documents start at
        // the next number.
        const qint64 firstDocument = D.DocumentNumber() + 1;
        const Currency drawerBefore = cashReg(222);
        std::array<Currency, 4> grandBefore{}, plainBefore{};
        for (int k = 0; k < 4; ++k)
            grandBefore[size_t(k)] = cashReg(223 + k);
        QCOMPARE(D.FNGetNonClearableSumm(), 0);
        plainBefore = {D.Summ1(), D.Summ2(), D.Summ3(), D.Summ4()};
        for (int n : {216, 217, 218, 219, 220, 221})
            QCOMPARE(cashReg(n), Currency());
        for (int n : {72, 73, 74, 75, 76, 84, 85})
            QCOMPARE(opReg(n), 0);

        const auto money = [](const char* text) { return *Currency::parse(QString::fromLatin1(text)); };
        Currency cash; // what the drawer gained by the receipts
        // 500 in and 120.50 out are cash movements, not receipts; they appear later in registers
        // 220, 221 and the drawer but in no receipt total.
        D.setSumm1(money("500"));
        QCOMPARE(D.CashIncome(), 0);
        D.setSumm1(money("120.50"));
        QCOMPARE(D.CashOutcome(), 0);
        const struct { int sign; const char* price; int pay; int department; } fn[] = {
            {1, "123.45", 1, 1}, {1, "200", 2, 3}, {2, "50", 1, 2}, {3, "30.10", 1, 1}, {4, "10", 2, 16}, {1, "0.99", 1, 7}};
        for (const auto& r : fn) {
            receipt(r.sign, money(r.price), r.pay, r.department);
            // Only cash receipts move the drawer: income and expense return add, income return and
            // expense take away; the six FN receipts net 123.45 - 50 - 30.10 + 0.99 = 44.34.
            if (r.pay == 1)
                cash += (r.sign == 1 || r.sign == 4) ? money(r.price) : -money(r.price);
        }
        // The older commands: two items, a discount on the last, paid 40 in cash for 37.
        const auto item = [&D](int method, const char* quantity, Currency price) {
            // Quantity is given as text and converted to a double for the older item commands.
            D.setQuantity(QString::fromLatin1(quantity).toDouble());
            D.setPrice(price);
            D.setDepartment(4);
            D.setTax1(0);
            D.setUseWareCode(false);
            D.setStringForPrinting(QStringLiteral("Булка"));
            // Method 0 is a sale, 2 a sale return and anything else a purchase.
            return method == 0 ? D.Sale() : method == 2 ? D.ReturnSale() : D.Buy();
        };
        const auto closeLegacy = [&D](Currency inCash, Currency other) {
            D.setSumm1(inCash);
            D.setSumm2(other);
            D.setSumm3(Currency());
            D.setSumm4(Currency());
            D.setDiscountOnCheck(0);
            D.setStringForPrinting(QString());
            return D.CloseCheck();
        };
        // Two at 15.50 and one at 7 make 38; the discount of 1 brings the receipt to 37.
        QCOMPARE(item(0, "2", money("15.50")), 0);
        QCOMPARE(item(0, "1", money("7")), 0);
        D.setSumm1(money("1"));
        QCOMPARE(D.Discount(), 0);
        QCOMPARE(closeLegacy(money("40"), Currency()), 0);
        // 40 paid in cash for 37 leaves 3 change, so the drawer gains only 37.
        QCOMPARE(D.Change(), money("3"));
        cash += money("37");
        // Paid partly by card.
        QCOMPARE(item(0, "1", money("100")), 0);
        // Of the 100 sale, 60 is cash and 40 the second payment, so the drawer gains 60.
        QCOMPARE(closeLegacy(money("60"), money("40")), 0);
        cash += money("60");
        QCOMPARE(item(2, "1", money("10")), 0);
        QCOMPARE(closeLegacy(money("10"), Currency()), 0);
        cash -= money("10");
        // Cancelled: counted as such, in no total.
        QCOMPARE(item(0, "3", money("9")), 0);
        // The cancelled receipt of 27 reaches no total; it shows only in operation register 76 and
        // cash register 227.
        QCOMPARE(D.CancelCheck(), 0);

        // The receipts as the FN keeps them.
        QCOMPARE(D.FNGetStatus(), 0);
        const qint64 lastDocument = D.DocumentNumber();
        std::array<Currency, 4> total{};
        std::array<int, 4> count{};
        for (qint64 n = firstDocument; n <= lastDocument; ++n) {
            D.setDocumentNumber(n);
            QCOMPARE(D.FNFindDocument(), 0);
            // Only documents of type 3 are summed, which skips the cash-in and cash-out documents
            // and anything else in the range.
            if (D.DocumentType() != 3)
                continue;
            const int k = D.OperationType() - 1;
            QVERIFY(k >= 0 && k < 4);
            total[size_t(k)] += D.Summ1();
            ++count[size_t(k)];
        }
        // Income counts five receipts (three FN, the 37 and the 100), income return two (50 and
        // the older return of 10); 123.45+200+0.99+37+100 = 461.44 and 50+10 = 60.
        QCOMPARE(count, (std::array<int, 4>{5, 2, 1, 1}));
        QCOMPARE(total, (std::array<Currency, 4>{money("461.44"), money("60"), money("30.10"), money("10")}));

        QCOMPARE(D.FNGetNonClearableSumm(), 0);
        const Currency plain[] = {D.Summ1(), D.Summ2(), D.Summ3(), D.Summ4()};
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(cashReg(216 + k), total[size_t(k)]);
            QCOMPARE(opReg(72 + k), count[size_t(k)]);
            QCOMPARE(cashReg(223 + k), grandBefore[size_t(k)] + total[size_t(k)]);
            QCOMPARE(plain[k], plainBefore[size_t(k)] + total[size_t(k)]);
            // The extended Summ1 per sign agrees with the plain total read just before.
            QCOMPARE(nonClearable(k + 1)[1], plain[k]);
        }
        QCOMPARE(opReg(76), 1); // the cancelled sale
        QCOMPARE(cashReg(227), money("27"));
        QCOMPARE(cashReg(64), money("1")); // the discount
        QCOMPARE(cashReg(220), money("500"));
        QCOMPARE(cashReg(221), money("120.50"));
        // Registers 84 and 85 each read 1 after the single cash-in and the single cash-out.
        QCOMPARE(opReg(84), 1);
        QCOMPARE(opReg(85), 1);
        // With the receipts adding 44.34+37+60-10 = 131.34, the drawer must read its start plus
        // 500 minus 120.50 plus 131.34.
        const Currency drawer = drawerBefore + money("500") - money("120.50") + cash;
        QVERIFY2(cashReg(222) == drawer, qPrintable(cashReg(222).toString(2) + QStringLiteral(" != ") + drawer.toString(2)));

        // The day closed: the shift's registers start again, the FN's totals stay, and the cash
        // too unless table 1 has the register pay it out with the report.
        const bool payOut = D.ReadTableInt(1, 1, 2) != 0;
        // After the cleaning the shift registers 216+k and 72+k are zero, while 223+k and the FN's
        // plain totals keep their values.
        QCOMPARE(D.PrintReportWithCleaning(), 0);
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(cashReg(216 + k), Currency());
            QCOMPARE(opReg(72 + k), 0);
            QCOMPARE(cashReg(223 + k), grandBefore[size_t(k)] + total[size_t(k)]);
        }
        QCOMPARE(D.FNGetNonClearableSumm(), 0);
        QCOMPARE(D.Summ1(), plain[0]);
        // Whether the drawer empties depends on the table field read just before the report, so
        // both outcomes are accepted.
        QCOMPARE(cashReg(222), payOut ? Currency() : drawer);
        // Reopens the shift so the following tests can issue receipts.
        QCOMPARE(D.OpenSession(), 0);
    }

    // Numbers a register does not have come back refused, never read out of range.
    void refusedNumbers()
    {
        TDriver& D = Driver();
        // 256 is the first number past the 0 to 255 cash registers, and INT_MIN checks that no
        // negative number slips through.
        for (int n : {-1, 256, 100000, std::numeric_limits<int>::min()}) {
            D.setRegisterNumber(n);
            QCOMPARE(D.GetCashReg(), int(zelmor::D_BADPARAM));
            QCOMPARE(D.GetOperationReg(), int(zelmor::D_BADPARAM));
        }
        // 4095 and 4523 sit just outside 4096 to 4522; 0 shows the extended read does not accept
        // the ordinary numbers.
        for (int n : {4095, 4523, -4096, 0}) {
            D.setRegisterNumber(n);
            QCOMPARE(D.GetCashRegEx(), int(zelmor::D_BADPARAM));
        }
        // 0 and 6 lie just outside the check types the extended read accepts, and 1000 and -1 far
        // outside.
        for (int t : {0, 6, -1, 1000}) {
            D.setCheckType(t);
            QCOMPARE(D.FNGetNonClearableSummEx(), int(zelmor::D_BADPARAM));
        }
    }

    void singleRegisterPage()
    {
        TfmTotalizers page;
        auto* spin = child<QSpinBox>(&page, "seRegisterNumber");
        auto* name = child<QLineEdit>(&page, "edtRegName");
        auto* content = child<QLineEdit>(&page, "edtRegContent");
        // Each button reads with its own command, and the name field follows the register number
        // and read kind.
        spin->setValue(72);
        click(&page, "btnGetOperationReg");
        QCOMPARE(name->text(), QStringLiteral("Количество чеков прихода за смену"));
        QCOMPARE(content->text(), Driver().AmountToStr(Currency::fromUnits(opReg(72))));
        spin->setValue(222);
        click(&page, "btnGetCashReg");
        QCOMPARE(name->text(), QStringLiteral("Наличность в кассе"));
        QCOMPARE(content->text(), Driver().AmountToStr(cashReg(222)));
        spin->setValue(4228);
        click(&page, "btnGetCashRegEx");
        QCOMPARE(name->text(), QStringLiteral("Количество чеков за смену"));
        // A refused number clears both fields instead of leaving the previous register's text.
        spin->setValue(256);
        click(&page, "btnGetCashReg");
        QVERIFY(name->text().isEmpty());
        QVERIFY(content->text().isEmpty());
    }

    void cashListPages()
    {
        TfmCashTotalizer page;
        auto* stop = child<QPushButton>(&page, "btnStop");
        QVERIFY(!stop->isEnabled());
        click(&page, "btnReadCashRegisters");
        QStringList l = lines(child<QPlainTextEdit>(&page, "Memo"));
        // Three heading lines, then one line per register 0 to 255, so register n is at index 3+n.
        QCOMPARE(l.size(), 3 + 256);
        QCOMPARE(l.mid(0, 3), (QStringList{"", " ДЕНЕЖНЫЕ РЕГИСТРЫ:", u' ' + QString(54, u'-')}));
        QCOMPARE(l[3 + 222], Format(QStringLiteral(" %3d.%-56s : %s"), {222, QStringLiteral("Наличность в кассе"), Driver().AmountToStr(cashReg(222))}));
        QVERIFY(!stop->isEnabled());

        click(&page, "btnReadCashRegistersEx");
        l = lines(child<QPlainTextEdit>(&page, "Memo"));
        // The extended list starts at 4096, so 427 lines cover 4096 to 4522.
        QCOMPARE(l.size(), 3 + 427);
        QCOMPARE(l[1], QStringLiteral(" ДЕНЕЖНЫЕ РЕГИСТРЫ (К):"));
        // A count shows without decimals, an amount as an amount.
        QVERIFY2(l[3 + 4228 - 4096].endsWith(QStringLiteral(" : ") + QString::number(extReg(4228).units())), qPrintable(l[3 + 132]));
        // 4227 is shown as an amount while 4228 shows its units without decimals.
        QVERIFY2(l[3 + 4227 - 4096].endsWith(QStringLiteral(" : ") + Driver().AmountToStr(extReg(4227))), qPrintable(l[3 + 131]));

        // A failure ends the list with its line; "Прервать" rests disabled.
        device()->injectResult(0x1A, 0x10, 1);
        // The first read is refused with 0x10, which the error line prints as 16, after the three
        // heading lines.
        click(&page, "btnReadCashRegisters");
        l = lines(child<QPlainTextEdit>(&page, "Memo"));
        QCOMPARE(l.size(), 4);
        QVERIFY2(l.last().startsWith(QStringLiteral("<Прервано в результате ошибки: 16 ")), qPrintable(l.last()));
        QVERIFY(!stop->isEnabled());
        QVERIFY(child<QPushButton>(&page, "btnReadCashRegisters")->isEnabled());

        // "Прервать" pressed while the list runs.
        QTimer::singleShot(0, stop, [stop] {
            QVERIFY(stop->isEnabled());
            stop->click();
        });
        click(&page, "btnReadCashRegistersEx");
        l = lines(child<QPlainTextEdit>(&page, "Memo"));
        QCOMPARE(l.last(), QStringLiteral("<Прервано пользователем>"));
        // The stop was taken before the last register, so the list is shorter than the full 430
        // lines.
        QVERIFY(l.size() < 3 + 427);
        QVERIFY(!stop->isEnabled());

        // The sync button on this page reaches the register without error.
        click(&page, "btnFNCountersSync");
        QCOMPARE(Driver().ResultCode(), 0);
    }

    void operationListPage()
    {
        TfmWorkTotalizer page;
        click(&page, "btnReadAll");
        const QStringList l = lines(child<QPlainTextEdit>(&page, "Memo"));
        // The register knows 200: the list ends there without an error line.
        QCOMPARE(l.size(), 3 + 200);
        // The list stops at 199 because reading 200 is refused, and that refusal adds no error
        // line.
        QCOMPARE(l[1], QStringLiteral(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"));
        const int low = opReg(198), high = opReg(199);
        QCOMPARE(l[3 + 199], Format(QStringLiteral(" %3d.%-50s : %d (Total: %d)"),
                                    {199, QStringLiteral("Количество чеков (старшее слово)"), high, TfmWorkTotalizer::PairTotal(low, high)}));
        QVERIFY(l[3 + 198].endsWith(QStringLiteral(" : %1").arg(low)));
        // PairTotal joins the low and high words: 1 * 65536 + 5 = 65541; with the high word 0x8000
        // the result lands in the int's sign bit as int(0x80000000).
        QCOMPARE(TfmWorkTotalizer::PairTotal(5, 1), 65541);
        QCOMPARE(TfmWorkTotalizer::PairTotal(0, 0x8000), int(0x80000000));
        auto* stop = child<QPushButton>(&page, "btnStop");
        QVERIFY(!stop->isEnabled());

        // A refused read ends the list with its code and text, which stay the driver's last result
        // (nothing is asked after it); "Прервать" was on while the list ran.
        device()->injectResult(zelmor::methodInfo(zelmor::MethodId::GetOperationReg).code, 0x10, 1);
        bool stopOn = false;
        // The zero timer fires while the click is still running the list, so it records whether
        // "Прервать" was enabled during it.
        QTimer::singleShot(0, stop, [stop, &stopOn] { stopOn = stop->isEnabled(); });
        click(&page, "btnReadAll");
        const QStringList failed = lines(child<QPlainTextEdit>(&page, "Memo"));
        QCOMPARE(failed.size(), 4);
        // The error line carries the driver's own code and description, which stay readable
        // because no request follows the refusal.
        QCOMPARE(failed.last(), Format(QStringLiteral("<Прервано в результате ошибки: %d %s>"), {16, Driver().ResultCodeDescription()}));
        QCOMPARE(Driver().ResultCode(), 16);
        QVERIFY(stopOn);
        QVERIFY(!stop->isEnabled());
    }

    void loaderPage()
    {
        TfmLoader page;
        click(&page, "btnReadLoaderVersion");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(child<QLineEdit>(&page, "edtLoaderVersion")->text(), Driver().LoaderVersion());
        QVERIFY(!Driver().LoaderVersion().isEmpty());
        child<QLineEdit>(&page, "edtLoaderVersion")->clear();
        // With the version request refused, the cleared field stays empty.
        device()->injectResult(0xFE44, 0x10, 1);
        click(&page, "btnReadLoaderVersion");
        QVERIFY(child<QLineEdit>(&page, "edtLoaderVersion")->text().isEmpty());
    }

    void nonClearablePage()
    {
        TfmNonClearableSumm page;
        click(&page, "btnFNGetNonClearableSumm");
        QStringList l = lines(child<QPlainTextEdit>(&page, "Memo"));
        // One line per sign, the first being income from Summ1 of sign 1.
        QCOMPARE(l.size(), 4);
        QCOMPARE(l[0], Format(QStringLiteral("Приход: %.2f"), {nonClearable(1)[1]}));

        click(&page, "btnFNGetNonClearableSummEx");
        l = lines(child<QPlainTextEdit>(&page, "Memo"));
        // A heading, the 16 sums and a Total line, 18 in all; Total is the sum of Summ1 to Summ16.
        QCOMPARE(l.size(), 18);
        QCOMPARE(l[0], QStringLiteral("Необн. суммы прихода:"));
        const auto s = nonClearable(1);
        Currency total;
        for (int i = 1; i <= 16; ++i) {
            QCOMPARE(l[i], Format(QStringLiteral("%-6s: %.2f"), {QStringLiteral("Summ%1").arg(i), s[size_t(i)]}));
            total += s[size_t(i)];
        }
        QCOMPARE(l[17], Format(QStringLiteral("Total : %.2f"), {total}));

        child<QComboBox>(&page, "cbCheckType")->setCurrentIndex(4);
        click(&page, "btnFNGetNonClearableSummEx");
        l = lines(child<QPlainTextEdit>(&page, "Memo"));
        // The correction type lists only a heading and four lines.
        QCOMPARE(l.size(), 5);
        QCOMPARE(l[0], QStringLiteral("Необн. суммы коррекции:"));
        QCOMPARE(l[1], QStringLiteral("Коррекция прихода         : 0.00"));

        click(&page, "btnFNGetNonClearableSummExAll");
        l = lines(child<QPlainTextEdit>(&page, "Memo"));
        // Four signs of 18 lines each; the fourth block starts at 3 * 18 = 54.
        QCOMPARE(l.size(), 4 * 18);
        QCOMPARE(l[3 * 18], QStringLiteral("Необн. суммы возврата расхода:"));
        QVERIFY(child<QPlainTextEdit>(&page, "Memo")->updatesEnabled());
        // A refusal half-way still releases the memo.
        device()->injectResult(0xFF25, 0x10, -1);
        click(&page, "btnFNGetNonClearableSummExAll");
        QVERIFY(child<QPlainTextEdit>(&page, "Memo")->updatesEnabled());
        // A check type with no word gives an empty string.
        QCOMPARE(TfmNonClearableSumm::CheckTypeWord(7), QString());
    }

    // A general reset clears the registers of what was ever sold; "Синхронизировать регистры с
    // счетчиками ФН" brings them back to the FN's totals (receipts and corrections by sign), and
    // the non-clearable sums read from them agree with the FN again.
    void countersSyncAfterGeneralReset()
    {
        TDriver& D = Driver();
        // One cash income and one electronic expense make sure the FN totals are not zero before
        // the reset.
        receipt(1, Currency::fromUnits(7), 1, 1);
        receipt(3, Currency::fromUnits(3), 2, 1);
        QCOMPARE(D.PrintReportWithCleaning(), 0);
        const auto fnTotal = [](int k) { return nonClearable(k + 1)[16]; };
        // A sign's FN count is the sum of two extended registers, 4306+13k (which grows by one per
        // receipt) and 4346+2k.
        const auto fnCount = [](int k) { return int(extReg(4306 + 13 * k).units() + extReg(4346 + 2 * k).units()); };
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(cashReg(223 + k), fnTotal(k));
            QCOMPARE(opReg(150 + k), fnCount(k));
        }
        QVERIFY(fnTotal(0) > Currency());
        // After the general reset the grand total 223 and count 150 read zero, while the FN keeps
        // its own totals.
        QCOMPARE(D.ResetSummary(), 0);
        QCOMPARE(cashReg(223), Currency());
        QCOMPARE(opReg(150), 0);

        TfmCashTotalizer page;
        click(&page, "btnFNCountersSync");
        QCOMPARE(D.ResultCode(), 0);
        int all = 0;
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(cashReg(223 + k), fnTotal(k));
            QCOMPARE(opReg(150 + k), fnCount(k));
            all += fnCount(k);
        }
        // Register 198 holds the low word and 199 the high word of the count over all signs.
        QCOMPARE(opReg(198) + (opReg(199) << 16), all);
        // The FN's totals first: reading them fills the same Summ properties.
        const Currency income = fnTotal(0), expense = fnTotal(2);
        // Reading the plain totals overwrites Summ1 to Summ4, so the expected values were taken
        // first.
        QCOMPARE(D.FNGetNonClearableSumm(), 0);
        QCOMPARE(D.Summ1(), income);
        QCOMPARE(D.Summ3(), expense);
        // Refused while a receipt is open: its sums are in neither yet.
        QCOMPARE(D.OpenSession(), 0);
        // Type 0 opens a sale receipt in the older numbering, so a receipt is open when the sync
        // is asked.
        D.setCheckType(0);
        QCOMPARE(D.OpenCheck(), 0);
        QCOMPARE(D.FNCountersSync(), int(zelmor::D_RECEIPTOPEN));
        // Cancels the open receipt so the shift is left with none.
        QCOMPARE(D.SysAdminCancelCheck(), 0);
    }
};

// Runs the slots in declaration order, with cleanup after each test.
QTEST_MAIN(TstRegisters)
#include "tst_registers.moc"
