// Marking codes in the virtual register's FN, driven by the frames the driver sends: a code
// recognised, checked locally and online, accepted and sold; the sale notification read block by
// block and confirmed; the refusals of the state machine; the server off or refusing; product
// codes of the older format; tags as TLV; and notifications that survive a killed register.
#include "devicecall.h"
#include "testenv.h"
#include "userdata.h"
#include "vkkt/core/device.h"
#include "vkkt/fn/fn.h"
#include "vkkt/fn/marking.h"
#include "vkkt/shift/receiptprint.h"
#include "vkktserver.h"
#include "protocol/ffd.h"
#include "protocol/gs1.h"
#include "protocol/innrnm.h"
#include "zelmor/zelmor.h"

#include <QtTest>

#include <csignal>

using namespace zelmor;
using devicecall::Reply;
using devicecall::writeTable;
using vkkt::Device;
using vkkt::MarkingStore;

namespace {

// Password passed with every call in this file, through call() and through the driver in
// killedRegisterKeepsNotifications.
constexpr quint32 Admin = 30;
// The same INN feeds both the registration report and the registration number built from it, so
// the two agree.
const QString Inn10 = QStringLiteral("7728168971");
// Fourteen digits whose numeric value, 4601234567893, is the same number the EAN-13 rows use, so
// the expected number bytes repeat across the product-code tests.
const QByteArray Gtin = "04601234567893";
// Builds "01" + GTIN + "21" + serial, then a GS byte (0x1d) before each of the two further parts;
// the last part is "92" followed by check copies of 'Q'. With the defaults, the code carries an
// 88-byte tail of 'Q's.
QByteArray markingCode(const QByteArray& serial = "5aB&c!dEf%gHi", int check = 88)
{
    return "01" + Gtin + "21" + serial + "\x1d" "91EE07\x1d" "92" + QByteArray(check, 'Q');
}

// Every call in these tests runs with the Admin password; the Reply carries both the error code
// and the output fields.
Reply call(Device& d, MethodId id, const FieldValues& in = {}) { return devicecall::call(d, id, in, Admin); }
// For steps where only the error code matters; the output fields are dropped.
int run(Device& d, MethodId id, const FieldValues& in = {}) { return call(d, id, in).error; }

// Callers pass workMode 0x02 only in serverAnswers, for the case its comment calls autonomous
// mode. The registration number is derived from the device's own serial, so each device gets a
// number that matches it.
int registerKkt(Device& d, int workMode = 0)
{
    FieldValues in;
    in.set(PropId::INN, Inn10);
    in.set(PropId::KKTRegistrationNumber, MakeRNM(u"1", Inn10, d.serialNumber()));
    in.set(PropId::TaxType, 1);
    in.set(PropId::WorkMode, workMode);
    userdata::fill(d);
    return run(d, MethodId::FNBuildRegistrationReport, in);
}

void serverOn(Device& d)
{
    // Fields 5 and 6 of table 19 hold the host and port; serverAnswers shows checks answered with
    // KMServerErrorCode 255 until these are written.
    QCOMPARE(writeTable(d, 19, 5, QStringLiteral("km.example.test")), 0);
    QCOMPARE(writeTable(d, 19, 6, 4443), 0);
    // An hour's delay keeps the server from confirming notifications during a test, so they stay
    // queued to be read and confirmed by hand. serverConfirms drops it to 0 to see them leave.
    d.control([](Device& dev) { dev.module<MarkingStore>()->serverDelayMs = 3600 * 1000; });
}

// The code travels as hex because it holds GS bytes and other non-printing bytes. The default
// ItemStatus of 0 is refused by FNCheckItemBarcode with 9 (refusals row "status0"), so checks pass
// 1, or 2 for measured goods.
FieldValues code(const QByteArray& c, int status = 0)
{
    FieldValues in;
    in.set(PropId::BarcodeHex, QString::fromLatin1(c.toHex()));
    in.set(PropId::ItemStatus, status);
    return in;
}

// 33 is the payment-item sign every marked sale here uses; only productCodes, on the 1.05 format,
// passes 1. Price 1500 and quantity 1 make each item cost exactly what cash() pays per item.
FieldValues item(int paymentItem)
{
    FieldValues in;
    in.set(PropId::CheckType, 1);
    in.set(PropId::StringForPrinting, QStringLiteral("Обувь"));
    in.setCurrency(PropId::Price, *Currency::parse(QStringLiteral("1500")));
    in.set(PropId::Quantity, 1.0);
    in.set(PropId::Tax1, 1);
    in.set(PropId::Department, 1);
    in.set(PropId::PaymentTypeSign, 4);
    in.set(PropId::PaymentItemSign, paymentItem);
    return in;
}

// Parses the sum as currency into Summ1; sell() passes 1500 per item, so two items pay "3000".
FieldValues cash(const char* sum)
{
    FieldValues in;
    in.setCurrency(PropId::Summ1, *Currency::parse(QString::fromLatin1(sum)));
    in.set(PropId::TaxType, 1);
    return in;
}

// Send, check, accept: 0 or the first refusal.
int acceptCode(Device& d, const QByteArray& c, int status = 1)
{
    // Goes straight to FNCheckItemBarcode: a code only sent with FNSendItemBarcode cannot be
    // accepted (refusal 0xA1 in the "send-accept" row).
    if (const int rc = run(d, MethodId::FNCheckItemBarcode, code(c, status)))
        return rc;
    return run(d, MethodId::FNAcceptMakringCode);
}

// Each FNOperation with item(33) takes one accepted code, so items must not exceed the codes
// accepted before. Returns the first non-zero error from open, item or close.
int sell(Device& d, int items = 1)
{
    if (const int rc = run(d, MethodId::OpenCheck, FieldValues()))
        return rc;
    for (int i = 0; i < items; ++i)
        if (const int rc = run(d, MethodId::FNOperation, item(33)))
            return rc;
    return run(d, MethodId::FNCloseCheckEx, cash(QByteArray::number(1500 * items).constData()));
}

// number is the notification number of the last block read, bytes the blocks joined in order,
// blocks how many were read.
struct Read {
    quint32 number = 0;
    QByteArray bytes;
    int blocks = 0;
};

// The first notification, block by block, as the page reads it.
Read readFirst(Device& d)
{
    Read r;
    // Opening a read again is allowed; oldestFirst calls begin once itself and then again through
    // this function.
    const Reply b = call(d, MethodId::FNBeginReadNotifications);
    // On a refused begin the empty Read comes back: number 0, no bytes.
    if (b.error != 0)
        return r;
    const int size = b.out.toInt(PropId::NotificationSize);
    // Stops once the notification's size is reached, so with several queued only the first is read
    // and the next block read starts the following notification.
    while (r.bytes.size() < size) {
        const Reply blk = call(d, MethodId::FNReadNotificationBlock);
        // Each block's DataOffset must equal the bytes gathered so far; a repeated or skipped
        // block ends the loop rather than corrupting the bytes.
        if (blk.error != 0 || blk.out.toInt(PropId::DataOffset) != r.bytes.size())
            break;
        r.number = quint32(blk.out.toInt64(PropId::NotificationNumber));
        r.bytes += blk.out.toBytes(PropId::DataBlock);
        ++r.blocks;
    }
    return r;
}

// The register takes a notification number together with its CRC; a wrong CRC or a number other
// than the oldest is refused with 9.
int confirm(Device& d, qint64 number, qint64 crc)
{
    FieldValues in;
    in.set(PropId::NotificationNumber, number);
    in.set(PropId::CheckSum, crc);
    return run(d, MethodId::FNConfirmNotificationRead, in);
}

// Bytes 0–1 hold the little-endian length and bytes 2–3 the CRC itself, so the CRC is computed
// over the length followed by everything after the CRC field.
quint16 crcOf(const QByteArray& n) { return Crc16CcittFalse(n.left(2) + n.mid(4)); }

} // namespace

// Each slot builds its own Device and registers it, so no state passes between tests.
class TstMarking : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }

    void recogniseCheckAcceptSell()
    {
        Device d(QString{});
        QCOMPARE(registerKkt(d), 0);
        serverOn(d);
        const QByteArray c = markingCode();

        // Sending only recognises the code and checks it locally. KMServerErrorCode -1 shows no
        // server request was made, even with the server configured.
        const Reply sent = call(d, MethodId::FNSendItemBarcode, code(c));
        QCOMPARE(sent.error, 0);
        QCOMPARE(sent.out.toInt(PropId::MarkingType), int(mtGS1DataMatrix));
        QCOMPARE(sent.out.toInt(PropId::MarkingTypeEx), 0);
        QCOMPARE(sent.out.toInt(PropId::MarkingType2), 2);
        QCOMPARE(sent.out.toInt(PropId::CheckItemLocalResult), 3);
        QCOMPARE(sent.out.toInt(PropId::CheckItemLocalError), 0);
        QCOMPARE(sent.out.toInt(PropId::KMServerErrorCode), -1);
        // The work status follows the code: 2 after sending, 4 after the online check, 1 after
        // acceptance.
        QCOMPARE(call(d, MethodId::FNGetMarkingCodeWorkStatus).out.toInt(PropId::MCCheckStatus), 2);

        const Reply checked = call(d, MethodId::FNCheckItemBarcode, code(c, 1));
        QCOMPARE(checked.error, 0);
        QCOMPARE(checked.out.toInt(PropId::KMServerErrorCode), 0);
        QCOMPARE(checked.out.toInt(PropId::KMServerCheckingStatus), 0x0F);
        // The server's answer comes back as TLV hex and must hold tags 2106 and 2109.
        const auto server = ffd::parse(*wire::fromHex(checked.out.toString(PropId::TLVDataHex)));
        QVERIFY(server && ffd::find(*server, 2106) && ffd::find(*server, 2109));
        QCOMPARE(call(d, MethodId::FNGetMarkingCodeWorkStatus).out.toInt(PropId::MCCheckStatus), 4);

        const Reply accepted = call(d, MethodId::FNAcceptMakringCode);
        QCOMPARE(accepted.error, 0);
        QCOMPARE(accepted.out.toInt(PropId::KMServerCheckingStatus), 0x0F);
        Reply st = call(d, MethodId::FNGetMarkingCodeWorkStatus);
        QCOMPARE(st.out.toInt(PropId::MCCheckStatus), 1);
        // One accepted code waits in the saved count until an item takes it.
        QCOMPARE(st.out.toInt(PropId::MCCheckResultSavedCount), 1);

        // Adding the marked item moves the code out of the saved results into the open receipt,
        // which the realization and notification counters show.
        QCOMPARE(run(d, MethodId::OpenCheck, FieldValues()), 0);
        QCOMPARE(run(d, MethodId::FNOperation, item(33)), 0);
        st = call(d, MethodId::FNGetMarkingCodeWorkStatus);
        QCOMPARE(st.out.toInt(PropId::MCRealizationCount), 1);
        QCOMPARE(st.out.toInt(PropId::MCNotificationStatus), 1);
        QCOMPARE(st.out.toInt(PropId::MCCheckResultSavedCount), 0);
        const Reply closed = call(d, MethodId::FNCloseCheckEx, cash("1500"));
        QCOMPARE(closed.error, 0);

        // The code stands in the item of the receipt.
        const vkkt::FnDocument* doc = d.module<vkkt::FiscalStorage>()->document(quint32(closed.out.toInt64(PropId::DocumentNumber)));
        QVERIFY(doc);
        QVERIFY(doc->tlv.contains(c));

        // Closing the receipt queues one notification numbered 1, with a valid date for the oldest
        // unsent one.
        const Reply ex = call(d, MethodId::FNGetKMServerExchangeStatus);
        QCOMPARE(ex.out.toInt(PropId::MessageCount), 1);
        QCOMPARE(ex.out.toInt(PropId::MessageNumber), 1);
        QVERIFY(ex.out.toDateTime(PropId::Date).isValid());

        const Read r = readFirst(d);
        QCOMPARE(r.number, 1u);
        // A single block is too small for this notification, so the offset check in readFirst is
        // exercised.
        QVERIFY2(r.blocks > 1, "a notification takes more than one block");
        // The first two bytes, little-endian, give the notification's whole length, header
        // included.
        QCOMPARE(int(quint8(r.bytes[0]) | quint8(r.bytes[1]) << 8), int(r.bytes.size()));
        const quint16 crc = crcOf(r.bytes);
        QCOMPARE(int(quint8(r.bytes[2]) | quint8(r.bytes[3]) << 8), int(crc));
        QVERIFY(r.bytes.contains(c));
        QCOMPARE(run(d, MethodId::FNReadNotificationBlock), 8); // nothing after the last

        // crc ^ 1 flips the lowest bit, so the CRC no longer matches; number 2 does not exist.
        // Both fail with 9 and leave the notification queued, and only the exact pair removes it.
        QCOMPARE(confirm(d, 1, crc ^ 1), 9);
        QCOMPARE(confirm(d, 2, crc), 9);
        QCOMPARE(confirm(d, 1, crc), 0);
        // After confirmation the queue is empty, the date goes invalid, and a new read has nothing
        // to begin (8).
        QCOMPARE(call(d, MethodId::FNGetKMServerExchangeStatus).out.toInt(PropId::MessageCount), 0);
        QVERIFY(!call(d, MethodId::FNGetKMServerExchangeStatus).out.toDateTime(PropId::Date).isValid());
        QCOMPARE(run(d, MethodId::FNBeginReadNotifications), 8);
    }

    // Notifications are confirmed oldest first; two receipts make two.
    void oldestFirst()
    {
        Device d(QString{});
        QCOMPARE(registerKkt(d), 0);
        // A1 is sold in the first receipt and B2 and B3 in the second, so two notifications are
        // queued, the second carrying both codes.
        QCOMPARE(acceptCode(d, markingCode("A1")), 0);
        QCOMPARE(sell(d), 0);
        QCOMPARE(acceptCode(d, markingCode("B2")), 0);
        QCOMPARE(acceptCode(d, markingCode("B3")), 0);
        QCOMPARE(sell(d, 2), 0);
        const Reply b = call(d, MethodId::FNBeginReadNotifications);
        QCOMPARE(b.out.toInt(PropId::NotificationCount), 2);
        const Read first = readFirst(d);
        // Continues reading blocks after readFirst stopped at the first notification's end; with
        // no offset check it simply reads on until the register reports an error past the last
        // block.
        const Read second = [&] {
            Read r;
            for (;;) {
                const Reply blk = call(d, MethodId::FNReadNotificationBlock);
                if (blk.error != 0)
                    break;
                r.number = quint32(blk.out.toInt64(PropId::NotificationNumber));
                r.bytes += blk.out.toBytes(PropId::DataBlock);
            }
            return r;
        }();
        QCOMPARE(second.number, 2u);
        QVERIFY(second.bytes.contains(markingCode("B2")) && second.bytes.contains(markingCode("B3")));
        // Confirming the newer notification first is refused with 9, even with its correct CRC;
        // after 1 is confirmed the same call succeeds.
        QCOMPARE(confirm(d, 2, crcOf(second.bytes)), 9);
        QCOMPARE(confirm(d, 1, crcOf(first.bytes)), 0);
        QCOMPARE(confirm(d, 2, crcOf(second.bytes)), 0);
    }

    // The refusals of the state machine, each from a fresh register.
    void refusals_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("error");
        // Every row starts from a freshly registered device, so each refusal comes from the named
        // step alone.
        QTest::newRow("accept before any code") << "accept" << 0xA1;
        QTest::newRow("accept a code only sent") << "send-accept" << 0xA1;
        QTest::newRow("decline before any code") << "decline" << 0xA1;
        QTest::newRow("planned status 0") << "status0" << 9;
        QTest::newRow("measured status without quantity") << "measured" << 0xAA;
        QTest::newRow("marked item without a code") << "item" << 0xA4;
        QTest::newRow("code failing its check is not accepted") << "failing" << 0xA4;
        QTest::newRow("declined code cannot be sold") << "declined" << 0xA4;
        QTest::newRow("read without begin") << "read" << 0xA1;
        QTest::newRow("confirm with nothing kept") << "confirm" << 8;
        QTest::newRow("empty code") << "empty" << 0xA5;
        QTest::newRow("format 1.05") << "ffd105" << 0xA0;
    }
    void refusals()
    {
        QFETCH(QString, step);
        QFETCH(int, error);
        Device d(QString{});
        // Field 17 of table 17 set to 2 before registration selects the format the row calls 1.05;
        // productCodes uses the same write.
        if (step == u"ffd105")
            QCOMPARE(writeTable(d, 17, 17, 2), 0);
        QCOMPARE(registerKkt(d), 0);
        const QByteArray c = markingCode();
        // -1 matches no expected error, so a step name with no branch fails the comparison.
        int rc = -1;
        if (step == u"accept") {
            rc = run(d, MethodId::FNAcceptMakringCode);
        } else if (step == u"send-accept") {
            QCOMPARE(run(d, MethodId::FNSendItemBarcode, code(c)), 0);
            rc = run(d, MethodId::FNAcceptMakringCode);
        } else if (step == u"decline") {
            rc = run(d, MethodId::FNDeclineMarkingCode);
        } else if (step == u"status0") {
            rc = run(d, MethodId::FNCheckItemBarcode, code(c, 0));
        } else if (step == u"measured") {
            rc = run(d, MethodId::FNCheckItemBarcode, code(c, 2));
        } else if (step == u"item") {
            QCOMPARE(run(d, MethodId::OpenCheck, FieldValues()), 0);
            rc = run(d, MethodId::FNOperation, item(33));
        } else if (step == u"failing") {
            // The code is marked as failing before its check. The check call itself still answers
            // 0, but with local result 1, and both acceptance and a later marked item are refused
            // with 0xA4.
            d.control([&c](Device& dev) { dev.module<MarkingStore>()->failingCodes.insert(c); });
            const Reply r = call(d, MethodId::FNCheckItemBarcode, code(c, 1));
            QCOMPARE(r.error, 0);
            QCOMPARE(r.out.toInt(PropId::CheckItemLocalResult), 1);
            rc = run(d, MethodId::FNAcceptMakringCode);
            QCOMPARE(run(d, MethodId::OpenCheck, FieldValues()), 0);
            QCOMPARE(run(d, MethodId::FNOperation, item(33)), 0xA4);
        } else if (step == u"declined") {
            // A declined code drops out, so the marked item finds no code and is refused as if
            // none was ever checked.
            QCOMPARE(run(d, MethodId::FNCheckItemBarcode, code(c, 1)), 0);
            QCOMPARE(run(d, MethodId::FNDeclineMarkingCode), 0);
            QCOMPARE(run(d, MethodId::OpenCheck, FieldValues()), 0);
            rc = run(d, MethodId::FNOperation, item(33));
        } else if (step == u"read") {
            rc = run(d, MethodId::FNReadNotificationBlock);
        } else if (step == u"confirm") {
            rc = confirm(d, 1, 0);
        } else if (step == u"empty") {
            // An empty BarcodeHex gets its own error, 0xA5, distinct from a code the register does
            // not accept.
            rc = run(d, MethodId::FNSendItemBarcode, code(QByteArray()));
        } else if (step == u"ffd105") {
            rc = run(d, MethodId::FNSendItemBarcode, code(c));
        }
        QCOMPARE(rc, error);
    }

    // Measured goods carry their measure and quantity, a fraction its parts.
    void quantityTags()
    {
        Device d(QString{});
        QCOMPARE(registerKkt(d), 0);
        // Status 2 (measured) needs the measure tag 2108 and the quantity tag 1023 alongside the
        // code; without them the "measured" refusal gives 0xAA.
        ffd::TlvWriter q;
        q.byte(2108, 11).fvln(1023, 1, 0);
        FieldValues in = code(markingCode(), 2);
        // The hex is split by spaces, so the TLV field is read with the separators ignored.
        in.set(PropId::TLVDataHex, QString::fromLatin1(q.data().toHex(' ')));
        QCOMPARE(run(d, MethodId::FNCheckItemBarcode, in), 0);
        ffd::TlvWriter frac, parts;
        parts.vln(1293, 3).vln(1294, 2);
        // The same measure and quantity with a 1291 composite of 1293 and 1294 is refused with
        // 0xAB, as is TLV hex that does not parse ("zz").
        frac.byte(2108, 0).fvln(1023, 1, 0).stlv(1291, parts);
        in.set(PropId::TLVDataHex, QString::fromLatin1(frac.data().toHex()));
        QCOMPARE(run(d, MethodId::FNCheckItemBarcode, in), 0xAB);
        in.set(PropId::TLVDataHex, QStringLiteral("zz"));
        QCOMPARE(run(d, MethodId::FNCheckItemBarcode, in), 0xAB);
    }

    // Without the server (or in autonomous mode) the register forms the answer itself; a server
    // that refuses names its reason.
    void serverAnswers()
    {
        Device d(QString{});
        QCOMPARE(registerKkt(d), 0);
        // Before serverOn, the answer is formed locally: error code 255, status 0x13. Acceptance
        // still succeeds, so a code need not be checked online to be sold.
        Reply r = call(d, MethodId::FNCheckItemBarcode, code(markingCode(), 1));
        QCOMPARE(r.out.toInt(PropId::KMServerErrorCode), 255);
        QCOMPARE(r.out.toInt(PropId::KMServerCheckingStatus), 0x13);
        QCOMPARE(run(d, MethodId::FNAcceptMakringCode), 0);

        serverOn(d);
        // A refusal set on the server comes back as the checking status itself (5), with server
        // error code 32.
        d.control([](Device& dev) { dev.module<MarkingStore>()->serverRefusal = 5; });
        r = call(d, MethodId::FNCheckItemBarcode, code(markingCode(), 1));
        QCOMPARE(r.out.toInt(PropId::KMServerErrorCode), 32);
        QCOMPARE(r.out.toInt(PropId::KMServerCheckingStatus), 5);
        // With the server switched off the error code returns to 255, and only bit 0x10 of the
        // status is tested.
        d.control([](Device& dev) { dev.module<MarkingStore>()->serverOn = false; });
        r = call(d, MethodId::FNCheckItemBarcode, code(markingCode(), 1));
        QCOMPARE(r.out.toInt(PropId::KMServerErrorCode), 255);
        QCOMPARE(r.out.toInt(PropId::KMServerCheckingStatus) & 0x10, 0x10);

        Device a(QString{});
        // In workMode 0x02 the answer has the same 0x13 status as the offline case, but error code
        // 0, even with a server configured.
        QCOMPARE(registerKkt(a, 0x02), 0);
        serverOn(a);
        r = call(a, MethodId::FNCheckItemBarcode, code(markingCode(), 1));
        QCOMPARE(r.out.toInt(PropId::KMServerErrorCode), 0);
        QCOMPARE(r.out.toInt(PropId::KMServerCheckingStatus), 0x13);
    }

    // The server confirms notifications a while after they are made, as the OFD does documents.
    void serverConfirms()
    {
        Device d(QString{});
        QCOMPARE(registerKkt(d), 0);
        serverOn(d);
        // serverOn's hour-long delay leaves the sale's notification queued (count 1).
        QCOMPARE(acceptCode(d, markingCode()), 0);
        QCOMPARE(sell(d), 0);
        QCOMPARE(call(d, MethodId::FNGetKMServerExchangeStatus).out.toInt(PropId::MessageCount), 1);
        // Once the delay is zero, the very next status query finds the notification confirmed, so
        // confirmation is evaluated when the status is asked for.
        d.control([](Device& dev) { dev.module<MarkingStore>()->serverDelayMs = 0; });
        QCOMPARE(call(d, MethodId::FNGetKMServerExchangeStatus).out.toInt(PropId::MessageCount), 0);
    }

    // The item of a marked good carries its product code (1163), formed from the code by its kind.
    void itemProductCode_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("tag");        // the element inside 1163
        QTest::addColumn<QByteArray>("value"); // numbers are little-endian, as VLN
        const QByteArray ean13 = "4601234567893";
        const QByteArray ean8 = "46012347";
        // With the default 88-byte check tail, 1305 keeps only "01", GTIN, "21" and serial;
        // everything from the first GS on is dropped.
        QTest::newRow("marking code: product number and serial") << markingCode() << 1305 << QByteArray("01" + Gtin + "215aB&c!dEf%gHi");
        QTest::newRow("check code of 44") << markingCode("S44", 44) << 1305 << QByteArray("01" + Gtin + "21S44");
        // No GS parts at all gives 1304 with the whole code as its value.
        QTest::newRow("GS1 without a check code") << QByteArray("01" + Gtin + "21ABC") << 1304 << QByteArray("01" + Gtin + "21ABC");
        // A 29-character code starting with 14 digits is classed as a tobacco pack (1306), kept
        // whole.
        QTest::newRow("tobacco pack of 29") << QByteArray("04601234567893ABCDEFG1234XyZ!") << 1306 << QByteArray("04601234567893ABCDEFG1234XyZ!");
        // 13 digits are stored as a number: 4601234567893 = 0x042F4EF3B2D5, written as 6 bytes
        // lowest first.
        QTest::newRow("EAN-13") << ean13 << 1302 << QByteArray::fromHex("d5b2f34e2f04");
        // 46012347 = 0x02BE17BB, four bytes lowest first.
        QTest::newRow("EAN-8") << ean8 << 1301 << QByteArray::fromHex("bb17be02");
        QTest::newRow("fur") << QByteArray("RU-123456-ABCDEFGHIJ") << 1307 << QByteArray("RU-123456-ABCDEFGHIJ");
        // A 150-character code gives 1309 with only its first 14 characters.
        QTest::newRow("alcohol stamp of 150") << QByteArray("ABCDEFGHIJKLMN" + QByteArray(136, 'z')) << 1309 << QByteArray("ABCDEFGHIJKLMN");
        QTest::newRow("unrecognised") << QByteArray("hello, world") << 1300 << QByteArray("hello, world");
        // Eight characters, but one is a letter, so it falls through to 1300 with the raw bytes.
        QTest::newRow("EAN length, not digits") << QByteArray("4601234X") << 1300 << QByteArray("4601234X");
    }
    void itemProductCode()
    {
        QFETCH(QByteArray, code);
        QFETCH(int, tag);
        QFETCH(QByteArray, value);
        Device d(QString{});
        QCOMPARE(registerKkt(d), 0);
        QCOMPARE(acceptCode(d, code), 0);
        QCOMPARE(run(d, MethodId::OpenCheck, FieldValues()), 0);
        QCOMPARE(run(d, MethodId::FNOperation, item(33)), 0);
        const Reply closed = call(d, MethodId::FNCloseCheckEx, cash("1500"));
        QCOMPARE(closed.error, 0);
        const vkkt::FnDocument* doc = d.module<vkkt::FiscalStorage>()->document(quint32(closed.out.toInt64(PropId::DocumentNumber)));
        QVERIFY(doc);
        const auto tags = ffd::parse(doc->tlv);
        QVERIFY(tags);
        // The product code sits inside the item's 1059 composite, not at the top level, next to
        // the item's 2106.
        const ffd::Tlv* it = ffd::find(*tags, 1059);
        QVERIFY(it);
        const ffd::Tlv* pc = ffd::find(it->children, 1163);
        QVERIFY2(pc, doc->tlv.toHex().constData());
        // Exactly one child: the code is classified into a single kind, never several.
        QCOMPARE(pc->children.size(), 1);
        QCOMPARE(pc->children.first().tag, tag);
        QCOMPARE(pc->children.first().value, value);
        QVERIFY(ffd::find(it->children, 2106));
    }

    // The paper shows each marked item's check: confirmed by the server, formed without one, or
    // left off when the print mask says so.
    void checkResultPrinted_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("line");
        // Online confirmation prints "[М+]" before the item name, and no server prints plain
        // "[М]". Bit 15 of the mask in field 12 of table 17 drops the mark and leaves the bare
        // name.
        QTest::newRow("checked online") << true << 0 << QStringLiteral("[М+] Обувь");
        QTest::newRow("no server") << false << 0 << QStringLiteral("[М] Обувь");
        QTest::newRow("mask leaves it out") << true << (1 << 15) << QStringLiteral("Обувь");
    }
    void checkResultPrinted()
    {
        QFETCH(bool, server);
        QFETCH(int, mask);
        QFETCH(QString, line);
        Device d(QString{});
        QCOMPARE(registerKkt(d), 0);
        if (server)
            serverOn(d);
        QCOMPARE(writeTable(d, 17, 12, qlonglong(mask)), 0);
        QCOMPARE(acceptCode(d, markingCode()), 0);
        // Clearing the tape after acceptance means only the sale's lines are searched.
        d.clearPrintTape();
        QCOMPARE(sell(d), 0);
        const QStringList paper = d.printTape();
        QVERIFY2(paper.contains(line), qPrintable(paper.join(u'\n')));
        // The code itself is not printed, nor the raw check byte.
        QVERIFY(!paper.join(u'\n').contains(QString::fromLatin1(markingCode())));
        QVERIFY(!paper.join(u'\n').contains(QStringLiteral("РЕЗУЛЬТАТ ПРОВЕРКИ")));
    }
    void checkMarks()
    {
        // 0x0F gives "[М+]", while 0x0D and 0x07, each missing one of those bits, give "[М-]";
        // 0x13 and 0x00 both print the plain mark.
        QCOMPARE(vkkt::checkMark(0x0F), QStringLiteral("[М+]"));
        QCOMPARE(vkkt::checkMark(0x0D), QStringLiteral("[М-]")); // the check code wrong
        QCOMPARE(vkkt::checkMark(0x07), QStringLiteral("[М-]")); // the status wrong
        QCOMPARE(vkkt::checkMark(0x13), QStringLiteral("[М]"));
        QCOMPARE(vkkt::checkMark(0x00), QStringLiteral("[М]"));
    }

    // A receipt that is not sold gives its codes back, to be sold in the next one: cancelled,
    // its marked item taken back, or the register stopped with it open.
    void codesComeBack_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancelled") << "cancel";
        QTest::newRow("item taken back") << "storno";
        QTest::newRow("register stopped") << "restart";
    }
    void codesComeBack()
    {
        QFETCH(QString, how);
        // The device reads and writes its state in this directory, so a second Device opened on it
        // sees what the first left.
        QTemporaryDir dir;
        const QByteArray first = markingCode("F1"), second = markingCode("F2");
        {
            Device d(dir.path());
            QCOMPARE(registerKkt(d), 0);
            QCOMPARE(acceptCode(d, first), 0);
            QCOMPARE(acceptCode(d, second), 0);
            QCOMPARE(run(d, MethodId::OpenCheck, FieldValues()), 0);
            QCOMPARE(run(d, MethodId::FNOperation, item(33)), 0);
            // One item took F1, so F2 is still waiting in the saved results while the receipt is
            // open.
            QCOMPARE(call(d, MethodId::FNGetMarkingCodeWorkStatus).out.toInt(PropId::MCCheckResultSavedCount), 1);
            if (how == u"cancel") {
                QCOMPARE(run(d, MethodId::CancelCheck), 0);
            } else if (how == u"storno") {
                FieldValues s = item(33);
                s.set(PropId::Tax1, 0);
                // Taking the item back releases its code, and the realization count drops to 0
                // before the receipt is cancelled.
                QCOMPARE(run(d, MethodId::Storno, s), 0);
                QCOMPARE(call(d, MethodId::FNGetMarkingCodeWorkStatus).out.toInt(PropId::MCRealizationCount), 0);
                QCOMPARE(run(d, MethodId::CancelCheck), 0);
            }
            // "restart" does nothing but flush, leaving the receipt open when the device is
            // destroyed; flush must succeed so the state reaches disk in every case.
            QVERIFY(d.flush());
        }
        Device d(dir.path());
        // Both codes are back in the saved results after reopening, the open receipt's one
        // included.
        QCOMPARE(call(d, MethodId::FNGetMarkingCodeWorkStatus).out.toInt(PropId::MCCheckResultSavedCount), 2);
        // A new receipt opens and sells both codes, even where the old one was left open.
        QCOMPARE(sell(d, 2), 0);
        const Read r = readFirst(d);
        QCOMPARE(r.number, 1u);
        // In the order they were accepted.
        QVERIFY(r.bytes.contains(first) && r.bytes.contains(second));
        QVERIFY(r.bytes.indexOf(first) < r.bytes.indexOf(second));
        QCOMPARE(call(d, MethodId::FNGetMarkingCodeWorkStatus).out.toInt(PropId::MCCheckResultSavedCount), 0);
    }

    // Product codes of format 1.05 by marking type, bound to the item sent before as tag 1162.
    void productCodes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("gtin");
        QTest::addColumn<QByteArray>("barcode");
        QTest::addColumn<QByteArray>("value"); // hex of the 1162 value; empty: refused
        // The 1162 value is the marking type as two bytes high first (17677 = 0x450D), then the 13
        // digits as a 6-byte number high first (0x042F4EF3B2D5).
        QTest::newRow("EAN-13") << 17677 << "" << "" << QByteArray("4601234567893") << QByteArray("450d042f4ef3b2d5");
        // Twelve digits for an EAN-13 type, or a letter in an EAN-8, is refused, and no value is
        // written.
        QTest::newRow("EAN-13 short") << 17677 << "" << "" << QByteArray("460123456789") << QByteArray();
        QTest::newRow("EAN-8 letters") << 17672 << "" << "" << QByteArray("4601234X") << QByteArray();
        // DataMatrix takes its number from the GTIN field and appends the serial: "ABC" becomes
        // 414243. A three-digit GTIN is refused.
        QTest::newRow("DataMatrix") << 17485 << "ABC" << QString::fromLatin1(Gtin) << QByteArray() << QByteArray("444d042f4ef3b2d5414243");
        QTest::newRow("DataMatrix bad GTIN") << 17485 << "ABC" << "123" << QByteArray() << QByteArray();
        // Fur: type 21062 = 0x5246, followed by the code bytes. A code without the dashes is
        // refused.
        QTest::newRow("fur") << 21062 << "" << "" << QByteArray("RU-123456-ABCDEFGHIJ") << QByteArray("5246" + QByteArray("RU-123456-ABCDEFGHIJ").toHex());
        QTest::newRow("fur without dashes") << 21062 << "" << "" << QByteArray("RU01234567ABCDEFGHIJ") << QByteArray();
        // Type 0 keeps the raw bytes after a zero type; 31 bytes is too long and refused.
        QTest::newRow("unrecognised") << 0 << "" << "" << QByteArray("xyz") << QByteArray("0000" + QByteArray("xyz").toHex());
        QTest::newRow("unrecognised too long") << 0 << "" << "" << QByteArray(31, 'x') << QByteArray();
        QTest::newRow("unknown type") << 12345 << "" << "" << QByteArray("xyz") << QByteArray();
    }
    void productCodes()
    {
        QFETCH(int, type);
        QFETCH(QString, serial);
        QFETCH(QString, gtin);
        QFETCH(QByteArray, barcode);
        QFETCH(QByteArray, value);
        Device d(QString{});
        QCOMPARE(writeTable(d, 17, 17, 2), 0);
        QCOMPARE(registerKkt(d), 0);
        FieldValues in = code(barcode);
        in.set(PropId::MarkingType, type);
        in.set(PropId::SerialNumber, serial);
        in.set(PropId::GTIN, gtin);
        QCOMPARE(run(d, MethodId::OpenCheck, FieldValues()), 0);
        // The product code binds to the item sent just before it, so the item must come first.
        QCOMPARE(run(d, MethodId::FNOperation, item(1)), 0);
        const int rc = run(d, MethodId::FNSendItemCodeData, in);
        // Success exactly when the row expects a value; refused rows end here without closing the
        // receipt.
        QCOMPARE(rc == 0, !value.isEmpty());
        if (value.isEmpty())
            return;
        const Reply closed = call(d, MethodId::FNCloseCheckEx, cash("1500"));
        QCOMPARE(closed.error, 0);
        const vkkt::FnDocument* doc = d.module<vkkt::FiscalStorage>()->document(quint32(closed.out.toInt64(PropId::DocumentNumber)));
        QVERIFY(doc);
        // "8a04" is tag 1162 lowest byte first; the length is two little-endian bytes, built here
        // as one hex byte plus "00". The EAN-13 value's 16 hex digits give "0800", so this assumes
        // values under 256 bytes.
        QVERIFY2(doc->tlv.toHex().contains(QByteArray("8a04") + QByteArray::number(value.size() / 2, 16).rightJustified(2, '0') + "00" + value),
                 doc->tlv.toHex().constData());
        QCOMPARE(d.serialNumber(), QString()); // the serial it took is the code's, never the register's
    }

    // Any tag as TLV; a composite is the one put together before.
    void tagAsTlv()
    {
        Device d(QString{});
        FieldValues in;
        in.set(PropId::TagNumber, 2108);
        in.set(PropId::TagType, 0);
        in.set(PropId::TagValueInt, 11);
        // 2108 = 0x083C written lowest first, length 1 as 0100, then 0x0B = 11.
        QCOMPARE(call(d, MethodId::GetTagAsTLV, in).out.toString(PropId::TLVDataHex), QStringLiteral("3C0801000B"));
        in.set(PropId::TagNumber, 1023);
        in.set(PropId::TagType, 11);
        in.set(PropId::TagValueFVLND, 1.5);
        in.set(PropId::TagValueLength, 1); // too short for the value: the length it needs is taken
        // 1023 = 0x03FF, length 2, then a point-position byte 01 and 0x0F = 15, i.e. 1.5; the
        // length of 1 asked for is overridden.
        QCOMPARE(call(d, MethodId::GetTagAsTLV, in).out.toString(PropId::TLVDataHex), QStringLiteral("FF030200010F"));
        in.set(PropId::TagNumber, 1030);
        in.set(PropId::TagType, 7);
        in.set(PropId::TagValueStr, QStringLiteral("AB"));
        // 1030 = 0x0406, length 2, then the bytes of "AB".
        QCOMPARE(call(d, MethodId::GetTagAsTLV, in).out.toString(PropId::TLVDataHex), QStringLiteral("06040200" "4142"));

        FieldValues c;
        c.set(PropId::TagNumber, 1291);
        c.set(PropId::TagType, 8);
        // FNBeginSTLVTag starts composite 1291, FNAddTag appends children to it, and a later
        // GetTagAsTLV with the same tag number returns it.
        QCOMPARE(run(d, MethodId::FNBeginSTLVTag, c), 0);
        for (const auto& [tag, v] : {std::pair{1293, "1"}, std::pair{1294, "3"}}) {
            FieldValues t;
            t.set(PropId::TagNumber, tag);
            t.set(PropId::TagType, 3);
            t.set(PropId::TagValueVLN, QString::fromLatin1(v));
            QCOMPARE(run(d, MethodId::FNAddTag, t), 0);
        }
        // 1291 = 0x050B with length 10, then 1293 = 0x050D (length 1, value 1) and 1294 = 0x050E
        // (length 1, value 3).
        QCOMPARE(call(d, MethodId::GetTagAsTLV, c).out.toString(PropId::TLVDataHex), QStringLiteral("0B050A000D050100010E05010003"));
        // Asking for the composite again fails with 0x95: the first GetTagAsTLV used it up.
        QCOMPARE(run(d, MethodId::GetTagAsTLV, c), 0x95); // the composite ended with it
    }

    // BarCode and BarcodeHex are two views of one buffer in the driver.
    void barcodeViews()
    {
        Zelmor drv;
        // Spaces are skipped, and byte 0xff becomes Latin-1 character 0xff in the text view.
        drv.setBarcodeHex(QStringLiteral("30 31 1d ff"));
        QCOMPARE(drv.BarCode(), QString::fromLatin1("01\x1d\xff"));
        drv.setBarCode(QString::fromLatin1("A\x1d"));
        // Writing the text view gives hex back in uppercase without separators.
        QCOMPARE(drv.BarcodeHex(), QStringLiteral("411D"));
        drv.setBarcodeHex(QStringLiteral("zz"));
        // Hex that does not parse leaves the barcode empty rather than the old value.
        QCOMPARE(drv.BarCode(), QString());
    }

    // A register killed after a sale keeps its notification and the codes accepted for later.
    void killedRegisterKeepsNotifications()
    {
        // The server process keeps its state under this directory, which the Device opened at the
        // end reads directly.
        const QString dir = testenv::isolate().path() + QStringLiteral("/marking-kill");
        Server s;
        QVERIFY(s.start(dir, false));
        Zelmor drv;
        drv.setConnectionType(6);
        drv.setIPAddress(QStringLiteral("127.0.0.1"));
        drv.setTCPPort(s.tcpPort);
        drv.setPassword(Admin);
        drv.setINN(Inn10);
        // The serial is read first because the registration number is built from it.
        QCOMPARE(drv.ReadSerialNumber(), 0);
        drv.setKKTRegistrationNumber(MakeRNM(u"1", Inn10, drv.SerialNumber()));
        drv.setTaxType(1);
        drv.setWorkMode(0);
        QCOMPARE(userdata::write(drv), 0);
        QCOMPARE(drv.FNBuildRegistrationReport(), 0);
        // Two codes are accepted. TLVDataHex is cleared so no tags from an earlier call travel
        // with the check.
        for (const QByteArray serial : {QByteArray("K1"), QByteArray("K2")}) {
            drv.setBarcodeHex(QString::fromLatin1(markingCode(serial).toHex()));
            drv.setItemStatus(1);
            drv.setTLVDataHex(QString());
            QCOMPARE(drv.FNCheckItemBarcode(), 0);
            QCOMPARE(drv.FNAcceptMakringCode(), 0);
        }
        // CheckType is 0 when the receipt opens and 1 for the item, as item() uses.
        drv.setCheckType(0);
        QCOMPARE(drv.OpenCheck(), 0);
        drv.setCheckType(1);
        drv.setPrice(*Currency::parse(QStringLiteral("10")));
        drv.setQuantity(1);
        drv.setTax1(1);
        drv.setPaymentItemSign(33);
        drv.setStringForPrinting(QStringLiteral("Товар"));
        // One marked item takes K1, leaving K2 saved for a later receipt.
        QCOMPARE(drv.FNOperation(), 0);
        drv.setSumm1(*Currency::parse(QStringLiteral("10")));
        QCOMPARE(drv.FNCloseCheckEx(), 0);
        ::kill(pid_t(s.proc.processId()), SIGKILL);
        s.proc.waitForFinished(3000);
        drv.Disconnect();

        Device d(dir);
        // K2 is still saved, and the notification holds K1, the code that was sold.
        QCOMPARE(call(d, MethodId::FNGetMarkingCodeWorkStatus).out.toInt(PropId::MCCheckResultSavedCount), 1);
        const Read r = readFirst(d);
        QCOMPARE(r.number, 1u);
        QVERIFY(r.bytes.contains(markingCode("K1")));
        QCOMPARE(confirm(d, 1, crcOf(r.bytes)), 0);
    }
};

QTEST_GUILESS_MAIN(TstMarking)
#include "tst_marking.moc"
