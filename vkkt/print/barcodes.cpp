// Barcodes of the printer: the one-dimensional kinds of its own barcode command, barcodes drawn
// through the graphics memory or as dot lines, EAN-13, and two-dimensional codes (PDF417,
// DataMatrix, Aztec, QR and the ЕГАИС code) from a string or from the data blocks loaded
// before. Every symbol lands on the tape as dots. QR comes from libqrencode, every other
// symbology from libzint. The block memory is RAM like the graphics.
#include "vkkt/print/printer.h"
#include "vkkt/print/tape.h"
#include "vkkt/print/fonts.h"
#include "vkkt/core/commands.h"
#include "vkkt/service/peripherals.h"
#include "protocol/resultcodes.h"
#include "protocol/wire.h"

#include <qrencode.h>
#include <zint.h>

#include <memory>

#include <QJsonObject>

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {

constexpr int BlockCount = 256;
constexpr int BlockBytes = 64;
constexpr int QrQuietModules = 4;

// The register's answers that say why a code was not printed (a parameter out of its range is
// 51, as for any command).
constexpr int TooWide = 0x98;     // wider than the paper, the line or the graphics memory
constexpr int BadData = 0x9B;     // the data is not what the symbology encodes
constexpr int DataTooLong = 0x9C; // more data than the symbol can hold
constexpr int NoData = 0x34;      // nothing to encode

// Kinds of the two-dimensional commands.
enum Kind2D { Pdf417 = 0, DataMatrix = 1, Aztec = 2, QR = 3, Egais = 131 };

class BarcodeBlocks : public DeviceModule {
public:
    QString key() const override { return QStringLiteral("barcodeblocks"); }
    void reset(const ModelProfile&) override { blocks = QVector<QByteArray>(BlockCount); }
    QJsonValue save() const override { return {}; }
    void load(const QJsonValue&) override {}
    // Loaded blocks stay while programs come and go on a register that stays on.
    QJsonValue saveMemory() const override
    {
        QJsonObject o;
        for (int i = 0; i < blocks.size(); ++i)
            if (!blocks[i].isEmpty())
                o[QString::number(i)] = QString::fromLatin1(blocks[i].toBase64());
        return o.isEmpty() ? QJsonValue() : QJsonValue(o);
    }
    void loadMemory(const QJsonValue& value) override
    {
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool ok = false;
            const int i = it.key().toInt(&ok);
            if (ok && i >= 0 && i < BlockCount)
                blocks[i] = QByteArray::fromBase64(it.value().toString().toLatin1()).left(BlockBytes);
        }
    }
    QVector<QByteArray> blocks = QVector<QByteArray>(BlockCount);
};

// A symbol as dots, row by row, one byte a dot (non-zero burnt).
struct Dots {
    int width = 0;
    int height = 0;
    QByteArray dark;
    QString text; // what a human reads under a linear code; empty for matrix codes
};

// Valid UTF-8 with at least one character beyond ASCII.
bool isUtf8Text(const QByteArray& data)
{
    bool wide = false;
    for (qsizetype i = 0; i < data.size();) {
        const auto c = quint8(data[i]);
        int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (more < 0 || (more == 1 && c < 0xC2) || i + more >= data.size())
            return false;
        for (int k = 1; k <= more; ++k)
            if ((quint8(data[i + k]) & 0xC0) != 0x80)
                return false;
        wide = wide || more > 0;
        i += more + 1;
    }
    return wide;
}

// QR modules of the data, each a square of `module` dots with the quiet zone around.
// version 0 is automatic; level 0-3 is L, M, Q, H.
int qrDots(const QByteArray& data, int version, int level, int module, Dots& out)
{
    if (version < 0 || version > 40 || level < 0 || level > 3)
        return D_BADPARAM;
    // Text in UTF-8 says so (ECI 26), so that a phone does not read it in its default code page;
    // other bytes go as they are.
    QRcode* code = nullptr;
    if (QRinput* input = QRinput_new2(version, QRecLevel(QR_ECLEVEL_L + level))) {
        const bool utf8 = isUtf8Text(data);
        if ((!utf8 || QRinput_appendECIheader(input, 26) == 0)
            && QRinput_append(input, QR_MODE_8, int(data.size()), reinterpret_cast<const unsigned char*>(data.constData())) == 0)
            code = QRcode_encodeInput(input);
        QRinput_free(input);
    }
    // The library grows the version to fit the data; the register prints the version asked for.
    if (!code || (version > 0 && code->version != version)) {
        if (code)
            QRcode_free(code);
        return DataTooLong; // too much data for the version asked for
    }
    const int modules = code->width + 2 * QrQuietModules;
    out.width = out.height = modules * module;
    out.dark = QByteArray(qsizetype(out.width) * out.height, '\0');
    for (int y = 0; y < out.height; ++y) {
        const int my = y / module - QrQuietModules;
        for (int x = 0; x < out.width; ++x) {
            const int mx = x / module - QrQuietModules;
            if (mx >= 0 && my >= 0 && mx < code->width && my < code->width && (code->data[my * code->width + mx] & 1))
                out.dark[qsizetype(y) * out.width + x] = 1;
        }
    }
    QRcode_free(code);
    return 0;
}

// What libzint is asked for: the module is in dots, the height in dots (0: the symbology's own).
struct ZintJob {
    int symbology = 0;
    QByteArray data;
    int module = 2;
    int height = 0;
    int rowHeight = 0; // modules per row of a stacked symbol (PDF417); 0: the library's
    int option1 = -1;
    int option2 = 0;
    int option3 = 0;
    int rotate = 0;    // degrees
    int inputMode = DATA_MODE;
};

int zintDots(const ZintJob& job, Dots& out)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
    if (!s)
        return D_BADPARAM;
    s->symbology = job.symbology;
    // A raster module of the library is two pixels at scale 1.
    s->scale = float(job.module) / 2.0f;
    s->show_hrt = 0; // the printer prints the text in its own font
    s->output_options |= BARCODE_QUIET_ZONES;
    s->option_1 = job.option1;
    s->option_2 = job.option2;
    s->option_3 = job.option3;
    s->input_mode = job.inputMode;
    if (job.rowHeight > 0) {
        s->input_mode |= HEIGHTPERROW_MODE;
        s->height = float(job.rowHeight);
    } else if (job.height > 0) {
        s->height = float(job.height) / float(job.module);
    }
    // Warnings (an option the library overrode, a GS1 check digit that does not match) are
    // refusals too: the printer prints what was asked, or says why not.
    switch (ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(job.data.constData()), int(job.data.size()))) {
    case 0: break;
    case ZINT_ERROR_TOO_LONG: return DataTooLong;
    case ZINT_WARN_INVALID_OPTION:
    case ZINT_ERROR_INVALID_OPTION: return D_BADPARAM;
    default: return BadData;
    }
    if (ZBarcode_Buffer(s.get(), job.rotate) >= ZINT_ERROR || !s->bitmap)
        return BadData;
    out.width = s->bitmap_width;
    out.height = s->bitmap_height;
    out.dark = QByteArray(qsizetype(out.width) * out.height, '\0');
    for (qsizetype i = 0; i < out.dark.size(); ++i)
        out.dark[i] = s->bitmap[i * 3] < 128 ? 1 : 0;
    out.text = QString::fromUtf8(reinterpret_cast<const char*>(s->text));
    return 0;
}

int paperDots(const Device& d)
{
    return d.modelProfile().fonts.isEmpty() ? 576 : d.modelProfile().fonts.front().printWidth;
}

int paramInt(const Device& d, int number, int fallback)
{
    const ModelParam* p = d.modelProfile().param(number);
    return p ? int(p->value.toLongLong()) : fallback;
}

// Rows `width` dots wide with the symbol placed by the alignment (0 centre, 1 left, 2 right),
// bit 0 of each byte leftmost.
QByteArray placeRows(const Dots& s, int width, int alignment)
{
    const int left = alignment == 1 ? 0 : alignment == 2 ? width - s.width : (width - s.width) / 2;
    const int rowBytes = (width + 7) / 8;
    QByteArray rows(qsizetype(rowBytes) * s.height, '\0');
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.dark[qsizetype(y) * s.width + x]) {
                const int dot = left + x;
                char& b = rows[qsizetype(y) * rowBytes + dot / 8];
                b = char(quint8(b) | (1 << (dot % 8)));
            }
    return rows;
}

// The text of a linear code in a printer font, placed like the code.
void printText(Device& d, const QString& text, int font, int alignment)
{
    const int width = fontLineWidth(d, font);
    QString line = text.left(width);
    const int pad = width - int(line.size());
    if (alignment == 0)
        line = QString(pad / 2, u' ') + line;
    else if (alignment == 2)
        line = QString(pad, u' ') + line;
    d.printLine(line, font);
}

enum TextPlace { Above = 1, Below = 2 };

// The symbol on the receipt ribbon, `width` dots of paper at most, with its text where asked.
// The rows go as they are, or with each pair of bytes swapped as the line command does.
int printDots(Device& d, const Dots& s, int width, int alignment, int textPlaces, int font, bool swapBytes = false)
{
    if (s.width > width)
        return TooWide; // wider than the printer can print this way
    if (const int rc = printerReady(d))
        return rc;
    if (const Printer* printer = d.module<Printer>(); printer->beforeOtherLines)
        printer->beforeOtherLines();
    // Text waiting in the buffer goes first: the paper keeps the order of the commands.
    if (const int rc = flushPrinter(d))
        return rc;
    const bool withText = !s.text.isEmpty();
    if (withText && (textPlaces & Above))
        printText(d, s.text, font, alignment);
    TapeItem item;
    item.kind = TapeItem::Graphics;
    item.widthDots = width;
    item.image = placeRows(s, width, alignment);
    if (swapBytes)
        for (qsizetype i = 0; i + 1 < item.image.size(); i += 2)
            std::swap(item.image[i], item.image[i + 1]);
    d.module<PrintTape>()->append(std::move(item));
    if (withText && (textPlaces & Below))
        printText(d, s.text, font, alignment);
    d.markDirty();
    return 0;
}

// ---- Two-dimensional codes ----

// Dot sizes of square modules.
int moduleDots(int value, int fallback)
{
    if (value == 0)
        return fallback;
    return value >= 3 && value <= 8 ? value : -1;
}

// The five parameters by kind:
//   PDF417: columns 0-30 (0 auto), rows 0 or 3-90, module width 2-8 dots (0: 2), row height 2-8
//     modules (0: 3), error correction 0-8;
//   DataMatrix: encoding 0 (automatic), rotation 0-3 quarter turns, module 3-8 dots (0: 4), size
//     0-30 (0 automatic), unused;
//   Aztec: encoding 0, unused, module 3-8 dots (0: 4), size 0-36 (0 automatic), error
//     correction 0-4 (0 automatic);
//   QR and ЕГАИС: version 0-40 (0 auto), mask 0 (automatic), module 3-8 dots (0: 4), unused,
//     error correction 0-3.
int dots2D(int kind, const int p[5], const QByteArray& data, Dots& out)
{
    ZintJob job;
    job.data = data;
    switch (kind) {
    case QR:
    case Egais: {
        const int module = moduleDots(p[2], 4);
        if (module < 0 || p[1] != 0)
            return D_BADPARAM;
        return qrDots(data, p[0], p[4], module, out);
    }
    case Pdf417: {
        job.symbology = BARCODE_PDF417;
        job.module = p[2] == 0 ? 2 : p[2];
        job.rowHeight = p[3] == 0 ? 3 : p[3];
        if (p[0] > 30 || (p[1] != 0 && (p[1] < 3 || p[1] > 90)) || job.module < 2 || job.module > 8 || job.rowHeight < 2
            || job.rowHeight > 8 || p[4] > 8)
            return D_BADPARAM;
        job.option1 = p[4];
        job.option2 = p[0];
        job.option3 = p[1];
        break;
    }
    case DataMatrix:
        job.symbology = BARCODE_DATAMATRIX;
        job.module = moduleDots(p[2], 4);
        if (p[0] != 0 || p[1] > 3 || job.module < 0 || p[3] > 30)
            return D_BADPARAM;
        job.rotate = p[1] * 90;
        job.option2 = p[3];
        break;
    case Aztec:
        job.symbology = BARCODE_AZTEC;
        job.module = moduleDots(p[2], 4);
        if (p[0] != 0 || job.module < 0 || p[3] > 36 || p[4] > 4 || (p[3] != 0 && p[4] != 0))
            return D_BADPARAM; // a fixed size leaves no choice of error correction
        job.option1 = p[4] == 0 ? -1 : p[4];
        job.option2 = p[3];
        break;
    default:
        return D_NOTSUPPORTED; // not a kind this printer draws
    }
    return zintDots(job, out);
}

int print2D(Device& d, const Context& c, const QByteArray& data)
{
    const int kind = c.in.toInt(P::BarcodeType);
    const int p[5] = {c.in.toInt(P::BarcodeParameter1), c.in.toInt(P::BarcodeParameter2), c.in.toInt(P::BarcodeParameter3),
                      c.in.toInt(P::BarcodeParameter4), c.in.toInt(P::BarcodeParameter5)};
    const int alignment = c.in.toInt(P::BarcodeAlignment);
    if (kind != Pdf417 && kind != DataMatrix && kind != Aztec && kind != QR && kind != Egais)
        return D_NOTSUPPORTED;
    for (int v : p)
        if (v < 0 || v > 255)
            return D_BADPARAM;
    if (alignment < 0 || alignment > 2)
        return D_BADPARAM;
    if (data.isEmpty())
        return NoData;
    if (const int rc = printerReady(d))
        return rc;
    Dots s;
    if (const int rc = dots2D(kind, p, data, s))
        return rc;
    // PDF417 columns left to the printer: no more than the paper takes.
    if (kind == Pdf417 && p[0] == 0 && s.width > paperDots(d)) {
        int q[5] = {0, p[1], p[2], p[3], p[4]};
        const int module = p[2] == 0 ? 2 : p[2];
        constexpr int FixedModules = 17 + 17 + 17 + 18 + 4; // start, row indicators, stop, quiet zones
        q[0] = qBound(1, (paperDots(d) / module - FixedModules) / 17, 30);
        int rc = dots2D(kind, q, data, s);
        while (rc == 0 && s.width > paperDots(d) && q[0] > 1) {
            --q[0];
            rc = dots2D(kind, q, data, s);
        }
        if (rc)
            return rc;
    }
    return printDots(d, s, paperDots(d), alignment, 0, 1);
}

bool allDigits(const QByteArray& data)
{
    for (char ch : data)
        if (ch < '0' || ch > '9')
            return false;
    return true;
}

// What a kind takes: digits of a length (UPC, EAN, ITF, CODE32), a GTIN (the DataBar kinds of
// one number), GS1 element strings (the Expanded ones), or any text.
enum class Takes { Text, Digits, Pairs, Ean8, UpcE, Itf14, Gtin, Gs1 };
struct Form {
    Takes takes;
    int minLength = 0, maxLength = 0; // digits; 0: any length
};
// GS1's check digit of the digits before it.
char checkDigit(const QByteArray& digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += (digits[digits.size() - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
    return char('0' + (10 - sum % 10) % 10);
}

bool checkDigitRight(const QByteArray& withCheck) { return checkDigit(withCheck.chopped(1)) == withCheck.back(); }

// A UPC-A number (11 digits, no check digit) zero-suppressed: the number system and UPC-E's six
// digits; empty when the number has no UPC-E form.
QByteArray upcE(const QByteArray& a)
{
    if (a[0] != '0' && a[0] != '1')
        return {};
    const QByteArray m = a.mid(1, 5), p = a.mid(6, 5);
    QByteArray body;
    if (m[2] <= '2' && m.endsWith("00") && p.startsWith("00"))
        body = m.left(2) + p.right(3) + m[2];
    else if (m.endsWith("00") && p.startsWith("000"))
        body = m.left(3) + p.right(2) + '3';
    else if (m.endsWith('0') && p.startsWith("0000"))
        body = m.left(4) + p.right(1) + '4';
    else if (p.startsWith("0000") && p[4] >= '5')
        body = m + p[4];
    else
        return {};
    return a.left(1) + body;
}

// The data as the kind's encoder takes it, from the forms its users type: 0, or why not.
int formData(const Form& k, QByteArray& data, int& inputMode)
{
    if (data.isEmpty())
        return NoData;
    switch (k.takes) {
    case Takes::Text:
        return 0;
    case Takes::Digits:
    case Takes::Pairs:
    case Takes::Ean8:
    case Takes::UpcE:
    case Takes::Itf14:
        if (!allDigits(data))
            return BadData;
        if (data.size() < k.minLength || (k.maxLength && data.size() > k.maxLength))
            return k.maxLength && data.size() > k.maxLength ? DataTooLong : BadData;
        switch (k.takes) {
        case Takes::UpcE: // its six digits, with the number system, the check digit; or the UPC-A number
            if (data.size() == 6)
                data.prepend('0');
            else if (data.size() == 8 && !checkDigitRight(data))
                return BadData;
            else if (data.size() == 9 || data.size() == 10)
                return BadData;
            else if (data.size() >= 11) {
                if (data.size() == 12 && !checkDigitRight(data))
                    return BadData;
                // A number that has no UPC-E form prints its number system and the six
                // digits that follow, as seven digits typed would.
                const QByteArray suppressed = upcE(data.left(11));
                data = suppressed.isEmpty() ? data.left(7) : suppressed;
            }
            return 0;
        case Takes::Ean8: // seven digits, or eight with the check digit
        case Takes::Itf14: // a GTIN of thirteen digits, or fourteen with the check digit
            if (data.size() == k.maxLength) {
                if (!checkDigitRight(data))
                    return BadData;
                data.chop(1);
            }
            return 0;
        case Takes::Pairs:
            return data.size() % 2 ? BadData : 0; // digits go in pairs
        default:
            return 0;
        }
    case Takes::Gtin:
        // "(01)" and the GTIN, or the GTIN alone: up to 13 digits without the check digit, or 14 with it.
        if (data.startsWith("(01)"))
            data = data.mid(4);
        else if (data.startsWith("[01]"))
            data = data.mid(4);
        if (!allDigits(data))
            return BadData;
        if (data.size() > 14)
            return DataTooLong;
        return data.size() == 14 && !checkDigitRight(data) ? BadData : 0;
    case Takes::Gs1:
        // Element strings with their AIs in parentheses or brackets; digits alone are a GTIN.
        if (data.startsWith('(')) {
            inputMode = GS1_MODE | GS1PARENS_MODE;
            return 0;
        }
        if (data.startsWith('[')) {
            inputMode = GS1_MODE;
            return 0;
        }
        if (!allDigits(data))
            return BadData;
        if (data.size() > 14)
            return DataTooLong;
        if (data.size() == 14) {
            if (!checkDigitRight(data))
                return BadData;
        } else {
            data = data.rightJustified(13, '0');
            data += checkDigit(data);
        }
        data.prepend("[01]");
        inputMode = GS1_MODE;
        return 0;
    }
    return 0;
}
// ---- Linear codes of the graphics and line commands ----

// The kinds of the graphics and line commands, by number.
enum Way { ByLines = 1, ByGraphics = 2, Both = 3 };
struct GraphKind {
    int symbology; // 0: QR through its own encoder
    int ways;
    bool matrix;
    Form form = {Takes::Text};
};
const GraphKind GraphKinds[] = {
    {BARCODE_CODE128, ByLines, false},                          // 0 Code128 A
    {BARCODE_CODE128B, ByLines, false},                         // 1 Code128 B
    {BARCODE_CODE128, ByLines, false},                          // 2 Code128 C
    {0, ByGraphics, true},                                      // 3 QR
    {BARCODE_CODE128, Both, false},                             // 4 Code128, subsets chosen to fit
    {BARCODE_CODE39, Both, false},                              // 5
    {BARCODE_CODE93, Both, false},                              // 6
    {BARCODE_ITF14, Both, false, {Takes::Itf14, 13, 14}},       // 7
    {BARCODE_UPCA, Both, false, {Takes::Digits, 11, 12}},       // 8
    {BARCODE_UPCE, Both, false, {Takes::UpcE, 6, 12}},          // 9
    {BARCODE_PDF417, ByGraphics, true},                         // 10
    {BARCODE_AZTEC, ByGraphics, true},                          // 11
    {BARCODE_C25INTER, Both, false, {Takes::Pairs, 2, 0}},      // 12 Interleaved 2 of 5
};

// The characters a Code 128 subset holds: A upper case and control codes, B printable ASCII,
// C pairs of digits.
bool fitsSubset(int kind, const QByteArray& data)
{
    for (char ch : data) {
        const auto u = quint8(ch);
        if ((kind == 0 && u > 0x5F) || (kind == 1 && (u < 0x20 || u > 0x7F)))
            return false;
    }
    return kind != 2 || (allDigits(data) && data.size() % 2 == 0);
}

int graphKindDots(int kind, int way, const Context& c, Dots& out)
{
    if (kind < 0 || kind >= int(std::size(GraphKinds)) || !(GraphKinds[kind].ways & way))
        return D_NOTSUPPORTED; // no such kind, or not drawn this way
    const GraphKind& k = GraphKinds[kind];
    QByteArray data = wire::barcodeBytes(c.in.toString(P::BarCode));
    const int module = c.in.toInt(P::BarWidth);
    const int height = c.in.toInt(P::LineNumber);
    if (module < 1 || module > 8 || (!k.matrix && (height < 1 || height > 1199)))
        return D_BADPARAM;
    ZintJob job;
    if (const int rc = formData(k.form, data, job.inputMode))
        return rc;
    if (kind <= 2 && !fitsSubset(kind, data))
        return BadData;
    if (k.symbology == 0)
        return qrDots(data, 0, 1, module, out);
    job.symbology = k.symbology;
    job.data = data;
    job.module = module;
    if (k.symbology == BARCODE_PDF417)
        job.rowHeight = 3;
    else if (!k.matrix)
        job.height = height;
    const int rc = zintDots(job, out);
    if (k.matrix)
        out.text.clear();
    else if (out.text.isEmpty())
        out.text = QString::fromLatin1(data);
    return rc;
}

int textPlacesOf(int printText)
{
    // None, under, over, under and over.
    static constexpr int places[] = {0, Below, Above, Above | Below};
    return printText >= 0 && printText <= 3 ? places[printText] : -1;
}

// ---- The printer's own barcode command ----

struct PrinterKind {
    int code;
    int symbology;
    Form form;
};
const PrinterKind PrinterKinds[] = {
    {0, BARCODE_UPCA, {Takes::Digits, 11, 12}},   {1, BARCODE_UPCE, {Takes::UpcE, 6, 12}},
    {2, BARCODE_EANX, {Takes::Digits, 12, 13}},   {3, BARCODE_EANX, {Takes::Ean8, 7, 8}},
    {4, BARCODE_CODE39, {Takes::Text}},           {5, BARCODE_C25INTER, {Takes::Pairs, 2, 0}},
    {6, BARCODE_CODABAR, {Takes::Text}},          {7, BARCODE_CODE93, {Takes::Text}},
    {8, BARCODE_CODE128, {Takes::Text}},          {10, BARCODE_PDF417, {Takes::Text}},
    {11, BARCODE_DBAR_OMN, {Takes::Gtin}},        {12, BARCODE_DBAR_OMN, {Takes::Gtin}},
    {13, BARCODE_DBAR_LTD, {Takes::Gtin}},        {14, BARCODE_DBAR_EXP, {Takes::Gs1}},
    {15, BARCODE_DBAR_STK, {Takes::Gtin}},        {16, BARCODE_DBAR_OMNSTK, {Takes::Gtin}},
    {17, BARCODE_DBAR_EXPSTK, {Takes::Gs1}},      {20, BARCODE_CODE32, {Takes::Digits, 1, 8}},
};


constexpr int GS1TruncatedCode = 12;
constexpr int GS1TruncatedHeight = 13; // modules

const PrinterKind* printerKind(int code)
{
    for (const PrinterKind& k : PrinterKinds)
        if (k.code == code)
            return &k;
    return nullptr;
}

} // namespace

void registerBarcodeCommands(Device& d)
{
    auto& m = d.addModule(std::make_unique<BarcodeBlocks>());

    d.addCommand(MethodId::LoadBlockData, Access::Operator, [&m](Context& c) {
        const int n = c.in.toInt(P::BlockNumber);
        const auto data = wire::fromHex(c.in.toString(P::BlockDataHex));
        if (n < 0 || n >= BlockCount || !data || data->isEmpty() || data->size() > BlockBytes)
            return int(D_BADPARAM);
        m.blocks[n] = *data;
        return 0;
    });

    d.addCommand(MethodId::Print2DBarcode, Access::Operator, [&d, &m](Context& c) {
        const int first = c.in.toInt(P::BarcodeStartBlockNumber);
        const int length = c.in.toInt(P::BarcodeDataLength);
        if (first < 0 || first >= BlockCount || length < 1 || length > (BlockCount - first) * BlockBytes)
            return int(D_BADPARAM);
        QByteArray data;
        for (int b = first; data.size() < length; ++b) {
            QByteArray block = m.blocks[b];
            block.append(QByteArray(BlockBytes - block.size(), '\0'));
            data += block;
        }
        return print2D(d, c, data.left(length));
    });

    // From the string, or from the hex blocks when they came instead.
    d.addCommand(MethodId::LoadAndPrint2DBarcode, Access::Operator, [&d](Context& c) {
        QByteArray data = wire::barcodeBytes(c.in.toString(P::BarCode));
        if (data.isEmpty()) {
            const auto hex = wire::fromHex(c.in.toString(P::BlockDataHex));
            if (!hex)
                return int(D_BADPARAM);
            data = *hex;
        }
        return print2D(d, c, data);
    });

    // Drawn into the graphics memory from FirstLineNumber, then printed from it.
    d.addCommand(MethodId::PrintBarcodeGraph, Access::Operator, [&d](Context& c) {
        const int places = textPlacesOf(c.in.toInt(P::PrintBarcodeText));
        const int alignment = c.in.toInt(P::BarcodeAlignment);
        if (places < 0 || alignment < 0 || alignment > 2)
            return int(D_BADPARAM);
        Dots s;
        if (const int rc = graphKindDots(c.in.toInt(P::BarcodeType), ByGraphics, c, s))
            return rc;
        if (s.width > GraphicsMemoryDots)
            return TooWide; // wider than the graphics memory
        if (const int rc = printerReady(d))
            return rc;
        if (const int rc = storeGraphicsRows(d, c.in.toInt(P::FirstLineNumber), placeRows(s, GraphicsMemoryDots, 1), s.height))
            return rc;
        return printDots(d, s, paperDots(d), alignment, places, 1);
    });

    // Row by row as dot lines no longer than the printer's line.
    d.addCommand(MethodId::PrintBarcodeLine, Access::Operator, [&d](Context& c) {
        const int places = textPlacesOf(c.in.toInt(P::PrintBarcodeText));
        const int alignment = c.in.toInt(P::BarcodeAlignment);
        if (places < 0 || alignment < 0 || alignment > 2)
            return int(D_BADPARAM);
        Dots s;
        if (const int rc = graphKindDots(c.in.toInt(P::BarcodeType), ByLines, c, s))
            return rc;
        const int line = qMin(paperDots(d), paramInt(d, 55, 72) * 8);
        return printDots(d, s, line, alignment, places, 1, c.in.toBool(P::LineSwapBytes));
    });

    // EAN-13 of twelve digits (the check digit added) or thirteen (the check digit checked).
    d.addCommand(MethodId::PrintBarCode, Access::Operator, [&d](Context& c) {
        QByteArray data = wire::barcodeBytes(c.in.toString(P::BarCode));
        ZintJob job;
        if (const int rc = formData({Takes::Digits, 12, 13}, data, job.inputMode))
            return rc;
        job.symbology = BARCODE_EANX;
        job.data = data;
        job.module = 2;
        job.height = 80;
        Dots s;
        if (const int rc = zintDots(job, s))
            return rc;
        return printDots(d, s, paperDots(d), 0, Below, 1);
    });

    // The printer's own command: height 1-255 dots, module 2-6 dots, the human readable text
    // none/above/below/both in font A or B (the register's fonts 1 and 2).
    d.addCommand(MethodId::PrintBarcodeUsingPrinter, Access::Operator, [&d](Context& c) {
        const PrinterKind* k = printerKind(c.in.toInt(P::BarcodeType));
        if (!k)
            return int(D_NOTSUPPORTED);
        const int height = c.in.toInt(P::LineNumber);
        const int module = c.in.toInt(P::BarWidth);
        const int hri = c.in.toInt(P::HRIPosition);
        const int fontType = c.in.toInt(P::FontType); // 0 or 1: font A or B
        const int font = fontType >= 0 && fontType <= 1 ? fontType + 1 : 0;
        QByteArray data = wire::barcodeBytes(c.in.toString(P::BarCode));
        if (height < 1 || height > 255 || module < 2 || module > 6 || hri < 0 || hri > 3 || font < 1 || font > 2
            || fontLineWidth(d, font) <= 0)
            return int(D_BADPARAM);
        ZintJob job;
        if (const int rc = formData(k->form, data, job.inputMode))
            return rc;
        job.symbology = k->symbology;
        job.data = data;
        job.module = module;
        if (k->code == GS1TruncatedCode)
            job.height = GS1TruncatedHeight * module;
        else if (k->symbology == BARCODE_PDF417)
            job.rowHeight = 3;
        else if (k->symbology != BARCODE_DBAR_STK && k->symbology != BARCODE_DBAR_OMNSTK && k->symbology != BARCODE_DBAR_EXPSTK)
            job.height = height;
        Dots s;
        if (const int rc = zintDots(job, s))
            return rc;
        if (k->symbology == BARCODE_PDF417)
            s.text.clear();
        // 1 above, 2 below, 3 both.
        return printDots(d, s, paperDots(d), 0, hri == 1 ? Above : hri == 2 ? Below : hri == 3 ? Above | Below : 0, font);
    });
}

} // namespace vkkt
