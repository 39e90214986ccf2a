// The formatter behind the program texts' Format patterns.
#include "shell/format.h"

#include <QtTest>

#include <limits>
#include <vector>

using zelmor::Currency;
using Args = std::vector<FormatArg>;
// Registering Args lets the data columns below carry whole argument lists.
Q_DECLARE_METATYPE(Args)

// A bool or a character in an argument list is a mistake the compiler must catch.
static_assert(!std::is_convertible_v<bool, FormatArg>);
static_assert(!std::is_convertible_v<char, FormatArg>);
// Unsigned bytes do convert, so they can be printed as integers, as the "byte in hex" row does.
static_assert(std::is_convertible_v<quint8, FormatArg>);

namespace {

// Builds an argument list by passing each value to FormatArg's constructor, which keeps the
// compile-time checks above in force.
template <typename... T>
Args A(T&&... values)
{
    return Args{FormatArg(std::forward<T>(values))...};
}

// Wraps a raw Currency value; the rows below show the raw unit is a ten-thousandth, so cur(10050)
// is 1.0050 and cur(1) is 0.0001.
Currency cur(qint64 raw)
{
    return Currency::fromRaw(raw);
}

} // namespace

// Each _data method fills pattern, args and expected columns, and its matching method compares
// Format's output row by row.
class TestFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void integers_data();
    void integers();
    void strings_data();
    void strings();
    void doubles_data();
    void doubles();
    void currency_data();
    void currency();
    void errors_data();
    void errors();
    void initializerListForm();
};

void TestFormat::integers_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<Args>("args");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "%d" << A(42) << "42";
    QTest::newRow("negative") << "%d" << A(-7) << "-7";
    QTest::newRow("width pads left") << "%5d|" << A(42) << "   42|";
    QTest::newRow("minus pads right") << "%-5d|" << A(42) << "42   |";
    // Zero padding goes between the sign and the digits: width 5 for -42 gives "-" followed by
    // "0042".
    QTest::newRow("zero pads after the sign") << "%05d" << A(-42) << "-0042";
    QTest::newRow("minus wins over zero") << "%-05d|" << A(7) << "7    |";
    // For integers the precision is a minimum digit count: 123 at .8 gets five leading zeros.
    QTest::newRow("precision is minimum digits") << "%.8d" << A(123) << "00000123";
    QTest::newRow("precision, negative") << "%.8d" << A(-123) << "-00000123";
    // With a precision the zero flag is ignored, so "005" is padded to width 8 with blanks.
    QTest::newRow("zero flag ignored with precision") << "%08.3d" << A(5) << "     005";
    QTest::newRow("precision 0 of 0 is empty") << "[%.0d]" << A(0) << "[]";
    QTest::newRow("plus flag") << "%+d %+d" << A(3, -3) << "+3 -3";
    QTest::newRow("int64 extremes") << "%d %d"
                                    << A(std::numeric_limits<qint64>::min(),
                                         std::numeric_limits<qint64>::max())
                                    << "-9223372036854775808 9223372036854775807";
    // The largest quint64 prints as unsigned even under %d.
    QTest::newRow("unsigned 64-bit in %d") << "%d" << A(std::numeric_limits<quint64>::max())
                                           << "18446744073709551615";
    // An int -1 under %u is read as 32 bits: 2^32 - 1 = 4294967295.
    QTest::newRow("%u of -1 is 32-bit") << "%u" << A(-1) << "4294967295";
    QTest::newRow("%u of a quint32") << "%u" << A(quint32(4000000000u)) << "4000000000";
    // -5000000000 does not fit in 32 bits, so it wraps at 64: 18446744073709551616 - 5000000000 =
    // 18446744068709551616.
    QTest::newRow("%u of a large negative int64 is 64-bit")
        << "%u" << A(qint64(-5000000000)) << "18446744068709551616";
    // Lower-case %x still gives upper-case digits.
    QTest::newRow("%x is upper case too") << "%x" << A(0xBEEF) << "BEEF";
    QTest::newRow("%X upper") << "%X" << A(0xBEEF) << "BEEF";
    QTest::newRow("%x of -1") << "%x" << A(-1) << "FFFFFFFF";
    QTest::newRow("%X of the smallest int32") << "%X" << A(std::numeric_limits<qint32>::min())
                                              << "80000000";
    // A 64-bit -1 fits in 32 bits and prints as eight F's; -2^32 in the next row does not fit, so
    // all 64 bits are printed.
    QTest::newRow("%x of int64 -1 is still 32-bit") << "%x" << A(qint64(-1)) << "FFFFFFFF";
    QTest::newRow("%x beyond 32 bits") << "%x" << A(qint64(-4294967296)) << "FFFFFFFF00000000";
    // The "h" after %.2x is plain text, not a length modifier.
    QTest::newRow("%.2xh") << "%.2xh, %s" << A(5, "x") << "05h, x";
    // 202 is 0xCA, padded to two digits.
    QTest::newRow("%.2xh of 202") << "%.2xh, %d" << A(202, 202) << "CAh, 202";
    QTest::newRow("zero-padded hex") << "0x%08X" << A(0xBEEF) << "0x0000BEEF";
    QTest::newRow("byte in hex") << "%.4X" << A(quint8(0xA)) << "000A";
    // A star takes the width from the next argument, which is used up before the value itself.
    QTest::newRow("star width") << "%*d|" << A(6, 42) << "    42|";
    // A negative star width acts as the minus flag with its absolute value: -5 left-justifies 3 in
    // five places.
    QTest::newRow("negative star width left-justifies") << "%*d|" << A(-5, 3) << "3    |";
    QTest::newRow("star precision") << "%.*d" << A(4, 7) << "0007";
    // Each field is zero-filled by its precision, and the seven arguments are used in order.
    QTest::newRow("date pattern") << "%.2d.%.2d.%.4d %.2d:%.2d:%.2d.%.3d"
                                  << A(1, 2, 2024, 3, 4, 5, 6) << "01.02.2024 03:04:05.006";
    QTest::newRow("upper-case D as d") << "%D" << A(9) << "9";
    // Arguments left over after the last conversion are not an error.
    QTest::newRow("unused arguments ignored") << "%d" << A(1, 2) << "1";
    QTest::newRow("percent") << "100%% %d%%" << A(5) << "100% 5%";
}

void TestFormat::integers()
{
    QFETCH(QString, pattern);
    QFETCH(Args, args);
    QFETCH(QString, expected);
    QCOMPARE(Format(pattern, args), expected);
}

void TestFormat::strings_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<Args>("args");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "[%s]" << A("abc") << "[abc]";
    QTest::newRow("QString") << "%s" << A(QStringLiteral("ФН")) << "ФН";
    // Width counts characters, not bytes: the six letters of "Привет" get four blanks.
    QTest::newRow("Cyrillic padded in characters") << "%-10s|" << A("Привет") << "Привет    |";
    QTest::newRow("right-aligned") << "%8s|" << A("Да") << "      Да|";
    QTest::newRow("precision cuts") << "%.3s" << A("абвгд") << "абв";
    QTest::newRow("no cut when shorter") << "%.10s" << A("аб") << "аб";
    // The 8-character label is left-justified in 24, so 16 blanks come before ": 9999".
    QTest::newRow("memo label") << "%-*s: %s" << A(24, "Номер ФН", "9999")
                                << "Номер ФН                : 9999";
    // Width is only a minimum, so a longer label is never cut.
    QTest::newRow("longer label not cut") << "%-*s: %s" << A(4, "Длинная метка", "1")
                                          << "Длинная метка: 1";
    // A negative star precision means no precision at all.
    QTest::newRow("negative star precision is none") << "%.*s" << A(-1, "abc") << "abc";
    QTest::newRow("zero flag pads text with blanks") << "%05s" << A("ab") << "   ab";
    QTest::newRow("upper-case S as s") << "  %d, %S" << A(3, "x") << "  3, x";
    // Precision 2 would end inside the surrogate pair after "a", so the cut stops before the pair
    // and only "a" remains.
    QTest::newRow("a surrogate pair is not split") << "%.2s|" << A(QStringLiteral("a\U0001F600b"))
                                                   << "a|";
}

void TestFormat::strings()
{
    QFETCH(QString, pattern);
    QFETCH(Args, args);
    QFETCH(QString, expected);
    QCOMPARE(Format(pattern, args), expected);
}

void TestFormat::doubles_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<Args>("args");
    QTest::addColumn<QString>("expected");

    QTest::newRow("default precision 6") << "%f" << A(1.5) << "1.500000";
    QTest::newRow("%.2f") << "%.2f" << A(3.14159) << "3.14";
    // 2.675 is held in binary just below the half, so it rounds down.
    QTest::newRow("binary value below the half") << "%.2f" << A(2.675) << "2.67";
    QTest::newRow("%.0f") << "%.0f" << A(2.4) << "2";
    QTest::newRow("width and sign") << "%8.3f|" << A(-1.5) << "  -1.500|";
    QTest::newRow("zero padded after the sign") << "%08.2f" << A(-1.5) << "-0001.50";
    QTest::newRow("plus flag") << "%+.1f" << A(2.0) << "+2.0";
    // The sign of negative zero is printed.
    QTest::newRow("negative zero keeps its sign") << "%.1f" << A(-0.0) << "-0.0";
    // Fixed notation prints every integer digit, even for 1e20.
    QTest::newRow("large fixed") << "%.1f" << A(1e20) << "100000000000000000000.0";
    QTest::newRow("%e") << "%e" << A(12345.678) << "1.234568e+04";
    QTest::newRow("%.2e of zero") << "%.2e" << A(0.0) << "0.00e+00";
    QTest::newRow("%E") << "%E" << A(1e-10) << "1.000000E-10";
    // The exponent keeps at least two digits and grows to three when needed.
    QTest::newRow("three-digit exponent") << "%.1e" << A(1e100) << "1.0e+100";
    QTest::newRow("%g small fixed") << "%g" << A(0.0001) << "0.0001";
    // %g switches to exponent form below 1e-4 and drops trailing zeros.
    QTest::newRow("%g switches to exponent") << "%g" << A(0.00001) << "1e-05";
    // %g keeps six significant digits: 123456789 becomes 1.23457e+08.
    QTest::newRow("%g large") << "%g" << A(123456789.0) << "1.23457e+08";
    QTest::newRow("%g drops zeros") << "%g" << A(100.0) << "100";
    QTest::newRow("%.3g") << "%.3g" << A(3.14159) << "3.14";
    // %n groups thousands with blanks and defaults to two decimals: 1234567.891 becomes "1 234
    // 567.89".
    QTest::newRow("%n groups, precision 2") << "%n" << A(1234567.891) << "1 234 567.89";
    QTest::newRow("%n negative") << "%n" << A(-1234.5) << "-1 234.50";
    QTest::newRow("%n short") << "%.0n" << A(999.0) << "999";
    QTest::newRow("float promoted") << "%.1f" << A(0.5f) << "0.5";
    // Infinity is padded with blanks even though the zero flag is given.
    QTest::newRow("infinity not zero-padded") << "%06f" << A(std::numeric_limits<double>::infinity())
                                              << "   inf";
    QTest::newRow("speed pattern") << "%.3f" << A(1000.0 / 3) << "333.333";
}

void TestFormat::doubles()
{
    QFETCH(QString, pattern);
    QFETCH(Args, args);
    QFETCH(QString, expected);
    QCOMPARE(Format(pattern, args), expected);
}

void TestFormat::currency_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<Args>("args");
    QTest::addColumn<QString>("expected");

    // The raw 10050 is exactly 1.0050, and the half rounds away from zero to 1.01, unlike the
    // binary 2.675 row above.
    QTest::newRow("%.2f exact half rounds away") << "%.2f" << A(cur(10050)) << "1.01";
    QTest::newRow("%.2f negative half") << "%.2f" << A(cur(-10050)) << "-1.01";
    QTest::newRow("%.2f kopecks") << "%.2f" << A(Currency::fromKopecks(123456)) << "1234.56";
    // The four stored decimals are padded to %f's default six.
    QTest::newRow("%f pads beyond four decimals") << "%f" << A(cur(123456)) << "12.345600";
    // The raw 25000 is 2.5, which rounds away from zero to 3.
    QTest::newRow("%.0f") << "%.0f" << A(cur(25000)) << "3";
    QTest::newRow("width") << "%10.2f|" << A(cur(-5000)) << "     -0.50|";
    QTest::newRow("zero padded") << "%08.2f" << A(cur(-5000)) << "-0000.50";
    // The raw value splits into an integer part and four decimals, so even the qint64 extremes
    // print digit for digit.
    QTest::newRow("largest value, every digit exact")
        << "%.4f" << A(cur(std::numeric_limits<qint64>::max())) << "922337203685477.5807";
    QTest::newRow("smallest value")
        << "%.4f" << A(cur(std::numeric_limits<qint64>::min())) << "-922337203685477.5808";
    // 1099511627799 kopecks print as 10995116277.99.
    QTest::newRow("amount limit") << "%.2f" << A(Currency::fromKopecks(1099511627799))
                                  << "10995116277.99";
    // The raw 12345675000 is 1234567.5 and is printed with grouping and two decimals.
    QTest::newRow("%n") << "%n" << A(cur(12345675000)) << "1 234 567.50";
    // The raw 123456789 is 12345.6789; six mantissa decimals round 1.23456789 up to 1.234568.
    QTest::newRow("%e rounds the digits") << "%e" << A(cur(123456789)) << "1.234568e+04";
    // The raw 99950 is 9.995; at two decimals it rounds to 10.00, so the mantissa becomes 1.00 and
    // the exponent +01.
    QTest::newRow("%e carry into the exponent") << "%.2e" << A(cur(99950)) << "1.00e+01";
    // The raw -15 is -0.0015.
    QTest::newRow("%e negative, small") << "%.2e" << A(cur(-15)) << "-1.50e-03";
    QTest::newRow("%e of zero") << "%.1e" << A(cur(0)) << "0.0e+00";
    QTest::newRow("%g smallest unit") << "%g" << A(cur(1)) << "0.0001";
    QTest::newRow("%g switches to exponent") << "%g" << A(Currency::fromUnits(1234567))
                                             << "1.23457e+06";
    QTest::newRow("%g plain") << "%g" << A(cur(125000)) << "12.5";
    QTest::newRow("%g of zero") << "%g" << A(cur(0)) << "0";
    QTest::newRow("%G") << "%G" << A(Currency::fromUnits(1234567)) << "1.23457E+06";
    // The raw 999500 is 99.95; two significant digits round it to 100, whose exponent 2 reaches
    // the precision, so exponent form is used.
    QTest::newRow("%.2g rounding to a new power") << "%.2g" << A(cur(999500)) << "1e+02";
    QTest::newRow("with text") << "%s: %.2f" << A("Приход", Currency::fromKopecks(150))
                               << "Приход: 1.50";
}

void TestFormat::currency()
{
    QFETCH(QString, pattern);
    QFETCH(Args, args);
    QFETCH(QString, expected);
    QCOMPARE(Format(pattern, args), expected);
}

void TestFormat::errors_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<Args>("args");
    // A row passes if the message contains this text.
    QTest::addColumn<QString>("fragment"); // part of the message

    // Messages number arguments from 1 and quote the conversion they were meant for.
    QTest::newRow("no argument") << "%d" << Args() << "нет аргумента 1 для \"%d\"";
    QTest::newRow("second argument missing") << "%d %5s" << A(1) << "нет аргумента 2 для \"%5s\"";
    // The star uses argument 1 as the width, so the value would be argument 2.
    QTest::newRow("star argument missing") << "%*d" << A(5) << "нет аргумента 2";
    QTest::newRow("text for %d") << "%d" << A("x") << "аргумент 1 (строка) не подходит для \"%d\"";
    QTest::newRow("number for %s") << "%s" << A(1) << "(целое) не подходит для \"%s\"";
    QTest::newRow("integer for %f") << "%.2f" << A(1) << "(целое) не подходит для \"%.2f\"";
    QTest::newRow("double for %d") << "%d" << A(1.5) << "(вещественное)";
    QTest::newRow("currency for %x") << "%x" << A(cur(1)) << "(сумма)";
    QTest::newRow("currency for %s") << "%s" << A(cur(1)) << "(сумма)";
    // For a star argument the message quotes "%*".
    QTest::newRow("text as star width") << "%*d" << A("x", 1) << "(строка) не подходит для \"%*\"";
    QTest::newRow("lone percent at the end") << "abc%" << Args() << "незаконченное";
    QTest::newRow("unfinished width") << "%5" << A(1) << "незаконченное";
    QTest::newRow("unknown conversion") << "%q" << A(1) << "неизвестное преобразование \"%q\"";
    // The # flag is not supported and is reported as an unknown conversion at the flag.
    QTest::newRow("unsupported flag") << "%#x" << A(1) << "неизвестное преобразование \"%#\"";
    QTest::newRow("huge width") << "%99999999d" << A(1) << "слишком большая ширина";
    // A star width is held to the same limit as a written one.
    QTest::newRow("huge star width") << "%*d" << A(100000000, 1) << "слишком большая ширина";
}

void TestFormat::errors()
{
    QFETCH(QString, pattern);
    QFETCH(Args, args);
    QFETCH(QString, fragment);
    // Format must throw here; if it returns, the test fails and shows the text it produced.
    try {
        const QString result = Format(pattern, args);
        QFAIL(qPrintable(QStringLiteral("no error, result \"%1\"").arg(result)));
    } catch (const std::runtime_error& e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.contains(fragment), qPrintable(message));
        QVERIFY2(message.contains(pattern), qPrintable(message)); // names the pattern
        // The error thrown is EFormatError, caught here through its std::runtime_error base.
        QVERIFY(dynamic_cast<const EFormatError*>(&e));
    }
}

void TestFormat::initializerListForm()
{
    // The form the pages use, with the implicit conversions of every argument kind.
    const qint64 big = 5000000000;
    const QString text = QStringLiteral("ККТ");
    // The braced list converts each element implicitly: a C string, int, qint64, quint64, double,
    // Currency and QString; five kopecks print as 0.05.
    QCOMPARE(Format(QStringLiteral("%s %d %d %u %.1f %.2f %s"),
                    {"a", 1, big, quint64(2), 0.5, Currency::fromKopecks(5), text}),
             QStringLiteral("a 1 5000000000 2 0.5 0.05 ККТ"));
    // An empty list is accepted when the pattern has no conversions.
    QCOMPARE(Format(QStringLiteral("no conversions"), {}), QStringLiteral("no conversions"));
}

// The tests run without creating an application object.
QTEST_APPLESS_MAIN(TestFormat)
#include "tst_format.moc"
