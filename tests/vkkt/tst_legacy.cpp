// The older operation-by-operation receipt commands of the virtual register: the receipts they
// make (totals, change, storno, discounts and charges, the discount on the receipt), their
// refusals, and that such a receipt is an FN document like any other.
#include "devicecall.h"
#include "testenv.h"
#include "userdata.h"
#include "vkkt/core/device.h"
#include "vkkt/fn/fn.h"
#include "protocol/ffd.h"
#include "protocol/innrnm.h"

#include <QRegularExpression>
#include <QtTest>

using namespace zelmor;
using vkkt::Device;

namespace {

// Passed as the password on every command through call() below, so each step in these tests runs
// with the same rights.
constexpr quint32 Admin = 30;
// One INN serves both the INN field and the RNM built from it, so the two agree in the
// registration report.
const QString Inn = QStringLiteral("7700000009");

// The text must parse, because the optional result is dereferenced without a check; every amount
// written in the test data has to be valid currency text.
Currency amount(const QString& text) { return *Currency::parse(text); }
// Sends a command as Admin and returns the whole reply; tests read its error code and, where
// needed, its output fields.
devicecall::Reply call(Device& d, MethodId id, const FieldValues& in = {}) { return devicecall::call(d, id, in, Admin); }

// Registers the device and returns the error code of the registration report, which callers
// require to be 0 before anything else runs. The user data is filled on the device before the
// report is built.
int registerKkt(Device& d)
{
    FieldValues in;
    in.set(PropId::INN, Inn);
    // The RNM is made from the ordinal "1", the INN and this device's serial number, so it matches
    // the register being registered.
    in.set(PropId::KKTRegistrationNumber, MakeRNM(QStringLiteral("1"), Inn, d.serialNumber()));
    in.set(PropId::TaxType, 1);
    in.set(PropId::WorkMode, 0);
    userdata::fill(d);
    return call(d, MethodId::FNBuildRegistrationReport, in).error;
}

// "price*quantity" with an optional "@department".
FieldValues item(const QString& arg)
{
    // Example: "45.50*2@3" gives price 45.50, quantity 2 and department 3. Without "@" the
    // department section is empty and department 1 is used. "1*-1" gives quantity -1, which the
    // refusal rows depend on.
    FieldValues in;
    const QString dep = arg.section(u'@', 1, 1);
    const QString pq = arg.section(u'@', 0, 0);
    in.setCurrency(PropId::Price, amount(pq.section(u'*', 0, 0)));
    in.set(PropId::Quantity, pq.section(u'*', 1, 1).toDouble());
    in.set(PropId::Department, dep.isEmpty() ? 1 : dep.toInt());
    // Every item is sent with Tax1 = 4, which the turnover register checked in discountRegisters
    // belongs to.
    in.set(PropId::Tax1, 4);
    in.set(PropId::StringForPrinting, QStringLiteral("Булка"));
    return in;
}

// "cash,other…" payments from Summ1 on, "%percent" the discount on the receipt, and for the
// closing with absolute amounts "-discount" and "+charge".
FieldValues closing(const QString& arg)
{
    // Payments fill these fields in order, so "0,30" puts 0 in Summ1 and 30 in Summ2, and
    // "50,0,0,0,50" reaches Summ5.
    static const PropId summs[] = {PropId::Summ1, PropId::Summ2, PropId::Summ3, PropId::Summ4, PropId::Summ5, PropId::Summ6};
    FieldValues in;
    // Payments stop at the first '%', '+' or '-'. The per cent may start with '-', so the
    // out-of-range value "-1" can be sent. Traces: "200%10" gives payments "200" and per cent 10.
    // "100-10+3" gives payments "100", discount 10 and charge 3.
    static const QRegularExpression parts(QStringLiteral("^([^%+-]*)(?:%(-?[^+-]*))?(?:-([^+]*))?(?:\\+(.*))?$"));
    const auto m = parts.match(arg);
    const QStringList pays = m.captured(1).split(u',');
    for (int i = 0; i < pays.size(); ++i)
        in.setCurrency(summs[i], amount(pays[i]));
    // Without a '%' part the discount on the receipt is sent as 0. A fractional value such as
    // "12.5" is passed as 12.5.
    in.set(PropId::DiscountOnCheck, m.captured(2).isEmpty() ? 0.0 : m.captured(2).toDouble());
    if (!m.captured(3).isEmpty())
        in.setCurrency(PropId::DiscountValue, amount(m.captured(3)));
    if (!m.captured(4).isEmpty())
        in.setCurrency(PropId::ChargeValue, amount(m.captured(4)));
    in.set(PropId::StringForPrinting, QStringLiteral("Спасибо"));
    return in;
}

// The total (tag 1020) and calculation sign (1054) of a receipt in the FN.
std::pair<QString, int> receiptOf(Device& d, quint32 number)
{
    // A missing document, an unparseable TLV or a document that is not a receipt all return "no
    // receipt" with sign 0, so a failed check prints a readable value instead of a total.
    const vkkt::FnDocument* doc = d.module<vkkt::FiscalStorage>()->document(number);
    const auto tlv = doc ? ffd::parse(doc->tlv) : std::nullopt;
    if (!tlv || tlv->isEmpty() || tlv->first().tag != ffd::DocReceipt)
        return {QStringLiteral("no receipt"), 0};
    QString total;
    int sign = 0;
    for (const ffd::Tlv& t : tlv->first().children) {
        if (t.tag == 1020)
            total = Currency::fromKopecks(qint64(ffd::toUInt(t))).toString();
        if (t.tag == 1054)
            sign = int(ffd::toUInt(t));
    }
    return {total, sign};
}

} // namespace

// Each test slot builds its own Device, so no state passes from one row or test to the next.
class TstLegacy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before any test so the register's files stay apart from the user's environment.
    void initTestCase() { testenv::isolate(); }

    // Steps "Method:code[:argument]"; then the last closed receipt's total, calculation sign and change.
    void receipts_data()
    {
        // A step's second field is the error code that step must return; a non-zero code means a
        // refusal the receipt must survive unchanged.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("sign");
        QTest::addColumn<QString>("change");
        // 45.50×2 + 9 = 100, and 150 paid gives 50 change. The expected sign values are 1 for
        // sales, 2 for sale returns, 3 for buys and 4 for buy returns.
        QTest::newRow("sales, change") << "Sale:0:45.50*2 Sale:0:9*1 CheckSubTotal:0 CloseCheck:0:150" << "100" << 1 << "50";
        // 199.99 × 1.234 = 246.78766, which comes to 246.79. 100 cash plus 146.79 by card covers
        // it exactly.
        QTest::newRow("weighed, cash and card") << "Sale:0:199.99*1.234 CloseCheck:0:100,146.79" << "246.79" << 1 << "0";
        // CashIncome puts 1000 in the drawer, so the buy can be paid in cash. In the next row
        // there is no income, the cash payment is refused with 70, and the card field pays
        // instead.
        QTest::newRow("buy, paid from the drawer") << "CashIncome:0 Buy:0:10*3 CloseCheck:0:30" << "30" << 3 << "0";
        QTest::newRow("buy, not enough cash") << "Buy:0:10*3 CloseCheck:70:30 CloseCheck:0:0,30" << "30" << 3 << "0";
        QTest::newRow("return of a sale, by card") << "ReturnSale:0:10*1 CloseCheck:0:0,10" << "10" << 2 << "0";
        QTest::newRow("return of a buy") << "ReturnBuy:0:10*1 CloseCheck:0:10" << "10" << 4 << "0";
        QTest::newRow("exact sale") << "SaleEx:0:12.34*1 CloseCheck:0:20" << "12.34" << 1 << "7.66";
        // A storno of 1 of 3 leaves 10×2 = 20, and 50 paid gives 30 change.
        QTest::newRow("storno of part") << "Sale:0:10*3 Storno:0:10*1 CloseCheck:0:50" << "20" << 1 << "30";
        QTest::newRow("storno of a whole item") << "Sale:0:10*1 Sale:0:5*2 Storno:0:10*1 CloseCheck:0:10" << "10" << 1 << "0";
        // The storno must match the department as well as the price. The first storno from
        // department 2 succeeds; the second finds nothing left there and returns 94.
        QTest::newRow("storno picks the department") << "Sale:0:10*1@1 Sale:0:10*1@2 Storno:0:10*1@2 Storno:94:10*1@2 CloseCheck:0:10"
                                                     << "10" << 1 << "0";
        // 11×1 matches no price and 10×2 is more than was sold, so both are refused with 94.
        QTest::newRow("storno of what is not there") << "Sale:0:10*1 Storno:94:11*1 Storno:94:10*2 CloseCheck:0:10" << "10" << 1 << "0";
        // 100 − 5 + 2 + 1 (discount taken back) − 0.5 (charge taken back) = 97.5, and 100 paid
        // gives 2.5 change.
        QTest::newRow("discount, charge, their stornos")
            << "Sale:0:100*1 Discount:0:5 Charge:0:2 StornoDiscount:0:1 StornoCharge:0:0.5 CloseCheck:0:100" << "97.5" << 1 << "2.5";
        // A discount of 10.01 is more than the item's 10 and is refused with 89. After that there
        // is no discount or charge to reverse, so both stornos return 94.
        QTest::newRow("discount over the item") << "Sale:0:10*1 Discount:89:10.01 StornoDiscount:94:1 StornoCharge:94:1 CloseCheck:0:10"
                                                << "10" << 1 << "0";
        // Once the item is discounted, a storno of part of it is refused with 94, but a storno of
        // the whole line is accepted. The receipt then holds only the 1×1 sale.
        QTest::newRow("part storno of a discounted item") << "Sale:0:10*2 Discount:0:1 Storno:94:10*1 Storno:0:10*2 Sale:0:1*1 CloseCheck:0:1"
                                                          << "1" << 1 << "0";
        QTest::newRow("discount on the receipt") << "Sale:0:150*1 Sale:0:50*1 CloseCheck:0:200%10" << "180" << 1 << "20";
        // 33.33 × 0.875 = 29.16375, which comes to 29.16, and 40 − 29.16 = 10.84.
        QTest::newRow("discount on the receipt, comma-free per cent") << "Sale:0:33.33*1 CloseCheck:0:40%12.5" << "29.16" << 1 << "10.84";
        QTest::newRow("extended close, payment kind 5") << "Sale:0:100*1 CloseCheckEx:0:50,0,0,0,50" << "100" << 1 << "0";
        QTest::newRow("close with the КПК") << "Sale:0:100*1 CloseCheckWithKPK:0:100" << "100" << 1 << "0";
        // 100 − 10 + 3 = 93, and 100 paid leaves 7.
        QTest::newRow("absolute discount and charge") << "Sale:0:100*1 CloseCheckBel:0:100-10+3" << "93" << 1 << "7";
        // 0.01 × 0.001 comes to 0, so a close with 0 paid is accepted.
        QTest::newRow("zero-sum item, zero close") << "Sale:0:0.01*0.001 CloseCheck:0:0" << "0" << 1 << "0";
        // The argument is "operationType|price". The expected total of 20 means the 50 item leaves
        // the receipt, while the last step, naming price 20, is refused with 73.
        QTest::newRow("excise item and its storno")
            << "ExcisableOperation:0:0|50 ExcisableOperation:0:0|20 ExcisableOperation:0:16|50 ExcisableOperation:73:17|20 CloseCheck:0:20"
            << "20" << 1 << "0";
        // Refusals: the receipt stays as it was.
        QTest::newRow("negative price") << "Sale:51:-1*1 Sale:0:1*1 Sale:51:-1*1 CloseCheck:0:1" << "1" << 1 << "0";
        // The quantity parses as −1 and is refused with 91, so the sale that follows starts the
        // receipt alone.
        QTest::newRow("negative quantity") << "Sale:91:1*-1 Sale:0:1*1 CloseCheck:0:1" << "1" << 1 << "0";
        QTest::newRow("negative payment") << "Sale:0:1*1 CloseCheck:51:-1,2 CloseCheck:0:1" << "1" << 1 << "0";
        // 9.99 is short of the total 10 and is refused with 69. The register accepts a second
        // close with the full amount.
        QTest::newRow("underpaid") << "Sale:0:10*1 CloseCheck:69:9.99 CloseCheck:0:10" << "10" << 1 << "0";
        // 0 cash and 10.01 by card: the card payment exceeds the total of 10 and is refused with
        // 77.
        QTest::newRow("card over the total") << "Sale:0:10*1 CloseCheck:77:0,10.01 CloseCheck:0:10" << "10" << 1 << "0";
        // Both 101 % and −1 % are refused with 51.
        QTest::newRow("per cent out of range") << "Sale:0:10*1 CloseCheck:51:10%101 CloseCheck:51:10%-1 CloseCheck:0:10" << "10" << 1 << "0";
        // While a sale receipt is open, a buy or a return in the same receipt is refused with 73.
        QTest::newRow("another type in the open receipt") << "Sale:0:10*1 Buy:73:10*1 ReturnSale:73:1*1 CloseCheck:0:10" << "10" << 1 << "0";
        // With no receipt open, each command that needs one returns 85. Steps without an argument
        // are sent with empty fields.
        QTest::newRow("nothing open") << "CloseCheck:85 Discount:85:1 Storno:85:1*1 CheckSubTotal:85 Sale:0:1*1 CloseCheck:0:1"
                                      << "1" << 1 << "0";
        // The first cancel removes the open receipt. The second has nothing to cancel and returns
        // 115.
        QTest::newRow("cancel, then a new receipt") << "Sale:0:10*1 CancelCheck:0 CancelCheck:115 Sale:0:2*1 CloseCheck:0:2" << "2" << 1 << "0";
        // The refused sale opens no receipt, which the close returning 85 shows.
        QTest::newRow("a refused first item leaves nothing open") << "Sale:51:-1*1 CloseCheck:85 Sale:0:3*1 CloseCheck:0:3" << "3" << 1
                                                                   << "0";
    }
    // The device is registered and the shift opened before the steps. After the last step, the
    // last successful close is checked against the FN and against the change it returned. If no
    // close succeeds, closed stays 0.
    void receipts()
    {
        QFETCH(QString, steps);
        QFETCH(QString, total);
        QFETCH(int, sign);
        QFETCH(QString, change);
        Device d({});
        QCOMPARE(registerKkt(d), 0);
        QCOMPARE(call(d, MethodId::OpenSession).error, 0);
        QString lastChange;
        quint32 closed = 0;
        int i = 0;
        for (const QString& step : steps.split(u' ')) {
            const QStringList p = step.split(u':');
            // findMethod maps the step's name to a method; an unknown name stops the row.
            const auto id = findMethod(p[0]);
            QVERIFY2(id, qPrintable(p[0]));
            const QString arg = p.value(2);
            FieldValues in;
            switch (*id) {
            case MethodId::Sale:
            case MethodId::SaleEx:
            case MethodId::Buy:
            case MethodId::ReturnSale:
            case MethodId::ReturnBuy:
            case MethodId::Storno:
                in = item(arg);
                break;
            case MethodId::Discount:
            case MethodId::Charge:
            case MethodId::StornoDiscount:
            case MethodId::StornoCharge:
                in = item(QStringLiteral("1*1"));
                in.setCurrency(PropId::Summ1, amount(arg));
                break;
            case MethodId::ExcisableOperation:
                in = item(arg.section(u'|', 1) + QStringLiteral("*1"));
                in.set(PropId::OperationType, arg.section(u'|', 0, 0).toInt());
                in.set(PropId::ExciseCode, 1);
                in.set(PropId::BarCode, QStringLiteral("4600000000001"));
                break;
            case MethodId::CloseCheck:
            case MethodId::CloseCheckEx:
            case MethodId::CloseCheckWithKPK:
            case MethodId::CloseCheckBel:
                in = closing(arg);
                break;
            case MethodId::CashIncome:
                // The income is always 1000 in Summ1, whatever argument the step has.
                in.setCurrency(PropId::Summ1, amount(QStringLiteral("1000")));
                break;
            default:
                break;
            }
            const devicecall::Reply r = call(d, *id, in);
            // On a mismatch the message gives the step's index, its text and the code actually
            // returned.
            QVERIFY2(r.error == p[1].toInt(), qPrintable(QStringLiteral("step %1 %2: %3").arg(i).arg(step).arg(r.error)));
            // Every close method's name starts with "CloseCheck", so this covers all four. Only
            // successful closes update the change and the number of the document checked after the
            // loop.
            if (r.error == 0 && p[0].startsWith(QStringLiteral("CloseCheck"))) {
                lastChange = r.out.toCurrency(PropId::Change).toString();
                closed = d.module<vkkt::FiscalStorage>()->lastDocumentNumber();
                // The last six characters of the KPK string must be the document number padded
                // with zeros, so document 12 gives "000012".
                if (*id == MethodId::CloseCheckWithKPK)
                    QCOMPARE(r.out.toString(PropId::KPKStr).right(6), QStringLiteral("%1").arg(closed, 6, 10, QLatin1Char('0')));
            }
            ++i;
        }
        const auto [gotTotal, gotSign] = receiptOf(d, closed);
        QCOMPARE(gotTotal, total);
        QCOMPARE(gotSign, sign);
        QCOMPARE(lastChange, change);
        // Nothing left open: the register is back in its open shift.
        QCOMPARE(call(d, MethodId::GetECRStatus).out.toInt(PropId::ECRMode), 2);
    }

    // Discounts and charges, on an item or on the receipt, go to the shift's discount and charge
    // registers; the department holds the items' own sums, the taxes' turnover what was paid.
    void discountRegisters_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("registers"); // department 1, discounts, charges, turnover of tax 4
        // Each register list is: department 1, discounts, charges, turnover of tax 4. In this row
        // the department keeps the full 100 while the turnover is what was paid.
        QTest::newRow("discount on the item") << "Sale:100*1 Discount:10 CloseCheck:90" << QStringList{"100", "10", "0", "90"};
        QTest::newRow("charge on the item") << "Sale:100*1 Charge:5 CloseCheck:105" << QStringList{"100", "0", "5", "105"};
        QTest::newRow("discount taken back") << "Sale:100*1 Discount:10 StornoDiscount:10 CloseCheck:100" << QStringList{"100", "0", "0", "100"};
        QTest::newRow("per cent on the receipt") << "Sale:100*1 Sale:50*1 CloseCheck:135%10" << QStringList{"150", "15", "0", "135"};
        // Sale 100, less the item discount 4, gives 96. The receipt's −7 and +3 bring it to 92.
        // The discount register adds 4 + 7 = 11, and 102 paid gives 10 change.
        QTest::newRow("absolute discount and charge") << "Sale:100*1 Discount:4 CloseCheckBel:102-7+3" << QStringList{"100", "11", "3", "92"};
    }
    // No OpenSession is sent here. The first Sale returns 0 in a closed shift, as
    // saleOpensTheShift checks. Every step in these rows must succeed.
    void discountRegisters()
    {
        QFETCH(QString, steps);
        QFETCH(QStringList, registers);
        Device d({});
        QCOMPARE(registerKkt(d), 0);
        for (const QString& step : steps.split(u' ')) {
            // Everything after the first colon is the argument, so "CloseCheckBel:102-7+3" reaches
            // closing() whole.
            const QString name = step.section(u':', 0, 0), arg = step.section(u':', 1);
            const auto id = findMethod(name);
            QVERIFY2(id, qPrintable(name));
            FieldValues in;
            if (name.startsWith(QStringLiteral("CloseCheck"))) {
                in = closing(arg);
            } else if (name == u"Sale") {
                in = item(arg);
            } else {
                in = item(QStringLiteral("1*1"));
                in.setCurrency(PropId::Summ1, amount(arg));
            }
            QCOMPARE(call(d, *id, in).error, 0);
        }
        QStringList got;
        // The registers are read in the order of the expected list: department 1, discounts,
        // charges, and tax 4 turnover.
        for (int n : {0, 64, 68, 179}) { // 179: the sales' turnover of tax 4
            FieldValues in;
            in.set(PropId::RegisterNumber, n);
            got << call(d, MethodId::GetCashReg, in).out.toCurrency(PropId::ContentsOfCashRegister).toString();
        }
        QCOMPARE(got, registers);
        // The receipt itself is as before: what was paid.
        QCOMPARE(receiptOf(d, d.module<vkkt::FiscalStorage>()->lastDocumentNumber()).first, registers.last());
    }

    // A sale in a closed shift opens it with its document; the receipt follows it in the FN and is
    // found as any receipt is; the subtotal and the mode show the open receipt.
    void saleOpensTheShift()
    {
        Device d({});
        QCOMPARE(registerKkt(d), 0);
        // After registration and before any shift is opened, the mode reads 4.
        QCOMPARE(call(d, MethodId::GetECRStatus).out.toInt(PropId::ECRMode), 4);
        const quint32 before = d.module<vkkt::FiscalStorage>()->lastDocumentNumber();
        QCOMPARE(call(d, MethodId::ReturnSale, item(QStringLiteral("25*2"))).error, 0);
        const devicecall::Reply st = call(d, MethodId::GetECRStatus);
        // The low four bits hold the mode, 8 while a receipt is open. The upper bits hold the
        // receipt's kind.
        QCOMPARE(st.out.toInt(PropId::ECRMode) & 0x0F, 8);
        QCOMPARE(st.out.toInt(PropId::ECRMode) >> 4, 2); // a return of a sale
        QCOMPARE(call(d, MethodId::CheckSubTotal).out.toCurrency(PropId::Summ1).toString(), QStringLiteral("50"));
        QCOMPARE(call(d, MethodId::CloseCheck, closing(QStringLiteral("0,50"))).error, 0);
        // Two documents are added, the shift opening and then the receipt, which is why before + 2
        // is the receipt.
        QCOMPARE(d.module<vkkt::FiscalStorage>()->lastDocumentNumber(), before + 2);
        FieldValues find;
        find.set(PropId::DocumentNumber, before + 2);
        const devicecall::Reply doc = call(d, MethodId::FNFindDocument, find);
        QCOMPARE(doc.error, 0);
        // The receipt is found with type 3, operation 2 (the return) and its 50 total, the same
        // values the status showed.
        QCOMPARE(doc.out.toInt(PropId::DocumentType), 3);
        QCOMPARE(doc.out.toInt(PropId::OperationType), 2);
        QCOMPARE(doc.out.toCurrency(PropId::Summ1).toString(), QStringLiteral("50"));
        find.set(PropId::DocumentNumber, before + 1);
        QCOMPARE(call(d, MethodId::FNFindDocument, find).out.toInt(PropId::DocumentType), 2); // the shift's opening
        // After the receipt is closed, a plain command still succeeds.
        QCOMPARE(call(d, MethodId::Beep).error, 0);
    }

    // The receipt on paper as it was made: the head first, each item with the discount or
    // charge given to it on lines of their own, text printed in between where it was sent, the
    // discount on the receipt, and a total that is the FN's.
    void receiptOnPaper()
    {
        Device d({});
        QCOMPARE(registerKkt(d), 0);
        QCOMPARE(call(d, MethodId::OpenSession).error, 0);
        // The tape is cleared after the shift opens, so it holds only this receipt.
        d.clearPrintTape();
        QCOMPARE(call(d, MethodId::Sale, item(QStringLiteral("100*1"))).error, 0);
        FieldValues text;
        text.set(PropId::StringForPrinting, QStringLiteral("Строка после булки"));
        text.set(PropId::UseReceiptRibbon, true);
        QCOMPARE(call(d, MethodId::PrintString, text).error, 0);
        FieldValues discount = item(QStringLiteral("1*1"));
        discount.setCurrency(PropId::Summ1, amount(QStringLiteral("5")));
        QCOMPARE(call(d, MethodId::Discount, discount).error, 0);
        QCOMPARE(call(d, MethodId::Sale, item(QStringLiteral("10*1"))).error, 0);
        QCOMPARE(call(d, MethodId::Charge, discount).error, 0);
        // Items come to 100 − 5 + 10 + 5 = 110. The 10 % discount on the receipt is 11, leaving
        // 99, so the 100 paid covers it.
        QCOMPARE(call(d, MethodId::CloseCheck, closing(QStringLiteral("100%10"))).error, 0);

        const QStringList tape = d.printTape();
        // Returns the index of the first tape line at or after from that matches, or −1 if none
        // does. Any −1 then fails the ordering check below.
        auto line = [&](const QString& pattern, int from = 0) {
            const QRegularExpression re(pattern);
            for (int i = from; i < tape.size(); ++i)
                if (re.match(tape[i]).hasMatch())
                    return i;
            return -1;
        };
        // The whole tape is joined only for the failure messages.
        const QString all = tape.join(u'\n');
        const int head = line(QStringLiteral("КАССОВЫЙ ЧЕК"));
        const int first = line(QStringLiteral("^1 шт\\. X 100\\.00 +=100\\.00$"));
        const int printed = line(QStringLiteral("^Строка после булки$"));
        const int itemDiscount = line(QStringLiteral("^СКИДКА +=5\\.00$"));
        const int second = line(QStringLiteral("^1 шт\\. X 10\\.00 +=10\\.00$"));
        const int charge = line(QStringLiteral("^НАДБАВКА +=5\\.00$"));
        const int receiptDiscount = line(QStringLiteral("^СКИДКА НА ЧЕК +=11\\.00$"));
        const int total = line(QStringLiteral("^ИТОГ +=99\\.00$"));
        // Nothing before the title but the header's user and address lines.
        QVERIFY2(head >= 0, qPrintable(all));
        for (int i = 0; i < head; ++i)
            QVERIFY2(tape[i].trimmed() == d.tables().stringValue(18, 1, 7).trimmed() || tape[i].trimmed() == d.tables().stringValue(18, 1, 9).trimmed(),
                     qPrintable(all));
        // A strict chain of comparisons, so each line must appear in this order with no two found
        // at the same place.
        QVERIFY2(head < first && first < printed && printed < itemDiscount && itemDiscount < second && second < charge
                     && charge < receiptDiscount && receiptDiscount < total,
                 qPrintable(all));
        // 100 - 5 + 10 + 5 = 110, less 10 %.
        const quint32 number = d.module<vkkt::FiscalStorage>()->lastDocumentNumber();
        QCOMPARE(receiptOf(d, number).first, QStringLiteral("99"));

        // Its copy from the FN's archive adds up as well: the archive keeps what each item came
        // to, and what its price and quantity make besides prints as its discount.
        d.clearPrintTape();
        FieldValues copy;
        // Requests a copy of the closed receipt by its document number from the FN's archive.
        copy.set(PropId::RequestDocumentType, 0);
        copy.set(PropId::DocumentNumber, number);
        QCOMPARE(call(d, MethodId::FNPrintDocument, copy).error, 0);
        const QString paper = d.printTape().join(u'\n');
        // The discount amount is not fixed here, only that a СКИДКА line follows the 100.00 item
        // line directly.
        QVERIFY2(paper.contains(QRegularExpression(QStringLiteral("\n1 шт\\. X 100\\.00 +=100\\.00\nСКИДКА +=\\d+\\.\\d\\d\n"))),
                 qPrintable(paper));
        QVERIFY2(paper.contains(QRegularExpression(QStringLiteral("\nИТОГ +=99\\.00\n"))), qPrintable(paper));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TstLegacy)
#include "tst_legacy.moc"
