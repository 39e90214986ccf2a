/*
 * Converts between bytes and their hex text, rounds values to a step, and packs integers as
 * little-endian bytes. Hex parsing runs through a character buffer that is trimmed after each
 * character and turned into one byte at two digits or at a blank. HexToStr and HexToBytes share
 * that parser. StrToHex and BytesToHex share the wire module's hex form.
 */
#include "driver/binutils.h"
#include "protocol/wire.h"

#include <cmath>

namespace BinUtils {

namespace {

// Gives the digit value 0..15 of an ASCII hex character in either case, and -1 for anything else,
// which the callers treat as invalid input.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// The buffer as one hexadecimal byte; -1 when it is not a hex number.
int bufferValue(QStringView buffer)
{
    // Callers pass at most two digits, so the value stays within 0..255: "2F" gives 2*16+15 = 47.
    int value = 0;
    for (QChar c : buffer) {
        const int d = hexDigit(c);
        if (d < 0)
            return -1;
        value = value * 16 + d;
    }
    return value;
}

// Every character up to the blank counts as white space, control characters included.
QStringView trimmed(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= u' ')
        ++b;
    while (e > b && s[e - 1].unicode() <= u' ')
        --e;
    return s.mid(b, e - b);
}

QByteArray hexToBytes(QStringView S)
{
    QByteArray result;
    QString buffer;
    for (QChar c : S) {
        buffer += c;
        // Trimming after each append drops blanks and control characters before they count toward
        // a pair. A blank that follows one digit flushes that digit as a byte: "1 2F" gives 1,
        // then 47.
        buffer = trimmed(buffer).toString();
        if (buffer.size() == 2 || (c == u' ' && !buffer.isEmpty())) {
            const int v = bufferValue(buffer);
            // An invalid pair stops the parse at once; the bytes already parsed are still
            // returned.
            if (v < 0)
                return result;
            result.append(char(v));
            buffer.clear();
        }
    }
    // A single digit left at the end becomes one byte; an invalid remainder is dropped without
    // notice.
    if (!buffer.isEmpty()) {
        const int v = bufferValue(buffer);
        if (v >= 0)
            result.append(char(v));
    }
    return result;
}

} // namespace

QString StrToHex(const QByteArray& S)
{
    return zelmor::wire::toHex(S); // the driver's own hex form: the same text everywhere
}

QString BytesToHex(const QByteArray& Bytes)
{
    return StrToHex(Bytes);
}

QByteArray HexToStr(QStringView S)
{
    return hexToBytes(S);
}

QByteArray HexToBytes(QStringView S)
{
    return hexToBytes(S);
}

double ExRound(double Value, double Step)
{
    if (Step == 0)
        return Value;
    const double x = Value / Step;
    double q;
    // Example with Value 2.5 and Step 1: q = trunc(2.50001) = 2, and 0.5 > 0.49999 raises it to 3.
    // With -2.5, q becomes -3 the same way.
    if (x >= 0) {
        q = std::trunc(x + 0.00001);
        if (x - q > 0.49999)
            q += 1;
    } else {
        q = std::trunc(x - 0.00001);
        if (q - x > 0.49999)
            q -= 1;
    }
    return q * Step;
}

zelmor::Currency ExRound(zelmor::Currency Value, zelmor::Currency Step)
{
    // Same thresholds as the double form, in exact integer arithmetic:
    // q = trunc(v/s + 0.00001), then one step more when v/s - q > 0.49999.
    using I = __int128;
    I v = Value.raw();
    I s = Step.raw();
    if (s == 0)
        return Value;
    // A negative step is folded into the value's sign so the arithmetic runs on non-negative
    // numbers; both sign flips are undone at the end.
    if (s < 0) {
        s = -s;
        v = -v;
    }
    const bool negative = v < 0;
    if (negative)
        v = -v;
    // This gives floor(v/s + 0.00001), and the 128-bit type keeps v*100000 from overflowing.
    // Example with raw v=250 and s=100: q = 25000100/10000000 = 2, and 50*100000 > 4999900 raises
    // q to 3, giving 300.
    I q = (v * 100000 + s) / (s * 100000);
    if ((v - q * s) * 100000 > s * 49999)
        ++q;
    I raw = q * s;
    if (negative)
        raw = -raw;
    if (Step.raw() < 0)
        raw = -raw;
    return zelmor::Currency::fromRaw(qint64(raw));
}

quint64 BinToInt(const QByteArray& S, int Pos, int Count)
{
    // Pos is 1-based and the last byte is the most significant, so bytes 34 12 read as 0x1234. A
    // Count of zero or less passes this guard and yields 0.
    if (Pos < 1 || Pos > S.size() || Count > 8 || S.size() - Pos + 1 < Count)
        return 0;
    quint64 result = 0;
    for (int i = Count - 1; i >= 0; --i)
        result = (result << 8) | quint8(S[Pos - 1 + i]);
    return result;
}

QByteArray IntToBin(qint64 Value, int Count)
{
    QByteArray result;
    if (Count < 1 || Count > 8)
        return result;
    // The value is shifted as unsigned, so IntToBin(-1, 2) gives FF FF.
    auto v = quint64(Value);
    for (int i = 0; i < Count; ++i) {
        result.append(char(v & 0xFF));
        v >>= 8;
    }
    return result;
}

QString Int64ToStr(qint64 Value)
{
    return QString::number(Value);
}

QString BytesToString(const QByteArray& Bytes)
{
    return QString::fromLatin1(Bytes);
}

QByteArray StringToBytes(QStringView S)
{
    return S.toLatin1();
}

} // namespace BinUtils
