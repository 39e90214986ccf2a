// Makes the small user font shipped with the test bench: the register's code page (cp1251) from
// the blank on, drawn in a monospaced system font, written in the register's font file format.
// spfgen OUTPUT
#include "protocol/codepages.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: spfgen OUTPUT\n");
        return 2;
    }
    constexpr int Width = 8, Height = 12, First = 0x20, Count = 256 - First;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    const int ascent = QFontMetrics(font).ascent();

    QByteArray out("SPF1");
    out.append(char(Width));
    out.append(char(Height));
    out.append(char(First));
    out.append(char(Count & 0xFF));
    out.append(char(Count >> 8));
    for (int code = First; code < 256; ++code) {
        QImage img(Width, Height, QImage::Format_Grayscale8);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QPoint(1, ascent), Cp1251ToUnicode(QByteArray(1, char(code))));
        }
        for (int y = 0; y < Height; ++y) {
            quint8 row = 0;
            for (int x = 0; x < Width; ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    row |= quint8(0x80 >> x);
            out.append(char(row));
        }
    }
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size()) {
        std::fprintf(stderr, "spfgen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
