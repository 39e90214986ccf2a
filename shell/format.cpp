/*
 * A printf-like formatter over typed FormatArg values. run scans the pattern once, copying plain
 * text and parsing each conversion's flags, width, precision and letter into a Conversion; star
 * width and precision consume arguments before the value does. integer, string and real build an
 * unsigned body and a sign, and padded applies width and justification. Currency values are
 * printed from their decimal digits, doubles through std::to_chars, and any pattern or argument
 * error throws EFormatError naming the whole pattern.
 */
#include "shell/format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

EFormatError::EFormatError(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace {

// Guards against a pattern or argument asking for megabytes of padding.
constexpr int MaxWidth = 1 << 16;

struct Conversion {
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    int width = 0;
    int precision = -1; // -1: none given
    QChar conv;
};

// m_pos is the read position, m_specStart is where the current conversion began (used for
// messages), and m_argIndex is the next argument. The pattern is held by reference, so a Formatter
// must not outlive it; both Format overloads use it within one call.
class Formatter {
public:
    Formatter(const QString& pattern, std::span<const FormatArg> args)
        : m_pattern(pattern), m_args(args)
    {
    }

    QString run();

private:
    [[noreturn]] void fail(const QString& what) const
    {
        throw EFormatError(QStringLiteral("Неверный формат \"%1\": %2").arg(m_pattern, what));
    }
    QString currentSpec() const { return m_pattern.mid(m_specStart, m_pos - m_specStart); }

    const FormatArg& nextArg()
    {
        if (m_argIndex >= m_args.size())
            fail(QStringLiteral("нет аргумента %1 для \"%2\"")
                     .arg(m_argIndex + 1)
                     .arg(currentSpec()));
        return m_args[m_argIndex++];
    }
    [[noreturn]] void mismatch(const FormatArg& a) const
    {
        static const char* const names[] = {"целое", "целое", "вещественное", "строка", "сумма"};
        // nextArg has already advanced m_argIndex, so it is the 1-based number of the offending
        // argument.
        fail(QStringLiteral("аргумент %1 (%2) не подходит для \"%3\"")
                 .arg(m_argIndex)
                 .arg(QString::fromUtf8(names[int(a.kind())]))
                 .arg(currentSpec()));
    }

    int takeNumber(); // digits at m_pos
    int takeStarArg();

    QString integer(const Conversion& s, const FormatArg& a);
    QString string(const Conversion& s, const FormatArg& a);
    QString real(const Conversion& s, const FormatArg& a);

    const QString& m_pattern;
    std::span<const FormatArg> m_args;
    qsizetype m_pos = 0;
    qsizetype m_specStart = 0;
    size_t m_argIndex = 0;
};

QString padded(const Conversion& s, const QString& sign, const QString& body, bool zeroAllowed)
{
    // Example: width 6, sign "-", body "42" gives "-00042" with the zero flag, "-42   " with the
    // left flag and "   -42" otherwise; left wins over zero, and zeros go after the sign.
    const qsizetype len = sign.size() + body.size();
    if (len >= s.width)
        return sign + body;
    const qsizetype fill = s.width - len;
    if (s.left)
        return sign + body + QString(fill, u' ');
    if (s.zero && zeroAllowed)
        return sign + QString(fill, u'0') + body;
    return QString(fill, u' ') + sign + body;
}

QString signOf(const Conversion& s, bool negative)
{
    if (negative)
        return QStringLiteral("-");
    if (s.plus)
        return QStringLiteral("+");
    if (s.space)
        return QStringLiteral(" ");
    return {};
}

// "1234567.5" -> "1 234 567.5"; the text has no sign.
QString grouped(const QString& body)
{
    // Spaces are inserted from the right end of the integer part leftwards, so earlier indices
    // stay valid: "1234567.5" gets one at 4 and then one at 1.
    qsizetype intEnd = body.indexOf(u'.');
    if (intEnd < 0)
        intEnd = body.size();
    QString out = body;
    for (qsizetype i = intEnd - 3; i > 0; i -= 3)
        out.insert(i, u' ');
    return out;
}

QString stripTrailingZeros(QString mantissa)
{
    // Only a mantissa with a decimal point loses zeros: "100" stays, "1.500" becomes "1.5" and
    // "2.000" becomes "2".
    if (!mantissa.contains(u'.'))
        return mantissa;
    while (mantissa.endsWith(u'0'))
        mantissa.chop(1);
    if (mantissa.endsWith(u'.'))
        mantissa.chop(1);
    return mantissa;
}

QString exponentText(int exp, bool upper)
{
    QString e = upper ? QStringLiteral("E") : QStringLiteral("e");
    e += exp < 0 ? u'-' : u'+';
    e += QString::number(std::abs(exp)).rightJustified(2, u'0');
    return e;
}

// ---- Currency: decimal digits only, never binary floating point ----

quint64 currencyMagnitude(zelmor::Currency c)
{
    const qint64 raw = c.raw();
    // Negating in unsigned arithmetic also covers the most negative raw value, which has no
    // positive qint64.
    return raw < 0 ? quint64(0) - quint64(raw) : quint64(raw); // the smallest value too
}

// |raw| as decimal digits; the value is those digits times 10^-4.
QString currencyDigits(zelmor::Currency c)
{
    return QString::number(currencyMagnitude(c));
}

// The magnitude with `precision` decimals, rounded half away from zero; *negative unless it
// rounds to zero.
QString currencyFixed(zelmor::Currency c, int precision, bool* negative)
{
    // Example: raw 123456 (12.3456) with precision 2 gives div 100, q = (123456 + 50) / 100 = 1235
    // and unit 100, so "12.35"; with precision 6 all four decimals stay and two zeros follow,
    // "12.345600".
    const int kept = qMin(precision, 4);
    quint64 div = 1;
    for (int i = kept; i < 4; ++i)
        div *= 10;
    const quint64 q = (currencyMagnitude(c) + div / 2) / div;
    quint64 unit = 1;
    for (int i = 0; i < kept; ++i)
        unit *= 10;
    // Raw -1 with precision 2 rounds to q 0, so no sign is reported and the text is "0.00", not
    // "-0.00".
    QString t = QString::number(q / unit);
    if (precision > 0) {
        t += u'.';
        if (kept > 0)
            t += QString::number(q % unit).rightJustified(kept, u'0');
        t += QString(precision - kept, u'0');
    }
    *negative = c.raw() < 0 && q != 0;
    return t;
}

// precision + 1 significant digits, rounded half away from zero, and the decimal exponent of
// the first of them.
QString currencySignificant(zelmor::Currency c, int precision, int* exp)
{
    const QString digits = currencyDigits(c);
    const int wanted = precision + 1;
    if (digits == QLatin1String("0")) {
        *exp = 0;
        return QString(wanted, u'0');
    }
    *exp = int(digits.size()) - 1 - 4;
    // The exponent counts from the first digit less the four implied decimals: digits "123456"
    // give exp 1, that is 1.23456e+01. Too few digits are padded with zeros.
    if (digits.size() <= wanted)
        return digits + QString(wanted - digits.size(), u'0');
    QString kept = digits.left(wanted);
    // Rounds on the first dropped digit. Nines carry left, and a carry out of the first digit
    // gives "1" then zeros and raises the exponent: "999999" with two digits wanted becomes "10",
    // and exp goes from 1 to 2.
    if (digits.at(wanted) >= u'5') {
        qsizetype i = kept.size() - 1;
        for (; i >= 0 && kept.at(i) == u'9'; --i)
            kept[i] = u'0';
        if (i >= 0) {
            kept[i] = QChar(kept.at(i).unicode() + 1);
        } else {
            kept = u'1' + kept.left(wanted - 1);
            ++*exp;
        }
    }
    return kept;
}

QString currencyScientific(zelmor::Currency c, int precision, bool upper, bool strip)
{
    int exp = 0;
    const QString sig = currencySignificant(c, precision, &exp);
    QString mantissa = sig.left(1);
    if (precision > 0)
        mantissa += u'.' + sig.mid(1);
    if (strip)
        mantissa = stripTrailingZeros(mantissa);
    return mantissa + exponentText(exp, upper);
}

QString currencyGeneral(zelmor::Currency c, int precision, bool upper)
{
    // As with %g, no precision means 6 and 0 means 1.
    const int p = precision < 0 ? 6 : (precision == 0 ? 1 : precision);
    if (c.raw() == 0)
        return QStringLiteral("0");
    int exp = 0;
    // Only the exponent after rounding to p digits matters: 99.9999 with p 2 already has exponent
    // 2 and goes scientific, "1e+02".
    currencySignificant(c, p - 1, &exp);
    if (exp < -4 || exp >= p)
        return currencyScientific(c, p - 1, upper, true);
    bool negative = false;
    // Exponents from -4 to p-1 use fixed notation with p significant digits, so p-1-exp decimals,
    // never negative here; raw 123456 with p 6 gives 4 decimals, "12.3456".
    return stripTrailingZeros(currencyFixed(c, p - 1 - exp, &negative));
}

// ---- double: std::to_chars is exact and ignores the C locale the application may have set ----

QString doubleText(double v, std::chars_format fmt, int precision)
{
    std::string buf(size_t(400 + precision), '\0');
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, fmt, precision);
    return QString::fromLatin1(buf.data(), r.ptr - buf.data());
}

} // namespace

int Formatter::takeNumber()
{
    qint64 n = 0;
    while (m_pos < m_pattern.size() && m_pattern.at(m_pos).isDigit()
           && m_pattern.at(m_pos).unicode() < 128) {
        n = n * 10 + (m_pattern.at(m_pos).unicode() - '0');
        if (n > MaxWidth)
            fail(QStringLiteral("слишком большая ширина в \"%1\"").arg(currentSpec()));
        ++m_pos;
    }
    return int(n);
}

int Formatter::takeStarArg()
{
    ++m_pos; // the '*'
    const FormatArg& a = nextArg();
    qint64 v = 0;
    // An unsigned value above MaxWidth becomes MaxWidth + 1, which avoids converting a huge
    // quint64 to qint64 and lets the shared check below reject it; any other kind is a mismatch.
    if (a.kind() == FormatArg::Kind::Signed)
        v = a.toSigned();
    else if (a.kind() == FormatArg::Kind::Unsigned && a.toUnsigned() <= quint64(MaxWidth))
        v = qint64(a.toUnsigned());
    else if (a.kind() == FormatArg::Kind::Unsigned)
        v = qint64(MaxWidth) + 1;
    else
        mismatch(a);
    if (v > MaxWidth || v < -MaxWidth)
        fail(QStringLiteral("слишком большая ширина в \"%1\"").arg(currentSpec()));
    return int(v);
}

QString Formatter::run()
{
    QString out;
    out.reserve(m_pattern.size() + 16);
    const qsizetype n = m_pattern.size();
    while (m_pos < n) {
        const QChar c = m_pattern.at(m_pos);
        if (c != u'%') {
            out += c;
            ++m_pos;
            continue;
        }
        m_specStart = m_pos++;
        if (m_pos < n && m_pattern.at(m_pos) == u'%') {
            out += u'%';
            ++m_pos;
            continue;
        }
        Conversion s;
        // Flags may repeat and come in any order; the first other character ends them.
        for (bool more = true; more && m_pos < n;) {
            switch (m_pattern.at(m_pos).unicode()) {
            case '-': s.left = true; break;
            case '0': s.zero = true; break;
            case '+': s.plus = true; break;
            case ' ': s.space = true; break;
            default: more = false; continue;
            }
            ++m_pos;
        }
        // A star takes the width from the next argument; a negative one means left-justified, so a
        // star with -5 gives width 5 plus the left flag.
        if (m_pos < n && m_pattern.at(m_pos) == u'*') {
            const int w = takeStarArg();
            if (w < 0)
                s.left = true;
            s.width = std::abs(w);
        } else {
            s.width = takeNumber();
        }
        if (m_pos < n && m_pattern.at(m_pos) == u'.') {
            ++m_pos;
            if (m_pos < n && m_pattern.at(m_pos) == u'*') {
                const int p = takeStarArg();
                s.precision = p < 0 ? -1 : p;
            } else {
                s.precision = takeNumber();
            }
        }
        // A pattern ending in "%" or in flags, width or precision has no conversion letter, so it
        // fails.
        if (m_pos >= n)
            fail(QStringLiteral("незаконченное преобразование \"%1\"").arg(currentSpec()));
        s.conv = m_pattern.at(m_pos++);
        switch (s.conv.unicode()) {
        case 'd': case 'D': case 'u': case 'U': case 'x': case 'X':
            out += integer(s, nextArg());
            break;
        case 's': case 'S':
            out += string(s, nextArg());
            break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'n': case 'N':
            out += real(s, nextArg());
            break;
        default:
            fail(QStringLiteral("неизвестное преобразование \"%1\"").arg(currentSpec()));
        }
    }
    return out;
}

QString Formatter::integer(const Conversion& s, const FormatArg& a)
{
    const char conv = char(s.conv.unicode());
    const bool isSigned = conv == 'd' || conv == 'D';
    bool negative = false;
    quint64 mag = 0;
    if (a.kind() == FormatArg::Kind::Signed) {
        const qint64 v = a.toSigned();
        if (isSigned) {
            negative = v < 0;
            mag = negative ? quint64(0) - quint64(v) : quint64(v);
        } else if (v < 0 && v >= std::numeric_limits<qint32>::min()) {
            mag = quint32(v); // the texts show a negative 32-bit value as its complement
        } else {
            mag = quint64(v);
        }
    } else if (a.kind() == FormatArg::Kind::Unsigned) {
        mag = a.toUnsigned();
    } else {
        mismatch(a);
    }
    QString digits;
    if (conv == 'x' || conv == 'X') // upper case either way, as the texts show them ("CAh")
        digits = QString::number(mag, 16).toUpper();
    else
        digits = QString::number(mag);
    // A precision sets the minimum digit count: %.4d of 42 gives "0042", %.0d of 0 gives an empty
    // body, and the zero flag then no longer applies.
    if (s.precision >= 0) {
        if (s.precision == 0 && mag == 0)
            digits.clear();
        else if (digits.size() < s.precision)
            digits.prepend(QString(s.precision - digits.size(), u'0'));
    }
    const QString sign = isSigned ? signOf(s, negative) : QString();
    return padded(s, sign, digits, s.precision < 0);
}

QString Formatter::string(const Conversion& s, const FormatArg& a)
{
    if (a.kind() != FormatArg::Kind::String)
        mismatch(a);
    QString t = a.toString();
    // Precision caps the length in UTF-16 units.
    if (s.precision >= 0 && t.size() > s.precision) {
        qsizetype cut = s.precision;
        // Never leave half of a surrogate pair behind.
        if (cut > 0 && t.at(cut - 1).isHighSurrogate())
            --cut;
        t.truncate(cut);
    }
    return padded(s, QString(), t, false);
}

QString Formatter::real(const Conversion& s, const FormatArg& a)
{
    const char conv = char(s.conv.toLower().unicode());
    // F and N print like f and n; only E and G upper-case the exponent letter and, for doubles,
    // the infinity and NaN words.
    const bool upper = s.conv.isUpper() && conv != 'f' && conv != 'n';
    const int precision = s.precision >= 0 ? s.precision : (conv == 'n' ? 2 : 6);
    bool negative = false;
    QString body;
    bool finite = true;

    if (a.kind() == FormatArg::Kind::Currency) {
        const zelmor::Currency c = a.toCurrency();
        switch (conv) {
        case 'f':
        case 'n':
            body = currencyFixed(c, precision, &negative);
            break;
        case 'e':
            // Unlike fixed notation, these keep every significant digit of a nonzero value, so any
            // negative raw value keeps its sign.
            negative = c.raw() < 0;
            body = currencyScientific(c, precision, upper, false);
            break;
        default:
            negative = c.raw() < 0;
            body = currencyGeneral(c, s.precision, upper);
            break;
        }
    } else if (a.kind() == FormatArg::Kind::Double) {
        const double v = a.toDouble();
        finite = std::isfinite(v);
        // signbit gives a minus sign for negative zero too; NaN is never treated as negative.
        negative = std::signbit(v) && !std::isnan(v);
        const double mag = std::fabs(v);
        switch (conv) {
        case 'f':
        case 'n':
            body = doubleText(mag, std::chars_format::fixed, precision);
            break;
        case 'e':
            body = doubleText(mag, std::chars_format::scientific, precision);
            break;
        default:
            body = doubleText(mag, std::chars_format::general,
                              s.precision < 0 ? 6 : (s.precision == 0 ? 1 : s.precision));
            break;
        }
        if (upper) // %E, %G: "E", "INF", "NAN"
            body = body.toUpper();
    } else {
        mismatch(a);
    }
    // Grouping applies only to finite values, so infinity and NaN stay whole and are never
    // zero-padded.
    if (conv == 'n' && finite)
        body = grouped(body);
    return padded(s, signOf(s, negative), body, finite);
}

QString Format(const QString& pattern, std::initializer_list<FormatArg> args)
{
    return Formatter(pattern, std::span<const FormatArg>(args.begin(), args.size())).run();
}

QString Format(const QString& pattern, std::span<const FormatArg> args)
{
    return Formatter(pattern, args).run();
}
