#pragma once
// Hex helpers for strings that carry bytes one code unit per byte (U+0000..U+00FF), and the
// fixed-width padding used for registration numbers.
#include <QString>
#include <QStringView>

namespace StringUtils {

// "C0 41": each code unit as upper-case hex, at least two digits, single blanks between.
QString StrToHex(QStringView S);
// As BinUtils::HexToStr; byte b becomes the code unit U+00bb.
QString HexToStr(QStringView S);
// The first Len characters of S, or S padded on the left with '0' to Len characters.
QString AddLeadingZeros(const QString& S, int Len);

} // namespace StringUtils
