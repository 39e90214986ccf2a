#pragma once
// Byte and hex helpers shared by the test pages. 8-bit strings are QByteArray; a QString that
// carries bytes holds one code unit per byte (U+0000..U+00FF), never a code-page conversion.
#include "protocol/currency.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <concepts>

namespace BinUtils {

// "01 2F 03": upper-case pairs, single blanks between, no trailing blank.
QString StrToHex(const QByteArray& S);
QString BytesToHex(const QByteArray& Bytes);

// Pairs of hex digits, blanks optional between bytes, a lone digit before a blank or at the end
// is one byte. The first invalid pair ends the conversion: the bytes read so far are the result.
QByteArray HexToStr(QStringView S);
QByteArray HexToBytes(QStringView S);

// Value rounded to a multiple of Step, half away from zero. Amounts use the Currency form,
// which is exact; the double form keeps the tolerance of 0.00001 steps for binary fractions.
double ExRound(double Value, double Step);
zelmor::Currency ExRound(zelmor::Currency Value, zelmor::Currency Step);

// Count bytes from Pos (1-based), little-endian; 0 when Pos or Count do not fit S or Count > 8.
quint64 BinToInt(const QByteArray& S, int Pos, int Count);
// The Count low bytes of Value, little-endian; empty when Count is not 1..8.
QByteArray IntToBin(qint64 Value, int Count);

// A bit beyond the width of B leaves it unchanged.
template <std::integral T>
constexpr void SetBit(T& B, int Bit)
{
    if (Bit >= 0 && Bit < int(sizeof(T) * 8))
        B = T(B | (T(1) << Bit));
}

constexpr bool TestBit(qint64 Value, int Bit)
{
    return Bit >= 0 && Bit < 64 && ((quint64(Value) >> Bit) & 1u) != 0;
}

template <typename T>
constexpr T Min(T A, T B)
{
    return B < A ? B : A;
}

QString Int64ToStr(qint64 Value);

// Bytes <-> a string carrying them, one code unit per byte. A code unit above U+00FF is no
// byte and becomes '?'.
QString BytesToString(const QByteArray& Bytes);
QByteArray StringToBytes(QStringView S);

} // namespace BinUtils
