#pragma once
// The pictures LoadImage reads: any file Qt's image readers take (BMP, PNG, JPEG...), made black
// and white at a fixed grey level and packed into the register's dot lines.
#include <QByteArray>
#include <QImage>
#include <QVector>

namespace zelmor {

struct ImageDots {
    // A grey level (0..255) below this is a dot; transparency counts as white paper.
    static constexpr int Threshold = 128;
    static constexpr int LineBytes = 40; // a line of the graphics memory LoadImage fills
    static constexpr int LineDots = LineBytes * 8;
};

// One dot line of LineBytes bytes per picture row: byte k holds dots 8k..8k+7, the leftmost in
// bit 0. Centred, the picture stands in the middle of the line. The picture must not be wider
// than the line.
QVector<QByteArray> imageDotLines(const QImage& image, bool center);

} // namespace zelmor
