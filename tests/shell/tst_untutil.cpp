// Conversion and validation routines shared by the pages.
#include "shell/untutil.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using zelmor::Currency;

// Each slot with a _data twin runs once for every row the twin adds, and the QFETCH names in the
// slot must match the twin's columns in both name and type.
class TestUntUtil : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void getSumm_data();
    void getSumm();
    void getSummRefused_data();
    void getSummRefused();
    void checkIntStr_data();
    void checkIntStr();
    void fieldNumbers_data();
    void fieldNumbers();
    void emptyTexts();
    void bits_data();
    void bits();
    void strToHex_data();
    void strToHex();
    void tcpPortRoundTripEveryByte();
    void tcpPortMiddleBits_data();
    void tcpPortMiddleBits();
    void readFileData();
    void readFileDataFailures();
};

void TestUntUtil::getSumm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("kopecks");

    // Blanks, the no-break space among them, are taken as thousands separators, and either a comma
    // or a point marks the decimals; the amount comes back in kopecks, so "12" gives 1200.
    QTest::newRow("blank thousands, comma decimals") << "1 234,56" << qint64(123456);
    QTest::newRow("no-break space thousands") << QStringLiteral("1\u00a0000") << qint64(100000);
    QTest::newRow("surrounding blanks") << "  12  " << qint64(1200);
    // These two rows pin the largest amount accepted, and the refused rows show that anything
    // above it is rejected.
    QTest::newRow("the limit itself") << "10995116277" << qint64(1099511627700);
    QTest::newRow("the limit, zero decimals") << "10995116277.00" << qint64(1099511627700);
    // Rounding to kopecks is half away from zero on the whole decimal tail: 1.005 gives 101 and
    // -1,005 gives -101, while 1.0049 and 1.00499999999999 stay at 100, so digits past the third
    // are weighed, not cut off.
    QTest::newRow("half rounds up") << "1.005" << qint64(101);
    QTest::newRow("just below the half") << "1.0049" << qint64(100);
    QTest::newRow("below the half past four decimals") << "1.00499999999999" << qint64(100);
    QTest::newRow("half past four decimals") << "1.005000000001" << qint64(101);
    QTest::newRow("negative half rounds away") << "-1,005" << qint64(-101);
    QTest::newRow("leading point") << ".5" << qint64(50);
    QTest::newRow("trailing point") << "5." << qint64(500);
    QTest::newRow("plus sign") << "+3" << qint64(300);
    QTest::newRow("zero") << "0" << qint64(0);
}

void TestUntUtil::getSumm()
{
    QFETCH(QString, text);
    QFETCH(qint64, kopecks);
    QCOMPARE(GetSumm(text, QStringLiteral("Сумма")), Currency::fromKopecks(kopecks));
}

void TestUntUtil::getSummRefused_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("above the limit") << "10995116277.01";
    // 10995116277.004 would round down to the limit, yet it is refused, so the limit is checked on
    // the value before rounding.
    QTest::newRow("above the limit before rounding") << "10995116277.004";
    QTest::newRow("far above") << "99999999999999999999";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("letters") << "abc";
    // Only one decimal separator is allowed, and a point followed by a comma is not read as
    // thousands plus decimals.
    QTest::newRow("two separators") << "1,2,3";
    QTest::newRow("point and comma") << "1.234,5";
    QTest::newRow("exponent") << "1e3";
    QTest::newRow("two signs") << "--1";
    QTest::newRow("sign alone") << "-";
    QTest::newRow("point alone") << ".";
    QTest::newRow("junk after many decimals") << "1.23456x";
    QTest::newRow("non-ASCII digits") << QStringLiteral("\u0661\u0662");
}

void TestUntUtil::getSummRefused()
{
    QFETCH(QString, text);
    try {
        const Currency value = GetSumm(text, QStringLiteral("Сумма чека"));
        // An accepted row fails the test and shows the value it was parsed to.
        QFAIL(qPrintable(QStringLiteral("accepted as %1").arg(value.toString())));
    } catch (const EFieldError& e) {
        // This message breaks the line before the quoted field name; CheckIntStr's message uses a
        // blank there instead.
        QCOMPARE(e.message(), QStringLiteral("Некорректное значение в поле\n\"Сумма чека\""));
        QCOMPARE(e.fieldName(), QStringLiteral("Сумма чека"));
        // The application's handler sees a standard exception with the same text.
        const std::runtime_error& base = e;
        QCOMPARE(QString::fromUtf8(base.what()), e.message());
    }
}

void TestUntUtil::checkIntStr_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("empty") << QString() << true;
    // The limit counts characters, not bytes: 1024 Cyrillic letters pass although their UTF-8 form
    // is twice as long, and the 1025th character is what gets refused.
    QTest::newRow("1024 characters") << QString(1024, u'7') << true;
    QTest::newRow("1024 Cyrillic characters") << QString(1024, QChar(0x0416)) << true;
    QTest::newRow("1025 characters") << QString(1025, u'7') << false;
}

void TestUntUtil::checkIntStr()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    try {
        QCOMPARE(CheckIntStr(text, QStringLiteral("Строка")), text);
        QVERIFY(accepted);
    } catch (const EFieldError& e) {
        QVERIFY2(!accepted, qPrintable(e.message()));
        QCOMPARE(e.message(), QStringLiteral("Некорректное значение в поле \"Строка\""));
    }
}

void TestUntUtil::fieldNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("intOk");
    QTest::addColumn<int>("asInt");
    QTest::addColumn<bool>("uintOk");
    QTest::addColumn<quint64>("asUInt64");
    QTest::newRow("plain") << "42" << true << 42 << true << quint64(42);
    QTest::newRow("blanks around") << " 7 " << true << 7 << true << quint64(7);
    QTest::newRow("empty") << "" << false << 0 << false << quint64(0);
    QTest::newRow("letters") << "12a" << false << 0 << false << quint64(0);
    // The reason mask's top bit: beyond int, not negative as unsigned.
    QTest::newRow("bit 31") << "2147483648" << false << 0 << true << quint64(2147483648ull);
    // -1 fits an int, but StrToUInt64 refuses the sign rather than wrapping it to a large unsigned
    // value.
    QTest::newRow("negative") << "-1" << true << -1 << false << quint64(0);
}

void TestUntUtil::fieldNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, intOk);
    QFETCH(int, asInt);
    QFETCH(bool, uintOk);
    QFETCH(quint64, asUInt64);
    // The expected message quotes the text exactly as given, blanks included.
    const QString message = QStringLiteral("\"%1\" не является целым числом").arg(text);
    // Returns the exception's text, or an empty string when nothing was thrown, so a missing
    // refusal fails the comparison with the expected message.
    const auto refused = [&](const std::function<void()>& convert) {
        try {
            convert();
        } catch (const std::runtime_error& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    if (intOk)
        QCOMPARE(StrToInt(text), asInt);
    else
        QCOMPARE(refused([&] { StrToInt(text); }), message);
    if (uintOk)
        QCOMPARE(StrToUInt64(text), asUInt64);
    else
        QCOMPARE(refused([&] { StrToUInt64(text); }), message);
}

void TestUntUtil::emptyTexts()
{
    // Only an empty text is replaced by a placeholder; a single blank is not trimmed and comes
    // back as it is.
    QCOMPARE(GetINN(QString()), QStringLiteral("не задан"));
    QCOMPARE(GetRNM(QString()), QStringLiteral("не задан"));
    QCOMPARE(GetSerialNumber(QString()), QStringLiteral("не введен"));
    QCOMPARE(GetINN(QStringLiteral("7701234567")), QStringLiteral("7701234567"));
    QCOMPARE(GetRNM(QStringLiteral(" ")), QStringLiteral(" "));
    QCOMPARE(GetSerialNumber(QStringLiteral("00000001")), QStringLiteral("00000001"));
}

void TestUntUtil::bits_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("bit");
    QTest::addColumn<bool>("set");

    QTest::newRow("bit 0") << qint64(1) << 0 << true;
    QTest::newRow("bit 3 of 8") << qint64(8) << 3 << true;
    QTest::newRow("bit 2 of 8") << qint64(8) << 2 << false;
    // int(-1) is sign-extended to a qint64 with every bit set, so bit 31 reads as set.
    QTest::newRow("bit 31 of int -1") << qint64(int(-1)) << 31 << true;
    QTest::newRow("bit 31 of 0x7fffffff") << qint64(0x7fffffff) << 31 << false;
    QTest::newRow("bit 63") << std::numeric_limits<qint64>::min() << 63 << true;
    // Bit numbers outside 0..63 report false instead of shifting out of range.
    QTest::newRow("bit 64 does not exist") << qint64(-1) << 64 << false;
    QTest::newRow("negative bit does not exist") << qint64(-1) << -1 << false;
}

void TestUntUtil::bits()
{
    QFETCH(qint64, value);
    QFETCH(int, bit);
    QFETCH(bool, set);
    QCOMPARE(TestBit(value, bit), set);
    QCOMPARE(GetBitStr(value, bit), set ? QStringLiteral("[да]") : QStringLiteral("[нет]"));
    QCOMPARE(BoolToYesNo(set), GetBitStr(value, bit));
}

void TestUntUtil::strToHex_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("blanks");
    QTest::addColumn<QString>("hex");

    QTest::newRow("empty") << QByteArray() << false << QString();
    QTest::newRow("empty, blanks") << QByteArray() << true << QString();
    QTest::newRow("upper-case pairs") << QByteArray("\x00\x0a\xab\xff", 4) << false << "000AABFF";
    // With blanks, every byte, the last one included, is followed by one blank, so four bytes give
    // twelve characters.
    QTest::newRow("blank after every byte") << QByteArray("\x00\x0a\xab\xff", 4) << true
                                            << "00 0A AB FF ";
    QTest::newRow("one byte, blank") << QByteArray("\x7f", 1) << true << "7F ";
}

void TestUntUtil::strToHex()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, blanks);
    QFETCH(QString, hex);
    QCOMPARE(StrToHex(bytes, blanks), hex);
}

void TestUntUtil::tcpPortRoundTripEveryByte()
{
    // The byte's high nibble lands in bits 12-15 and its low nibble in bits 0-3, with bits 4-11
    // fixed: 0x12 becomes 0x1032. This is checked at compile time, so DecodeTCPPort must stay
    // constexpr.
    static_assert(DecodeTCPPort(0x12) == 0x1032);
    for (int b = 0; b < 256; ++b) {
        const quint16 port = DecodeTCPPort(quint8(b));
        QCOMPARE(port & 0x0FF0, 0x0030); // bits 4-11 read 0000 0011
        QCOMPARE(int(EncodeTCPPort(port)), b);
    }
}

void TestUntUtil::tcpPortMiddleBits_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("decoded");

    QTest::newRow("4000") << 4000 << 0x00 << 0x0030;
    // Encoding keeps only bits 12-15 and 0-3: 0xFFFF gives 0xFF, which decodes to 0xF03F. A port
    // survives the round trip only when bits 4-11 already read 0x03, as they do in 0x7039.
    QTest::newRow("all bits") << 0xFFFF << 0xFF << 0xF03F;
    QTest::newRow("middle bits only") << 0x0FF0 << 0x00 << 0x0030;
    QTest::newRow("already 0000 0011") << 0x7039 << 0x79 << 0x7039;
}

void TestUntUtil::tcpPortMiddleBits()
{
    QFETCH(int, port);
    QFETCH(int, code);
    QFETCH(int, decoded);
    QCOMPARE(int(EncodeTCPPort(quint16(port))), code);
    QCOMPARE(int(DecodeTCPPort(EncodeTCPPort(quint16(port)))), decoded);
}

void TestUntUtil::readFileData()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += char(i % 256); // zero bytes, CR, LF and 0xFF stay as they are
    // The Cyrillic name makes the test depend on non-ASCII characters reaching the file intact.
    const QString path = dir.filePath(QStringLiteral("данные.bin"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QCOMPARE(ReadFileData(path), bytes);

    const QString empty = dir.filePath(QStringLiteral("empty"));
    {
        QFile f(empty);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // An empty file is a successful read of nothing, not an error.
    const QByteArray none = ReadFileData(empty);
    QVERIFY(none.isEmpty());
}

void TestUntUtil::readFileDataFailures()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Both a missing file and a folder must throw; a folder does exist, so the refusal cannot rest
    // on existence alone.
    for (const QString& path : {dir.filePath(QStringLiteral("нет такого файла")), dir.path()}) {
        try {
            ReadFileData(path);
            QFAIL(qPrintable(QStringLiteral("read %1").arg(path)));
        } catch (const std::runtime_error& e) {
            const QString message = QString::fromUtf8(e.what());
            // Beyond naming the path, the message must carry more than three characters after it.
            QVERIFY2(message.contains(path), qPrintable(message));
            // The reason follows the name.
            QVERIFY2(message.size() > message.indexOf(path) + path.size() + 3,
                     qPrintable(message));
        }
    }
}

QTEST_GUILESS_MAIN(TestUntUtil)
#include "tst_untutil.moc"
