// The receipt engine of the virtual register driven by the frames the driver sends: its money
// arithmetic, the tags it takes and where, the refusals of its state machine, the documents it
// makes, and a whole day of receipts that survives a killed register.
#include "devicecall.h"
#include "testenv.h"
#include "userdata.h"
#include "vkkt/core/device.h"
#include "vkkt/fn/fn.h"
#include "vkkt/fn/tagrules.h"
#include "vkkt/print/tape.h"
#include "vkkt/shift/receipt.h"
#include "vkkt/shift/receiptmath.h"
#include "vkktserver.h"
#include "protocol/ffd.h"
#include "protocol/resultcodes.h"
#include "zelmor/zelmor.h"

#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

#include <csignal>

using namespace zelmor;
using devicecall::Reply;
using devicecall::writeTable;
using vkkt::Device;
using vkkt::FiscalStorage;

namespace {

// Operator password that every call() sends with its frame; registerKkt, writeTable and the tests
// all use it.
constexpr quint32 Admin = 30;
// Ten-digit INN used both in registerKkt's report and by the driver in toServer, so both sides
// carry the same registration data.
const QString Inn10 = QStringLiteral("7728168971");
const QString Rnm = QStringLiteral("0000000001063583"); // its CRC over the INN below and no factory number

// Turns a decimal literal into a Currency. The caller must pass text that Currency::parse accepts,
// because the optional result is dereferenced without a check.
Currency amount(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

// Sends one method frame to the in-process Device as the Admin operator and returns the whole
// reply: the error and the output fields.
Reply call(Device& d, MethodId id, const FieldValues& in = {}) { return devicecall::call(d, id, in, Admin); }
// Shorthand for the tests that only check the result code, where 0 means the register accepted the
// step.
int run(Device& d, MethodId id, const FieldValues& in = {}) { return call(d, id, in).error; }


// Registers the register so it can take receipts. It fills the user data first, then builds the
// registration report with the INN and RNM above, work mode 0 and the chosen tax-type mask (0x03
// by default). Returns the report's result code.
int registerKkt(Device& d, int taxType = 0x03)
{
    FieldValues in;
    in.set(PropId::INN, Inn10);
    in.set(PropId::KKTRegistrationNumber, Rnm);
    in.set(PropId::TaxType, taxType);
    in.set(PropId::WorkMode, 0);
    // User data must be in place before the report is built, so this call comes first.
    userdata::fill(d);
    return run(d, MethodId::FNBuildRegistrationReport, in);
}

// Input for methods that only need a CheckType, such as OpenCheck or FNOpenCheckCorrection.
FieldValues checkType(int t)
{
    FieldValues in;
    in.set(PropId::CheckType, t);
    return in;
}

// A one-line item named "Товар" in department 1, with the payment-type sign 4 and item sign 1.
// checkType is the item's operation (default 1), and tax is the Tax1 rate index that the limits
// and VAT tests vary.
FieldValues item(const char* price, double quantity, int tax, int checkType = 1)
{
    FieldValues in;
    in.set(PropId::CheckType, checkType);
    in.set(PropId::StringForPrinting, QStringLiteral("Товар"));
    in.setCurrency(PropId::Price, amount(price));
    in.set(PropId::Quantity, quantity);
    in.set(PropId::Tax1, tax);
    in.set(PropId::Department, 1);
    in.set(PropId::PaymentTypeSign, 4);
    in.set(PropId::PaymentItemSign, 1);
    return in;
}

// Closing input for FNCloseCheckEx: Summ1 is cash and Summ2 is electronic, as strings such as
// "124.33". The taxType argument is the receipt's tax system, 1 by default.
FieldValues payment(const char* cash, const char* electronic = "0", int taxType = 1)
{
    FieldValues in;
    in.setCurrency(PropId::Summ1, amount(cash));
    in.setCurrency(PropId::Summ2, amount(electronic));
    in.set(PropId::TaxType, taxType);
    return in;
}

// One tag for FNSendTagOperation. Type 7 carries its value as a string and every other type as an
// integer.
FieldValues tag(int number, int type, const QVariant& value)
{
    FieldValues in;
    in.set(PropId::TagNumber, number);
    in.set(PropId::TagType, type);
    // The value goes into TagValueStr only for type 7, so the value's field matches its declared
    // type.
    in.set(type == 7 ? PropId::TagValueStr : PropId::TagValueInt, value);
    return in;
}

// The driver on the server's TCP port, with the registration data of these tests.
void toServer(Zelmor& drv, const Server& s)
{
    // Connection type 6 together with the IP and port below points the driver at the server's TCP
    // listener on localhost.
    drv.setConnectionType(6);
    drv.setIPAddress(QStringLiteral("127.0.0.1"));
    drv.setTCPPort(s.tcpPort);
    drv.setPassword(Admin);
    drv.setINN(Inn10);
    drv.setKKTRegistrationNumber(Rnm);
}

// The FN's document with its outer STLV parsed; the element lists of the document.
QVector<ffd::Tlv> documentTags(Device& d, quint32 number)
{
    // Null when the storage has no document under that number. The test then gets an empty list
    // rather than a crash.
    const vkkt::FnDocument* doc = d.module<FiscalStorage>()->document(number);
    // A missing document skips parsing entirely, and a failed parse also yields nullopt.
    const auto items = doc ? ffd::parse(doc->tlv) : std::nullopt;
    // The whole document is a single outer STLV, so its children are the document's elements. An
    // empty or unparsable document gives an empty vector.
    return items && !items->isEmpty() ? items->first().children : QVector<ffd::Tlv>();
}

// Collects pointers to every element with the given tag, in order. The pointers stay valid only
// while the list they point into is alive and unchanged.
QVector<const ffd::Tlv*> all(const QVector<ffd::Tlv>& list, int tagNumber)
{
    QVector<const ffd::Tlv*> out;
    for (const ffd::Tlv& t : list)
        if (t.tag == tagNumber)
            out.append(&t);
    return out;
}

} // namespace

// Each slot drives the receipt engine either directly through Device or through the driver and a
// server process. It then compares result codes, document elements and printed lines with the
// expected values.
class TstReceipt : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Sets up an isolated test environment before any slot runs; killedWithOpenReceipt and fullDay
    // later take their data directories from testenv::isolate().path().
    void initTestCase() { testenv::isolate(); }

    // Item sums, the VAT they contain, rounding and the settlement of payments, in fixed point.
    void money_data()
    {
        // what picks the operation, and a is the amount as text. b and c are its integer operands,
        // whose meaning depends on what. expected is the result as text, or "none" when the
        // function refuses.
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<qint64>("c");
        QTest::addColumn<QString>("expected");
        // line: price × quantity (millionths); fraction: price × b / c; vat: amount at rate b
        // (hundredths of a percent); round: to kopecks.
        QTest::newRow("line") << "line" << "45.50" << qint64(2000000) << qint64(0) << "91";
        // 0.01 × 0.333333 is 0.00333, a third of a kopeck, which rounds down to 0.
        QTest::newRow("line, a third of a kopeck down") << "line" << "0.01" << qint64(333333) << qint64(0) << "0";
        // 0.01 × 0.5 is exactly half a kopeck, which rounds away from zero to 0.01.
        QTest::newRow("line, half a kopeck away from zero") << "line" << "0.01" << qint64(500000) << qint64(0) << "0.01";
        // 199.99 × 1.234 is 246.78766, which rounds up to 246.79.
        QTest::newRow("line, weighed") << "line" << "199.99" << qint64(1234000) << qint64(0) << "246.79"; // 246.78766
        // 10995116277.00 is 1099511627700 kopecks, just under 2^40. Doubling it overflows five
        // bytes, so lineAmount returns nullopt.
        QTest::newRow("line over the limit") << "line" << "10995116277" << qint64(2000000) << qint64(0) << "none";
        // 100 × 1 / 3 is 33.333…, which rounds to 33.33; the next row's 66.666… rounds up to
        // 66.67.
        QTest::newRow("fraction 1/3") << "fraction" << "100" << qint64(1) << qint64(3) << "33.33";
        QTest::newRow("fraction 2/3") << "fraction" << "100" << qint64(2) << qint64(3) << "66.67";
        // A zero denominator makes fractionAmount return nothing rather than divide.
        QTest::newRow("fraction over zero") << "fraction" << "100" << qint64(1) << qint64(0) << "none";
        QTest::newRow("VAT 22% in 122") << "vat" << "122" << qint64(2200) << qint64(0) << "22";
        // Included VAT is amount × rate / (10000 + rate) in hundredths of a percent: 91 × 2200 /
        // 12200 = 16.4098, which becomes 16.41.
        QTest::newRow("VAT 22% in 91") << "vat" << "91" << qint64(2200) << qint64(0) << "16.41"; // 16.4098
        QTest::newRow("VAT 20% in 91") << "vat" << "91" << qint64(2000) << qint64(0) << "15.17"; // 15.1667
        QTest::newRow("VAT 10% in 33.33") << "vat" << "33.33" << qint64(1000) << qint64(0) << "3.03";
        QTest::newRow("VAT 5% in 10.50") << "vat" << "10.5" << qint64(500) << qint64(0) << "0.5";
        // 0.15 × 700 / 10700 = 0.0098, and rounding half up to kopecks gives 0.01 rather than 0.
        QTest::newRow("VAT 7% in 0.15, half up") << "vat" << "0.15" << qint64(700) << qint64(0) << "0.01"; // 0.0098
        QTest::newRow("no VAT") << "vat" << "100" << qint64(0) << qint64(0) << "0";
        // Rounding works in more than two decimals: 1.005 goes to 1.01, -1.005 goes to -1.01, and
        // 1.0049 goes to 1.
        QTest::newRow("round half away from zero") << "round" << "1.005" << qint64(0) << qint64(0) << "1.01";
        QTest::newRow("round negative half") << "round" << "-1.005" << qint64(0) << qint64(0) << "-1.01";
        QTest::newRow("round below half") << "round" << "1.0049" << qint64(0) << qint64(0) << "1";
    }
    // Dispatches on the what column: line and fraction can fail and return nullopt, while vat and
    // round always return a value. The optional is then compared as text.
    void money()
    {
        QFETCH(QString, what);
        QFETCH(QString, a);
        QFETCH(qint64, b);
        QFETCH(qint64, c);
        QFETCH(QString, expected);
        // The inputs in the table always parse, so the optional is dereferenced directly.
        const Currency x = *Currency::parse(a);
        std::optional<Currency> got;
        if (what == u"line")
            got = vkkt::lineAmount(x, b);
        else if (what == u"fraction")
            got = vkkt::fractionAmount(x, b, c);
        else if (what == u"vat")
            got = vkkt::includedVat(x, int(b));
        else
            got = vkkt::roundKopecks(x);
        // A refusal becomes the string "none", so overflow and division-by-zero rows compare the
        // same way as numeric rows.
        QCOMPARE(got ? got->toString() : QStringLiteral("none"), expected);
    }

    // Columns: the receipt total, the cash paid, the non-cash paid, the expected settle() error,
    // and the change, which is checked only when the error is 0.
    void settlement_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("change");
        QTest::newRow("exact cash") << "100" << "100" << "0" << 0 << "0";
        // The payment is 200 + 150 = 350 against 324.33, which leaves 25.67 change. The change
        // comes only from cash.
        QTest::newRow("cash with change") << "324.33" << "200" << "150" << 0 << "25.67";
        QTest::newRow("exact electronic") << "100" << "0" << "100" << 0 << "0";
        // 50 + 49.99 = 99.99 is one kopeck short of 100, so settle returns 0x45.
        QTest::newRow("underpaid") << "100" << "50" << "49.99" << 0x45 << "0";
        // Non-cash over the total gives 0x4D. The next row shows that cash added on top does not
        // change this.
        QTest::newRow("electronic over the total") << "100" << "0" << "100.01" << 0x4D << "0";
        QTest::newRow("electronic over, cash too") << "100" << "10" << "100.01" << 0x4D << "0";
        // A zero total paid with zero settles without error and without change.
        QTest::newRow("zero receipt") << "0" << "0" << "0" << 0 << "0";
    }
    // Feeds the three parsed amounts to vkkt::settle and checks its error. The change is compared
    // only on success, so a refused row's change column is never read.
    void settlement()
    {
        QFETCH(QString, total);
        QFETCH(QString, cash);
        QFETCH(QString, other);
        QFETCH(int, error);
        QFETCH(QString, change);
        // settle takes total, cash and other in that order, matching the columns.
        const vkkt::Settlement s = vkkt::settle(*Currency::parse(total), *Currency::parse(cash), *Currency::parse(other));
        QCOMPARE(s.error, error);
        // A failed settlement leaves the change unspecified for this test, so it is skipped.
        if (error == 0)
            QCOMPARE(s.change.toString(), change);
    }

    // Each element against its type, its length and its place.
    void tags_data()
    {
        using W = ffd::TlvWriter;
        // Each row is one encoded element followed by the code checkTags returns for it at the
        // document level and at the item level. 0 means the element is allowed there.
        QTest::addColumn<QByteArray>("tlv");
        QTest::addColumn<int>("documentError");
        QTest::addColumn<int>("itemError");
        // An agent-data composite with two children, and below it a supplier composite. Both are
        // built once and reused by the rows.
        const auto agentData = W().stlv(1223, W().string(1075, QStringLiteral("+79001234567")).string(1044, QStringLiteral("Оплата"))).data();
        const auto supplier = W().stlv(1224, W().string(1171, QStringLiteral("+79007654321")).string(1225, QStringLiteral("ООО Поставщик"))).data();
        // The same element can be valid in one place and refused with 0x0B in the other. A length
        // or dictionary failure gives 0x18 in both places.
        QTest::newRow("customer e-mail") << W().string(1008, QStringLiteral("a@b.ru")).data() << 0 << 0x0B;
        QTest::newRow("customer e-mail too long") << W().bytes(1008, QByteArray(65, 'a')).data() << 0x18 << 0x18;
        QTest::newRow("agent sign of an item") << W().byte(1222, 4).data() << 0x0B << 0;
        QTest::newRow("agent sign of the receipt") << W().byte(1057, 4).data() << 0 << 0x0B;
        QTest::newRow("agent data") << agentData << 0x0B << 0;
        QTest::newRow("agent data with a supplier's name")
            << W().stlv(1223, W().string(1225, QStringLiteral("ООО"))).data() << 0x0B << 0x0B;
        QTest::newRow("supplier data") << supplier << 0x0B << 0;
        QTest::newRow("supplier phone in the receipt") << W().string(1171, QStringLiteral("+79007654321")).data() << 0 << 0x0B;
        QTest::newRow("supplier name alone") << W().string(1225, QStringLiteral("ООО")).data() << 0x0B << 0x0B;
        QTest::newRow("supplier INN") << W().string(1226, QStringLiteral("7728168971  ")).data() << 0x0B << 0;
        QTest::newRow("item name sent as a tag") << W().string(1030, QStringLiteral("x")).data() << 0x0B << 0x0B;
        QTest::newRow("date of 3 bytes") << W().bytes(1178, QByteArray(3, '\1')).data() << 0x18 << 0x18;
        QTest::newRow("correction basis date") << W().unixTime(1178, QDateTime(QDate(2026, 1, 5), QTime(0, 0), Qt::UTC)).data() << 0 << 0x0B;
        QTest::newRow("unknown tag") << W().bytes(1999, "x").data() << 0x18 << 0x18;
        QTest::newRow("the FN's own tag") << W().u32(1042, 1).data() << 0x18 << 0x18;
        QTest::newRow("customer composite")
            << W().stlv(1256, W().string(1227, QStringLiteral("Иванов")).string(1228, QStringLiteral("500100732259"))).data() << 0 << 0x0B;
        QTest::newRow("empty customer composite") << W().stlv(1256, W()).data() << 0 << 0x0B;
        QTest::newRow("industry attribute of an item")
            << W().stlv(1260, W().string(1262, QStringLiteral("001"))).data() << 0x0B << 0;
        QTest::newRow("operation attribute with a foreign child")
            << W().stlv(1270, W().string(1008, QStringLiteral("a@b.ru"))).data() << 0x0B << 0x0B;
        QTest::newRow("user attribute") << W().stlv(1084, W().string(1085, QStringLiteral("N")).string(1086, QStringLiteral("V"))).data() << 0 << 0x0B;
    }
    // Checks one encoded element against both places, so a row fails if either verdict differs.
    void tags()
    {
        QFETCH(QByteArray, tlv);
        QFETCH(int, documentError);
        QFETCH(int, itemError);
        // Document level is checked first; the item check below runs on the same bytes.
        QCOMPARE(vkkt::checkTags(tlv, vkkt::TagPlace::Document), documentError);
        QCOMPARE(vkkt::checkTags(tlv, vkkt::TagPlace::Item), itemError);
    }

    // Each step answers as a real register does in the state the steps before left.
    void refusals_data()
    {
        // One string per row: steps separated by spaces, each "Method:expected[:arg]". A leading
        // '-' on the first step means the register stays unregistered.
        QTest::addColumn<QString>("steps");
        // "Method:expected[:arg]": arg is CheckType for opening and items, the cash for closing,
        // the FFD version for WriteTable of table 17 field 17.
        QTest::newRow("no registration, no receipt") << "-OpenCheck:2:0";
        // With no open receipt, an item, a subtotal and a close all give 85.
        QTest::newRow("item outside a receipt") << "FNOperation:85:1 CheckSubTotal:85 FNCloseCheckEx:85:100";
        // A receipt with no items cannot close (149), but it can still be cancelled.
        QTest::newRow("close without items") << "OpenCheck:0:0 FNCloseCheckEx:149:100 SysAdminCancelCheck:0";
        // While one receipt is open, neither a second receipt nor a correction can open; both give
        // 74.
        QTest::newRow("a second receipt over the first") << "OpenCheck:0:0 OpenCheck:74:0 FNOpenCheckCorrection:74:0";
        // The receipt opened with CheckType 0; an item of type 3 is refused with 73, while types 1
        // and 0 are accepted.
        QTest::newRow("item of another kind") << "OpenCheck:0:0 FNOperation:73:3 FNOperation:0:1 FNOperation:0:0";
        // Opening with type 4 is refused with 51, while type 3 opens and an item of type 4 then
        // goes through.
        QTest::newRow("legacy type out of range") << "OpenCheck:51:4 OpenCheck:0:3 FNOperation:0:4";
        // Paying 99.99 for a 100 item gives 69 and leaves the receipt open, so paying 100 then
        // closes it.
        QTest::newRow("underpaid, then paid") << "OpenCheck:0:0 FNOperation:0:1 FNCloseCheckEx:69:99.99 FNCloseCheckEx:0:100";
        // A tag sent before any item is refused with 149. After an item, the same tag is accepted.
        QTest::newRow("tags before an item") << "OpenCheck:0:0 FNSendTagOperation:149 FNOperation:0:1 FNSendTagOperation:0";
        QTest::newRow("cancel without a receipt") << "SysAdminCancelCheck:115";
        // With a receipt open, the report and cash income both give 74. After the cancel both
        // succeed.
        QTest::newRow("reports and cash wait for the receipt")
            << "OpenCheck:0:0 PrintReportWithCleaning:74 CashIncome:74 SysAdminCancelCheck:0 CashIncome:0 PrintReportWithCleaning:0";
        // Writing 2 to table 17 field 17 makes the item-based correction give 53, while the
        // one-step correction is accepted.
        QTest::newRow("correction of items needs format 1.2") << "WriteTable:0:2 FNOpenCheckCorrection:53:0 FNBuildCorrectionReceipt2:0";
        // In the default state both one-step correction methods give 53.
        QTest::newRow("one-step correction needs format 1.05") << "FNBuildCorrectionReceipt2:53 FNBeginCorrectionReceipt:53";
        // An item-based correction without the basis-date tag cannot close (13), but it can be
        // cancelled.
        QTest::newRow("correction of items needs its basis date")
            << "FNOpenCheckCorrection:0:0 FNOperation:0:1 FNCloseCheckEx:13:100 SysAdminCancelCheck:0";
        // A copy asked for before any document exists gives 86. After a receipt closes, the copy
        // is accepted.
        QTest::newRow("no copy before a document") << "RepeatDocument:86 OpenCheck:0:0 FNOperation:0:1 FNCloseCheckEx:0:100 RepeatDocument:0";
        // Each cash step moves 50: 50 out of an empty drawer gives 70, and after 50 in the same
        // outflow succeeds.
        QTest::newRow("cash out above the drawer") << "CashOutcome:70 CashIncome:0 CashOutcome:0";
    }
    // Replays the steps against a fresh register, builds each method's input from the optional
    // arg, and stops at the first step whose code differs. The message names the step index, the
    // step and the code received.
    void refusals()
    {
        QFETCH(QString, steps);
        // An empty path: the register starts with no data and nothing carries over between rows.
        Device d({});
        QStringList list = steps.split(u' ');
        // Registration happens unless the first step carries the '-' marker, which is then
        // stripped so the method name parses.
        if (!list.first().startsWith(u'-'))
            QCOMPARE(registerKkt(d), 0);
        else
            list.first().remove(0, 1);
        // The step index is used only in the failure message.
        int i = 0;
        for (const QString& step : list) {
            const QStringList p = step.split(u':');
            // The method name must be one findMethod knows; otherwise the row fails there.
            const auto id = findMethod(p[0]);
            QVERIFY2(id, qPrintable(p[0]));
            FieldValues in;
            // value(2) gives an empty string when there is no arg, so arg.toInt() is 0 and a
            // missing CheckType means 0.
            const QString arg = p.value(2);
            switch (*id) {
            // Every item is a single 100 line at rate index 4, with the step's arg as its
            // CheckType.
            case MethodId::FNOperation:
                in = item("100", 1, 4, arg.toInt());
                break;
            // The arg is the cash paid, with nothing electronic.
            case MethodId::FNCloseCheckEx:
                in = payment(arg.toLatin1().constData());
                break;
            // Table 17, row 1, field 17 set to the arg; rows use this to switch between correction
            // formats.
            case MethodId::WriteTable:
                in.set(PropId::TableNumber, 17);
                in.set(PropId::RowNumber, 1);
                in.set(PropId::FieldNumber, 17);
                in.set(PropId::ValueOfFieldInteger, arg.toInt());
                break;
            case MethodId::CashIncome:
            case MethodId::CashOutcome:
                in.setCurrency(PropId::Summ1, amount("50"));
                break;
            // Tag 1222 as an integer of type 0 with value 4, the element an item accepts and a
            // bare receipt refuses.
            case MethodId::FNSendTagOperation:
                in = tag(1222, 0, 4);
                break;
            // Two 10.00 sums, calculation sign 1 and tax type 1: enough input for the one-step
            // correction to be judged by state alone.
            case MethodId::FNBuildCorrectionReceipt2:
                in.setCurrency(PropId::Summ1, amount("10"));
                in.setCurrency(PropId::Summ2, amount("10"));
                in.set(PropId::CalculationSign, 1);
                in.set(PropId::TaxType, 1);
                break;
            // Every other method gets only a CheckType from the arg: 0 when the arg is absent, as
            // for OpenCheck without one.
            default:
                in = checkType(arg.toInt());
            }
            const int rc = run(d, *id, in);
            // Reports the step's index, its text and the code actually received when it differs
            // from the expected one.
            QVERIFY2(rc == p[1].toInt(), qPrintable(QStringLiteral("step %1 %2: %3").arg(i).arg(step).arg(rc)));
            ++i;
        }
    }

    // The limits an item meets, strict and lenient.
    void itemLimits()
    {
        // Every refusal below must leave the receipt open, so one receipt carries all the checks.
        Device d({});
        QCOMPARE(registerKkt(d), 0);
        QCOMPARE(run(d, MethodId::OpenCheck, checkType(0)), 0);
        // 10995116278.00 is 1099511627800 kopecks, above 2^40 − 1, so the price alone gives 0x61.
        QCOMPARE(run(d, MethodId::FNOperation, item("10995116278", 1, 1)), 0x61);  // price over five bytes of kopecks
        // 10000000000 fits on its own, but two of them exceed five bytes, so the sum gives 0x44.
        QCOMPARE(run(d, MethodId::FNOperation, item("10000000000", 2, 1)), 0x44);  // the sum over them
        // A negative quantity gives 0x5B, and rate index 11 on the next line gives 51.
        QCOMPARE(run(d, MethodId::FNOperation, item("1", -1, 1)), 0x5B);
        QCOMPARE(run(d, MethodId::FNOperation, item("1", 1, 11)), 51);
        FieldValues longName = item("1", 1, 1);
        longName.set(PropId::StringForPrinting, QString(129, u'Я'));
        QCOMPARE(run(d, MethodId::FNOperation, longName), 0x18); // never cut
        longName.set(PropId::StringForPrinting, QString(128, u'Я'));
        QCOMPARE(run(d, MethodId::FNOperation, longName), 0);
        FieldValues overTax = item("10", 1, 1);
        overTax.set(PropId::TaxValueEnabled, true);
        overTax.setCurrency(PropId::TaxValue, amount("10.01"));
        // An explicit tax of 10.01 on a 10.00 item is more than the item costs, so it gives 0xAD.
        QCOMPARE(run(d, MethodId::FNOperation, overTax), 0xAD);
        FieldValues wrongSum = item("10", 3, 1);
        wrongSum.set(PropId::Summ1Enabled, true);
        wrongSum.setCurrency(PropId::Summ1, amount("29.98"));
        // 3 × 10 = 30.00. A stated sum of 29.98 is off by two kopecks and gives 0xAE, while 29.99,
        // one kopeck off, is accepted.
        QCOMPARE(run(d, MethodId::FNOperation, wrongSum), 0xAE);
        wrongSum.setCurrency(PropId::Summ1, amount("29.99")); // within the kopeck table 17 allows
        QCOMPARE(run(d, MethodId::FNOperation, wrongSum), 0);

        // A price with parts of a kopeck: rounded by default, refused when strict.
        QCOMPARE(run(d, MethodId::FNOperation, item("1.2345", 1, 1)), 0);
        // Not strict, so 1.2345 × 1 is stored as 1.23.
        QCOMPARE(d.module<vkkt::ReceiptEngine>()->items().last().amount, amount("1.23"));
        // strict is set through control(), which hands the Device to the lambda, and is switched
        // back off below.
        d.control([](Device& dev) { dev.module<vkkt::ReceiptEngine>()->strict = true; });
        QCOMPARE(run(d, MethodId::FNOperation, item("1.2345", 1, 1)), 51);
        FieldValues noTax = item("1", 1, 0);
        // Rate index 0 gives 51 when strict, as the price with fractions of a kopeck did.
        QCOMPARE(run(d, MethodId::FNOperation, noTax), 51);
        d.control([](Device& dev) { dev.module<vkkt::ReceiptEngine>()->strict = false; });
        // An FN item names its VAT rate, strict or not: the register picks none for the caller.
        const qsizetype items = d.module<vkkt::ReceiptEngine>()->items().size();
        // Rate 0 is refused even when not strict, and the item count taken just before shows that
        // nothing was added.
        QCOMPARE(run(d, MethodId::FNOperation, noTax), 51);
        QCOMPARE(d.module<vkkt::ReceiptEngine>()->items().size(), items);
    }

    // A receipt of a shift past its 24 hours is refused by the FN; closing the shift helps.
    void shiftOver24Hours()
    {
        // The shift must be opened explicitly here, so its start time is fixed before the clock
        // moves.
        Device d({});
        QCOMPARE(registerKkt(d), 0);
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        // The offset is in milliseconds: 25 × 3600 × 1000 = 90,000,000, one hour past the 24
        // hours.
        d.setClockOffset(25LL * 3600 * 1000);
        // Opening a receipt in the expired shift gives 0x16.
        QCOMPARE(run(d, MethodId::OpenCheck, checkType(0)), 0x16);
        // Closing the shift with the report is enough for the next receipt to open.
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        QCOMPARE(run(d, MethodId::OpenCheck, checkType(0)), 0);
    }

    // The receipt's document: every tag with its type, in its place.
    void documentBody()
    {
        // Builds one receipt with a 91.00 line and a 100 × 1/3 line, an item tag and a customer
        // e-mail, then checks the stored document element by element.
        Device d({});
        QCOMPARE(registerKkt(d), 0);
        // Table 2 row 3 holds the administrator's INN; the test expects it in tag 1203.
        QCOMPARE(writeTable(d, 2, 3, QStringLiteral("500100732259"), 30), 0); // the administrator's INN
        // This opening is the 20% variant of VAT, which changes the first line's VAT from 16.41 to
        // 15.17.
        QCOMPARE(run(d, MethodId::OpenCheckNDS20, checkType(0)), 0);
        QCOMPARE(run(d, MethodId::FNOperation, item("91", 1, 1)), 0);
        QCOMPARE(run(d, MethodId::FNSendTagOperation, tag(1222, 0, 4)), 0);
        // Rate index 2 on a divisional quantity: 100 × 1 / 3 = 33.33, with measure unit 11.
        FieldValues fractional = item("100", 1, 2);
        fractional.set(PropId::DivisionalQuantity, true);
        fractional.set(PropId::Numerator, QStringLiteral("1"));
        fractional.set(PropId::Denominator, QStringLiteral("3"));
        fractional.set(PropId::MeasureUnit, 11);
        QCOMPARE(run(d, MethodId::FNOperation, fractional), 0);
        FieldValues email;
        email.set(PropId::CustomerEmail, QStringLiteral("buyer@example.ru"));
        QCOMPARE(run(d, MethodId::FNSendCustomerEmail, email), 0);
        // 91.00 + 33.33 = 124.33 paid exactly in cash, so the receipt closes with no change.
        const Reply r = call(d, MethodId::FNCloseCheckEx, payment("124.33"));
        QCOMPARE(r.error, 0);
        // The closed receipt's FN document number is how documentTags finds it.
        const quint32 n = quint32(r.out.toInt64(PropId::DocumentNumber));
        const QVector<ffd::Tlv> body = documentTags(d, n);
        QVERIFY(!body.isEmpty());
        // Reads the first element with the given tag as an unsigned number. A missing tag gives
        // all ones, which cannot equal any expected value.
        const auto u = [&](int t) { return all(body, t).isEmpty() ? quint64(~0ULL) : ffd::toUInt(*all(body, t).first()); };
        QCOMPARE(u(1054), 1u);
        // 124.33 is 12433 kopecks in both 1020 and 1031, while 1081 is 0.
        QCOMPARE(u(1020), 12433u);
        QCOMPARE(u(1031), 12433u);
        QCOMPARE(u(1081), 0u);
        QCOMPARE(u(1055), 1u);
        QCOMPARE(u(1102), 1517u); // 20 % of the variant: 91 × 20 / 120
        QCOMPARE(u(1103), 303u);  // 33.33 × 10 / 110
        QCOMPARE(u(1042), 1u);
        QCOMPARE(u(1209), 4u);
        for (int t : {1021, 1203, 1008})
            QVERIFY2(!all(body, t).isEmpty(), qPrintable(QString::number(t)));
        QCOMPARE(ffd::toString(*all(body, 1203).first()), QStringLiteral("500100732259"));
        QCOMPARE(ffd::toString(*all(body, 1008).first()), QStringLiteral("buyer@example.ru"));
        // Each item line is its own composite 1059, one per FNOperation, in the order sent.
        const auto items = all(body, 1059);
        QCOMPARE(items.size(), 2);
        const ffd::Tlv& first = *items[0];
        QCOMPARE(ffd::toUInt(*ffd::find(first.children, 1199)), 1u);
        QCOMPARE(ffd::toUInt(*ffd::find(first.children, 1200)), 1517u);
        QCOMPARE(ffd::toUInt(*ffd::find(first.children, 1222)), 4u);
        QCOMPARE(ffd::toUInt(*ffd::find(first.children, 1214)), 4u);
        QCOMPARE(ffd::toUInt(*ffd::find(first.children, 1212)), 1u);
        QCOMPARE(ffd::valueText(*ffd::find(first.children, 1023)), QStringLiteral("1"));
        const ffd::Tlv& second = *items[1];
        // The second line's 1043 is 3333 kopecks, the 33.33 worked out from 100 × 1/3.
        QCOMPARE(ffd::toUInt(*ffd::find(second.children, 1043)), 3333u);
        QCOMPARE(ffd::toUInt(*ffd::find(second.children, 2108)), 11u);
        // The fraction is its own composite, holding numerator 1 and denominator 3 from the
        // strings sent.
        const ffd::Tlv* fraction = ffd::find(second.children, 1291);
        QVERIFY(fraction);
        QCOMPARE(ffd::toUInt(*ffd::find(fraction->children, 1293)), 1u);
        QCOMPARE(ffd::toUInt(*ffd::find(fraction->children, 1294)), 3u);
        // Every element of the document is one the dictionary knows, of fitting length.
        for (const ffd::Tlv& t : body)
            QVERIFY2(ffd::tagInfo(t.tag), qPrintable(QString::number(t.tag)));
    }

    // The print mask of table 17 (field 12) takes attributes off the receipt or puts them on.
    void printMask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // The leading newline ties the match to the start of the item's VAT line, so a
        // receipt-level line with "НДС 22%" elsewhere in it does not count.
        const QString vat = QStringLiteral("\nНДС 22%"); // the item's line
        const QString agent = QStringLiteral("ПРИЗНАК АГЕНТА ПО ПРЕДМЕТУ РАСЧЕТА");
        const QString shift = QStringLiteral("СМЕНА 1");
        const QString buyer = QStringLiteral("buyer@example.ru");
        // Mask 0 prints the item VAT, agent sign, customer e-mail, shift line, receipt VAT sum and
        // item sign.
        QTest::newRow("nothing set") << 0 << QStringList{vat, agent, buyer, shift, QStringLiteral("СУММА НДС 22%"), QStringLiteral("ТОВАР")}
                                     << QStringList{};
        // (1<<8)|(1<<10)|(1<<5) = 1312 removes the item VAT, the agent sign and the item sign,
        // while the receipt VAT sum and e-mail stay.
        QTest::newRow("no item VAT, agent or sign")
            << ((1 << 8) | (1 << 10) | (1 << 5)) << QStringList{QStringLiteral("СУММА НДС 22%"), buyer}
            << QStringList{vat, agent, QStringLiteral("ТОВАР")};
        // (1<<14)|(1<<7)|(1<<4) = 16528: the shift and receipt number print, and the receipt VAT
        // and the e-mail do not.
        QTest::newRow("shift and number, no receipt VAT, no customer contact")
            << ((1 << 14) | (1 << 7) | (1 << 4)) << QStringList{shift, QStringLiteral("ЧЕК 1")}
            << QStringList{QStringLiteral("СУММА НДС"), buyer};
    }
    // One receipt of a 122.00 item with an agent tag and an e-mail, printed under the row's mask.
    // Each expected string is checked present or absent on the joined tape.
    void printMask()
    {
        QFETCH(int, mask);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        Device d({});
        QCOMPARE(registerKkt(d), 0);
        // The mask is written before the receipt opens, so it applies to the whole receipt.
        QCOMPARE(writeTable(d, 17, 12, qlonglong(mask)), 0);
        QCOMPARE(run(d, MethodId::OpenCheck, checkType(0)), 0);
        // Clearing after OpenCheck leaves the tape with only what follows.
        d.clearPrintTape();
        QCOMPARE(run(d, MethodId::FNOperation, item("122", 1, 1)), 0);
        QCOMPARE(run(d, MethodId::FNSendTagOperation, tag(1222, 0, 4)), 0);
        FieldValues email;
        email.set(PropId::CustomerEmail, QStringLiteral("buyer@example.ru"));
        QCOMPARE(run(d, MethodId::FNSendCustomerEmail, email), 0);
        QCOMPARE(run(d, MethodId::FNCloseCheckEx, payment("122")), 0);
        // Lines joined with '\n', so patterns with a leading newline match at a line start.
        const QString paper = d.printTape().join(u'\n');
        for (const QString& p : present)
            QVERIFY2(paper.contains(p), qPrintable(p + u'\n' + paper));
        for (const QString& a : absent)
            QVERIFY2(!paper.contains(a), qPrintable(a + u'\n' + paper));
    }

    // A receipt on paper carries what the FN's document says: the shift and the receipt's number
    // in it, the tax service's site, and the sums paid at 0 % and without VAT beside the VAT.
    // Table 17 can leave the numbers and the site out.
    void printedReceipt_data()
    {
        QTest::addColumn<bool>("numbersAndSite");
        // Fields 19 and 20 of table 17 keep their defaults in the first row and are written as 0
        // in the second.
        QTest::newRow("as shipped") << true;
        QTest::newRow("table 17 turns them off") << false;
    }
    void printedReceipt()
    {
        QFETCH(bool, numbersAndSite);
        // A fresh register per row, so the table writes of one row never reach the other.
        Device d({});
        QCOMPARE(registerKkt(d), 0);
        if (!numbersAndSite) {
            QCOMPARE(writeTable(d, 17, 19, qlonglong(0)), 0);
            QCOMPARE(writeTable(d, 17, 20, qlonglong(0)), 0);
        }
        // The second receipt of the shift.
        for (int receipt = 0; receipt < 2; ++receipt) {
            // Two identical receipts: 122.00 at rate 1, 30.50 at 0% and 2 × 7 without VAT, 166.50
            // in all. The tape is cleared each time, so only the second receipt remains.
            QCOMPARE(run(d, MethodId::OpenCheck, checkType(0)), 0);
            d.clearPrintTape();
            QCOMPARE(run(d, MethodId::FNOperation, item("122", 1, 1)), 0);
            QCOMPARE(run(d, MethodId::FNOperation, item("30.50", 1, 3)), 0); // VAT 0 %
            QCOMPARE(run(d, MethodId::FNOperation, item("7", 2, 4)), 0);     // without VAT
            QCOMPARE(run(d, MethodId::FNCloseCheckEx, payment("166.50")), 0);
        }
        const QStringList tape = d.printTape();
        const QString paper = tape.join(u'\n');
        // The last document is the second receipt, whose elements the printed lines are compared
        // against.
        const quint32 number = d.module<FiscalStorage>()->lastDocumentNumber();
        const QVector<ffd::Tlv> doc = documentTags(d, number);
        // True when some tape line is exactly the label, one or more spaces, then the value. Both
        // parts are escaped, so "=" and "." match literally.
        auto lineOf = [&](const QString& label, const QString& value) {
            const QRegularExpression re(QStringLiteral("^%1 +%2$").arg(QRegularExpression::escape(label), QRegularExpression::escape(value)));
            return std::any_of(tape.begin(), tape.end(), [&](const QString& l) { return re.match(l).hasMatch(); });
        };
        // Formats a kopeck tag as the tape shows it, for example 1450 as "=14.00". A missing tag
        // dereferences the null from value(0), so 1104 and 1105 are checked first.
        auto money = [&](int tag) { return u'=' + Currency::fromKopecks(qint64(ffd::toUInt(*all(doc, tag).value(0)))).toString(2); };
        QVERIFY2(!all(doc, 1104).isEmpty() && !all(doc, 1105).isEmpty(), qPrintable(paper));
        QVERIFY2(lineOf(QStringLiteral("СУММА С НДС 0%"), money(1104)), qPrintable(paper));
        QVERIFY2(lineOf(QStringLiteral("СУММА БЕЗ НДС"), money(1105)), qPrintable(paper));
        // The 0% sum is only the 30.50 line, and the no-VAT sum is 2 × 7 = 14.00.
        QCOMPARE(money(1104), QStringLiteral("=30.50"));
        QCOMPARE(money(1105), QStringLiteral("=14.00"));
        const QString shift = QStringLiteral("СМЕНА %1").arg(ffd::toUInt(*all(doc, 1038).value(0)));
        const QString receiptNumber = QStringLiteral("ЧЕК %1").arg(ffd::toUInt(*all(doc, 1042).value(0)));
        // The second receipt of the shift is receipt 2.
        QCOMPARE(receiptNumber, QStringLiteral("ЧЕК 2"));
        // The shift and receipt line prints only when table 17 leaves it on; the site line below
        // follows the same flag.
        QCOMPARE(lineOf(shift, receiptNumber), numbersAndSite);
        QCOMPARE(lineOf(QStringLiteral("САЙТ ФНС"), QStringLiteral("www.nalog.gov.ru")), numbersAndSite);
        // The register's and the FN's numbers print at the size of the lines around them.
        int itemFont = 0, numbers = 0;
        // The item name's font is taken as the reference. Each of the five number lines must then
        // match it, and the item must come before them on the tape.
        for (const vkkt::TapeItem& i : d.tapeChunk(0).items) {
            if (i.text == QStringLiteral("Товар"))
                itemFont = i.font;
            for (const char* label : {"РН ККТ ", "ИНН ", "ФН ", "ФД ", "ФП "})
                if (i.text.startsWith(QString::fromUtf8(label))) {
                    QVERIFY2(itemFont != 0 && i.font == itemFont, qPrintable(i.text));
                    ++numbers;
                }
        }
        // All five labels were found, so none of the numbers was left off.
        QCOMPARE(numbers, 5);
    }

    // Every document the register prints carries the next of its through numbers ("ДОК."): fiscal
    // documents, reports, cash documents, non-fiscal ones, cancelled receipts.
    void documentNumbersRise()
    {
        // Ten documents of every kind in a row. The "ДОК." numbers on the tape must then read 1,
        // 2, … 10 with no gap, a cancelled receipt included.
        Device d({});
        QCOMPARE(registerKkt(d), 0);
        QCOMPARE(run(d, MethodId::OpenSession), 0);
        QCOMPARE(run(d, MethodId::OpenCheck, checkType(0)), 0);
        QCOMPARE(run(d, MethodId::FNOperation, item("10", 1, 1)), 0);
        QCOMPARE(run(d, MethodId::FNCloseCheckEx, payment("10")), 0);
        FieldValues cash;
        cash.setCurrency(PropId::Summ1, amount("100"));
        QCOMPARE(run(d, MethodId::CashIncome, cash), 0);
        QCOMPARE(run(d, MethodId::OpenNonfiscalDocument), 0);
        QCOMPARE(run(d, MethodId::CloseNonFiscalDocument), 0);
        QCOMPARE(run(d, MethodId::OpenCheck, checkType(0)), 0);
        QCOMPARE(run(d, MethodId::FNOperation, item("5", 1, 1)), 0);
        // Cancelling still prints a document and uses a number.
        QCOMPARE(run(d, MethodId::SysAdminCancelCheck), 0);
        QCOMPARE(run(d, MethodId::PrintReportWithoutCleaning), 0);
        QCOMPARE(run(d, MethodId::FNBuildCalculationStateReport), 0);
        QCOMPARE(run(d, MethodId::OpenCheck, checkType(0)), 0);
        QCOMPARE(run(d, MethodId::FNOperation, item("20", 1, 1)), 0);
        QCOMPARE(run(d, MethodId::FNCloseCheckEx, payment("20")), 0);
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        QList<int> numbers;
        // Captures the digits at the end of each "ДОК. n" line.
        const QRegularExpression re(QStringLiteral("ДОК\\. (\\d+)$"));
        for (const QString& l : d.printTape())
            if (const auto m = re.match(l); m.hasMatch())
                numbers << m.captured(1).toInt();
        // The i-th number found must be i + 1, so numbering starts at 1 and rises by exactly one.
        for (int i = 0; i < numbers.size(); ++i)
            QVERIFY2(numbers[i] == i + 1, qPrintable(d.printTape().join(u'\n')));
        // Registration, shift opening, receipt, cash in, non-fiscal, cancelled receipt, X report,
        // calculation-state report, receipt and shift closing: 10.
        QCOMPARE(numbers.size(), 10);
        // The register's register of them says the same.
        FieldValues reg;
        // Operation register 185 must match the count of printed numbers.
        reg.set(PropId::RegisterNumber, 185);
        QCOMPARE(call(d, MethodId::GetOperationReg, reg).out.toInt(PropId::ContentsOfOperationRegister), 10);
    }

    // A document of the FN's archive printed again: a receipt as a receipt, another document with
    // its elements, each under "КОПИЯ"; the text comes back as the text request gives it.
    void copyFromArchive()
    {
        // Prints again both the one receipt and document 1, the registration report. Then a number
        // past the last document must be refused with nothing printed.
        Device d({});
        QCOMPARE(registerKkt(d), 0);
        QCOMPARE(run(d, MethodId::OpenCheck, checkType(0)), 0);
        QCOMPARE(run(d, MethodId::FNOperation, item("122", 1, 1)), 0);
        QCOMPARE(run(d, MethodId::FNCloseCheckEx, payment("122")), 0);
        const quint32 receipt = d.module<FiscalStorage>()->lastDocumentNumber();
        const QString sign = QString::number(d.module<FiscalStorage>()->document(receipt)->fiscalSign);
        // receipt first and then 1u; each copy is judged on its own cleared tape.
        for (const quint32 number : {receipt, 1u}) {
            d.clearPrintTape();
            FieldValues in;
            in.set(PropId::RequestDocumentType, 0);
            in.set(PropId::DocumentNumber, number);
            in.set(PropId::ShowTagNumber, true);
            // ShowTagNumber is set on the same input used for printing and for the text request,
            // so both are built the same way.
            const Reply r = call(d, MethodId::FNPrintDocument, in);
            QCOMPARE(r.error, 0);
            // The printed copy's text must equal what FNGetDocumentAsString returns for the same
            // request.
            const Reply text = call(d, MethodId::FNGetDocumentAsString, in);
            QCOMPARE(r.out.toString(PropId::StringForPrinting), text.out.toString(PropId::StringForPrinting));
            const QStringList tape = d.printTape();
            const QString paper = tape.join(u'\n');
            // The first tape line is the "КОПИЯ" heading and the last is the "----" rule.
            QVERIFY2(tape.value(0).trimmed() == QStringLiteral("КОПИЯ"), qPrintable(paper));
            QVERIFY2(tape.last() == QStringLiteral("----"), qPrintable(paper));
            if (number == receipt) {
                QVERIFY2(paper.contains(QStringLiteral("КАССОВЫЙ ЧЕК")) && paper.contains(QStringLiteral("Товар")), qPrintable(paper));
                QVERIFY2(paper.contains(QRegularExpression(QStringLiteral("\nИТОГ +=122\\.00\n"))), qPrintable(paper));
                // The fiscal sign of the stored receipt, as a decimal, appears on its own "ФП"
                // line.
                QVERIFY2(paper.contains(QRegularExpression(QStringLiteral("\nФП +%1\n").arg(sign))), qPrintable(paper));
            } else {
                QVERIFY2(paper.contains(QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ")) && paper.contains(Inn10), qPrintable(paper));
            }
        }
        FieldValues none;
        none.set(PropId::RequestDocumentType, 0);
        // receipt + 1 has not been made yet, so the FN has no data for it.
        none.set(PropId::DocumentNumber, receipt + 1);
        d.clearPrintTape();
        // The refusal prints nothing at all.
        QCOMPARE(call(d, MethodId::FNPrintDocument, none).error, int(vkkt::FnNoData));
        QVERIFY(d.printTape().isEmpty());
    }

    // The documents around receipts carry what a real FN puts in them.
    void shiftDocuments()
    {
        Device d({});
        // Table 18 field 12 is written before registration so that its value can reach the
        // registration document.
        QCOMPARE(writeTable(d, 18, 12, QStringLiteral("7704358518")), 0);
        QCOMPARE(registerKkt(d), 0);
        // Document 1 is the registration report; its 1017 must be 12 bytes long.
        const QVector<ffd::Tlv> reg = documentTags(d, 1);
        QCOMPARE(all(reg, 1017).first()->value.size(), 12);
        QVERIFY(!all(reg, 1021).isEmpty());
        // The first OpenCheck of the day opens the shift as document 2, so the receipt is 3 and
        // the closing report is 4.
        QCOMPARE(run(d, MethodId::OpenCheck, checkType(0)), 0); // opens the shift
        const QVector<ffd::Tlv> open = documentTags(d, 2);
        QVERIFY(!all(open, 1188).isEmpty() && !all(open, 1189).isEmpty() && !all(open, 1021).isEmpty());
        QCOMPARE(run(d, MethodId::FNOperation, item("10", 1, 1)), 0);
        QCOMPARE(run(d, MethodId::FNCloseCheckEx, payment("10")), 0);
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        // Document 4 is the shift closing after one receipt.
        const QVector<ffd::Tlv> close = documentTags(d, 4);
        for (int t : {1050, 1051, 1052, 1053, 1021})
            QVERIFY2(!all(close, t).isEmpty(), qPrintable(QString::number(t)));
        const ffd::Tlv* counters = all(close, 1194).value(0);
        QVERIFY(counters);
        // The counter composite counts one operation in all, and one income operation in its 1129
        // child.
        QCOMPARE(ffd::toUInt(*ffd::find(counters->children, 1134)), 1u);
        const ffd::Tlv* income = ffd::find(counters->children, 1129);
        QCOMPARE(ffd::toUInt(*ffd::find(income->children, 1135)), 1u);
        // The 10.00 receipt counts 1000 kopecks in both 1201 and 1136.
        QCOMPARE(ffd::toUInt(*ffd::find(income->children, 1201)), 1000u);
        QCOMPARE(ffd::toUInt(*ffd::find(income->children, 1136)), 1000u);
        // 10 × 22 / 122 = 1.803, which rounds to 1.80, 180 kopecks.
        QCOMPARE(ffd::toUInt(*ffd::find(income->children, 1139)), 180u); // 10 × 22 / 122
    }

    // A register killed with a receipt open cancels it when it starts again: nothing of it in the
    // archive, the shift goes on.
    void killedWithOpenReceipt()
    {
        // A data directory of its own inside the isolated area; the server writes to it and the
        // Device reads it back after the kill.
        const QString dir = testenv::isolate().path() + QStringLiteral("/receipt-kill");
        Server s;
        // The second argument is false here and in fullDay.
        QVERIFY(s.start(dir, false));
        Zelmor drv;
        toServer(drv, s);
        drv.setTaxType(1);
        QCOMPARE(userdata::write(drv), 0);
        // The registration goes through the driver and the server process, not an in-process
        // Device.
        QCOMPARE(drv.FNBuildRegistrationReport(), 0);
        drv.setCheckType(0);
        // Opens the receipt, and with it the shift, then adds one 250.00 line at rate 1 without
        // closing.
        QCOMPARE(drv.OpenCheck(), 0);
        drv.setCheckType(1);
        drv.setPrice(amount("250"));
        drv.setQuantity(1);
        drv.setTax1(1);
        drv.setStringForPrinting(QStringLiteral("Товар"));
        QCOMPARE(drv.FNOperation(), 0);
        QCOMPARE(drv.GetShortECRStatus(), 0);
        // The low four bits of ECRMode read 8 while the receipt is open, the state at the moment
        // of the kill.
        QCOMPARE(drv.ECRMode() & 0x0F, 8);
        ::kill(pid_t(s.proc.processId()), SIGKILL);
        // Waits up to 3000 ms for the killed process to end before the directory is reopened.
        s.proc.waitForFinished(3000);
        drv.Disconnect();

        // A Device on the same directory replays what the server left, as a restart does.
        Device d(dir);
        // After the restart the mode reads 2, not 8.
        QCOMPARE(call(d, MethodId::GetShortECRStatus).out.toInt(PropId::ECRMode), 2);
        const Reply st = call(d, MethodId::FNGetStatus);
        QCOMPARE(st.out.toInt(PropId::FNCurrentDocument), 0);
        // The FN's last document number is still 2: registration and the shift's opening only.
        QCOMPARE(st.out.toInt64(PropId::DocumentNumber), 2); // registration and the shift's opening only
        FieldValues reg;
        reg.set(PropId::RegisterNumber, 76); // cancelled income receipts of the shift
        // Register 76 counts the income receipt cancelled on restart: 1.
        QCOMPARE(call(d, MethodId::GetOperationReg, reg).out.toInt(PropId::ContentsOfOperationRegister), 1);
        // The same shift takes a new receipt after the restart.
        QCOMPARE(run(d, MethodId::OpenCheck, checkType(0)), 0);
        QCOMPARE(run(d, MethodId::FNOperation, item("5", 1, 1)), 0);
        QCOMPARE(run(d, MethodId::FNCloseCheckEx, payment("5")), 0);
    }

    // A day of receipts through the driver: a sale of three items paid in cash and electronically,
    // its return, corrections of both formats, cash in and out; the totals agree, and all of it
    // is there after the register was killed.
    void fullDay()
    {
        // Like killedWithOpenReceipt, the day runs against a server process on its own directory
        // so that all of it can be reread after the kill.
        const QString dir = testenv::isolate().path() + QStringLiteral("/receipt-day");
        Server s;
        QVERIFY(s.start(dir, false));
        Zelmor drv;
        toServer(drv, s);
        drv.setTaxType(0x03);
        drv.setWorkMode(0);
        QCOMPARE(userdata::write(drv), 0);
        QCOMPARE(drv.FNBuildRegistrationReport(), 0);
        // The FN serial is read once for the QR check and the tape check later on.
        QCOMPARE(drv.FNGetSerial(), 0);
        const QString fnSerial = drv.SerialNumber();

        // Sets every item property, including divisional quantity, Summ1Enabled and
        // TaxValueEnabled set to off, so no setting from an earlier item carries into this one.
        auto itemCall = [&](const QString& name, const char* price, double quantity, int tax, int checkType) {
            drv.setCheckType(checkType);
            drv.setStringForPrinting(name);
            drv.setPrice(amount(price));
            drv.setQuantity(quantity);
            drv.setTax1(tax);
            drv.setDepartment(1);
            drv.setPaymentTypeSign(4);
            drv.setPaymentItemSign(1);
            drv.setDivisionalQuantity(false);
            drv.setSumm1Enabled(false);
            drv.setTaxValueEnabled(false);
            return drv.FNOperation();
        };
        // Sends one tag for the last item; type 7 goes in as a string and every other type as an
        // integer.
        auto tagOp = [&](int number, int type, const QVariant& v) {
            drv.setTagNumber(number);
            drv.setTagType(type);
            if (type == 7)
                drv.setTagValueStr(v.toString());
            else
                drv.setTagValueInt(v.toLongLong());
            return drv.FNSendTagOperation();
        };
        // Adds one string child to the composite begun by FNBeginSTLVTag.
        auto addChild = [&](int number, const QString& v) {
            drv.setTagNumber(number);
            drv.setTagType(7);
            drv.setTagValueStr(v);
            return drv.FNAddTag();
        };
        // Zeroes every sum the close reads before setting cash and electronic, and clears rounding
        // and text. A retried close then sees only its own amounts.
        auto close = [&](const char* cash, const char* electronic) {
            for (PropId p : {PropId::Summ1, PropId::Summ2, PropId::Summ3, PropId::Summ14, PropId::Summ15, PropId::Summ16})
                drv.setProperty(p, QVariant::fromValue(qlonglong(0)));
            drv.setSumm1(amount(cash));
            drv.setSumm2(amount(electronic));
            drv.setTaxType(1);
            drv.setRoundingSumm(0);
            drv.setStringForPrinting(QString());
            return drv.FNCloseCheckEx();
        };

        // The sale.
        drv.setCheckType(0);
        // Opens a sale receipt, CheckType 0; the items below are of type 1.
        QCOMPARE(drv.OpenCheck(), 0);
        // 45.50 × 2 = 91.00 at rate index 1.
        QCOMPARE(itemCall(QStringLiteral("Хлеб"), "45.50", 2, 1, 1), 0); // 91.00, VAT 22 %
        drv.setCheckType(1);
        drv.setStringForPrinting(QStringLiteral("Сыр весовой"));
        drv.setPrice(amount("100"));
        drv.setTax1(2);
        drv.setDivisionalQuantity(true);
        drv.setNumerator(QStringLiteral("1"));
        drv.setDenominator(QStringLiteral("3"));
        // 100 × 1/3 at rate index 2 gives 33.33; DivisionalQuantity stays set until itemCall
        // clears it.
        QCOMPARE(drv.FNOperation(), 0); // 33.33, VAT 10 %
        // 200.00 at rate index 4; the agent tags that follow go to this item.
        QCOMPARE(itemCall(QStringLiteral("Услуга агента"), "200", 1, 4, 1), 0); // without VAT
        QCOMPARE(tagOp(1222, 0, 4), 0);
        drv.setTagNumber(1223);
        // Opens composite 1223; its children are added until FNSendSTLVTagOperation sends it to
        // the item.
        QCOMPARE(drv.FNBeginSTLVTag(), 0);
        QCOMPARE(addChild(1075, QStringLiteral("+79001234567")), 0);
        QCOMPARE(addChild(1044, QStringLiteral("Оплата услуг")), 0);
        // A 1225 child inside agent data is refused with 0x0B, and the composite keeps only the
        // two accepted children.
        QCOMPARE(addChild(1225, QStringLiteral("Не здесь")), 0x0B); // a supplier's name is not agent data
        drv.setTagNumber(1223);
        QCOMPARE(drv.FNSendSTLVTagOperation(), 0);
        // A twelve-character supplier INN, with two trailing spaces, sent as a string tag.
        QCOMPARE(tagOp(1226, 7, QStringLiteral("7728168971  ")), 0);
        drv.setTagNumber(1224);
        QCOMPARE(drv.FNBeginSTLVTag(), 0);
        QCOMPARE(addChild(1171, QStringLiteral("+79007654321")), 0);
        QCOMPARE(addChild(1225, QStringLiteral("ООО Поставщик")), 0);
        drv.setTagNumber(1224);
        QCOMPARE(drv.FNSendSTLVTagOperation(), 0);
        QCOMPARE(drv.CheckSubTotal(), 0);
        // The subtotal is 91.00 + 33.33 + 200.00 = 324.33.
        QCOMPARE(drv.Summ1(), amount("324.33"));
        // 324.34 non-cash is one kopeck over the total, so the close gives 0x4D and the receipt
        // stays open.
        QCOMPARE(close("0", "324.34"), 0x4D); // more without cash than the receipt is worth
        // 300 against 324.33 is short, so the close gives 0x45 and the receipt stays open.
        QCOMPARE(close("100", "200"), 0x45);
        QCOMPARE(close("200", "150"), 0);
        // 200 + 150 − 324.33 = 25.67, all of it given as change from the cash.
        QCOMPARE(drv.Change(), amount("25.67"));
        const qint64 saleDoc = drv.DocumentNumber();
        const qint64 saleSign = drv.FiscalSign();

        // Looks the sale up by number: document type 3, operation type 1, the same total and
        // fiscal sign.
        drv.setDocumentNumber(saleDoc);
        QCOMPARE(drv.FNFindDocument(), 0);
        QCOMPARE(drv.DocumentType(), 3);
        QCOMPARE(drv.OperationType(), 1);
        QCOMPARE(drv.Summ1(), amount("324.33"));
        QCOMPARE(drv.FiscalSign(), saleSign);
        drv.setDocumentNumber(saleDoc);
        drv.setRequestDocumentType(0);
        drv.setShowTagNumber(true);
        // The text form lists each element with its number in brackets, which the loop below
        // searches for.
        QCOMPARE(drv.FNGetDocumentAsString(), 0);
        const QString text = drv.StringForPrinting();
        for (int t : {1020, 1031, 1081, 1102, 1103, 1105, 1059, 1030, 1043, 1199, 1200, 1291, 1293, 1294, 1222, 1223, 1075, 1044,
                      1224, 1171, 1225, 1226, 1021, 1055, 1077})
            QVERIFY2(text.contains(QStringLiteral("(%1)").arg(t)), qPrintable(QStringLiteral("%1 in\n%2").arg(t).arg(text)));
        QVERIFY(text.contains(QStringLiteral("ООО Поставщик")));
        drv.setDocumentNumber(saleDoc);
        // The QR text carries the sum, the FN serial, the document number, the fiscal sign as
        // unsigned, and n=1.
        QCOMPARE(drv.FNReadFiscalBarcode(), 0);
        const QString qr = drv.BarCode();
        QVERIFY2(qr.contains(QStringLiteral("&s=324.33&fn=%1&i=%2&fp=%3&n=1").arg(fnSerial).arg(saleDoc).arg(quint32(saleSign))),
                 qPrintable(qr));

        // Element by element, as the documents page reads it: the elements make up the document.
        drv.setDocumentNumber(saleDoc);
        // Starts an element-by-element read of the sale; DataLength is the document's total
        // length.
        QCOMPARE(drv.FNRequestFiscalDocumentTLV(), 0);
        QCOMPARE(drv.DocumentType(), 3);
        const int length = drv.DataLength();
        QByteArray read;
        int blocks = 0;
        // Each read appends one element; a nonzero return ends the loop, and the 1000 cap keeps a
        // read that never ends from looping forever.
        while (drv.FNReadFiscalDocumentTLV() == 0 && blocks < 1000) {
            read += drv.TLVData();
            ++blocks;
        }
        // The read stops with result code 8.
        QCOMPARE(drv.ResultCode(), 8);
        // The bytes read add up to the length announced at the start.
        QCOMPARE(read.size(), length);
        const auto elements = ffd::parse(read);
        // Each read returned exactly one element, so the number of elements equals the number of
        // reads.
        QVERIFY(elements && elements->size() == blocks);
        // The total 324.33 is 32433 kopecks in 1020 of the reassembled bytes.
        QCOMPARE(ffd::toUInt(*ffd::find(*elements, 1020)), 32433u);

        // The driver describes a tag from its own dictionary.
        drv.setTagNumber(1226);
        // 1226 is described as a string of length 12, with its description text; a number the
        // dictionary lacks, 9999, gives a negative code.
        QCOMPARE(drv.FNGetTagDescription(), 0);
        QCOMPARE(drv.TagType(), 7);
        QCOMPARE(drv.TagValueLength(), 12);
        QCOMPARE(drv.TagDescription(), QStringLiteral("ИНН ПОСТАВЩИКА"));
        drv.setTagNumber(9999);
        QVERIFY(drv.FNGetTagDescription() < 0);

        // The return of the sale's bread.
        drv.setCheckType(2);
        // A return, CheckType 2, of the two loaves at 91.00 paid back in cash; its operation type
        // is 2.
        QCOMPARE(drv.OpenCheck(), 0);
        QCOMPARE(itemCall(QStringLiteral("Хлеб"), "45.50", 2, 1, 2), 0);
        QCOMPARE(close("91", "0"), 0);
        const qint64 returnDoc = drv.DocumentNumber();
        drv.setDocumentNumber(returnDoc);
        QCOMPARE(drv.FNFindDocument(), 0);
        QCOMPARE(drv.OperationType(), 2);

        // A correction of the newer format: items of a receipt opened as a correction, with its basis.
        drv.setCheckType(0);
        // An item-based correction opened as an income receipt; the tags 1173 and 1178 that follow
        // are sent before its item.
        QCOMPARE(drv.FNOpenCheckCorrection(), 0);
        drv.setTagNumber(1173);
        drv.setTagType(0);
        drv.setTagValueInt(0);
        QCOMPARE(drv.FNSendTag(), 0);
        // The basis date is sent as tag 1178 of type 6; without it the close is refused, as the
        // refusals table shows.
        drv.setTagNumber(1178);
        drv.setTagType(6);
        drv.setTagValueDateTime(QDateTime(QDate(2026, 1, 5), QTime(0, 0)));
        QCOMPARE(drv.FNSendTag(), 0);
        // 500.00 of income, paid in cash, which goes into the drawer.
        QCOMPARE(itemCall(QStringLiteral("Выручка без чека"), "500", 1, 1, 1), 0);
        QCOMPARE(close("500", "0"), 0);
        const qint64 correction12 = drv.DocumentNumber();

        // One of the older format, after the register was switched to it.
        drv.setTableNumber(17);
        // Writing 2 to table 17 field 17 switches to the format whose one-step correction is
        // accepted.
        drv.setRowNumber(1);
        drv.setFieldNumber(17);
        drv.setValueOfFieldInteger(2);
        QCOMPARE(drv.WriteTable(), 0);
        // Begins the one-step correction; tag 1179 is its basis, a string.
        QCOMPARE(drv.FNBeginCorrectionReceipt(), 0);
        drv.setTagNumber(1179);
        drv.setTagType(7);
        drv.setTagValueStr(QStringLiteral("ПР-17"));
        QCOMPARE(drv.FNSendTag(), 0);
        // Zeroes every sum the one-step correction can read, so only the three set below count.
        for (PropId p : {PropId::Summ1, PropId::Summ2, PropId::Summ3, PropId::Summ4, PropId::Summ5, PropId::Summ6, PropId::Summ7,
                         PropId::Summ8, PropId::Summ9, PropId::Summ10, PropId::Summ11, PropId::Summ12})
            drv.setProperty(p, QVariant::fromValue(qlonglong(0)));
        drv.setSumm1(amount("70"));
        drv.setSumm2(amount("70"));
        // 70.00 in Summ1, Summ2 and Summ10, with calculation sign 3 and tax type 2. This
        // correction takes 70 out of the drawer.
        drv.setSumm10(amount("70"));
        drv.setCorrectionType(1);
        drv.setCalculationSign(3);
        drv.setTaxType(2);
        QCOMPARE(drv.FNBuildCorrectionReceipt2(), 0);
        const qint64 correction105 = drv.DocumentNumber();
        // Sale, return, item correction and one-step correction: the fourth receipt of the shift.
        QCOMPARE(drv.ReceiptNumber(), 4);

        // Cash in and out.
        drv.setSumm1(amount("1000"));
        // 1000 in is accepted. 2000 out exceeds the drawer and is refused with D_NOTENOUGHCASH,
        // while 300 out succeeds.
        QCOMPARE(drv.CashIncome(), 0);
        drv.setSumm1(amount("2000"));
        QCOMPARE(drv.CashOutcome(), int(D_NOTENOUGHCASH));
        drv.setSumm1(amount("300"));
        QCOMPARE(drv.CashOutcome(), 0);

        // Cash in the drawer: 174.33 of the sale, less 91 returned, 500 in, 70 out, 1000 in, 300 out.
        auto cashRegister = [&](int n) {
            // Reads one cash register; a failed read gives −1 units, which no expected amount
            // equals.
            drv.setRegisterNumber(n);
            return drv.GetCashReg() == 0 ? drv.ContentsOfCashRegister() : Currency::fromUnits(-1);
        };
        // 200 − 25.67 = 174.33, then − 91 + 500 − 70 + 1000 − 300 = 1213.33.
        QCOMPARE(cashRegister(222), amount("1213.33"));
        QCOMPARE(drv.FNGetNonClearableSumm(), 0);
        // The four non-clearable totals are saved so they can be compared after the restart.
        const Currency nonClearable[] = {drv.Summ1(), drv.Summ2(), drv.Summ3(), drv.Summ4()};
        // Income is 324.33 + 500 = 824.33, the return is 91, the outflow is the 70 correction, and
        // the fourth total is zero.
        QCOMPARE(nonClearable[0], amount("824.33"));
        QCOMPARE(nonClearable[1], amount("91"));
        QCOMPARE(nonClearable[2], amount("70"));
        QCOMPARE(nonClearable[3], Currency());
        QCOMPARE(drv.FNGetCurrentSessionParams(), 0);
        // The shift parameters also count four receipts.
        QCOMPARE(drv.ReceiptNumber(), 4);

        // The sale on the tape.
        QStringList tape;
        // A picture counts only when it is square: widthDots rows of (widthDots + 7) / 8 bytes.
        // For 200 dots that is 25 × 200 = 5000 bytes.
        int pictures = 0;
        {
            // A second Device on the directory reads the tape while the server still runs; it goes
            // out of scope before the kill.
            Device view(dir);
            tape = view.printTape();
            // The receipts' QR codes: square pictures.
            for (const vkkt::TapeItem& i : view.tapeChunk(0).items)
                if (i.kind == vkkt::TapeItem::Graphics && i.widthDots > 0
                    && i.image.size() == qsizetype((i.widthDots + 7) / 8) * i.widthDots)
                    ++pictures;
        }
        // One QR picture for each of the four receipts.
        QCOMPARE(pictures, 4); // the sale, its return and the two corrections
        // Each expected string must appear somewhere on the joined tape: the headings, the sums,
        // the change, the supplier, the FN serial and the sale's fiscal sign.
        const QString paper = tape.join(u'\n');
        for (const QString& line : {QStringLiteral("КАССОВЫЙ ЧЕК"), QStringLiteral("ПРИХОД"), QStringLiteral("Сыр весовой"),
                                    QStringLiteral("=324.33"), QStringLiteral("СДАЧА"), QStringLiteral("=25.67"),
                                    QStringLiteral("НДС 22%"), QStringLiteral("ООО Поставщик"), QStringLiteral("ВОЗВРАТ ПРИХОДА"),
                                    QStringLiteral("КАССОВЫЙ ЧЕК КОРРЕКЦИИ"), QStringLiteral("ВНЕСЕНИЕ"),
                                    fnSerial, QString::number(quint32(saleSign))})
            QVERIFY2(paper.contains(line), qPrintable(line));

        ::kill(pid_t(s.proc.processId()), SIGKILL);
        // The register is killed after everything is written, and the documents below must still
        // be there.
        s.proc.waitForFinished(3000);
        drv.Disconnect();

        // Everything after the restart.
        Device d(dir);
        // Each document number is paired with the operation type FNFindDocument must report for it
        // after the restart.
        const std::pair<qint64, int> docs[] = {{saleDoc, 1}, {returnDoc, 2}, {correction12, 1}, {correction105, 3}};
        for (const auto& [n, op] : docs) {
            // An immediately invoked lambda builds the input; n is copied because a structured
            // binding cannot be captured by reference directly.
            const Reply f = call(d, MethodId::FNFindDocument, [n = n] {
                FieldValues in;
                in.set(PropId::DocumentNumber, n);
                return in;
            }());
            QCOMPARE(f.error, 0);
            QCOMPARE(f.out.toInt(PropId::OperationType), op);
        }
        // The one-step correction's document is in the archive.
        QCOMPARE(documentTags(d, quint32(correction105)).isEmpty(), false);
        // The item correction's basis composite 1174 holds the 1178 date sent before its item.
        const auto correction12Tags = documentTags(d, quint32(correction12)); // basis points into it
        const ffd::Tlv* basis = all(correction12Tags, 1174).value(0);
        QVERIFY(basis && ffd::find(basis->children, 1178));
        QVERIFY(!all(documentTags(d, quint32(correction105)), 1174).isEmpty());
        // The non-clearable sums read back after the restart equal the ones saved before the kill.
        const Reply nc = call(d, MethodId::FNGetNonClearableSumm);
        QCOMPARE(nc.out.toCurrency(PropId::Summ1), nonClearable[0]);
        QCOMPARE(nc.out.toCurrency(PropId::Summ3), nonClearable[2]);
        FieldValues reg;
        reg.set(PropId::RegisterNumber, 222);
        // Register 222 again holds 1213.33 after the restart.
        QCOMPARE(call(d, MethodId::GetCashReg, reg).out.toCurrency(PropId::ContentsOfCashRegister), amount("1213.33"));
        // The shift's closing counts what was made in it.
        QCOMPARE(run(d, MethodId::PrintReportWithCleaning), 0);
        // The closing report is the FN's last document, found through FNGetStatus after the close.
        const QVector<ffd::Tlv> closing = documentTags(d, quint32(call(d, MethodId::FNGetStatus).out.toInt64(PropId::DocumentNumber)));
        // The closing counts the shift's four receipts in 1118.
        QCOMPARE(ffd::toUInt(*all(closing, 1118).first()), 4u);
    }
};

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TstReceipt)
#include "tst_receipt.moc"
