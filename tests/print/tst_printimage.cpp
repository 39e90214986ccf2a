// "Изображение": the packing of picture rows into dot lines and blocks, the two filters, and a
// picture loaded through each loader and printed back on the tape dot for dot.
#include "pages/print/printimage.h"
#include "pages/print/printimage2.h"

#include "driver/untdriver.h"
#include "modalhelper.h"
#include "shell/errorbox.h"
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "vkkt/print/tape.h"
#include "vkkt/service/peripherals.h"
#include "protocol/resultcodes.h"
#include "protocol/wire.h"
#include "zelmor/imageload.h"
#include "zelmor/tapewindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QBuffer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace zelmor;

namespace {

// Every helper and test reaches the device through this call; a profile change made on it is
// undone by hand, as the scope guards below do.
std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(embeddedDataPath()); }

// 100 × 30: a diagonal, a solid bar in rows 10-11, an almost black pixel that prints nothing.
QImage sample()
{
    // The diagonal pixel of row y sits at x = 3y, so it reaches column 87; the bar covers all 100
    // columns, which pack into 12 full bytes and a 0x0F.
    QImage img(100, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < 30; ++y)
        img.setPixel(y * 3, y, qRgb(0, 0, 0));
    for (int x = 0; x < 100; ++x) {
        img.setPixel(x, 10, qRgb(0, 0, 0));
        img.setPixel(x, 11, qRgb(0, 0, 0));
    }
    // qGray of (0, 0, 1) is 0, so shiftedRows and the driver make this pixel a dot, while the
    // lineData row for row 20 expects GetLineData to leave it out.
    img.setPixel(50, 20, qRgb(0, 0, 1));
    return img;
}

// With clip false GetLineData already returns a full 40- or 64-byte line, so the padding adds
// nothing; rows are joined from row 0 down, as a tape item's image holds them.
QByteArray expectedRows(const QImage& img, int type, bool clip, int padTo)
{
    QByteArray out;
    for (int y = 0; y < img.height(); ++y) {
        QByteArray l = TfmPrintImage::GetLineData(img, y, type, clip);
        l.append(QByteArray(padTo - l.size(), '\0'));
        out += l;
    }
    return out;
}

// The tape as the PNG export draws it (one pixel a dot, the paper's margin around), read back:
// the first `rows` dot rows of the picture at the top of the roll, packed as the memory packs them.
QByteArray exportedRows(int widthDots, int rows)
{
    // Scale 1.0 makes one image pixel per dot, so pixel coordinates can be read straight back as
    // dot positions.
    zelmor::TapeView view;
    view.setScale(1.0);
    // Chunk 0 holds only what the current test printed, because init clears the tape.
    const vkkt::TapeChunk chunk = device()->tapeChunk(0);
    view.setChunkInfo(chunk.printWidth, chunk.fonts);
    view.append(chunk.items);
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("tape.png"));
    // An empty result cannot equal the expected rows, so a failed save fails the comparison
    // instead of reading a missing file.
    if (!view.render().save(png, "PNG"))
        return {};
    const QImage img(png);
    constexpr int Margin = 10;
    // Each row takes widthDots / 8 bytes, with dot x in bit x % 8 of byte x / 8, the same
    // least-significant-bit-first order GetLineData uses.
    QByteArray out(widthDots / 8 * rows, '\0');
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < widthDots; ++x)
            if (qGray(img.pixel(Margin + x, Margin + y)) < 128)
                out[y * (widthDots / 8) + x / 8] = char(quint8(out[y * (widthDots / 8) + x / 8]) | (1 << (x % 8)));
    return out;
}

// The rows the driver makes of a picture (a dot for every dark pixel, the almost black one too),
// moved right by `shift` dots, 40 bytes each.
QByteArray shiftedRows(const QImage& img, int shift)
{
    // Each row is 40 bytes, the 320 dots of the memory; a centred 100-wide sample is shifted by
    // (320 - 100) / 2 = 110, so its column 0 lands in byte 13, bit 6.
    QByteArray out(40 * img.height(), '\0');
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                out[y * 40 + (x + shift) / 8] = char(quint8(out[y * 40 + (x + shift) / 8]) | (1 << ((x + shift) % 8)));
    return out;
}

// Rows of the 320-dot memories as they reach the paper: in the middle of its width.
QByteArray onPaper(const QByteArray& rows40, int paperDots)
{
    // The left padding is half the spare width, in bytes: a 576-dot paper would give (576 - 320) /
    // 16 = 16 bytes on the left and 72 - 40 - 16 = 16 on the right.
    const int pad = (paperDots - 320) / 16;
    QByteArray out;
    for (qsizetype i = 0; i < rows40.size(); i += 40)
        out += QByteArray(pad, '\0') + rows40.mid(i, 40) + QByteArray(paperDots / 8 - 40 - pad, '\0');
    return out;
}
int paperDots() { return device()->tapeChunk(0).printWidth; }

// 64 × 24 in blocks of 8 × 8, which a JPEG keeps exactly.
QImage blocky()
{
    // A checkerboard of 3 × 8 blocks, black where bx + by is even, so every edge lies on the
    // 8-pixel grid.
    QImage img(64, 24, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int by = 0; by < 3; ++by)
        for (int bx = 0; bx < 8; ++bx)
            if ((bx + by) % 2 == 0)
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x)
                        img.setPixel(bx * 8 + x, by * 8 + y, qRgb(0, 0, 0));
    return img;
}

int loadCommands()
{
    // Turns a method's code into the hex text that starts its lines in the command log.
    auto codeText = [](MethodId m) {
        QByteArray b;
        wire::putCode(b, methodInfo(m).code);
        return wire::toHex(b);
    };
    const QString ex = codeText(MethodId::LoadLineDataEx), basic = codeText(MethodId::LoadLineData);
    int n = 0;
    // The trailing space keeps a code that is only a prefix of a longer one from being counted.
    for (const QString& l : device()->commandLog())
        n += l.startsWith(ex + u' ') || l.startsWith(basic + u' ');
    return n;
}

} // namespace

class TstPrintImage : public QObject {
    Q_OBJECT
    QStringList errors;
    // The directory lives as long as the test object, so files written here stay available to
    // every slot.
    QTemporaryDir dir;
    QString bmp;

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        // Errors are collected instead of shown, so a test keeps running and cleanup reports them.
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
        bmp = dir.filePath(QStringLiteral("sample.bmp"));
        // The sample is saved once as a BMP, and the page tests open this file.
        QVERIFY(sample().save(bmp, "BMP"));
    }
    void init()
    {
        errors.clear();
        // The tape is cleared last, so nothing the earlier reset steps print is left in
        // tapeChunk(0).
        vkkt::setReceiptPaper(*device(), true);
        device()->clearInjections();
        Driver().ContinuePrint();
        device()->clearPrintTape();
    }
    void cleanup() { QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n'))); }

    void lineData_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("clip");
        QTest::addColumn<QByteArray>("line");
        // Builds a zero buffer of the given size with the listed (index, value) bytes set.
        auto bytes = [](int size, std::initializer_list<std::pair<int, int>> set) {
            QByteArray b(size, '\0');
            for (auto [i, v] : set)
                b[i] = char(v);
            return b;
        };
        // Leftmost dot in bit 0; the columns past the picture are zero.
        QTest::newRow("first dot") << 0 << 0 << false << bytes(40, {{0, 0x01}});
        // The row 3 diagonal pixel is at x = 9, which is byte 1, bit 1.
        QTest::newRow("column 9") << 3 << 0 << false << bytes(40, {{1, 0x02}});
        QTest::newRow("bar, 40 bytes") << 10 << 0 << false
                                       << bytes(40, {{0, 0xFF}, {1, 0xFF}, {2, 0xFF}, {3, 0xFF}, {4, 0xFF}, {5, 0xFF}, {6, 0xFF},
                                                     {7, 0xFF}, {8, 0xFF}, {9, 0xFF}, {10, 0xFF}, {11, 0xFF}, {12, 0x0F}});
        // Memory type 1 pads the unclipped line to 64 bytes instead of 40.
        QTest::newRow("bar, 64 bytes") << 11 << 1 << false
                                       << bytes(64, {{0, 0xFF}, {1, 0xFF}, {2, 0xFF}, {3, 0xFF}, {4, 0xFF}, {5, 0xFF}, {6, 0xFF},
                                                     {7, 0xFF}, {8, 0xFF}, {9, 0xFF}, {10, 0xFF}, {11, 0xFF}, {12, 0x0F}});
        // Clipping keeps ceil(100 / 8) = 13 bytes, just the picture's width.
        QTest::newRow("bar, clipped") << 11 << 1 << true
                                      << bytes(13, {{0, 0xFF}, {1, 0xFF}, {2, 0xFF}, {3, 0xFF}, {4, 0xFF}, {5, 0xFF}, {6, 0xFF},
                                                    {7, 0xFF}, {8, 0xFF}, {9, 0xFF}, {10, 0xFF}, {11, 0xFF}, {12, 0x0F}});
        // Row 20's diagonal pixel is x = 60, byte 7, bit 4; the almost-black pixel at x = 50 would
        // be byte 6, bit 2, and must stay clear.
        QTest::newRow("almost black prints nothing") << 20 << 0 << true << bytes(13, {{7, 0x10}});
        // Row 30 is past the 30 rows; an unclipped line of zeros is expected rather than a
        // failure.
        QTest::newRow("past the last row") << 30 << 0 << false << bytes(40, {});
    }
    void lineData()
    {
        QFETCH(int, row);
        QFETCH(int, type);
        QFETCH(bool, clip);
        QFETCH(QByteArray, line);
        QCOMPARE(TfmPrintImage::GetLineData(sample(), row, type, clip), line);
    }

    void blocks_data()
    {
        QTest::addColumn<int>("perBlock");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("last");
        QTest::newRow("inside") << 4 << 1 << 4 << false;
        QTest::newRow("to the end") << 4 << 27 << 4 << true;
        QTest::newRow("cut at the end") << 4 << 29 << 2 << true;
        QTest::newRow("bigger than the picture") << 100 << 1 << 30 << true;
    }
    void blocks()
    {
        QFETCH(int, perBlock);
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(bool, last);
        // Starting values the call must overwrite: n = -1 cannot come back as a real count.
        int n = -1;
        bool isLast = false;
        // Line numbers here count from 1: the block's first 13 bytes must equal GetLineData of row
        // first - 1.
        const QByteArray data = TfmPrintImage::GetBlockData(sample(), 1, perBlock, first, n, isLast);
        QCOMPARE(n, count);
        QCOMPARE(isLast, last);
        QCOMPARE(data.size(), 13 * count);
        QCOMPARE(data.left(13), TfmPrintImage::GetLineData(sample(), first - 1, 1, true));
    }

    void filters()
    {
        // An 8-pixel-wide picture gives one clipped byte per row.
        QImage grey(8, 8, QImage::Format_RGB32);
        grey.fill(qRgb(100, 100, 100));
        // No pixel of a plain picture is darker than the mean.
        QCOMPARE(TfmPrintImage::GetLineData(TfmPrintImage::Threshold(grey), 3, 0, true), QByteArray(1, '\0'));
        // One dark pixel at (2, 2) must become bit 2 of row 2, 0x04, under both filters.
        grey.setPixel(2, 2, qRgb(10, 10, 10));
        const QImage t = TfmPrintImage::Threshold(grey);
        QCOMPARE(TfmPrintImage::GetLineData(t, 2, 0, true), QByteArray(1, char(0x04)));
        const QImage n = TfmPrintImage::Neighbourhood(grey);
        QCOMPARE(TfmPrintImage::GetLineData(n, 2, 0, true), QByteArray(1, char(0x04)));
        // The last column and row turn white.
        QImage black(4, 4, QImage::Format_RGB32);
        black.fill(Qt::black);
        const QImage nb = TfmPrintImage::Neighbourhood(black);
        QCOMPARE(TfmPrintImage::GetLineData(nb, 0, 0, true), QByteArray(1, char(0x0F))); // row 0 kept
        QCOMPARE(TfmPrintImage::GetLineData(nb, 3, 0, true), QByteArray(1, char(0x01))); // column 0 kept
    }

    // Both filters tell how far they are, to the end, never backwards; the result is the same.
    void filtersProgress_data()
    {
        QTest::addColumn<bool>("neighbourhood");
        QTest::newRow("Монохромизировать1") << false;
        QTest::newRow("Монохромизировать2") << true;
    }
    void filtersProgress()
    {
        QFETCH(bool, neighbourhood);
        // Red grows across x and green down y, so the filters get varied input.
        QImage picture(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                picture.setPixel(x, y, qRgb(x * 6, y * 8, 90));
        QList<QPair<int, int>> seen;
        auto note = [&](int done, int total) { seen.append({done, total}); };
        // The same picture is filtered with and without the callback, and the callback must not
        // change the result.
        const QImage with = neighbourhood ? TfmPrintImage::Neighbourhood(picture, note) : TfmPrintImage::Threshold(picture, note);
        const QImage without = neighbourhood ? TfmPrintImage::Neighbourhood(picture) : TfmPrintImage::Threshold(picture);
        QCOMPARE(with, without);
        QVERIFY(seen.size() > 10);
        QVERIFY(seen.last().second > 0);
        QCOMPARE(seen.last().first, seen.last().second);
        for (int i = 1; i < seen.size(); ++i)
            QVERIFY(seen[i].first >= seen[i - 1].first && seen[i].second == seen[0].second);
    }

    // Every loader, then its print command: the tape holds the picture's rows dot for dot.
    void loadersPrintDotForDot_data()
    {
        QTest::addColumn<QString>("loader");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<int>("type");
        // Each row gives a loader button, the print button that follows it, and the index chosen
        // in the graphics memory combo box.
        QTest::newRow("lines") << "btnLoadImage" << "btnDraw" << 0;
        QTest::newRow("blocks") << "btnLoadImageEx" << "btnDrawEx" << 0;
        QTest::newRow("one command") << "btnWideLoad" << "btnDrawScale" << 0;
        QTest::newRow("512") << "btnLoadGraphics512" << "btnPrintGraphics512" << 1;
        QTest::newRow("512 into the extended memory") << "btnLoadGraphics512" << "btnDrawEx" << 0;
        // The page's default memory: the 512 print command prints what its loader filled.
        QTest::newRow("512 loaded and printed in the extended memory") << "btnLoadGraphics512" << "btnPrintGraphics512" << 0;
    }
    void loadersPrintDotForDot()
    {
        QFETCH(QString, loader);
        QFETCH(QString, printer);
        QFETCH(int, type);
        TfmPrintImage page;
        // Opening the 30-row picture must set the line range to 1..30.
        QVERIFY(page.OpenImage(bmp));
        QCOMPARE(page.findChild<QSpinBox*>(QStringLiteral("seFirstLineNumber"))->value(), 1);
        QCOMPARE(page.findChild<QSpinBox*>(QStringLiteral("seLastLineNumber"))->value(), 30);
        // The memory is chosen before the loader click, so the loader and the print button both
        // use it.
        page.findChild<QComboBox*>(QStringLiteral("cbGraphBufferType"))->setCurrentIndex(type);
        page.findChild<QPushButton*>(loader)->click();
        QCOMPARE(Driver().ResultCode(), 0);
        page.findChild<QPushButton*>(printer)->click();
        QCOMPARE(Driver().ResultCode(), 0);
        const auto items = device()->tapeChunk(0).items;
        // A single item is expected, since init cleared the tape and only one print command ran.
        QCOMPARE(items.size(), 1);
        // The 512 memory prints as it is; the 320 dots of the others in the middle of the paper.
        const int bytes = type == 0 ? 40 : 64;
        const QByteArray rows = type == 0 ? onPaper(expectedRows(sample(), type, false, bytes), paperDots())
                                          : expectedRows(sample(), type, false, bytes);
        // Type 0 rows fill the paper width once onPaper pads them; type 1 rows are 64 bytes, or
        // 512 dots.
        QCOMPARE(items[0].widthDots, type == 0 ? paperDots() : bytes * 8);
        QCOMPARE(items[0].image, rows);
        // And the exported tape shows the same dots.
        QCOMPARE(exportedRows(items[0].widthDots, sample().height()), rows);
    }

    // A model whose graphics lines are numbered from 0: the page takes the range from the model,
    // the loaders put the rows there, the print commands print them dot for dot, and the register
    // refuses a line outside its numbering.
    void firstGraphicsLineOfTheModel_data()
    {
        QTest::addColumn<QString>("loader");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<int>("type");
        QTest::newRow("line by line") << "btnLoadImageEx" << "btnDrawEx" << 0;
        QTest::newRow("one command") << "btnWideLoad" << "btnDrawScale" << 0;
        QTest::newRow("512") << "btnLoadGraphics512" << "btnPrintGraphics512" << 1;
    }
    void firstGraphicsLineOfTheModel()
    {
        QFETCH(QString, loader);
        QFETCH(QString, printer);
        QFETCH(int, type);
        // The fm profile numbers lines from 0; the guard restores fn even when a failing QCOMPARE
        // returns from the slot early.
        device()->setProfile(QStringLiteral("fm"));
        const auto back = qScopeGuard([] { device()->setProfile(QStringLiteral("fn")); });
        TfmPrintImage page;
        QVERIFY(page.OpenImage(bmp));
        QCOMPARE(page.findChild<QSpinBox*>(QStringLiteral("seFirstLineNumber"))->value(), 0);
        QCOMPARE(page.findChild<QSpinBox*>(QStringLiteral("seLastLineNumber"))->value(), 29);
        page.findChild<QComboBox*>(QStringLiteral("cbGraphBufferType"))->setCurrentIndex(type);
        page.findChild<QPushButton*>(loader)->click();
        QCOMPARE(Driver().ResultCode(), 0);
        page.findChild<QPushButton*>(printer)->click();
        QCOMPARE(Driver().ResultCode(), 0);
        const int bytes = type == 0 ? 40 : 64;
        const QByteArray rows = expectedRows(sample(), type, false, bytes);
        QCOMPARE(device()->tapeChunk(0).items.last().image, type == 0 ? onPaper(rows, paperDots()) : rows);

        TDriver& D = Driver();
        const struct { int line; int rc; } lines[] = {{-1, D_BADPARAM}, {0, 0}, {1199, 0}, {1200, D_BADPARAM}};
        for (const auto& l : lines) {
            D.setLineNumber(l.line);
            // 0x81 sets dots 0 and 7 of every byte, so a line loaded at the wrong width or offset
            // shows.
            D.setLineData(QByteArray(40, char(0x81)));
            QCOMPARE(D.LoadLineDataEx(), l.rc);
        }
        D.setUseReceiptRibbon(true);
        D.setFirstLineNumber(1199);
        D.setLastLineNumber(1200);
        QCOMPARE(D.DrawEx(), int(D_BADPARAM));
        D.setLastLineNumber(1199);
        // Printing 1199..1199 gives the single 0x81 line, because the refused load at 1200 changed
        // nothing.
        QCOMPARE(D.DrawEx(), 0);
        QCOMPARE(device()->tapeChunk(0).items.last().image, onPaper(QByteArray(40, char(0x81)), paperDots()));
    }

    // Pixels made dots by the driver: a fixed grey level, transparency as white paper.
    void driverThreshold_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("dot");
        QTest::newRow("black") << QColor(0, 0, 0) << true;
        // qGray(127, 127, 127) is 127, just under 128, while 128 grey is not under it.
        QTest::newRow("dark grey") << QColor(127, 127, 127) << true;
        QTest::newRow("mid grey") << QColor(128, 128, 128) << false;
        // qGray weighs (r·11 + g·16 + b·5) / 32: pure blue gives 39, a dot, while yellow gives
        // 215, no dot.
        QTest::newRow("dark blue") << QColor(0, 0, 255) << true;
        QTest::newRow("yellow") << QColor(255, 255, 0) << false;
        // Black with alpha 0 must print nothing, as white paper would.
        QTest::newRow("transparent black") << QColor(0, 0, 0, 0) << false;
    }
    void driverThreshold()
    {
        QFETCH(QColor, colour);
        QFETCH(bool, dot);
        // ARGB32 lets alpha be 0; only the pixel at x = 8 varies, and it maps to byte 1, bit 0.
        QImage img(9, 1, QImage::Format_ARGB32);
        img.fill(Qt::white);
        img.setPixelColor(8, 0, colour);
        const auto lines = zelmor::imageDotLines(img, false);
        QCOMPARE(lines.size(), 1);
        // Uncentred lines are still a full 40 bytes, the memory's 320 dots.
        QCOMPARE(lines[0].size(), 40);
        QCOMPARE(lines[0][1] == char(1), dot);
        // The expected dot is the only nonzero byte of the line.
        QCOMPARE(lines[0].count('\0'), dot ? 39 : 40);
        // Centred, the 9 dots stand at 155..163 of the 320: the last one is bit 3 of byte 20.
        QCOMPARE(zelmor::imageDotLines(img, true)[0], QByteArray(20, '\0') + char(dot ? 0x08 : 0) + QByteArray(19, '\0'));
    }

    // "Изображение из файла": the driver reads BMP, PNG and JPEG files, loads them, says the
    // range, and both print buttons print them dot for dot.
    void imageFromFile_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("center");
        QTest::addColumn<QString>("printer");
        QTest::newRow("bmp, Draw") << "BMP" << false << "btnDraw";
        QTest::newRow("bmp centred, DrawEx") << "BMP" << true << "btnDrawEx";
        QTest::newRow("png, DrawEx") << "PNG" << false << "btnDrawEx";
        QTest::newRow("jpeg centred, Draw") << "JPEG" << true << "btnDraw";
    }
    void imageFromFile()
    {
        QFETCH(QString, format);
        QFETCH(bool, center);
        QFETCH(QString, printer);
        // JPEG is lossy, so it gets the block picture; BMP and PNG keep the sample pixel for
        // pixel.
        const QImage picture = format == u"JPEG" ? blocky() : sample();
        const QString path = dir.filePath(QStringLiteral("picture.") + format.toLower());
        QVERIFY(picture.save(path, format.toLatin1().constData(), 100));
        TfmPrintImage2 page;
        QVERIFY(page.OpenImage(path));
        QCOMPARE(page.findChild<QLineEdit*>(QStringLiteral("edtFileName"))->text(), path);
        page.findChild<QCheckBox*>(QStringLiteral("chbCenterImage"))->setChecked(center);
        // The last line is set to 7 beforehand, so the load must overwrite it with the picture's
        // height.
        page.findChild<QSpinBox*>(QStringLiteral("seLastLineNumber"))->setValue(7);
        page.findChild<QPushButton*>(QStringLiteral("btnLoadImage"))->click();
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(page.findChild<QSpinBox*>(QStringLiteral("seFirstLineNumber"))->value(), 1);
        QCOMPARE(page.findChild<QSpinBox*>(QStringLiteral("seLastLineNumber"))->value(), picture.height());
        page.findChild<QPushButton*>(printer)->click();
        QCOMPARE(Driver().ResultCode(), 0);
        // The centring shift is (320 - 100) / 2 = 110 for the sample and (320 - 64) / 2 = 128 for
        // the block picture.
        const QByteArray rows = onPaper(shiftedRows(picture, center ? (320 - picture.width()) / 2 : 0), paperDots());
        const auto items = device()->tapeChunk(0).items;
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].image, rows);
        QCOMPARE(exportedRows(paperDots(), picture.height()), rows);
        // "Центрировать": as much paper left of the picture as right of it.
        if (center) {
            // left starts past the last dot and right at -1, so the first inked dot moves both.
            int left = paperDots(), right = -1;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < paperDots(); ++x)
                    if (quint8(rows[y * (paperDots() / 8) + x / 8]) & (1 << (x % 8))) {
                        left = qMin(left, x);
                        right = qMax(right, x);
                    }
            // The picture's own first and last columns are inked.
            QCOMPARE(right - left + 1, picture.width());
            // A spare width that is odd cannot split evenly, so the two margins may differ by one
            // dot.
            QVERIFY2(qAbs(left - (paperDots() - 1 - right)) <= 1, qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));
        }
    }

    // What the driver refuses before it sends a single line.
    void imageFromFileRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("firstLine");
        auto png = [](int w, int h) {
            QImage img(w, h, QImage::Format_RGB32);
            img.fill(Qt::black);
            QByteArray b;
            QBuffer buf(&b);
            buf.open(QIODevice::WriteOnly);
            img.save(&buf, "PNG");
            return b;
        };
        // A BMP whose header says it is 0 dots wide.
        QByteArray zeroWide = QByteArray::fromHex("424d3600000000000000360000002800000000000000050000000100180000000000000000000000"
                                                  "0000000000000000000000000000");
        QTest::newRow("no file name") << QString() << QByteArray() << 1;
        QTest::newRow("not a picture") << "text.bmp" << QByteArray("just text") << 1;
        QTest::newRow("width 0") << "zero.bmp" << zeroWide << 1;
        // 321 is one dot wider than the 320-dot memory.
        QTest::newRow("wider than the memory") << "wide.png" << png(321, 4) << 1;
        // 1201 rows is one more than the 1200 lines.
        QTest::newRow("taller than the memory") << "tall.png" << png(8, 1201) << 1;
        QTest::newRow("past the last line") << "late.png" << png(8, 10) << 1195;
        QTest::newRow("line 0") << "zero.png" << png(8, 10) << 0;
    }
    void imageFromFileRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, firstLine);
        QString path;
        // An empty name leaves path empty and writes no file.
        if (!name.isEmpty()) {
            path = dir.filePath(name);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        TDriver& D = Driver();
        // The log is cleared, so loadCommands counts only what this LoadImage sends.
        device()->clearCommandLog();
        D.setFileName(path);
        D.setLineNumber(firstLine);
        // -5 is a marker: a refused load must not report a line range over it.
        D.setFirstLineNumber(-5);
        QCOMPARE(D.LoadImage(), int(E_BADPARAM));
        QVERIFY(!D.ResultCodeDescription().isEmpty());
        QCOMPARE(loadCommands(), 0);
        QCOMPARE(D.FirstLineNumber(), -5); // no range reported
    }

    // The model decides how the lines travel: blocks as long as its commands allow, or one by one
    // to a model without block graphics (which refuses a block).
    void imageFromFileBlocks_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("commands");
        // 250 lines at 6 per command make 41 full commands and one of 4, 42 in all.
        QTest::newRow("blocks of (250 - 10) / 40 = 6 lines") << "fn" << 42;
        QTest::newRow("a line a command") << "fm" << 250;
    }
    void imageFromFileBlocks()
    {
        QFETCH(QString, profile);
        QFETCH(int, commands);
        device()->setProfile(profile);
        const auto back = qScopeGuard([] { device()->setProfile(QStringLiteral("fn")); });
        const QString path = dir.filePath(QStringLiteral("tall.bmp"));
        // A 16-wide picture with one dot per row at column y % 16.
        QImage img(16, 250, QImage::Format_RGB32);
        img.fill(Qt::white);
        for (int y = 0; y < 250; ++y)
            img.setPixel(y % 16, y, qRgb(0, 0, 0));
        QVERIFY(img.save(path, "BMP"));
        TDriver& D = Driver();
        device()->clearCommandLog();
        D.setFileName(path);
        D.setLineNumber(1);
        // Uncentred, so the rows match shiftedRows with no shift.
        D.setCenterImage(false);
        QCOMPARE(D.LoadImage(), 0);
        QCOMPARE(D.LastLineNumber(), 250);
        // Too tall for the basic memory: only the extended one is loaded.
        QCOMPARE(loadCommands(), commands);
        if (profile == u"fm") {
            D.setLineNumber(1);
            // 80 bytes are two 40-byte lines at once, a block, which fm refuses with D_BADLENGTH.
            D.setLineData(QByteArray(80, char(0xFF)));
            QCOMPARE(D.LoadLineDataEx(), int(D_BADLENGTH));
        }
        D.setUseReceiptRibbon(true);
        D.setFirstLineNumber(1);
        D.setLastLineNumber(250);
        // All 250 lines are printed through DrawEx and must match the picture placed on the paper.
        QCOMPARE(D.DrawEx(), 0);
        QCOMPARE(device()->tapeChunk(0).items.last().image, onPaper(shiftedRows(img, 0), paperDots()));
    }

    void failedLoadAsks()
    {
        TfmPrintImage page;
        QVERIFY(page.OpenImage(bmp));
        // The injected result is tied to the basic line-load command's code.
        const auto code = methodInfo(MethodId::LoadLineData).code;
        {
            // Yes sends the same line again: the picture is whole.
            Boxes boxes(QMessageBox::Yes);
            // Boxes answers each message box with Yes and records its text in seen.
            device()->injectResult(code, 0x6B, 1);
            page.findChild<QPushButton*>(QStringLiteral("btnLoadImage"))->click();
            QCOMPARE(boxes.seen.size(), 1);
            // The box names the error by number and ends by asking whether to continue.
            QVERIFY(boxes.seen[0].contains(QStringLiteral("Error 107: ")));
            QVERIFY(boxes.seen[0].endsWith(QStringLiteral("\n\rContinue?")));
        }
        page.findChild<QPushButton*>(QStringLiteral("btnDraw"))->click();
        // The print must match the whole sample, which shows that the line was sent again after
        // Yes.
        QCOMPARE(device()->tapeChunk(0).items.last().image, onPaper(expectedRows(sample(), 0, false, 40), paperDots()));
        {
            // No ends the loading.
            Boxes boxes(QMessageBox::No);
            // This time the box is answered No, which must end the loading after a single box.
            device()->injectResult(code, 0x6B, -1);
            page.findChild<QPushButton*>(QStringLiteral("btnLoadImage"))->click();
            QCOMPARE(boxes.seen.size(), 1);
            // Cleared before leaving the block, while the No answer still holds.
            device()->clearInjections();
        }
    }
};

// QTEST_MAIN creates a QApplication, which the widget pages need.
QTEST_MAIN(TstPrintImage)
#include "tst_printimage.moc"
