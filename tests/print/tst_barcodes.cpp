// Barcodes against the embedded register: codes printed through the pages are scanned back from
// the tape's PNG export with the data sent, the parameters shape the symbol on the paper, and
// the refusals of the printer come back as codes with nothing printed.
#include "screenshot.h"
#include "tapescan.h"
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

// Defined before the zxing-cpp header so that a result's text comes back as a UTF-8 std::string.
// scanTape turns it into a QString with fromStdString, and the Cyrillic QR row can only match if
// that text is UTF-8.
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

// Every helper and test reaches the register through this call, so the tape they read and clear
// belongs to the device of the embedded data path, the same one the exported PNG is drawn from.
std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(embeddedDataPath()); }

template <class T>
T* child(QWidget* page, const char* name)
{
    // Widgets are looked up by object name. A missing name stops the whole run with qFatal, so a
    // renamed widget never leads to a null pointer being used.
    T* w = page->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

void click(QWidget* page, const char* name) { child<QPushButton>(page, name)->click(); }

// Reads the tape from chunk 0. Since init clears it before each test, the items are exactly what
// the current test printed, in order.
QVector<vkkt::TapeItem> tapeItems() { return device()->tapeChunk(0).items; }

// Keeps only graphics items, so text lines, feeds and cuts printed around a code do not shift the
// indexes the tests use.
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
    // The picture is one bit per dot, packed into rows of ceil(widthDots / 8) bytes, with the
    // lowest bit first. For example, 576 dots make 72 bytes a row, and dot (10, 2) is bit 2 of
    // byte 2 * 72 + 1 = 145. Nothing checks x or y against the picture's size.
    const int rowBytes = (item.widthDots + 7) / 8;
    return quint8(item.image[qsizetype(y) * rowBytes + x / 8]) & (1 << (x % 8));
}

// The row count follows from the byte count. A picture 576 dots wide holding 4320 bytes has 4320 /
// 72 = 60 rows.
int rowsOf(const vkkt::TapeItem& item) { return int(item.image.size() / ((item.widthDots + 7) / 8)); }

// The burnt area of a picture: left, right (inclusive), rows.
struct Ink {
    // A default Ink has width 1 and 0 rows, which is what the twoD helpers in the tests return for
    // a refused print. inkOf on a blank picture leaves left at widthDots and right at -1, so its
    // width is 0 minus the picture's width.
    int left = -1, right = -1, rows = 0;
    int width() const { return right - left + 1; }
};
Ink inkOf(const vkkt::TapeItem& item)
{
    // Every dot of every row is visited, and left starts at the picture's width so that the first
    // burnt dot lowers it.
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

// The tape as the command-line export draws it, read by a scanner: "Format:text" of every code
// zxing-cpp reads, and (where built with it) of every code zbar reads into `zbarFound`.
QStringList scanTape(QString* error, QStringList* zbarFound = nullptr)
{
    // The register's data goes to disk when the driver lets it go.
    Driver().Disconnect();
    // The PNG lives only in this temporary folder. The image is loaded into memory before the
    // function returns, and only then is the folder removed.
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("tape.png"));
    // The command-line vkkt binary is taken from the folder named by ZELMOR_TEST_BIN. It exports
    // the tape of the same embedded data into the PNG.
    QProcess vkkt;
    vkkt.start(qEnvironmentVariable("ZELMOR_TEST_BIN") + QStringLiteral("/vkkt"),
               {QStringLiteral("--data"), embeddedDataPath(), QStringLiteral("--export-tape"), png});
    // A timeout of 30 s or a nonzero exit puts the tool's stderr into error and returns an empty
    // list. Callers check error before comparing what was found.
    if (!vkkt.waitForFinished(30000) || vkkt.exitCode() != 0) {
        *error = QString::fromLocal8Bit(vkkt.readAllStandardError());
        return {};
    }
    // When ZELMOR_SCREENSHOT_DIR is set, the PNG is kept under the test's data tag with spaces
    // made underscores. A test without data rows gets an empty tag and so the name "tape-.png".
    const QString shots = qEnvironmentVariable("ZELMOR_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        QFile::copy(png, shots + QStringLiteral("/tape-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + QStringLiteral(".png"));
    // Grayscale8 gives one byte per pixel, so the threshold of 128 below splits dark from white. A
    // file that cannot be loaded yields a null image, which is reported as an error.
    const QImage img = QImage(png).convertToFormat(QImage::Format_Grayscale8);
    if (img.isNull()) {
        *error = QStringLiteral("no picture");
        return {};
    }
    // A scanner is aimed at one code at a time: the tape is cut into bands of printed rows
    // apart by white paper, each read on its own with a white margin around its ink.
    auto darkRow = [&](int y) {
        // A row counts as dark if any one of its pixels is below 128.
        const uchar* line = img.constScanLine(y);
        return std::any_of(line, line + img.width(), [](uchar g) { return g < 128; });
    };
    QStringList found;
    // A band ends after 4 white rows in a row, so stacked rows of one symbol stay together. Each
    // band is padded with 20 white pixels on every side, the quiet zone a reader needs.
    constexpr int Gap = 4, Margin = 20;
    for (int y = 0; y < img.height();) {
        // White rows between codes are stepped over one at a time until a dark row starts the next
        // band.
        if (!darkRow(y)) {
            ++y;
            continue;
        }
        // end follows the last dark row, and white counts the white rows since it. For example,
        // with dark rows 10..30 and 34 and white rows 31..33 and 35..38, the gap of 3 does not end
        // the band. The loop stops at row 38 when white reaches 4, which gives the band 10..34.
        int end = y, white = 0;
        for (int k = y; k < img.height() && white < Gap; ++k)
            darkRow(k) ? (end = k, white = 0) : ++white;
        // The band's horizontal extent is the widest ink over its rows. Row y is dark, so right
        // always ends at or past left.
        int left = img.width(), right = -1;
        for (int k = y; k <= end; ++k)
            for (int x = 0; x < img.width(); ++x)
                if (img.constScanLine(k)[x] < 128) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        // The band picture is the ink plus both margins. Ink 100 dots wide over rows 10..34 gives
        // 140 x 65 pixels, filled white before the ink is copied in.
        QImage band(right - left + 1 + 2 * Margin, end - y + 1 + 2 * Margin, QImage::Format_Grayscale8);
        band.fill(255);
        for (int k = y; k <= end; ++k)
            memcpy(band.scanLine(k - y + Margin) + Margin, img.constScanLine(k) + left, size_t(right - left + 1));
        ZXing::DecodeHints hints;
        // try-harder makes the reader spend more effort searching the band for a code.
        hints.setTryHarder(true);
        // The view passes bytesPerLine as the stride, because QImage aligns its rows to 4 bytes
        // and the band's width need not be a multiple of 4.
        const ZXing::ImageView view(band.constBits(), band.width(), band.height(), ZXing::ImageFormat::Lum, int(band.bytesPerLine()));
        // One code a band: the reader's merging of several results trips over stacked symbols.
        if (const ZXing::Result r = ZXing::ReadBarcode(view, hints); r.isValid())
            found << QString::fromStdString(ZXing::ToString(r.format())) + u':' + QString::fromStdString(r.text());
        if (zbarFound)
            *zbarFound += tapescan::scan(band);
        // Scanning resumes on the row after the band, so no row is read twice.
        y = end + 1;
    }
    return found;
}

// The file always has the same name in the given folder, so a second call overwrites the first. A
// failed open or a short write stops the run.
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

// The tests share the one Driver() and the device's tape. init restores both before each test, and
// cleanup fails a test for any error message the pages reported through the handler.
class TstBarcodes : public QObject {
    Q_OBJECT
    QStringList errors;

    void resetBarcodeProperties()
    {
        // Puts back the barcode properties a test may change, so settings from one test or data
        // row never reach the next. The refusals rows count on height 80 and bar width 2 being
        // accepted.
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
        // The error handler collects messages instead of showing them. A page's error then fails
        // the test in cleanup rather than opening a dialog that would block the run.
        testenv::isolate();
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init()
    {
        // In this order, each test starts with no collected errors, receipt paper in place,
        // printing continued, an empty tape and the baseline properties.
        errors.clear();
        vkkt::setReceiptPaper(*device(), true);
        Driver().ContinuePrint();
        device()->clearPrintTape();
        resetBarcodeProperties();
    }
    // The collected messages, one per line, become the failure text.
    void cleanup() { QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n'))); }

    // Each code printed by a page button is read back from the exported tape with its data.
    void pagesScanBack_data()
    {
        // Each row is a function that prints through a page, paired with the exact list of codes
        // the scanner must read from the tape.
        QTest::addColumn<std::function<void()>>("print");
        QTest::addColumn<QStringList>("expected");
        const QString url = QStringLiteral("t=20261213T1000&s=123.45&fn=7380440700000001&i=17&fp=1234567890&n=1");
        // The symbology is chosen by the combo's item data, not its index. twoDPageLabelsAndFiles
        // shows that the two differ.
        QTest::newRow("QR from the string") << std::function<void()>([url] {
            Tfm2DBarcode page;
            auto* type = child<QComboBox>(&page, "cbBarcodeType");
            type->setCurrentIndex(type->findData(3));
            child<QSpinBox>(&page, "seBarcodeParameter3")->setValue(4);
            child<QLineEdit>(&page, "edtBarcode")->setText(url);
            click(&page, "btnPrintBarcode");
            QVERIFY(screenshot(&page, QStringLiteral("page-2dbarcode")));
        }) << QStringList{QStringLiteral("QRCode:") + url};
        // Cyrillic text reads back as written: UTF-8, marked as such.
        QTest::newRow("QR of Cyrillic text") << std::function<void()>([] {
            Tfm2DBarcode page;
            auto* type = child<QComboBox>(&page, "cbBarcodeType");
            type->setCurrentIndex(type->findData(3));
            child<QSpinBox>(&page, "seBarcodeParameter3")->setValue(4);
            child<QLineEdit>(&page, "edtBarcode")->setText(QStringLiteral("Привет, мир"));
            click(&page, "btnPrintBarcode");
        }) << QStringList{QStringLiteral("QRCode:Привет, мир")};
        // The file of 130 bytes fills blocks 0 and 1 with 64 bytes each and block 2 with 2.
        QTest::newRow("DataMatrix from loaded blocks") << std::function<void()>([] {
            QTemporaryDir dir;
            Tfm2DBarcode page;
            auto* type = child<QComboBox>(&page, "cbBarcodeType");
            type->setCurrentIndex(type->findData(1));
            child<QSpinBox>(&page, "seBarcodeParameter3")->setValue(4);
            page.OpenFile(writeFile(dir, FileData));
            QCOMPARE(child<QLineEdit>(&page, "edtFileStatus")->text(), QStringLiteral("Файл открыт, длина 130 байт"));
            // The start block set to 7 does not hold: loading resets it to 0, as the next check
            // shows, and loads the whole file.
            child<QSpinBox>(&page, "seStartBlockNumber")->setValue(7);
            click(&page, "btnLoadData");
            QCOMPARE(child<QSpinBox>(&page, "seStartBlockNumber")->value(), 0);
            QCOMPARE(child<QSpinBox>(&page, "seBarcodeDataLength")->value(), 130);
            // The last block loaded is block 2, and its data is the two padding bytes of 'Z',
            // 0x5A.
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
            // The columns are chosen before printing. The symbol must still read back as the
            // file's 130 bytes.
            child<QComboBox>(&page, "cbColumnCount")->setCurrentIndex(6);
            // The string written before the hex must not win.
            Driver().setBarCode(QStringLiteral("stale"));
            click(&page, "btnPrint");
            // The module width and height sent match the page's two combos, both of which default
            // to 3.
            QCOMPARE(Driver().BarcodeParameter3(), 3);
            QCOMPARE(Driver().BarcodeParameter4(), 3);
            QVERIFY(screenshot(&page, QStringLiteral("page-pdf417")));
        }) << QStringList{QStringLiteral("PDF417:") + QString::fromLatin1(FileData)};
        // The check digit of 460123456789: the digits weighted 1, 3, 1, 3 and so on from the left
        // sum to 117, and (10 - 7) % 10 = 3 gives 4601234567893.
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
            // The bar width of 4 dots gives the Aztec modules room on the tape for the scanner.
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
    // The tape holds only this row's print, so the scan must find exactly the expected codes and
    // no more, in order.
    void pagesScanBack()
    {
        QFETCH(std::function<void()>, print);
        QFETCH(QStringList, expected);
        // Any QCOMPARE failing inside the print function only returns from that function, and the
        // result code check after it still runs.
        print();
        QCOMPARE(Driver().ResultCode(), 0);
        QVERIFY(!graphicsItems().isEmpty());
        QString error;
        const QStringList found = scanTape(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(found, expected);
    }

    // What the printer refuses, and says why: an unknown kind or one not drawn that way (55), a
    // parameter out of range (51), no data (0x34), data the symbology does not encode (0x9B),
    // more than it holds (0x9C), a symbol wider than the paper, the line or the memory (0x98).
    // Nothing reaches the paper.
    void refusals_data()
    {
        QTest::addColumn<std::function<int()>>("call");
        QTest::addColumn<int>("code");
        // Sets the kind, the data and a height of 80, then lets `more` override any of them before
        // calling the printer's own command. The data's bytes go in as Latin-1 characters.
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
        // Same as printer, but through the line command when lines is true and the graphics
        // command otherwise. The baseline properties stand unless `more` changes them.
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
        // QList::value gives 0 for a missing index, so {} sends all five parameters as 0, and {31}
        // sets only the first.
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
        const int NS = D_NOTSUPPORTED, BP = D_BADPARAM, NoData = 0x34, BadData = 0x9B, TooLong = 0x9C, TooWide = 0x98;
        // Kinds 9, 18 and 21 are refused as unsupported by the printer command.
        QTest::newRow("printer: kind 9") << printer(9, "123") << NS;
        QTest::newRow("printer: kind 18") << printer(18, "123") << NS;
        QTest::newRow("printer: kind 21") << printer(21, "123") << NS;
        // EAN-13 takes 12 digits, or 13 with a correct check digit. Eleven are too few.
        QTest::newRow("printer: EAN-13 of 11 digits") << printer(2, "12345678901") << BadData;
        // The correct check digit of 123456789012 is 8, since the weighted sum is 92, so a final 3
        // is refused. printAllSamples reads 1234567890128.
        QTest::newRow("printer: EAN-13 wrong check digit") << printer(2, "1234567890123") << BadData;
        QTest::newRow("printer: EAN-13 with a letter") << printer(2, "12345678901A") << BadData;
        // The weighted sum of 1234567 (weights 3, 1, 3 and so on) is 60, which makes the check
        // digit 0. So 12345678 is refused and 12345670 is the valid form.
        QTest::newRow("printer: EAN-8 wrong check digit") << printer(3, "12345678") << BadData;
        QTest::newRow("printer: UPC-E of 9 digits") << printer(1, "123456789") << BadData;
        QTest::newRow("printer: UPC-A wrong check digit for UPC-E") << printer(1, "123456789013") << BadData;
        // Fifteen digits are refused as too long, not as bad data.
        QTest::newRow("printer: GTIN of 15 digits") << printer(11, "123456789012345") << TooLong;
        // The check digit of 1234567890123 is 1, which gives the GTIN 12345678901231 used in
        // printAllSamples, so 4 is refused.
        QTest::newRow("printer: GTIN wrong check digit") << printer(11, "12345678901234") << BadData;
        QTest::newRow("printer: GS1 element string wrong check digit") << printer(14, "(01)00123456789013") << BadData;
        QTest::newRow("printer: GS1 Expanded of text") << printer(14, "ABC") << BadData;
        QTest::newRow("printer: ITF of odd length") << printer(5, "12345") << BadData;
        QTest::newRow("printer: empty data") << printer(8, "") << NoData;
        // The height is accepted from 1 to 255: 0 and 256 are refused as out of range.
        QTest::newRow("printer: height 0") << printer(8, "123", [](TDriver& D) { D.setLineNumber(0); }) << BP;
        QTest::newRow("printer: height 256") << printer(8, "123", [](TDriver& D) { D.setLineNumber(256); }) << BP;
        // Module widths 1 and 7 are refused. Widths 2, 4 and 6 pass the range check in other rows,
        // where 6 only fails for width.
        QTest::newRow("printer: module 1") << printer(8, "123", [](TDriver& D) { D.setBarWidth(1); }) << BP;
        QTest::newRow("printer: module 7") << printer(8, "123", [](TDriver& D) { D.setBarWidth(7); }) << BP;
        QTest::newRow("printer: HRI position 4") << printer(8, "123", [](TDriver& D) { D.setHRIPosition(4); }) << BP;
        QTest::newRow("printer: HRI font C") << printer(8, "123", [](TDriver& D) { D.setFontType(2); }) << BP;
        // Twenty-six letters at a module of 6 dots pass the parameter checks but make a symbol
        // wider than the paper.
        QTest::newRow("printer: too wide") << printer(8, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", [](TDriver& D) { D.setBarWidth(6); }) << TooWide;
        // Kinds are tied to one drawing: Code128A prints only as lines, while QR and PDF417 print
        // only as graphics.
        QTest::newRow("graphics: Code128A lines only") << graph(false, 0, "ABC") << NS;
        QTest::newRow("lines: QR graphics only") << graph(true, 3, "ABC") << NS;
        QTest::newRow("lines: PDF417 graphics only") << graph(true, 10, "ABC") << NS;
        QTest::newRow("graphics: kind 13") << graph(false, 13, "ABC") << NS;
        QTest::newRow("lines: Code128A lower case") << graph(true, 0, "abc") << BadData;
        // Code128C encodes digit pairs, so an odd count or any letter is bad data.
        QTest::newRow("lines: Code128C odd digits") << graph(true, 2, "123") << BadData;
        QTest::newRow("lines: Code128C letters") << graph(true, 2, "12AB") << BadData;
        QTest::newRow("lines: interleaved 2 of 5 of odd length") << graph(true, 12, "12345") << BadData;
        // ITF-14 holds 14 digits, so 20 are too long.
        QTest::newRow("lines: ITF14 of 20 digits") << graph(true, 7, "12345678901234567890") << TooLong;
        QTest::newRow("lines: ITF14 wrong check digit") << graph(true, 7, "12345678901234") << BadData;
        // The line command accepts bar widths between these two limits; width 3 passes in the row
        // below.
        QTest::newRow("lines: bar width 0") << graph(true, 4, "123", [](TDriver& D) { D.setBarWidth(0); }) << BP;
        QTest::newRow("lines: bar width 9") << graph(true, 4, "123", [](TDriver& D) { D.setBarWidth(9); }) << BP;
        QTest::newRow("lines: height 0") << graph(true, 4, "123", [](TDriver& D) { D.setLineNumber(0); }) << BP;
        QTest::newRow("lines: text place 4") << graph(true, 4, "123", [](TDriver& D) { D.setPrintBarcodeText(4); }) << BP;
        QTest::newRow("lines: alignment 3") << graph(true, 4, "123", [](TDriver& D) { D.setBarcodeAlignment(3); }) << BP;
        QTest::newRow("lines: wider than a line") << graph(true, 4, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", [](TDriver& D) { D.setBarWidth(3); }) << TooWide;
        // 20 digits at 4 dots a module: 660 dots, more than the graphics memory's 512.
        QTest::newRow("graphics: wider than the memory")
            << graph(false, 4, "12345678901234567890", [](TDriver& D) { D.setBarWidth(4); }) << TooWide;
        QTest::newRow("graphics: past the memory's last line")
            << graph(false, 4, "123", [](TDriver& D) { D.setFirstLineNumber(1150); D.setLineNumber(100); }) << BP;
        // Graphics memory lines are counted from 1, the baseline's first line.
        QTest::newRow("graphics: first line 0") << graph(false, 4, "123", [](TDriver& D) { D.setFirstLineNumber(0); }) << BP;
        QTest::newRow("2D: kind 4") << twoD(4, "abc", {}) << NS;
        // Each row puts one PDF417 parameter just out of range, through the position of that value
        // in the list.
        QTest::newRow("2D: PDF417 31 columns") << twoD(0, "abc", {31}) << BP;
        QTest::newRow("2D: PDF417 2 rows") << twoD(0, "abc", {0, 2}) << BP;
        QTest::newRow("2D: PDF417 module 9") << twoD(0, "abc", {0, 0, 9}) << BP;
        QTest::newRow("2D: PDF417 row height 1") << twoD(0, "abc", {0, 0, 2, 1}) << BP;
        QTest::newRow("2D: PDF417 correction 9") << twoD(0, "abc", {0, 0, 0, 0, 9}) << BP;
        // 20 columns at module 8 is a valid combination that is still too wide.
        QTest::newRow("2D: PDF417 too wide") << twoD(0, "abc", {20, 0, 8}) << TooWide;
        QTest::newRow("2D: no data") << twoD(0, "", {}) << NoData;
        // 300 bytes do not fit in 1 column of 3 rows.
        QTest::newRow("2D: PDF417 too little room") << twoD(0, QByteArray(300, 'x'), {1, 3}) << TooLong;
        QTest::newRow("2D: DataMatrix encoding 1") << twoD(1, "abc", {1}) << BP;
        QTest::newRow("2D: DataMatrix rotation 4") << twoD(1, "abc", {0, 4}) << BP;
        QTest::newRow("2D: DataMatrix module 2") << twoD(1, "abc", {0, 0, 2}) << BP;
        QTest::newRow("2D: DataMatrix size 31") << twoD(1, "abc", {0, 0, 0, 31}) << BP;
        // DataMatrix size 1 is too small for 20 characters.
        QTest::newRow("2D: DataMatrix data past its size") << twoD(1, "0123456789abcdefghij", {0, 0, 0, 1}) << TooLong;
        QTest::newRow("2D: Aztec size 37") << twoD(2, "abc", {0, 0, 0, 37}) << BP;
        // Aztec refuses a size and a correction level given together, though each is accepted
        // alone.
        QTest::newRow("2D: Aztec size and correction") << twoD(2, "abc", {0, 0, 0, 5, 2}) << BP;
        QTest::newRow("2D: Aztec correction 5") << twoD(2, "abc", {0, 0, 0, 0, 5}) << BP;
        QTest::newRow("2D: QR mask") << twoD(3, "abc", {0, 1}) << BP;
        // Parameters travel as single bytes, so 256 is refused as out of range.
        QTest::newRow("2D: parameter above a byte") << twoD(1, "abc", {0, 0, 0, 256}) << BP;
    }
    void refusals()
    {
        QFETCH(std::function<int()>, call);
        QFETCH(int, code);
        // Besides the code, a refusal must leave the tape empty: nothing is printed before the
        // checks fail.
        QCOMPARE(call(), code);
        QVERIFY(tapeItems().isEmpty());
    }

    // The parameters as they show on the paper.
    void parameters()
    {
        TDriver& D = Driver();
        // Each step reads the newest graphics item, which is the code just printed.
        auto last = [] { return graphicsItems().last(); };

        // The printer's own command: the module widens, the height is the rows of dots, the
        // text in font A stands above and below.
        D.setBarcodeType(8);
        D.setBarCode(QStringLiteral("12345678"));
        D.setBarWidth(2);
        D.setLineNumber(60);
        QCOMPARE(D.PrintBarcodeUsingPrinter(), 0);
        const Ink narrow = inkOf(last());
        // The height is counted in rows of dots: 60 asked, 60 burnt.
        QCOMPARE(narrow.rows, 60);
        D.setBarWidth(4);
        D.setLineNumber(120);
        D.setHRIPosition(3);
        QCOMPARE(D.PrintBarcodeUsingPrinter(), 0);
        const Ink wide = inkOf(last());
        // Doubling the module from 2 to 4 dots exactly doubles the ink width.
        QCOMPARE(wide.width(), 2 * narrow.width());
        QCOMPARE(wide.rows, 120);
        const auto items = tapeItems();
        // The first print has no text, so it is one item. HRI position 3 adds a text line above
        // and below the second code, which makes items 1 to 3.
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[1].text.trimmed(), QStringLiteral("12345678"));
        QCOMPARE(items[1].font, 1);
        QCOMPARE(items[3].text.trimmed(), QStringLiteral("12345678"));
        // Centred on the paper.
        QVERIFY(qAbs(wide.left - (last().widthDots - 1 - wide.right)) <= 30);

        // EAN-13 text with the check digit added, under the code only.
        device()->clearPrintTape();
        // Kind 0 is replaced before printing. The data is checked and printed as EAN-13, kind 2,
        // the kind in force at the call.
        D.setBarcodeType(0);
        D.setBarCode(QStringLiteral("460123456789"));
        D.setBarcodeType(2);
        // HRI position 2 is below only, so the tape holds the code and a single text line.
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
        // The right-aligned code sits where its right margin equals the left-aligned code's left
        // margin. With widthDots 576 and left ink 0..199, it shifts by 576 - 199 - 1 - 0 = 376, to
        // 376..575.
        QCOMPARE(inkOf(right).right - inkOf(left).right, left.widthDots - inkOf(left).right - 1 - inkOf(left).left);
        D.setBarcodeAlignment(1);
        D.setLineSwapBytes(true);
        QCOMPARE(D.PrintBarcodeLine(), 0);
        const vkkt::TapeItem swapped = last();
        QCOMPARE(swapped.image.size(), left.image.size());
        // With swapping on, each pair of picture bytes is exchanged: byte i of one picture is byte
        // i + 1 of the other.
        for (qsizetype i = 0; i + 1 < left.image.size(); i += 2) {
            QCOMPARE(swapped.image[i], left.image[i + 1]);
            QCOMPARE(swapped.image[i + 1], left.image[i]);
        }
        // The pictures must differ, so the comparison above is not met by pairs that happen to be
        // equal.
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
        // At module 3, a 16 x 16 DataMatrix is 48 dots wide.
        QCOMPARE(twoD(1, {0, 0, 3, 4}).width(), 3 * 16); // size 4: 16 x 16 modules
        // Going from 1 column to 3 adds 2 columns of 17 modules at 2 dots, which is 68 dots.
        QCOMPARE(twoD(0, {3, 0, 2}).width() - twoD(0, {1, 0, 2}).width(), 2 * 17 * 2);
        const Ink rows3 = twoD(0, {2, 0, 2, 3});
        const Ink rows6 = twoD(0, {2, 0, 2, 6});
        // Doubling the row height from 3 to 6 doubles the ink rows once the two quiet zones are
        // removed: 2 zones of 2 modules at 2 dots, 8 rows. If rows3 is R, rows6 must be 2(R - 8) +
        // 8.
        QCOMPARE(rows6.rows - 2 * 2 * 2, 2 * (rows3.rows - 2 * 2 * 2)); // quiet zones of 2 modules
        // At module 4, an Aztec of size 3 is 23 modules, or 92 dots, wide.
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
        // Scales of 1 and the receipt alone make the reprint match the drawing dot for dot.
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
        // Every dot within the ink's columns is compared, row by row, over the drawing's height.
        for (int y = 0; y < rowsOf(drawn); ++y)
            for (int x = a.left; x <= a.right; ++x)
                QCOMPARE(dot(again, x, y), dot(drawn, x, y));
    }

    // "Печатать все штрих-коды" prints every sample of the page, each after its line and caption,
    // and each reads back from the tape's picture: by zbar, or by zxing-cpp where zbar does not
    // read the symbology.
    void printAllSamples()
    {
        TfmPrintBarcodePrinter page;
        // The combo lists 18 kinds, but 17 captions are expected below.
        QCOMPARE(child<QComboBox>(&page, "cbBarcodeType")->count(), 18);
        Driver().setUseReceiptRibbon(true);
        click(&page, "btnPrintAllBarcodes");
        QCOMPARE(Driver().ResultCode(), 0);
        const auto items = tapeItems();
        QStringList captions;
        QVector<vkkt::TapeItem> codes;
        // Each sample is a line of 35 dashes, then its caption, then its graphics. i + 2 stays
        // inside the list.
        for (qsizetype i = 0; i + 2 < items.size(); ++i)
            if (items[i].text == QString(35, u'-') && items[i + 2].kind == vkkt::TapeItem::Graphics) {
                captions << items[i + 1].text;
                codes << items[i + 2];
            }
        QCOMPARE(captions.size(), 17);
        QCOMPARE(captions.last(), QStringLiteral("GS1 DataBar Expanded Stacked: "));
        QString error;
        QStringList zbar;
        const QStringList zxing = scanTape(&error, &zbar);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // In the page's order; zbar reads neither UPC-E of number system 1 nor PDF417, zxing-cpp
        // not this DataBar Expanded; neither reads DataBar Limited, checked by its shape below.
        const QString gtin = QStringLiteral("12345678901231");
#ifdef HAVE_ZBAR
        QCOMPARE(zbar, (QStringList{"UPC-A:123456789012", "EAN-13:1234567890128", "EAN-8:12345670", "CODE-39:123456789012",
                                    "I2/5:123456789012", "Codabar:A123456789012D", "CODE-93:123456789012", "CODE-128:123456789012",
                                    "DataBar:01" + gtin, "DataBar:01" + gtin, "DataBar-Exp:0101234567890128", "DataBar:01" + gtin,
                                    "DataBar:01" + gtin, "DataBar-Exp:0101234567890128"}));
#endif
        // zxing-cpp reads 14 codes, in the tape's order, with Codabar's start and stop letters
        // left out.
        QCOMPARE(zxing, (QStringList{"UPC-A:123456789012", "UPC-E:12345670", "EAN-13:1234567890128", "EAN-8:12345670",
                                     "Code39:123456789012", "ITF:123456789012", "Codabar:123456789012", "Code93:123456789012",
                                     "Code128:123456789012", "PDF417:123456789012", "DataBar:" + gtin, "DataBar:" + gtin,
                                     "DataBar:" + gtin, "DataBar:" + gtin}));
        // DataBar Limited: the bars of its 74 modules, 2 dots each, as high as the page asks.
        const Ink limited = inkOf(codes[captions.indexOf(QStringLiteral("GS1 DataBar Limited: "))]);
        // The ink spans 73 of the 74 modules at 2 dots, 146 dots, so one edge module burns no dot.
        // Its height is the page's 100 rows.
        QCOMPARE(limited.width(), 73 * 2);
        QCOMPARE(limited.rows, 100);
    }

    // Each symbology takes the forms its users type, and prints the symbol of its own kind: read
    // back by zbar, and by zxing-cpp where zbar does not read the symbology.
    void formsUsersType_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("printerCommand"); // else the line command of "Штрихкод"
        QTest::addColumn<QString>("zbar");
        QTest::addColumn<QString>("zxing");
        // Seven digits get their check digit added: the weighted sum of 1234567 is 60, so the
        // digit is 0.
        QTest::newRow("EAN-8, seven digits") << 3 << "1234567" << true << "EAN-8:12345670" << "EAN-8:12345670";
        QTest::newRow("EAN-8 with its check digit") << 3 << "12345670" << true << "EAN-8:12345670" << "EAN-8:12345670";
        // Six digits are read as the UPC-E body with number system 0, and the check digit 4 is
        // added.
        QTest::newRow("UPC-E, six digits") << 1 << "425261" << true << "UPC-E:04252614" << "UPC-E:04252614";
        // The UPC-A number 042100005264 compresses to the same UPC-E as the six digits above.
        QTest::newRow("UPC-E, UPC-A number with its form") << 1 << "042100005264" << true << "UPC-E:04252614" << "UPC-E:04252614";
        QTest::newRow("UPC-E, the page's sample") << 1 << "123456789012" << true << "UPC-E:12345670" << "UPC-E:12345670";
        // ITF-14 goes through the line command, with or without its check digit, and prints the
        // full 14 digits either way.
        QTest::newRow("ITF-14 with its check digit") << 7 << "14601234567890" << false << "I2/5:14601234567890" << "ITF:14601234567890";
        QTest::newRow("ITF-14 without it") << 7 << "1460123456789" << false << "I2/5:14601234567890" << "ITF:14601234567890";
        QTest::newRow("DataBar, (01) and GTIN") << 11 << "(01)04601234567893" << true << "DataBar:0104601234567893"
                                                << "DataBar:0104601234567893";
        // The readers spell DataBar Expanded differently: zbar gives the element string without
        // brackets, and zxing-cpp keeps them.
        QTest::newRow("DataBar Expanded, (01) and GTIN") << 14 << "(01)04601234567893" << true << "DataBar-Exp:0104601234567893"
                                                         << "DataBarExpanded:(01)04601234567893";
        QTest::newRow("DataBar Expanded, two elements") << 14 << "(01)04601234567893(10)ABC123" << true
                                                        << "DataBar-Exp:010460123456789310ABC123" << "DataBarExpanded:(01)04601234567893(10)ABC123";
        // Digits alone are the GTIN as the other DataBar kinds take it: its check digit added.
        QTest::newRow("DataBar Expanded, digits alone") << 14 << "460123456789" << true << "DataBar-Exp:0104601234567893"
                                                        << "DataBarExpanded:(01)04601234567893";
    }
    void formsUsersType()
    {
        QFETCH(int, kind);
        QFETCH(QString, data);
        QFETCH(bool, printerCommand);
        QFETCH(QString, zbar);
        QFETCH(QString, zxing);
        TDriver& D = Driver();
        D.setBarcodeType(kind);
        D.setBarCode(data);
        D.setLineNumber(80);
        D.setBarWidth(2);
        // Each row chooses between the printer's command and the line command, which is why ITF-14
        // rows pass false.
        QCOMPARE(printerCommand ? D.PrintBarcodeUsingPrinter() : D.PrintBarcodeLine(), 0);
        QString error;
        QStringList byZbar;
        const QStringList byZxing = scanTape(&error, &byZbar);
        QVERIFY2(error.isEmpty(), qPrintable(error));
#ifdef HAVE_ZBAR
        // With zbar built in, either reader's match is enough, because each misses some
        // symbologies. Otherwise only zxing-cpp's reading counts.
        QVERIFY2(byZbar.contains(zbar) || byZxing.contains(zxing), qPrintable((byZbar + byZxing).join(u' ')));
#else
        QVERIFY2(byZxing.contains(zxing), qPrintable(byZxing.join(u' ')));
#endif
    }

    // "2D штрихкод" prints PDF417 with its own default parameters: as many columns as the paper takes.
    void pdf417OfThePageDefaults()
    {
        Tfm2DBarcode page;
        auto* type = child<QComboBox>(&page, "cbBarcodeType");
        // Item data 0 selects PDF417.
        type->setCurrentIndex(type->findData(0));
        const QString text = QStringLiteral("PDF417 of the page's own parameters, 0123456789");
        child<QLineEdit>(&page, "edtBarcode")->setText(text);
        click(&page, "btnPrintBarcode");
        QCOMPARE(Driver().ResultCode(), 0);
        // The page sends its own defaults, 6 for the third parameter and 2 for the fifth, not the
        // baseline's zeros.
        QCOMPARE(Driver().BarcodeParameter3(), 6);
        QCOMPARE(Driver().BarcodeParameter5(), 2);
        const vkkt::TapeItem code = graphicsItems().value(0);
        // The symbol's ink ends inside the picture's width.
        QVERIFY(inkOf(code).right < code.widthDots);
        QString error;
        QCOMPARE(scanTape(&error), QStringList{QStringLiteral("PDF417:") + text});
    }

    // "Штрихкод": the code, the full-width bar through the graphics memory, the feed and the cut.
    void barcodePageFullWidthAndCut()
    {
        TfmPrintBarcode page;
        // Combo index 4 selects a kind the graphics command draws. Index 0 below is refused.
        child<QComboBox>(&page, "cbBarcodeType")->setCurrentIndex(4);
        child<QCheckBox>(&page, "chbPrintMaxWidth")->setChecked(true);
        click(&page, "btnPrintBarcodeGraph");
        QCOMPARE(Driver().ResultCode(), 0);
        const auto items = tapeItems();
        // The tape holds the code, the full-width bar, ten feed items and one cut, in that order.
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
        // The handler stops at the refusal and reports it through the result code, and the tape
        // stays empty.
        QCOMPARE(Driver().ResultCode(), int(D_NOTSUPPORTED));
        QVERIFY(tapeItems().isEmpty());
    }

    void twoDPageLabelsAndFiles()
    {
        Tfm2DBarcode page;
        auto* type = child<QComboBox>(&page, "cbBarcodeType");
        // Item data and index differ: index 4 carries 131.
        QCOMPARE(type->itemData(4).toInt(), 131);
        QCOMPARE(child<QLabel>(&page, "lblBarcodeParameter1")->text(), QStringLiteral("Количество столбцов:"));
        // The parameter labels follow the chosen kind. An unused parameter is labelled as such.
        type->setCurrentIndex(2);
        QCOMPARE(child<QLabel>(&page, "lblBarcodeParameter2")->text(), QStringLiteral("Не используется"));
        QCOMPARE(child<QLabel>(&page, "lblBarcodeParameter5")->text(), QStringLiteral("Ур. коррекц. ошибок:"));
        type->setCurrentIndex(4);
        QCOMPARE(child<QLabel>(&page, "lblBarcodeParameter3")->text(), QStringLiteral("Размер точки, 3-8:"));

        // A file larger than the data blocks hold is refused when opened: nothing is kept.
        QTemporaryDir dir;
        // 16384 bytes is the largest file accepted.
        page.OpenFile(writeFile(dir, QByteArray(16384, 'a')));
        QCOMPARE(child<QLineEdit>(&page, "edtFileStatus")->text(), QStringLiteral("Файл открыт, длина 16384 байт"));
        bool refused = false;
        try {
            // writeFile overwrites code.bin, so this open sees 16385 bytes. The refusal is thrown
            // as std::runtime_error with the size in its message.
            page.OpenFile(writeFile(dir, QByteArray(16385, 'a')));
        } catch (const std::runtime_error& e) {
            refused = QString::fromUtf8(e.what()).contains(QStringLiteral("16385"));
        }
        QVERIFY(refused);
        // After the refusal, the status still shows the file opened before it.
        QCOMPARE(child<QLineEdit>(&page, "edtFileStatus")->text(), QStringLiteral("Файл открыт, длина 16384 байт"));

        // The fields are kept between runs; the file is not, so neither is its status.
        child<QSpinBox>(&page, "seBarcodeParameter4")->setValue(9);
        // The fields are saved and loaded under the page's settings name. A fresh page gets the
        // spin box value and the kind at index 4, set earlier in this test.
        auto settings = OpenParamSettings();
        SaveControlParams(QStringLiteral("fm2DBarcode"), &page, *settings);
        Tfm2DBarcode again;
        LoadControlParams(QStringLiteral("fm2DBarcode"), &again, *settings);
        QCOMPARE(child<QSpinBox>(&again, "seBarcodeParameter4")->value(), 9);
        QCOMPARE(child<QComboBox>(&again, "cbBarcodeType")->currentIndex(), 4);
        // The file is not kept, so a new page shows no file opened.
        QCOMPARE(child<QLineEdit>(&again, "edtFileStatus")->text(), QStringLiteral("Файл не открыт"));
    }
};

// The test application's main runs the slots in order, with init and cleanup around each test and
// each data row.
QTEST_MAIN(TstBarcodes)
#include "tst_barcodes.moc"
