// Byte and hex helpers (BinUtils, StringUtils).
#include "driver/binutils.h"
#include "driver/stringutils.h"

#include <QtTest>

using zelmor::Currency;

// Checks the byte, hex, rounding and string helpers as plain functions, mostly with data-driven
// rows. No widgets are involved, hence QTEST_GUILESS_MAIN.
class TestBinUtils : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void strToHex_data();
    void strToHex();
    void hexToStr_data();
    void hexToStr();
    void hexRoundTripAllBytes();
    void exRound_data();
    void exRound();
    void binToInt_data();
    void binToInt();
    void intToBin_data();
    void intToBin();
    void bits();
    void bytesAsStringAreLatin1();
    void stringUtilsHex();
    void addLeadingZeros_data();
    void addLeadingZeros();
};

// Hex text is upper case, with one blank between bytes and none after the last. A zero byte is
// written out rather than ending the text; the explicit lengths keep embedded zeros in the
// QByteArray.
void TestBinUtils::strToHex_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("hex");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("one byte, no trailing blank") << QByteArray("\x01", 1) << "01";
    QTest::newRow("upper case, zero byte kept") << QByteArray("\x00\xab\xff", 3) << "00 AB FF";
}

// Both names are expected to give identical output for every row.
void TestBinUtils::strToHex()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, hex);
    QCOMPARE(BinUtils::StrToHex(bytes), hex);
    QCOMPARE(BinUtils::BytesToHex(bytes), hex);
}

// The rows trace the parser. "1 2F 03" shows that a lone digit before a blank is a byte of its
// own. "123" pairs from the left and leaves 3 as 03. The first invalid pair ends the parse,
// keeping only the bytes before it.
void TestBinUtils::hexToStr_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("single letter") << "A" << QByteArray("\x0a", 1);
    QTest::newRow("lone digit before a blank") << "1 2F 03" << QByteArray("\x01\x2f\x03", 3);
    QTest::newRow("pairs without blanks") << "0102ff" << QByteArray("\x01\x02\xff", 3);
    QTest::newRow("odd length: last digit alone") << "123" << QByteArray("\x12\x03", 2);
    QTest::newRow("surrounding blanks and tabs") << "  \tab  cd " << QByteArray("\xab\xcd", 2);
    QTest::newRow("second pair beyond F stops") << "12G4" << QByteArray("\x12", 1);
    QTest::newRow("invalid pair stops, later pairs ignored") << "01 ZZ 02" << QByteArray("\x01", 1);
    QTest::newRow("invalid first pair") << "zz 01" << QByteArray();
    QTest::newRow("invalid last single character") << "01 g" << QByteArray("\x01", 1);
    QTest::newRow("sign is no hex digit") << "-1" << QByteArray();
}

void TestBinUtils::hexToStr()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(BinUtils::HexToStr(text), bytes);
    QCOMPARE(BinUtils::HexToBytes(text), bytes);
}

// All 256 byte values must survive BytesToHex and HexToBytes unchanged, covering zero and the
// bytes above 7F.
void TestBinUtils::hexRoundTripAllBytes()
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    QCOMPARE(BinUtils::HexToBytes(BinUtils::BytesToHex(all)), all);
}

// Values round to the nearest multiple of step, with halves away from zero. 7.5 / 5 = 1.5 rounds
// to 2, giving 10, while 7.4 / 5 = 1.48 rounds to 1, giving 5. As a double, 0.285 sits just below
// 0.285, yet 0.29 is expected.
void TestBinUtils::exRound_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("expected");
    QTest::newRow("half up") << "1.005" << "0.01" << "1.01";
    QTest::newRow("half away from zero, negative") << "-1.005" << "0.01" << "-1.01";
    QTest::newRow("below half") << "1.0049" << "0.01" << "1.00";
    QTest::newRow("already a multiple") << "12.34" << "0.01" << "12.34";
    QTest::newRow("whole steps") << "7.5" << "5" << "10";
    QTest::newRow("below half of a whole step") << "7.4" << "5" << "5";
    QTest::newRow("binary fraction just below half") << "0.285" << "0.01" << "0.29";
    QTest::newRow("large amount") << "10995116277.495" << "0.01" << "10995116277.50";
    QTest::newRow("zero") << "0" << "0.01" << "0";
}

void TestBinUtils::exRound()
{
    QFETCH(QString, value);
    QFETCH(QString, step);
    QFETCH(QString, expected);

    // The results of Currency::parse are dereferenced unchecked, so every string in the rows must
    // parse.
    const Currency c = BinUtils::ExRound(*Currency::parse(value), *Currency::parse(step));
    QCOMPARE(c, *Currency::parse(expected));

    // The double form must land on the same multiple despite binary representation error.
    const double d = BinUtils::ExRound(value.toDouble(), step.toDouble());
    const double e = expected.toDouble();
    // The allowed error scales with the expected value, with 1e-9 as the floor near zero.
    QVERIFY2(qAbs(d - e) <= 1e-9 * qMax(1.0, qAbs(e)), qPrintable(QString::number(d, 'f', 6)));
}

// Positions are 1-based and bytes are read little-endian: pos 1, count 2 over 01 02 03 gives
// 0x0201. Position 0, a read past the end and a count above 8 each give 0.
void TestBinUtils::binToInt_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("count");
    QTest::addColumn<quint64>("expected");
    const QByteArray abc("\x01\x02\x03", 3);
    QTest::newRow("little-endian from start") << abc << 1 << 2 << quint64(0x0201);
    QTest::newRow("from the middle") << abc << 2 << 2 << quint64(0x0302);
    QTest::newRow("last byte exactly") << abc << 3 << 1 << quint64(0x03);
    QTest::newRow("position 0") << abc << 0 << 1 << quint64(0);
    QTest::newRow("position beyond the end") << abc << 4 << 1 << quint64(0);
    QTest::newRow("fewer bytes remain than count") << abc << 2 << 3 << quint64(0);
    QTest::newRow("count above 8") << QByteArray(9, '\x01') << 1 << 9 << quint64(0);
    QTest::newRow("eight bytes, unsigned") << QByteArray(8, '\xff') << 1 << 8 << quint64(0xFFFFFFFFFFFFFFFFull);
    QTest::newRow("high bit of a byte is not sign-extended") << QByteArray("\x80\x00", 2) << 1 << 2 << quint64(0x80);
}

void TestBinUtils::binToInt()
{
    QFETCH(QByteArray, data);
    QFETCH(int, pos);
    QFETCH(int, count);
    QFETCH(quint64, expected);
    QCOMPARE(BinUtils::BinToInt(data, pos, count), expected);
}

// The low count bytes are written little-endian, so -2 in two's complement becomes FE followed by
// seven FF. Counts 0 and 9 give an empty array.
void TestBinUtils::intToBin_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("two low bytes, little-endian") << qint64(0x030201) << 2 << QByteArray("\x01\x02", 2);
    QTest::newRow("negative, all eight bytes") << qint64(-2) << 8 << QByteArray("\xfe\xff\xff\xff\xff\xff\xff\xff", 8);
    QTest::newRow("count 0") << qint64(1) << 0 << QByteArray();
    QTest::newRow("count 9") << qint64(1) << 9 << QByteArray();
}

void TestBinUtils::intToBin()
{
    QFETCH(qint64, value);
    QFETCH(int, count);
    QFETCH(QByteArray, expected);
    QCOMPARE(BinUtils::IntToBin(value, count), expected);
}

// Bits count from 0 at the low end, so setting bit 7 of 0x01 gives 0x81. On a qint64, bit 63 is
// the sign bit, and indexes 64 and -1 report false.
void TestBinUtils::bits()
{
    quint8 b = 0x01;
    BinUtils::SetBit(b, 7);
    QCOMPARE(b, quint8(0x81));
    BinUtils::SetBit(b, 8); // beyond a byte: no change, no wrap to bit 0
    QCOMPARE(b, quint8(0x81));

    QVERIFY(BinUtils::TestBit(qint64(0x8000000000000000ull), 63));
    QVERIFY(!BinUtils::TestBit(qint64(0x8000000000000000ull), 62));
    QVERIFY(!BinUtils::TestBit(-1, 64));
    QVERIFY(!BinUtils::TestBit(-1, -1));
}

void TestBinUtils::bytesAsStringAreLatin1()
{
    // A byte above 7F must become the one code unit of the same value, not a UTF-8 decoding.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString s = BinUtils::BytesToString(all);
    QCOMPARE(s.size(), 256);
    QCOMPARE(s.at(0xC0).unicode(), char16_t(0xC0));
    QCOMPARE(BinUtils::StringToBytes(s), all);
    // U+0410 has no Latin-1 byte and becomes '?'.
    QCOMPARE(BinUtils::StringToBytes(u"\u0410"), QByteArray("?"));
}

// StringUtils treats each character as one byte, so U+00C0 is written as C0. HexToStr stops at the
// first invalid pair, as the BinUtils parser does.
void TestBinUtils::stringUtilsHex()
{
    QCOMPARE(StringUtils::StrToHex(QString()), QString());
    QCOMPARE(StringUtils::StrToHex(QStringView(u"\u00c0A\u0001")), QStringLiteral("C0 41 01"));
    QCOMPARE(StringUtils::HexToStr(u"C0 41 5"), QStringView(u"\u00c0A\u0005").toString());
    QCOMPARE(StringUtils::HexToStr(u"41 XX 42"), QStringLiteral("A"));
    QCOMPARE(StringUtils::HexToStr(u""), QString());
}

// Text is padded with zeros on the left up to len. A longer text keeps its first len characters,
// so "123456" with 4 gives "1234".
void TestBinUtils::addLeadingZeros_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("len");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded") << "123" << 10 << "0000000123";
    QTest::newRow("longer text cut to its first characters") << "123456" << 4 << "1234";
    QTest::newRow("exact length") << "12" << 2 << "12";
    QTest::newRow("empty text") << "" << 3 << "000";
    QTest::newRow("zero length") << "12" << 0 << "";
}

void TestBinUtils::addLeadingZeros()
{
    QFETCH(QString, text);
    QFETCH(int, len);
    QFETCH(QString, expected);
    QCOMPARE(StringUtils::AddLeadingZeros(text, len), expected);
}

QTEST_GUILESS_MAIN(TestBinUtils)
#include "tst_binutils.moc"
