#pragma once
// Pictures from the paper tape, and what a scanner reads from them (zbar, where installed:
// the test target defines HAVE_ZBAR when it links it).
#include "vkkt/print/tape.h"

#ifdef HAVE_ZBAR
#include <zbar.h>
#endif
#include <QImage>
#include <QStringList>

#include <cstring>

namespace tapescan {

// A picture from the tape as grey pixels, dark where a dot was burnt.
inline QImage pictureOf(const vkkt::TapeItem& item)
{
    const int rowBytes = (item.widthDots + 7) / 8;
    const int rows = rowBytes ? int(item.image.size() / rowBytes) : 0;
    QImage img(item.widthDots, rows, QImage::Format_Grayscale8);
    img.fill(255);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < item.widthDots; ++x)
            if (quint8(item.image[y * rowBytes + x / 8]) & (1 << (x % 8)))
                img.setPixel(x, y, qRgb(0, 0, 0));
    return img;
}

// What a scanner reads from the picture: "TYPE:data" of each symbol found; empty without a decoder.
inline QStringList scan(const QImage& picture)
{
    QStringList found;
#ifdef HAVE_ZBAR
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // A margin of white paper around, as a scanner sees it.
    QImage img(grey.width() + 40, grey.height() + 40, QImage::Format_Grayscale8);
    img.fill(255);
    for (int y = 0; y < grey.height(); ++y)
        std::memcpy(img.scanLine(y + 20) + 20, grey.constScanLine(y), size_t(grey.width()));
    QByteArray bytes;
    for (int y = 0; y < img.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(img.constScanLine(y)), img.width());
    zbar::ImageScanner scanner;
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::Image z(unsigned(img.width()), unsigned(img.height()), "Y800", bytes.constData(), unsigned(bytes.size()));
    scanner.scan(z);
    for (auto s = z.symbol_begin(); s != z.symbol_end(); ++s)
        found << QString::fromStdString(s->get_type_name()) + u':' + QString::fromStdString(s->get_data());
#else
    Q_UNUSED(picture);
#endif
    return found;
}

} // namespace tapescan
