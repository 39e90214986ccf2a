/*
 * Computes control digits for taxpayer numbers, and builds or verifies registration numbers from a
 * CRC-16 over fixed-width, zero-padded text. CheckINN runs controlDigit once or twice, depending
 * on length. MakeRNM, GenerateRNM and IsValidRNM all go through rnm and differ only in cutting and
 * trimming.
 */
#include "protocol/innrnm.h"

#include <array>

namespace {

// The control digit at position k (1-based) weighs the k-1 digits before it with the tail of
// this list.
constexpr std::array<int, 11> Weights = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};

int controlDigit(QStringView inn, int k)
{
    int sum = 0;
    // Example: k = 10 starts at weight 2, so "1000000002" sums 2 × 1 = 2, giving control digit 2
    // and a valid INN. A remainder of 10 becomes 0.
    const int first = int(Weights.size()) - (k - 1);
    for (int i = 0; i < k - 1; ++i)
        sum += Weights[size_t(first + i)] * (inn[i].unicode() - u'0');
    return sum % 11 % 10;
}

// Zeros in front up to width; a longer text is kept whole, or cut to its first width characters.
QString pad(QStringView s, int width, bool cut = false)
{
    // Example: "123" at width 10 becomes "0000000123".
    const QString t = s.toString();
    if (t.size() >= width)
        return cut ? t.left(width) : t;
    return QString(width - t.size(), u'0') + t;
}

QString rnm(QStringView Number, QStringView INN, QStringView Serial, bool cut)
{
    const QString number = pad(Number, 10, cut);
    const QString text = number + pad(INN, 12, cut) + pad(Serial, 20, cut);
    QByteArray bytes;
    for (QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)); // each character's low 8 bits
    // The CRC is at most 65535, which is five digits, so its six-digit form always starts with a
    // zero: 4660 becomes "004660".
    return number + pad(QString::number(Crc16CcittFalse(bytes)), 6);
}

} // namespace

TInnCheck CheckINN(QStringView INN)
{
    for (QChar c : INN)
        if (c < u'0' || c > u'9')
            return TInnCheck::NotDigits;
    const int n = int(INN.size());
    if (n == 10)
        return controlDigit(INN, 10) == INN[9].unicode() - u'0' ? TInnCheck::Valid : TInnCheck::Invalid;
    if (n == 12)
        return controlDigit(INN, 11) == INN[10].unicode() - u'0' && controlDigit(INN, 12) == INN[11].unicode() - u'0'
                   ? TInnCheck::Valid
                   : TInnCheck::Invalid;
    return TInnCheck::Invalid;
}

bool IsValidINN(QStringView INN) { return CheckINN(INN) == TInnCheck::Valid; }

quint16 Crc16CcittFalse(const QByteArray& Data)
{
    quint16 crc = 0xFFFF;
    for (char ch : Data) {
        crc ^= quint16(quint8(ch)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

QString MakeRNM(QStringView Number, QStringView INN, QStringView Serial) { return rnm(Number, INN, Serial, false); }

QString GenerateRNM(QStringView Number, QStringView INN, QStringView Serial) { return rnm(Number, INN, Serial, true); }

bool IsValidRNM(QStringView RNM, QStringView INN, QStringView Serial)
{
    const QStringView rnm = RNM.trimmed();
    // The first 10 characters are taken as the number and the whole RNM is rebuilt and compared.
    // An RNM shorter than 10 is padded, so the rebuild no longer equals the input.
    return !rnm.isEmpty() && rnm == MakeRNM(rnm.left(10), INN.trimmed(), Serial.trimmed());
}
