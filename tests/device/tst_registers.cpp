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

Currency cashReg(int n)
{
    TDriver& D = Driver();
    D.setRegisterNumber(n);
    return D.GetCashReg() == 0 ? D.ContentsOfCashRegister() : Currency::fromUnits(-999999);
}

Currency extReg(int n)
{
    TDriver& D = Driver();
    D.setRegisterNumber(n);
    return D.GetCashRegEx() == 0 ? D.ContentsOfCashRegister() : Currency::fromUnits(-999999);
}

int opReg(int n)
{
    TDriver& D = Driver();
    D.setRegisterNumber(n);
    return D.GetOperationReg() == 0 ? D.ContentsOfOperationRegister() : -1;
}

std::array<Currency, 17> nonClearable(int type)
{
    TDriver& D = Driver();
    D.setCheckType(type);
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
    D.setSumm1(pay == 1 ? price : Currency());
    D.setSumm2(pay == 2 ? price : Currency());
    // The totals read before left their values in the other sums.
    for (auto set : {&TDriver::setSumm3, &TDriver::setSumm4, &TDriver::setSumm5, &TDriver::setSumm6, &TDriver::setSumm7,
                     &TDriver::setSumm8, &TDriver::setSumm9, &TDriver::setSumm10, &TDriver::setSumm11, &TDriver::setSumm12,
                     &TDriver::setSumm13, &TDriver::setSumm14, &TDriver::setSumm15, &TDriver::setSumm16})
        (D.*set)(Currency());
    D.setTaxType(1);
    QCOMPARE(D.FNCloseCheckEx(), 0);
}

} // namespace

class TstRegisters : public QObject {
    Q_OBJECT
    QStringList errors;

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        freshState(errors);
        registerAndOpenShift();
        // Cash in the drawer for the returns and expenses.
        Driver().setSumm1(Currency::fromUnits(10000));
        QCOMPARE(Driver().CashIncome(), 0);
    }
    void cleanupTestCase() { FreeDriver(); }
    void cleanup() { device()->clearInjections(); }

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
        const int k = sign - 1;
        const Currency price = Currency::fromRaw(123'4500);
        const int regs[] = {216 + k, k * 16 + department - 1, 72 + k * 16 + pay - 1, 222, 223 + k};
        const int exts[] = {4231 + 13 * k, 4231 + 13 * k + pay, 4243 + 13 * k, 4294 + 13 * k, 4306 + 13 * k, 4228};
        std::vector<Currency> before, extBefore;
        for (int r : regs)
            before.push_back(cashReg(r));
        for (int r : exts)
            extBefore.push_back(extReg(r));
        const int receiptsBefore = opReg(72 + k);
        const auto totalsBefore = nonClearable(sign);

        receipt(sign, price, pay, department);

        QCOMPARE(cashReg(regs[0]), before[0] + price);
        QCOMPARE(cashReg(regs[1]), before[1] + price);
        QCOMPARE(cashReg(regs[2]), before[2] + price);
        QCOMPARE(cashReg(regs[3]), before[3] + Currency::fromRaw(price.raw() * drawer));
        QCOMPARE(cashReg(regs[4]), before[4] + price);
        QCOMPARE(opReg(72 + k), receiptsBefore + 1);
        QCOMPARE(extReg(exts[0]), extBefore[0] + price);
        QCOMPARE(extReg(exts[1]), extBefore[1] + price);
        QCOMPARE(extReg(exts[2]), extBefore[2] + Currency::fromUnits(1));
        QCOMPARE(extReg(exts[3]), extBefore[3] + price);
        QCOMPARE(extReg(exts[4]), extBefore[4] + Currency::fromUnits(1));
        QCOMPARE(extReg(exts[5]), extBefore[5] + Currency::fromUnits(1));
        const auto totals = nonClearable(sign);
        QCOMPARE(Driver().CheckType(), sign);
        QCOMPARE(totals[1], totalsBefore[1] + price);
        QCOMPARE(totals[size_t(1 + pay)], totalsBefore[size_t(1 + pay)] + price);
        QCOMPARE(totals[16], totalsBefore[16] + price);
        // The plain totals agree with the extended ones.
        QCOMPARE(Driver().FNGetNonClearableSumm(), 0);
        const Currency plain[] = {Driver().Summ1(), Driver().Summ2(), Driver().Summ3(), Driver().Summ4()};
        QCOMPARE(plain[k], totals[1]);
    }

    // Numbers a register does not have come back refused, never read out of range.
    void refusedNumbers()
    {
        TDriver& D = Driver();
        for (int n : {-1, 256, 100000, std::numeric_limits<int>::min()}) {
            D.setRegisterNumber(n);
            QCOMPARE(D.GetCashReg(), int(zelmor::D_BADPARAM));
            QCOMPARE(D.GetOperationReg(), int(zelmor::D_BADPARAM));
        }
        for (int n : {4095, 4523, -4096, 0}) {
            D.setRegisterNumber(n);
            QCOMPARE(D.GetCashRegEx(), int(zelmor::D_BADPARAM));
        }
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
        QCOMPARE(l.size(), 3 + 256);
        QCOMPARE(l.mid(0, 3), (QStringList{"", " ДЕНЕЖНЫЕ РЕГИСТРЫ:", u' ' + QString(54, u'-')}));
        QCOMPARE(l[3 + 222], Format(QStringLiteral(" %3d.%-56s : %s"), {222, QStringLiteral("Наличность в кассе"), Driver().AmountToStr(cashReg(222))}));
        QVERIFY(!stop->isEnabled());

        click(&page, "btnReadCashRegistersEx");
        l = lines(child<QPlainTextEdit>(&page, "Memo"));
        QCOMPARE(l.size(), 3 + 427);
        QCOMPARE(l[1], QStringLiteral(" ДЕНЕЖНЫЕ РЕГИСТРЫ (К):"));
        // A count shows without decimals, an amount as an amount.
        QVERIFY2(l[3 + 4228 - 4096].endsWith(QStringLiteral(" : ") + QString::number(extReg(4228).units())), qPrintable(l[3 + 132]));
        QVERIFY2(l[3 + 4227 - 4096].endsWith(QStringLiteral(" : ") + Driver().AmountToStr(extReg(4227))), qPrintable(l[3 + 131]));

        // A failure ends the list with its line; "Прервать" rests disabled.
        device()->injectResult(0x1A, 0x10, 1);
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
        QVERIFY(l.size() < 3 + 427);
        QVERIFY(!stop->isEnabled());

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
        QCOMPARE(l[1], QStringLiteral(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"));
        const int low = opReg(198), high = opReg(199);
        QCOMPARE(l[3 + 199], Format(QStringLiteral(" %3d.%-50s : %d (Total: %d)"),
                                    {199, QStringLiteral("Количество чеков (старшее слово)"), high, TfmWorkTotalizer::PairTotal(low, high)}));
        QVERIFY(l[3 + 198].endsWith(QStringLiteral(" : %1").arg(low)));
        QCOMPARE(TfmWorkTotalizer::PairTotal(5, 1), 65541);
        QCOMPARE(TfmWorkTotalizer::PairTotal(0, 0x8000), int(0x80000000));
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled());
    }

    void loaderPage()
    {
        TfmLoader page;
        click(&page, "btnReadLoaderVersion");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(child<QLineEdit>(&page, "edtLoaderVersion")->text(), Driver().LoaderVersion());
        QVERIFY(!Driver().LoaderVersion().isEmpty());
        child<QLineEdit>(&page, "edtLoaderVersion")->clear();
        device()->injectResult(0xFE44, 0x10, 1);
        click(&page, "btnReadLoaderVersion");
        QVERIFY(child<QLineEdit>(&page, "edtLoaderVersion")->text().isEmpty());
    }

    void nonClearablePage()
    {
        TfmNonClearableSumm page;
        click(&page, "btnFNGetNonClearableSumm");
        QStringList l = lines(child<QPlainTextEdit>(&page, "Memo"));
        QCOMPARE(l.size(), 4);
        QCOMPARE(l[0], Format(QStringLiteral("Приход: %.2f"), {nonClearable(1)[1]}));

        click(&page, "btnFNGetNonClearableSummEx");
        l = lines(child<QPlainTextEdit>(&page, "Memo"));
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
        QCOMPARE(l.size(), 5);
        QCOMPARE(l[0], QStringLiteral("Необн. суммы коррекции:"));
        QCOMPARE(l[1], QStringLiteral("Коррекция прихода         : 0.00"));

        click(&page, "btnFNGetNonClearableSummExAll");
        l = lines(child<QPlainTextEdit>(&page, "Memo"));
        QCOMPARE(l.size(), 4 * 18);
        QCOMPARE(l[3 * 18], QStringLiteral("Необн. суммы возврата расхода:"));
        QVERIFY(child<QPlainTextEdit>(&page, "Memo")->updatesEnabled());
        // A refusal half-way still releases the memo.
        device()->injectResult(0xFF25, 0x10, -1);
        click(&page, "btnFNGetNonClearableSummExAll");
        QVERIFY(child<QPlainTextEdit>(&page, "Memo")->updatesEnabled());
        QCOMPARE(TfmNonClearableSumm::CheckTypeWord(7), QString());
    }
};

QTEST_MAIN(TstRegisters)
#include "tst_registers.moc"
