// Barcodes against the embedded register: codes printed through the pages are scanned back from
// the tape's PNG export with the data sent, the parameters shape the symbol on the paper, and
// the refusals of the printer come back as codes with nothing printed.
#include "screenshot.h"
#include "pages/print/pdf417.h"
#include "pages/print/print2dbarcode.h"
#include "pages/print/printbarcode.h"
#include "pages/print/printbarcodeprinter.h"

#include "driver/untdriver.h"
#include "shell/controlparams.h"
#include "shell/errorbox.h"
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "vkkt/print/tape.h"
#include "vkkt/service/peripherals.h"
#include "zelmor/driversettings.h"
#include "protocol/resultcodes.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace zelmor;

namespace {

std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(embeddedDataPath()); }

template <class T>
T* child(QWidget* page, const char* name)
{
    T* w = page->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

void click(QWidget* page, const char* name) { child<QPushButton>(page, name)->click(); }

QVector<vkkt::TapeItem> tapeItems() { return device()->tapeChunk(0).items; }

QVector<vkkt::TapeItem> graphicsItems()
{
    QVector<vkkt::TapeItem> out;
    for (const auto& i : tapeItems())
        if (i.kind == vkkt::TapeItem::Graphics)
            out << i;
    return out;
}

bool dot(const vkkt::TapeItem& item, int x, int y)
{
    const int rowBytes = (item.widthDots + 7) / 8;
    return quint8(item.image[qsizetype(y) * rowBytes + x / 8]) & (1 << (x % 8));
}

int rowsOf(const vkkt::TapeItem& item) { return int(item.image.size() / ((item.widthDots + 7) / 8)); }

// The burnt area of a picture: left, right (inclusive), rows.
struct Ink {
    int left = -1, right = -1, rows = 0;
    int width() const { return right - left + 1; }
};
Ink inkOf(const vkkt::TapeItem& item)
{
    Ink ink;
    ink.rows = rowsOf(item);
    ink.left = item.widthDots;
    for (int y = 0; y < ink.rows; ++y)
        for (int x = 0; x < item.widthDots; ++x)
            if (dot(item, x, y)) {
                ink.left = qMin(ink.left, x);
                ink.right = qMax(ink.right, x);
            }
    return ink;
}

// The tape as the command-line export draws it, read by a scanner: "Format:text" of every code.
QStringList scanTape(QString* error)
{
    // The register's data goes to disk when the driver lets it go.
    Driver().Disconnect();
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("tape.png"));
    QProcess vkkt;
    vkkt.start(qEnvironmentVariable("ZELMOR_TEST_BIN") + QStringLiteral("/vkkt"),
               {QStringLiteral("--data"), embeddedDataPath(), QStringLiteral("--export-tape"), png});
    if (!vkkt.waitForFinished(30000) || vkkt.exitCode() != 0) {
        *error = QString::fromLocal8Bit(vkkt.readAllStandardError());
        return {};
    }
    const QString shots = qEnvironmentVariable("ZELMOR_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        QFile::copy(png, shots + QStringLiteral("/tape-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + QStringLiteral(".png"));
    const QImage img = QImage(png).convertToFormat(QImage::Format_Grayscale8);
    if (img.isNull()) {
        *error = QStringLiteral("no picture");
        return {};
    }
    // A scanner is aimed at one code at a time: the tape is cut into bands of printed rows
    // apart by white paper, each read on its own with a white margin around its ink.
    auto darkRow = [&](int y) {
        const uchar* line = img.constScanLine(y);
        return std::any_of(line, line + img.width(), [](uchar g) { return g < 128; });
    };
    QStringList found;
    constexpr int Gap = 8, Margin = 20;
    for (int y = 0; y < img.height();) {
        if (!darkRow(y)) {
            ++y;
            continue;
        }
        int end = y, white = 0;
        for (int k = y; k < img.height() && white < Gap; ++k)
            darkRow(k) ? (end = k, white = 0) : ++white;
        int left = img.width(), right = -1;
        for (int k = y; k <= end; ++k)
            for (int x = 0; x < img.width(); ++x)
                if (img.constScanLine(k)[x] < 128) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        QImage band(right - left + 1 + 2 * Margin, end - y + 1 + 2 * Margin, QImage::Format_Grayscale8);
        band.fill(255);
        for (int k = y; k <= end; ++k)
            memcpy(band.scanLine(k - y + Margin) + Margin, img.constScanLine(k) + left, size_t(right - left + 1));
        ZXing::DecodeHints hints;
        hints.setTryHarder(true);
        const ZXing::ImageView view(band.constBits(), band.width(), band.height(), ZXing::ImageFormat::Lum, int(band.bytesPerLine()));
        for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints))
            if (r.isValid())
                found << QString::fromStdString(ZXing::ToString(r.format())) + u':' + QString::fromStdString(r.text());
        y = end + 1;
    }
    return found;
}

QString writeFile(const QTemporaryDir& dir, const QByteArray& data)
{
    const QString path = dir.filePath(QStringLiteral("code.bin"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// 130 bytes: three blocks of 64, 64 and 2.
const QByteArray FileData = QByteArray("https://check.example/?t=20261213T1000&s=123.45&fn=7380440700000001&i=17&fp=1234567890&n=1&q=")
                                .leftJustified(130, 'Z');

} // namespace

class TstBarcodes : public QObject {
    Q_OBJECT
    QStringList errors;

    void resetBarcodeProperties()
    {
        TDriver& D = Driver();
        D.setUseReceiptRibbon(true);
        D.setBarcodeAlignment(0);
        D.setPrintBarcodeText(0);
        D.setLineSwapBytes(false);
        D.setFirstLineNumber(1);
        D.setLineNumber(80);
        D.setBarWidth(2);
        D.setHRIPosition(0);
        D.setFontType(0);
        D.setBarcodeParameter1(0);
        D.setBarcodeParameter2(0);
        D.setBarcodeParameter3(0);
        D.setBarcodeParameter4(0);
        D.setBarcodeParameter5(0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init()
    {
        errors.clear();
        vkkt::setReceiptPaper(*device(), true);
        Driver().ContinuePrint();
        device()->clearPrintTape();
        resetBarcodeProperties();
    }
    void cleanup() { QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n'))); }

    // Each code printed by a page button is read back from the exported tape with its data.
    void pagesScanBack_data()
    {
        QTest::addColumn<std::function<void()>>("print");
        QTest::addColumn<QStringList>("expected");
        const QString url = QStringLiteral("t=20261213T1000&s=123.45&fn=7380440700000001&i=17&fp=1234567890&n=1");
        QTest::newRow("QR from the string") << std::function<void()>([url] {
            Tfm2DBarcode page;
            auto* type = child<QComboBox>(&page, "cbBarcodeType");
            type->setCurrentIndex(type->findData(3));
            child<QSpinBox>(&page, "seBarcodeParameter3")->setValue(4);
            child<QLineEdit>(&page, "edtBarcode")->setText(url);
            click(&page, "btnPrintBarcode");
            QVERIFY(screenshot(&page, QStringLiteral("page-2dbarcode")));
        }) << QStringList{QStringLiteral("QRCode:") + url};
        QTest::newRow("DataMatrix from loaded blocks") << std::function<void()>([] {
            QTemporaryDir dir;
            Tfm2DBarcode page;
            auto* type = child<QComboBox>(&page, "cbBarcodeType");
            type->setCurrentIndex(type->findData(1));
            child<QSpinBox>(&page, "seBarcodeParameter3")->setValue(4);
            page.OpenFile(writeFile(dir, FileData));
            QCOMPARE(child<QLineEdit>(&page, "edtFileStatus")->text(), QStringLiteral("Файл открыт, длина 130 байт"));
            child<QSpinBox>(&page, "seStartBlockNumber")->setValue(7);
            click(&page, "btnLoadData");
            QCOMPARE(child<QSpinBox>(&page, "seStartBlockNumber")->value(), 0);
            QCOMPARE(child<QSpinBox>(&page, "seBarcodeDataLength")->value(), 130);
            QCOMPARE(Driver().BlockNumber(), 2); // blocks 0, 1 and 2
            QCOMPARE(Driver().BlockDataHex(), QStringLiteral("5A 5A "));
            click(&page, "btnPrintFromFile");
        }) << QStringList{QStringLiteral("DataMatrix:") + QString::fromLatin1(FileData)};
        QTest::newRow("PDF417 of a file") << std::function<void()>([] {
            QTemporaryDir dir;
            TfmPDF417 page;
            // Modules 3 dots wide and 3 high unless chosen otherwise.
            QCOMPARE(child<QComboBox>(&page, "cbModuleWidth")->currentText(), QStringLiteral("3"));
            QCOMPARE(child<QComboBox>(&page, "cbSymbolHeight")->currentText(), QStringLiteral("3"));
            page.OpenFile(writeFile(dir, FileData));
            child<QComboBox>(&page, "cbColumnCount")->setCurrentIndex(6);
            // The string written before the hex must not win.
            Driver().setBarCode(QStringLiteral("stale"));
            click(&page, "btnPrint");
            QCOMPARE(Driver().BarcodeParameter3(), 3);
            QCOMPARE(Driver().BarcodeParameter4(), 3);
            QVERIFY(screenshot(&page, QStringLiteral("page-pdf417")));
        }) << QStringList{QStringLiteral("PDF417:") + QString::fromLatin1(FileData)};
        QTest::newRow("EAN-13, check digit added") << std::function<void()>([] {
            TfmPrintBarcode page;
            child<QLineEdit>(&page, "edtBarcode")->setText(QStringLiteral("460123456789"));
            click(&page, "btnPrintBarcodeEAN13");
            QVERIFY(screenshot(&page, QStringLiteral("page-barcode")));
        }) << QStringList{QStringLiteral("EAN-13:4601234567893")};
        QTest::newRow("Code128 by the printer") << std::function<void()>([] {
            TfmPrintBarcodePrinter page;
            auto* type = child<QComboBox>(&page, "cbBarcodeType");
            type->setCurrentIndex(type->findData(8));
            child<QLineEdit>(&page, "edtBarcode")->setText(QStringLiteral("ABC-12345"));
            click(&page, "btnPrintBarcode");
            QVERIFY(screenshot(&page, QStringLiteral("page-barcode2")));
        }) << QStringList{QStringLiteral("Code128:ABC-12345")};
        QTest::newRow("Aztec as graphics") << std::function<void()>([] {
            TfmPrintBarcode page;
            child<QComboBox>(&page, "cbBarcodeType")->setCurrentIndex(11);
            child<QSpinBox>(&page, "seBarWidth")->setValue(4);
            child<QLineEdit>(&page, "edtBarcode")->setText(QStringLiteral("Aztec 0123456789"));
            click(&page, "btnPrintBarcodeGraph");
        }) << QStringList{QStringLiteral("Aztec:Aztec 0123456789")};
        QTest::newRow("Code39 as lines, right") << std::function<void()>([] {
            TfmPrintBarcode page;
            child<QComboBox>(&page, "cbBarcodeType")->setCurrentIndex(5);
            child<QComboBox>(&page, "cbBarcodeAlignment")->setCurrentIndex(2);
            child<QLineEdit>(&page, "edtBarcode")->setText(QStringLiteral("CODE39 TEST"));
            click(&page, "btnPrintBarcodeLine");
        }) << QStringList{QStringLiteral("Code39:CODE39 TEST")};
    }
    void pagesScanBack()
    {
        QFETCH(std::function<void()>, print);
        QFETCH(QStringList, expected);
        print();
        QCOMPARE(Driver().ResultCode(), 0);
        QVERIFY(!graphicsItems().isEmpty());
        QString error;
        const QStringList found = scanTape(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(found, expected);
    }

    // What the printer refuses: an unknown kind (55), a kind not drawn that way (55), data the
    // symbology cannot hold, a parameter out of range, a symbol wider than it can print (51).
    // Nothing reaches the paper.
    void refusals_data()
    {
        QTest::addColumn<std::function<int()>>("call");
        QTest::addColumn<int>("code");
        auto printer = [](int type, const QByteArray& data, std::function<void(TDriver&)> more = {}) {
            return std::function<int()>([=] {
                TDriver& D = Driver();
                D.setBarcodeType(type);
                D.setBarCode(QString::fromLatin1(data));
                D.setLineNumber(80);
                if (more)
                    more(D);
                return D.PrintBarcodeUsingPrinter();
            });
        };
        auto graph = [](bool lines, int type, const QByteArray& data, std::function<void(TDriver&)> more = {}) {
            return std::function<int()>([=] {
                TDriver& D = Driver();
                D.setBarcodeType(type);
                D.setBarCode(QString::fromLatin1(data));
                if (more)
                    more(D);
                return lines ? D.PrintBarcodeLine() : D.PrintBarcodeGraph();
            });
        };
        auto twoD = [](int type, const QByteArray& data, QList<int> p) {
            return std::function<int()>([=] {
                TDriver& D = Driver();
                D.setBarcodeType(type);
                D.setBarcodeParameter1(p.value(0));
                D.setBarcodeParameter2(p.value(1));
                D.setBarcodeParameter3(p.value(2));
                D.setBarcodeParameter4(p.value(3));
                D.setBarcodeParameter5(p.value(4));
                D.setBarCode(QString::fromLatin1(data));
                return D.LoadAndPrint2DBarcode();
            });
        };
        const int NS = D_NOTSUPPORTED, BP = D_BADPARAM;
        QTest::newRow("printer: kind 9") << printer(9, "123") << NS;
        QTest::newRow("printer: kind 18") << printer(18, "123") << NS;
        QTest::newRow("printer: kind 21") << printer(21, "123") << NS;
        QTest::newRow("printer: EAN-13 of 11 digits") << printer(2, "12345678901") << BP;
        QTest::newRow("printer: EAN-13 wrong check digit") << printer(2, "1234567890123") << BP;
        QTest::newRow("printer: EAN-13 with a letter") << printer(2, "12345678901A") << BP;
        QTest::newRow("printer: UPC-E of 12 digits") << printer(1, "123456789012") << BP;
        QTest::newRow("printer: ITF of odd length") << printer(5, "12345") << BP;
        QTest::newRow("printer: GS1 Expanded without AI") << printer(14, "123456789012") << BP;
        QTest::newRow("printer: empty data") << printer(8, "") << BP;
        QTest::newRow("printer: height 0") << printer(8, "123", [](TDriver& D) { D.setLineNumber(0); }) << BP;
        QTest::newRow("printer: height 256") << printer(8, "123", [](TDriver& D) { D.setLineNumber(256); }) << BP;
        QTest::newRow("printer: module 1") << printer(8, "123", [](TDriver& D) { D.setBarWidth(1); }) << BP;
        QTest::newRow("printer: module 7") << printer(8, "123", [](TDriver& D) { D.setBarWidth(7); }) << BP;
        QTest::newRow("printer: HRI position 4") << printer(8, "123", [](TDriver& D) { D.setHRIPosition(4); }) << BP;
        QTest::newRow("printer: HRI font C") << printer(8, "123", [](TDriver& D) { D.setFontType(2); }) << BP;
        QTest::newRow("printer: too wide") << printer(8, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", [](TDriver& D) { D.setBarWidth(6); }) << BP;
        QTest::newRow("graphics: Code128A lines only") << graph(false, 0, "ABC") << NS;
        QTest::newRow("lines: QR graphics only") << graph(true, 3, "ABC") << NS;
        QTest::newRow("lines: PDF417 graphics only") << graph(true, 10, "ABC") << NS;
        QTest::newRow("graphics: kind 13") << graph(false, 13, "ABC") << NS;
        QTest::newRow("lines: Code128A lower case") << graph(true, 0, "abc") << BP;
        QTest::newRow("lines: Code128C odd digits") << graph(true, 2, "123") << BP;
        QTest::newRow("lines: Code128C letters") << graph(true, 2, "12AB") << BP;
        QTest::newRow("lines: interleaved 2 of 5 of odd length") << graph(true, 12, "12345") << BP;
        QTest::newRow("lines: ITF14 of 20 digits") << graph(true, 7, "12345678901234567890") << BP;
        QTest::newRow("lines: bar width 0") << graph(true, 4, "123", [](TDriver& D) { D.setBarWidth(0); }) << BP;
        QTest::newRow("lines: bar width 9") << graph(true, 4, "123", [](TDriver& D) { D.setBarWidth(9); }) << BP;
        QTest::newRow("lines: height 0") << graph(true, 4, "123", [](TDriver& D) { D.setLineNumber(0); }) << BP;
        QTest::newRow("lines: text place 4") << graph(true, 4, "123", [](TDriver& D) { D.setPrintBarcodeText(4); }) << BP;
        QTest::newRow("lines: alignment 3") << graph(true, 4, "123", [](TDriver& D) { D.setBarcodeAlignment(3); }) << BP;
        QTest::newRow("lines: wider than a line") << graph(true, 4, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", [](TDriver& D) { D.setBarWidth(3); }) << BP;
        // 20 digits at 4 dots a module: 660 dots, more than the graphics memory's 512.
        QTest::newRow("graphics: wider than the memory")
            << graph(false, 4, "12345678901234567890", [](TDriver& D) { D.setBarWidth(4); }) << BP;
        QTest::newRow("graphics: past the memory's last line")
            << graph(false, 4, "123", [](TDriver& D) { D.setFirstLineNumber(1150); D.setLineNumber(100); }) << BP;
        QTest::newRow("graphics: first line 0") << graph(false, 4, "123", [](TDriver& D) { D.setFirstLineNumber(0); }) << BP;
        QTest::newRow("2D: kind 4") << twoD(4, "abc", {}) << NS;
        QTest::newRow("2D: PDF417 31 columns") << twoD(0, "abc", {31}) << BP;
        QTest::newRow("2D: PDF417 2 rows") << twoD(0, "abc", {0, 2}) << BP;
        QTest::newRow("2D: PDF417 module 9") << twoD(0, "abc", {0, 0, 9}) << BP;
        QTest::newRow("2D: PDF417 row height 1") << twoD(0, "abc", {0, 0, 2, 1}) << BP;
        QTest::newRow("2D: PDF417 correction 9") << twoD(0, "abc", {0, 0, 0, 0, 9}) << BP;
        QTest::newRow("2D: PDF417 too wide") << twoD(0, "abc", {20, 0, 8}) << BP;
        QTest::newRow("2D: PDF417 too little room") << twoD(0, QByteArray(300, 'x'), {1, 3}) << BP;
        QTest::newRow("2D: DataMatrix encoding 1") << twoD(1, "abc", {1}) << BP;
        QTest::newRow("2D: DataMatrix rotation 4") << twoD(1, "abc", {0, 4}) << BP;
        QTest::newRow("2D: DataMatrix module 2") << twoD(1, "abc", {0, 0, 2}) << BP;
        QTest::newRow("2D: DataMatrix size 31") << twoD(1, "abc", {0, 0, 0, 31}) << BP;
        QTest::newRow("2D: DataMatrix data past its size") << twoD(1, "0123456789abcdefghij", {0, 0, 0, 1}) << BP;
        QTest::newRow("2D: Aztec size 37") << twoD(2, "abc", {0, 0, 0, 37}) << BP;
        QTest::newRow("2D: Aztec size and correction") << twoD(2, "abc", {0, 0, 0, 5, 2}) << BP;
        QTest::newRow("2D: Aztec correction 5") << twoD(2, "abc", {0, 0, 0, 0, 5}) << BP;
        QTest::newRow("2D: QR mask") << twoD(3, "abc", {0, 1}) << BP;
        QTest::newRow("2D: parameter above a byte") << twoD(1, "abc", {0, 0, 0, 256}) << BP;
    }
    void refusals()
    {
        QFETCH(std::function<int()>, call);
        QFETCH(int, code);
        QCOMPARE(call(), code);
        QVERIFY(tapeItems().isEmpty());
    }

    // The parameters as they show on the paper.
    void parameters()
    {
        TDriver& D = Driver();
        auto last = [] { return graphicsItems().last(); };

        // The printer's own command: the module widens, the height is the rows of dots, the
        // text in font A stands above and below.
        D.setBarcodeType(8);
        D.setBarCode(QStringLiteral("12345678"));
        D.setBarWidth(2);
        D.setLineNumber(60);
        QCOMPARE(D.PrintBarcodeUsingPrinter(), 0);
        const Ink narrow = inkOf(last());
        QCOMPARE(narrow.rows, 60);
        D.setBarWidth(4);
        D.setLineNumber(120);
        D.setHRIPosition(3);
        QCOMPARE(D.PrintBarcodeUsingPrinter(), 0);
        const Ink wide = inkOf(last());
        QCOMPARE(wide.width(), 2 * narrow.width());
        QCOMPARE(wide.rows, 120);
        const auto items = tapeItems();
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[1].text.trimmed(), QStringLiteral("12345678"));
        QCOMPARE(items[1].font, 1);
        QCOMPARE(items[3].text.trimmed(), QStringLiteral("12345678"));
        // Centred on the paper.
        QVERIFY(qAbs(wide.left - (last().widthDots - 1 - wide.right)) <= 30);

        // EAN-13 text with the check digit added, under the code only.
        device()->clearPrintTape();
        D.setBarcodeType(0);
        D.setBarCode(QStringLiteral("460123456789"));
        D.setBarcodeType(2);
        D.setHRIPosition(2);
        QCOMPARE(D.PrintBarcodeUsingPrinter(), 0);
        QCOMPARE(tapeItems().size(), 2);
        QCOMPARE(tapeItems()[1].text.trimmed(), QStringLiteral("4601234567893"));

        // Alignment of the line command, and the swapped bytes of each pair.
        device()->clearPrintTape();
        D.setBarcodeType(4);
        D.setBarCode(QStringLiteral("ABC"));
        D.setBarWidth(2);
        D.setLineNumber(20);
        D.setPrintBarcodeText(0);
        D.setBarcodeAlignment(1);
        QCOMPARE(D.PrintBarcodeLine(), 0);
        const vkkt::TapeItem left = last();
        D.setBarcodeAlignment(2);
        QCOMPARE(D.PrintBarcodeLine(), 0);
        const vkkt::TapeItem right = last();
        QCOMPARE(inkOf(left).width(), inkOf(right).width());
        QCOMPARE(inkOf(right).right - inkOf(left).right, left.widthDots - inkOf(left).right - 1 - inkOf(left).left);
        D.setBarcodeAlignment(1);
        D.setLineSwapBytes(true);
        QCOMPARE(D.PrintBarcodeLine(), 0);
        const vkkt::TapeItem swapped = last();
        QCOMPARE(swapped.image.size(), left.image.size());
        for (qsizetype i = 0; i + 1 < left.image.size(); i += 2) {
            QCOMPARE(swapped.image[i], left.image[i + 1]);
            QCOMPARE(swapped.image[i + 1], left.image[i]);
        }
        QVERIFY(swapped.image != left.image);

        // Two-dimensional: the module size scales the symbol, the PDF417 columns widen it by
        // 17 modules each.
        auto twoD = [&](int type, QList<int> p) {
            D.setBarcodeType(type);
            D.setBarcodeParameter1(p.value(0));
            D.setBarcodeParameter2(p.value(1));
            D.setBarcodeParameter3(p.value(2));
            D.setBarcodeParameter4(p.value(3));
            D.setBarcodeParameter5(p.value(4));
            D.setBarCode(QStringLiteral("0123456789"));
            if (D.LoadAndPrint2DBarcode() != 0)
                return Ink();
            return inkOf(last());
        };
        QCOMPARE(twoD(1, {0, 0, 6}).width(), 2 * twoD(1, {0, 0, 3}).width());
        QCOMPARE(twoD(1, {0, 0, 3, 4}).width(), 3 * 16); // size 4: 16 x 16 modules
        QCOMPARE(twoD(0, {3, 0, 2}).width() - twoD(0, {1, 0, 2}).width(), 2 * 17 * 2);
        const Ink rows3 = twoD(0, {2, 0, 2, 3});
        const Ink rows6 = twoD(0, {2, 0, 2, 6});
        QCOMPARE(rows6.rows - 2 * 2 * 2, 2 * (rows3.rows - 2 * 2 * 2)); // quiet zones of 2 modules
        QCOMPARE(twoD(2, {0, 0, 4, 3}).width(), 4 * 23); // Aztec of 3 layers: 23 modules
    }

    // The graphics command draws through the graphics memory: the 512 print command prints the
    // same dots again from the lines it filled.
    void graphicsThroughMemory()
    {
        TDriver& D = Driver();
        D.setBarcodeType(4);
        D.setBarCode(QStringLiteral("MEM"));
        D.setBarWidth(2);
        D.setLineNumber(30);
        D.setFirstLineNumber(50);
        D.setBarcodeAlignment(1);
        QCOMPARE(D.PrintBarcodeGraph(), 0);
        const vkkt::TapeItem drawn = graphicsItems().last();
        D.setFirstLineNumber(50);
        D.setLastLineNumber(79);
        D.setVertScale(1);
        D.setHorizScale(1);
        D.setUseJournalRibbon(false);
        D.setUseSlipDocument(false);
        QCOMPARE(D.PrintGraphics512(), 0);
        const vkkt::TapeItem again = graphicsItems().last();
        QCOMPARE(rowsOf(again), rowsOf(drawn));
        const Ink a = inkOf(again), b = inkOf(drawn);
        QCOMPARE(a.left, b.left);
        QCOMPARE(a.width(), b.width());
        for (int y = 0; y < rowsOf(drawn); ++y)
            for (int x = a.left; x <= a.right; ++x)
                QCOMPARE(dot(again, x, y), dot(drawn, x, y));
    }

    // "Печатать все штрих-коды" prints each sample's line and caption, and stops at the first
    // kind the printer refuses: UPC-E takes no 12-digit data.
    void printAllStopsAtRefusal()
    {
        TfmPrintBarcodePrinter page;
        QCOMPARE(child<QComboBox>(&page, "cbBarcodeType")->count(), 18);
        Driver().setUseReceiptRibbon(true);
        click(&page, "btnPrintAllBarcodes");
        QCOMPARE(Driver().ResultCode(), int(D_BADPARAM));
        const auto items = tapeItems();
        QCOMPARE(items.size(), 5);
        QCOMPARE(items[0].text, QString(35, u'-'));
        QCOMPARE(items[1].text, QStringLiteral("UPC-A: "));
        QCOMPARE(items[2].kind, vkkt::TapeItem::Graphics);
        QCOMPARE(items[3].text, QString(35, u'-'));
        QCOMPARE(items[4].text, QStringLiteral("UPC-E: "));
    }

    // "Штрихкод": the code, the full-width bar through the graphics memory, the feed and the cut.
    void barcodePageFullWidthAndCut()
    {
        TfmPrintBarcode page;
        child<QComboBox>(&page, "cbBarcodeType")->setCurrentIndex(4);
        child<QCheckBox>(&page, "chbPrintMaxWidth")->setChecked(true);
        click(&page, "btnPrintBarcodeGraph");
        QCOMPARE(Driver().ResultCode(), 0);
        const auto items = tapeItems();
        QCOMPARE(items.size(), 2 + 10 + 1);
        QCOMPARE(items[0].kind, vkkt::TapeItem::Graphics);
        QCOMPARE(items[1].kind, vkkt::TapeItem::Graphics);
        QCOMPARE(rowsOf(items[1]), 10);
        QCOMPARE(inkOf(items[1]).width(), 320); // the 80 bytes cut to the memory's 40
        QCOMPARE(items.last().kind, vkkt::TapeItem::Cut);
        QCOMPARE(items.last().style, vkkt::TapeItem::Partial);

        // A refusal ends the handler: no bar, no cut.
        device()->clearPrintTape();
        child<QComboBox>(&page, "cbBarcodeType")->setCurrentIndex(0);
        click(&page, "btnPrintBarcodeGraph");
        QCOMPARE(Driver().ResultCode(), int(D_NOTSUPPORTED));
        QVERIFY(tapeItems().isEmpty());
    }

    void twoDPageLabelsAndFiles()
    {
        Tfm2DBarcode page;
        auto* type = child<QComboBox>(&page, "cbBarcodeType");
        QCOMPARE(type->itemData(4).toInt(), 131);
        QCOMPARE(child<QLabel>(&page, "lblBarcodeParameter1")->text(), QStringLiteral("Количество столбцов:"));
        type->setCurrentIndex(2);
        QCOMPARE(child<QLabel>(&page, "lblBarcodeParameter2")->text(), QStringLiteral("Не используется"));
        QCOMPARE(child<QLabel>(&page, "lblBarcodeParameter5")->text(), QStringLiteral("Ур. коррекц. ошибок:"));
        type->setCurrentIndex(4);
        QCOMPARE(child<QLabel>(&page, "lblBarcodeParameter3")->text(), QStringLiteral("Размер точки, 3-8:"));

        // A file larger than the data blocks hold is refused when opened: nothing is kept.
        QTemporaryDir dir;
        page.OpenFile(writeFile(dir, QByteArray(16384, 'a')));
        QCOMPARE(child<QLineEdit>(&page, "edtFileStatus")->text(), QStringLiteral("Файл открыт, длина 16384 байт"));
        bool refused = false;
        try {
            page.OpenFile(writeFile(dir, QByteArray(16385, 'a')));
        } catch (const std::runtime_error& e) {
            refused = QString::fromUtf8(e.what()).contains(QStringLiteral("16385"));
        }
        QVERIFY(refused);
        QCOMPARE(child<QLineEdit>(&page, "edtFileStatus")->text(), QStringLiteral("Файл открыт, длина 16384 байт"));

        // The fields are kept between runs; the file is not, so neither is its status.
        child<QSpinBox>(&page, "seBarcodeParameter4")->setValue(9);
        auto settings = OpenParamSettings();
        SaveControlParams(QStringLiteral("fm2DBarcode"), &page, *settings);
        Tfm2DBarcode again;
        LoadControlParams(QStringLiteral("fm2DBarcode"), &again, *settings);
        QCOMPARE(child<QSpinBox>(&again, "seBarcodeParameter4")->value(), 9);
        QCOMPARE(child<QComboBox>(&again, "cbBarcodeType")->currentIndex(), 4);
        QCOMPARE(child<QLineEdit>(&again, "edtFileStatus")->text(), QStringLiteral("Файл не открыт"));
    }
};

QTEST_MAIN(TstBarcodes)
#include "tst_barcodes.moc"
