#pragma once
// Fixed-width text lines for the registration report: centred titles, text cut to the line
// width, and label-value pairs either right-aligned across the line or in two columns.
#include <QString>
#include <QStringList>

class TSlip {
public:
    // The width a slip falls back to when asked for none (a printer that reports no width).
    static constexpr int DefaultWidth = 40;

    explicit TSlip(int width = DefaultWidth) { SetWidth(width); }

    const QStringList& Lines() const { return FLines; }
    int Width() const { return FWidth; }
    // A width of 0 or less gives DefaultWidth: cutting text into empty pieces would never end.
    void SetWidth(int width) { FWidth = width > 0 ? width : DefaultWidth; }
    int Width2() const { return FWidth2; }
    void SetWidth2(int width) { FWidth2 = width; }
    bool RightAligned() const { return FRightAligned; }
    void SetRightAligned(bool value) { FRightAligned = value; }

    // Centred: (Width - length) div 2 blanks (none when the text is longer), then the text,
    // not cut. Otherwise the text cut into pieces of Width characters; an empty text adds no line.
    void AddStr(const QString& str, bool centered = false);
    // Right-aligned: label, at least one blank, value, so that a short pair ends at the line's
    // end; cut like AddStr. Otherwise AddPair2.
    void AddPair(const QString& str1, const QString& str2);
    // The label padded to Width2 (a longer one is kept whole), ": ", the value; one line.
    void AddPair2(const QString& str1, const QString& str2);
    void Clear() { FLines.clear(); }

private:
    QStringList FLines;
    int FWidth = DefaultWidth;
    int FWidth2 = 0;
    bool FRightAligned = false;
};
