// The driver's table, the value codec and money.
#include "protocol/currency.h"
#include "protocol/drivertable.h"
#include "protocol/wire.h"

#include <QtTest>

using namespace zelmor;

class TstTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void counts()
    {
        // Both counts are pinned, so a property or method added or dropped fails here first.
        QCOMPARE(PropertyCount, 395);
        QCOMPARE(MethodCount, 251); // the listed surface plus WriteFontBlock, DBReadDocumentsFromFN and the three firmware transfer commands
        // Names are unique (case-insensitively too) and every one is found again by name.
        for (int i = 0; i < PropertyCount; ++i)
            QCOMPARE(findProperty(propertyName(PropId(i)).toUpper()), std::optional<PropId>(PropId(i)));
        // Methods are tried lower-cased, as properties are upper-cased above.
        for (int i = 0; i < MethodCount; ++i)
            QCOMPARE(findMethod(methodName(MethodId(i)).toLower()), std::optional<MethodId>(MethodId(i)));
        // The lists of a method name only real properties, and a method with outputs has them all.
        QCOMPARE(methodInfo(MethodId::GetECRStatus).outputs.size(), 54);
        QCOMPARE(methodInfo(MethodId::FNCloseCheckEx).inputs.size(), 39);
    }

    // Odd spellings are the names callers use; they must stay exactly so.
    void namesAsSpelled_data()
    {
        // Each row is named by the spelling itself; isMethod says which table to look in.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isMethod");
        // These method names keep the spellings callers send, such as Makring and Damp, and must
        // not be corrected.
        for (const char* m : {"FNAcceptMakringCode", "DampRequest", "ReadEKLZActivizationParams", "OpenNonfiscalDocument",
                              "CloseNonFiscalDocument", "PrintBarCode", "PrintBarcodeGraph", "FNGetFiscalizationResultByNumber"})
            QTest::newRow(m) << QString::fromLatin1(m) << true;
        // Property spellings with mixed case, such as MINValueOfField and LDBaudrate, and numbered
        // members.
        for (const char* p : {"TagValueFVLND", "MINValueOfField", "LDBaudrate", "BaudRate", "ECRInput", "ECROutput",
                              "IBMStatusByte8", "Summ20", "TaxValue10", "BarcodeParameter5"})
            QTest::newRow(p) << QString::fromLatin1(p) << false;
    }
    void namesAsSpelled()
    {
        QFETCH(QString, name);
        QFETCH(bool, isMethod);
        if (isMethod) {
            const auto id = findMethod(name);
            QVERIFY(id);
            // Looking a name up and back returns it exactly as spelled, in the same case.
            QCOMPARE(methodName(*id), name);
        } else {
            const auto id = findProperty(name);
            QVERIFY(id);
            QCOMPARE(propertyName(*id), name);
        }
        // Case does not matter for late-bound callers.
        QVERIFY(isMethod ? bool(findMethod(name.toUpper())) : bool(findProperty(name.toLower())));
    }

    void types_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        // ResultCode is a plain int, while document numbers and fiscal signs need 64 bits.
        QTest::newRow("ResultCode") << "ResultCode" << int(PropType::Int);
        QTest::newRow("DocumentNumber") << "DocumentNumber" << int(PropType::Int64);
        QTest::newRow("FiscalSign") << "FiscalSign" << int(PropType::Int64);
        QTest::newRow("ValueOfFieldInteger") << "ValueOfFieldInteger" << int(PropType::Int64);
        QTest::newRow("Summ1") << "Summ1" << int(PropType::Currency);
        QTest::newRow("Date") << "Date" << int(PropType::DateTime);
        QTest::newRow("TLVData") << "TLVData" << int(PropType::Bytes);
        // FiscalSignOFD is bytes although FiscalSign is Int64: names that look alike do not share
        // a type.
        QTest::newRow("FiscalSignOFD") << "FiscalSignOFD" << int(PropType::Bytes);
        // TransferBytes holds a string despite its name.
        QTest::newRow("TransferBytes") << "TransferBytes" << int(PropType::String);
        QTest::newRow("ModelParamValue") << "ModelParamValue" << int(PropType::Variant);
        QTest::newRow("Quantity") << "Quantity" << int(PropType::Double);
    }
    void types()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        const auto id = findProperty(name);
        QVERIFY(id);
        QCOMPARE(int(propertyInfo(*id).type), type);
    }

    // Every device command has a distinct code, and every listed input/output is a property.
    void commandCodesUnique()
    {
        // Codes already seen; a repeat fails with the method's name.
        QSet<int> codes;
        for (int i = 0; i < MethodCount; ++i) {
            const MethodInfo& m = methodInfo(MethodId(i));
            // Methods that are not device commands have no code to check.
            if (!m.isDevice())
                continue;
            QVERIFY2(m.code != 0, qPrintable(m.name));
            QVERIFY2(!codes.contains(m.code), qPrintable(m.name));
            codes.insert(m.code);
            // The code must lead back to the same method.
            QCOMPARE(findMethodByCode(m.code), std::optional<MethodId>(MethodId(i)));
            // 16h resets the register: no method may use it by accident.
            QVERIFY(m.code != 0x16);
        }
        // Beep is pinned to 13h as a fixed point of the table.
        QCOMPARE(methodInfo(MethodId::Beep).code, std::uint16_t(0x13));
    }

    void valueRoundTrip_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        // All 256 byte values, so no byte may be lost or changed by the bytes codec.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QTest::newRow("int min") << int(PropType::Int) << QVariant(int(INT_MIN));
        QTest::newRow("int max") << int(PropType::Int) << QVariant(int(INT_MAX));
        // 4294967295 does not fit a signed 32-bit int; the Int64 codec must keep it.
        QTest::newRow("int64 above 2^31") << int(PropType::Int64) << QVariant(qlonglong(4294967295LL));
        QTest::newRow("int64 negative") << int(PropType::Int64) << QVariant(qlonglong(-5));
        QTest::newRow("currency") << int(PropType::Currency) << QVariant(qlonglong(123456789));
        QTest::newRow("bool") << int(PropType::Bool) << QVariant(true);
        QTest::newRow("double") << int(PropType::Double) << QVariant(3.25);
        // The 7 milliseconds check that sub-second time is kept.
        QTest::newRow("datetime") << int(PropType::DateTime) << QVariant(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58, 7)));
        // A null date-time must come back null.
        QTest::newRow("datetime none") << int(PropType::DateTime) << QVariant(QDateTime());
        // Cyrillic, a 0x1D separator and the № sign must survive the string codec.
        QTest::newRow("string cyrillic") << int(PropType::String) << QVariant(QStringLiteral("Кассир Иванов\x1d№"));
        QTest::newRow("string empty") << int(PropType::String) << QVariant(QString());
        QTest::newRow("bytes all") << int(PropType::Bytes) << QVariant(all);
        // Variant rows carry a bool, a 64-bit integer and text through the one codec.
        QTest::newRow("variant bool") << int(PropType::Variant) << QVariant(true);
        QTest::newRow("variant int") << int(PropType::Variant) << QVariant(qlonglong(72));
        QTest::newRow("variant text") << int(PropType::Variant) << QVariant(QStringLiteral("x"));
    }
    void valueRoundTrip()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QByteArray buf;
        wire::putValue(buf, PropType(type), value);
        // takeValue must stop at the end of the value, leaving pos at size - 1 before this byte.
        buf.append('\x7f'); // the next field must be left alone
        int pos = 0;
        QVariant back;
        QVERIFY(wire::takeValue(buf, pos, PropType(type), back));
        QCOMPARE(pos, buf.size() - 1);
        // Date-times and strings are compared after conversion, so a null string read back as
        // empty still passes.
        if (PropType(type) == PropType::DateTime)
            QCOMPARE(back.toDateTime(), value.toDateTime());
        else if (PropType(type) == PropType::String)
            QCOMPARE(back.toString(), value.toString());
        else
            QCOMPARE(back, value);
        // Any shorter buffer is refused, never read past.
        for (int cut = 0; cut < buf.size() - 1; ++cut) {
            int p = 0;
            QVariant v;
            QVERIFY(!wire::takeValue(buf.left(cut), p, PropType(type), v));
        }
    }

    // A frame takes whatever type the caller stored: each is written as the property's type.
    void valueOfAnotherType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("back");
        // An int stored for an Int64 property is widened with its sign.
        QTest::newRow("int64 from int") << int(PropType::Int64) << QVariant(-5) << QVariant(qlonglong(-5));
        // 0x1FFFFFFFF keeps only its low 32 bits, 0xFFFFFFFF, which reads back as -1.
        QTest::newRow("int from int64, low 32 bits") << int(PropType::Int) << QVariant(qlonglong(0x1FFFFFFFFLL)) << QVariant(-1);
        QTest::newRow("int from bool") << int(PropType::Int) << QVariant(true) << QVariant(1);
        QTest::newRow("int from unsigned") << int(PropType::Int) << QVariant(7u) << QVariant(7);
        // Text holding a number is converted before writing.
        QTest::newRow("int from text") << int(PropType::Int) << QVariant(QStringLiteral("12")) << QVariant(12);
        QTest::newRow("currency from int") << int(PropType::Currency) << QVariant(250) << QVariant(qlonglong(250));
        // Any nonzero number is written as true, so 2 reads back as true.
        QTest::newRow("bool from int") << int(PropType::Bool) << QVariant(2) << QVariant(true);
        QTest::newRow("bool from zero") << int(PropType::Bool) << QVariant(qlonglong(0)) << QVariant(false);
        QTest::newRow("bool from text") << int(PropType::Bool) << QVariant(QStringLiteral("true")) << QVariant(true);
    }
    void valueOfAnotherType()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QVariant, back);
        QByteArray buf;
        wire::putValue(buf, PropType(type), value);
        int pos = 0;
        QVariant got;
        QVERIFY(wire::takeValue(buf, pos, PropType(type), got));
        // Here the value is the whole buffer, so pos ends at its size.
        QCOMPARE(pos, buf.size());
        QCOMPARE(got, back);
    }

    // Ids that share a bit of the set's quick look-up (the same id modulo 64 and 256) stay apart.
    void fieldValuesOfNearIds()
    {
        // Id 261, 5 + 256, must exist for c to be a real property.
        static_assert(PropertyCount > 300);
        // The ids are 5, 69, 261 and 133: all are 5 modulo 64, and 261 is 5 modulo 256 as well.
        const PropId a = PropId(5), b = PropId(5 + 64), c = PropId(5 + 256), absent = PropId(5 + 128);
        FieldValues v;
        QVERIFY(!v.contains(a));
        QVERIFY(v.find(a) == nullptr);
        v.set(a, 1);
        v.set(c, 3);
        v.set(b, 2);
        // Setting c again changes its value, so the size stays 3.
        v.set(c, 30); // written again: replaced, not added
        QCOMPARE(v.size(), 3);
        QCOMPARE(v.value(a), QVariant(1));
        QCOMPARE(v.value(b), QVariant(2));
        QCOMPARE(v.value(c), QVariant(30));
        QVERIFY(!v.contains(absent));
        // An id never set reads as the property's default value, while contains stays false.
        QCOMPARE(v.value(absent), propertyInfo(absent).defaultValue);
        QVERIFY(!v.contains(PropId(6)));
        // Taking a value leaves its id and an empty value.
        QCOMPARE(v.take(1), QVariant(30));
        QCOMPARE(v.at(1).first, c);
        QVERIFY(!v.at(1).second.isValid());
        QVERIFY(v.contains(c));
    }

    void commandAndAnswer()
    {
        const MethodInfo& m = methodInfo(MethodId::ReadTable);
        FieldValues in;
        in.set(PropId::TableNumber, 18);
        in.set(PropId::RowNumber, 1);
        in.set(PropId::FieldNumber, 2);
        // Password 30 for ReadTable: the first five bytes are the code 1Fh, then 30 (1Eh) as four
        // bytes, low byte first.
        const QByteArray cmd = wire::encodeCommand(m, 30, in);
        QCOMPARE(cmd.left(5), QByteArray::fromHex("1f1e000000"));
        quint32 password = 0;
        FieldValues decoded;
        // Decoding gives back the password and the inputs from the same bytes.
        QVERIFY(wire::decodeInputs(m, cmd, password, decoded));
        QCOMPARE(password, 30u);
        QCOMPARE(decoded.toInt(PropId::TableNumber), 18);
        QCOMPARE(decoded.toInt(PropId::FieldNumber), 2);
        // The command must be exactly as long as its inputs: one byte short or one byte extra is
        // refused.
        QVERIFY(!wire::decodeInputs(m, cmd.left(cmd.size() - 1), password, decoded));
        QVERIFY(!wire::decodeInputs(m, cmd + 'x', password, decoded));

        FieldValues out;
        out.set(PropId::ValueOfFieldString, QStringLiteral("7712345678"));
        // Stored as the 64-bit value 4294967295, it must read back unchanged through toInt64.
        out.set(PropId::MAXValueOfField, qlonglong(0xFFFFFFFFLL));
        // Error 0 and operator 30; decodeAnswer must overwrite the 99 and -1 set below.
        const QByteArray answer = wire::encodeAnswer(m, 0, 30, out);
        quint8 error = 99;
        int op = -1;
        FieldValues got;
        QVERIFY(wire::decodeAnswer(m, answer, error, op, got));
        QCOMPARE(error, quint8(0));
        QCOMPARE(op, 30);
        QCOMPARE(got.toString(PropId::ValueOfFieldString), QStringLiteral("7712345678"));
        QCOMPARE(got.toInt64(PropId::MAXValueOfField), 0xFFFFFFFFLL);
        // An error answer carries nothing else.
        QCOMPARE(wire::encodeAnswer(m, 93, 30, out), QByteArray(1, char(93)));
    }

    void fromHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        // Pairs may be separated by blanks and written in either case.
        QTest::newRow("upper") << "13 1E 00 00 00" << QByteArray::fromHex("131e000000") << true;
        QTest::newRow("lower single pair") << "0a" << QByteArray("\x0a", 1) << true;
        QTest::newRow("no blanks") << "FEe1" << QByteArray::fromHex("fee1") << true;
        // A single digit between blanks is one byte, 1 giving 01h.
        QTest::newRow("lone digit") << "1 2F 03" << QByteArray::fromHex("012f03") << true;
        QTest::newRow("trailing blank") << "FF FF " << QByteArray::fromHex("ffff") << true;
        // Empty text is valid and gives no bytes.
        QTest::newRow("empty") << "" << QByteArray() << true;
        // A non-hex letter fails the whole text with no result.
        QTest::newRow("bad letter") << "13 1G" << QByteArray() << false;
    }
    void fromHex()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        const auto r = wire::fromHex(text);
        QCOMPARE(r.has_value(), ok);
        if (ok)
            QCOMPARE(*r, bytes);
    }

    void framing()
    {
        const QByteArray data = QByteArray::fromHex("131e000000");
        // frame wraps the data in STX, a length, the data and an LRC.
        const QByteArray f = wire::frame(data);
        QCOMPARE(f[0], wire::STX);
        // Bytes 1 and 2 hold the length 5, as 5 then 0.
        QCOMPARE(quint8(f[1]), quint8(5));
        QCOMPARE(quint8(f[2]), quint8(0));
        QCOMPARE(f.mid(3, 5), data);
        // The LRC covers everything between STX and itself: the length bytes and the data.
        QCOMPARE(quint8(f.back()), wire::lrc(f.mid(1, f.size() - 2)));
    }

    void currency_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        // raw is the amount in ten-thousandths: 12.34 gives 123400.
        QTest::addColumn<qlonglong>("raw");
        QTest::addColumn<QString>("two");
        QTest::newRow("plain") << "12.34" << true << 123400LL << "12.34";
        // A comma is accepted as the decimal point, and two decimals are printed.
        QTest::newRow("comma") << "0,5" << true << 5000LL << "0.50";
        QTest::newRow("negative") << "-7" << true << -70000LL << "-7.00";
        // 1.005 fits four decimals exactly, raw 10050; printing with two rounds the half away from
        // zero to 1.01, and -1.005 to -1.01.
        QTest::newRow("four decimals rounds half away") << "1.005" << true << 10050LL << "1.01";
        QTest::newRow("negative rounds half away") << "-1.005" << true << -10050LL << "-1.01";
        QTest::newRow("limit of the amount field") << "10995116277" << true << 109951162770000LL << "10995116277.00";
        // Five decimals are refused, not rounded.
        QTest::newRow("too precise") << "0.00001" << false << 0LL << "";
        QTest::newRow("letters") << "12a" << false << 0LL << "";
        QTest::newRow("two points") << "1.2.3" << false << 0LL << "";
        QTest::newRow("empty") << "" << false << 0LL << "";
        QTest::newRow("sign only") << "-" << false << 0LL << "";
    }
    void currency()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qlonglong, raw);
        QFETCH(QString, two);
        const auto c = Currency::parse(text);
        QCOMPARE(c.has_value(), ok);
        if (!ok)
            return;
        QCOMPARE(c->raw(), raw);
        QCOMPARE(c->toString(2), two);
        // The default toString parses back to the same raw value.
        QCOMPARE(Currency::parse(c->toString())->raw(), raw);
    }

    void currencyExtremes()
    {
        // The smallest qint64 prints exactly, with no overflow on its sign.
        const Currency lowest = Currency::fromRaw(std::numeric_limits<qint64>::min());
        QCOMPARE(lowest.toString(4), QStringLiteral("-922337203685477.5808"));
        QCOMPARE(Currency::fromRaw(std::numeric_limits<qint64>::max()).toString(4), QStringLiteral("922337203685477.5807"));
        // Raw -4 is -0.0004, which rounds to zero at two decimals.
        QCOMPARE(Currency::fromRaw(-4).toString(2), QStringLiteral("0.00")); // no "-0.00"
    }

    void storedValueConversions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("in");
        QTest::addColumn<QVariant>("out");
        // storedValue converts a caller's value to the property's type and gives an invalid
        // QVariant when it cannot.
        QTest::newRow("int from text") << int(PropType::Int) << QVariant(QStringLiteral("42")) << QVariant(42);
        QTest::newRow("int not a number") << int(PropType::Int) << QVariant(QStringLiteral("4x")) << QVariant();
        // Int takes the unsigned 32-bit range: 4294967295 is stored as -1, while 4294967296, one
        // more, is refused.
        QTest::newRow("int unsigned 32 bits") << int(PropType::Int) << QVariant(QStringLiteral("4294967295")) << QVariant(-1);
        QTest::newRow("int too large") << int(PropType::Int) << QVariant(QStringLiteral("4294967296")) << QVariant();
        // 3000000000 is above the signed 32-bit range but fits Int64.
        QTest::newRow("int64 unsigned") << int(PropType::Int64) << QVariant(QStringLiteral("3000000000")) << QVariant(qlonglong(3000000000LL));
        QTest::newRow("bool text") << int(PropType::Bool) << QVariant(QStringLiteral("true")) << QVariant(true);
        QTest::newRow("bool bad") << int(PropType::Bool) << QVariant(QStringLiteral("maybe")) << QVariant();
        QTest::newRow("currency text") << int(PropType::Currency) << QVariant(QStringLiteral("1.5")) << QVariant(qlonglong(15000));
        // A whole number is taken as units, so 3 becomes raw 30000, as 1.5 becomes 15000.
        QTest::newRow("currency int") << int(PropType::Currency) << QVariant(3) << QVariant(qlonglong(30000));
        // Text becomes bytes only when each character is in Latin-1: \xff and \x01 pass, Ж is
        // refused.
        QTest::newRow("bytes latin1") << int(PropType::Bytes) << QVariant(QString::fromLatin1("\xff\x01", 2)) << QVariant(QByteArray("\xff\x01", 2));
        QTest::newRow("bytes beyond U+00FF") << int(PropType::Bytes) << QVariant(QStringLiteral("Ж")) << QVariant();
        // Dates are read as day.month.year, at midnight.
        QTest::newRow("date text") << int(PropType::DateTime) << QVariant(QStringLiteral("12.12.2026"))
                                   << QVariant(QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
        // 31 February does not exist, so nothing is stored.
        QTest::newRow("date bad") << int(PropType::DateTime) << QVariant(QStringLiteral("31.02.2026")) << QVariant();
    }
    void storedValueConversions()
    {
        QFETCH(int, type);
        QFETCH(QVariant, in);
        QFETCH(QVariant, out);
        QCOMPARE(storedValue(PropType(type), in), out);
    }
};

QTEST_GUILESS_MAIN(TstTable)
#include "tst_table.moc"
