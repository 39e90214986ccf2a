// "Изображение": the packing of picture rows into dot lines and blocks, the two filters, and a
// picture loaded through each loader and printed back on the tape dot for dot.
#include "pages/print/printimage.h"

#include "driver/untdriver.h"
#include "modalhelper.h"
#include "shell/errorbox.h"
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "vkkt/print/tape.h"
#include "vkkt/service/peripherals.h"
#include "protocol/resultcodes.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace zelmor;

namespace {

std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(embeddedDataPath()); }

// 100 × 30: a diagonal, a solid bar in rows 10-11, an almost black pixel that prints nothing.
QImage sample()
{
    QImage img(100, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < 30; ++y)
        img.setPixel(y * 3, y, qRgb(0, 0, 0));
    for (int x = 0; x < 100; ++x) {
        img.setPixel(x, 10, qRgb(0, 0, 0));
        img.setPixel(x, 11, qRgb(0, 0, 0));
    }
    img.setPixel(50, 20, qRgb(0, 0, 1));
    return img;
}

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

} // namespace

class TstPrintImage : public QObject {
    Q_OBJECT
    QStringList errors;
    QTemporaryDir dir;
    QString bmp;

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
        bmp = dir.filePath(QStringLiteral("sample.bmp"));
        QVERIFY(sample().save(bmp, "BMP"));
    }
    void init()
    {
        errors.clear();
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
        auto bytes = [](int size, std::initializer_list<std::pair<int, int>> set) {
            QByteArray b(size, '\0');
            for (auto [i, v] : set)
                b[i] = char(v);
            return b;
        };
        // Leftmost dot in bit 0; the columns past the picture are zero.
        QTest::newRow("first dot") << 0 << 0 << false << bytes(40, {{0, 0x01}});
        QTest::newRow("column 9") << 3 << 0 << false << bytes(40, {{1, 0x02}});
        QTest::newRow("bar, 40 bytes") << 10 << 0 << false
                                       << bytes(40, {{0, 0xFF}, {1, 0xFF}, {2, 0xFF}, {3, 0xFF}, {4, 0xFF}, {5, 0xFF}, {6, 0xFF},
                                                     {7, 0xFF}, {8, 0xFF}, {9, 0xFF}, {10, 0xFF}, {11, 0xFF}, {12, 0x0F}});
        QTest::newRow("bar, 64 bytes") << 11 << 1 << false
                                       << bytes(64, {{0, 0xFF}, {1, 0xFF}, {2, 0xFF}, {3, 0xFF}, {4, 0xFF}, {5, 0xFF}, {6, 0xFF},
                                                     {7, 0xFF}, {8, 0xFF}, {9, 0xFF}, {10, 0xFF}, {11, 0xFF}, {12, 0x0F}});
        QTest::newRow("bar, clipped") << 11 << 1 << true
                                      << bytes(13, {{0, 0xFF}, {1, 0xFF}, {2, 0xFF}, {3, 0xFF}, {4, 0xFF}, {5, 0xFF}, {6, 0xFF},
                                                    {7, 0xFF}, {8, 0xFF}, {9, 0xFF}, {10, 0xFF}, {11, 0xFF}, {12, 0x0F}});
        QTest::newRow("almost black prints nothing") << 20 << 0 << true << bytes(13, {{7, 0x10}});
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
        int n = -1;
        bool isLast = false;
        const QByteArray data = TfmPrintImage::GetBlockData(sample(), 1, perBlock, first, n, isLast);
        QCOMPARE(n, count);
        QCOMPARE(isLast, last);
        QCOMPARE(data.size(), 13 * count);
        QCOMPARE(data.left(13), TfmPrintImage::GetLineData(sample(), first - 1, 1, true));
    }

    void filters()
    {
        QImage grey(8, 8, QImage::Format_RGB32);
        grey.fill(qRgb(100, 100, 100));
        // No pixel of a plain picture is darker than the mean.
        QCOMPARE(TfmPrintImage::GetLineData(TfmPrintImage::Threshold(grey), 3, 0, true), QByteArray(1, '\0'));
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

    // Every loader, then its print command: the tape holds the picture's rows dot for dot.
    void loadersPrintDotForDot_data()
    {
        QTest::addColumn<QString>("loader");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<int>("type");
        QTest::newRow("lines") << "btnLoadImage" << "btnDraw" << 0;
        QTest::newRow("blocks") << "btnLoadImageEx" << "btnDrawEx" << 0;
        QTest::newRow("one command") << "btnWideLoad" << "btnDrawScale" << 0;
        QTest::newRow("512") << "btnLoadGraphics512" << "btnPrintGraphics512" << 1;
        QTest::newRow("512 into the extended memory") << "btnLoadGraphics512" << "btnDrawEx" << 0;
    }
    void loadersPrintDotForDot()
    {
        QFETCH(QString, loader);
        QFETCH(QString, printer);
        QFETCH(int, type);
        TfmPrintImage page;
        QVERIFY(page.OpenImage(bmp));
        QCOMPARE(page.findChild<QSpinBox*>(QStringLiteral("seFirstLineNumber"))->value(), 1);
        QCOMPARE(page.findChild<QSpinBox*>(QStringLiteral("seLastLineNumber"))->value(), 30);
        page.findChild<QComboBox*>(QStringLiteral("cbGraphBufferType"))->setCurrentIndex(type);
        page.findChild<QPushButton*>(loader)->click();
        QCOMPARE(Driver().ResultCode(), 0);
        page.findChild<QPushButton*>(printer)->click();
        QCOMPARE(Driver().ResultCode(), 0);
        const auto items = device()->tapeChunk(0).items;
        QCOMPARE(items.size(), 1);
        const int bytes = type == 0 ? 40 : 64;
        QCOMPARE(items[0].widthDots, bytes * 8);
        QCOMPARE(items[0].image, expectedRows(sample(), type, false, bytes));
    }

    void failedLoadAsks()
    {
        TfmPrintImage page;
        QVERIFY(page.OpenImage(bmp));
        const auto code = methodInfo(MethodId::LoadLineData).code;
        {
            // Yes sends the same line again: the picture is whole.
            Boxes boxes(QMessageBox::Yes);
            device()->injectResult(code, 0x6B, 1);
            page.findChild<QPushButton*>(QStringLiteral("btnLoadImage"))->click();
            QCOMPARE(boxes.seen.size(), 1);
            QVERIFY(boxes.seen[0].contains(QStringLiteral("Error 107: ")));
            QVERIFY(boxes.seen[0].endsWith(QStringLiteral("\n\rContinue?")));
        }
        page.findChild<QPushButton*>(QStringLiteral("btnDraw"))->click();
        QCOMPARE(device()->tapeChunk(0).items.last().image, expectedRows(sample(), 0, false, 40));
        {
            // No ends the loading.
            Boxes boxes(QMessageBox::No);
            device()->injectResult(code, 0x6B, -1);
            page.findChild<QPushButton*>(QStringLiteral("btnLoadImage"))->click();
            QCOMPARE(boxes.seen.size(), 1);
            device()->clearInjections();
        }
    }
};

QTEST_MAIN(TstPrintImage)
#include "tst_printimage.moc"
