/*
 * Turns each character of a string into two-digit upper-case hex, decodes hex through BinUtils,
 * and pads or cuts a string to a fixed width.
 */
#include "driver/stringutils.h"

#include "driver/binutils.h"

namespace StringUtils {

QString StrToHex(QStringView S)
{
    QString result;
    for (qsizetype i = 0; i < S.size(); ++i) {
        if (i > 0)
            result += u' ';
        // Code units above 0xFF get more than two digits, so U+0100 becomes "100".
        result += QString::number(S[i].unicode(), 16).toUpper().rightJustified(2, u'0');
    }
    return result;
}

QString HexToStr(QStringView S)
{
    return QString::fromLatin1(BinUtils::HexToStr(S));
}

QString AddLeadingZeros(const QString& S, int Len)
{
    if (Len < 0)
        Len = 0;
    // A longer string is cut, not kept: AddLeadingZeros("12345", 3) gives "123".
    if (S.size() >= Len)
        return S.left(Len);
    return QString(Len - S.size(), u'0') + S;
}

} // namespace StringUtils
