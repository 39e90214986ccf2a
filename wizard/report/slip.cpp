/*
 * Appends fixed-width lines to FLines; AddPair hands over to AddPair2 unless right-aligned.
 */
#include "wizard/report/slip.h"

#include <algorithm>

void TSlip::AddStr(const QString& str, bool centered)
{
    if (centered) {
        // Width 40 and a 10-character title: 15 blanks.
        const int pad = std::max(0, (FWidth - int(str.size())) / 2);
        FLines.append(QString(pad, u' ') + str);
        return;
    }
    for (qsizetype pos = 0; pos < str.size(); pos += FWidth)
        FLines.append(str.mid(pos, FWidth));
}

void TSlip::AddPair(const QString& str1, const QString& str2)
{
    if (!FRightAligned) {
        AddPair2(str1, str2);
        return;
    }
    // Width 40, label 30, value 15: one blank and 46 characters, cut into two lines.
    const int blanks = std::max(FWidth - int(str1.size()) - int(str2.size()), 1);
    AddStr(str1 + QString(blanks, u' ') + str2);
}

void TSlip::AddPair2(const QString& str1, const QString& str2)
{
    FLines.append(str1.leftJustified(FWidth2, u' ') + QStringLiteral(": ") + str2);
}
