// Two-dimensional codes of the printer: QR (and the ЕГАИС code, a QR of its own) drawn as dots
// from a string or from the data blocks loaded before. The block memory is RAM like the graphics.
#include "vkkt/print/printer.h"
#include "vkkt/print/tape.h"
#include "vkkt/core/commands.h"
#include "vkkt/service/peripherals.h"
#include "protocol/resultcodes.h"
#include "protocol/wire.h"

#include <qrencode.h>

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {

constexpr int BlockCount = 256;
constexpr int BlockBytes = 64;
constexpr int TypeQR = 3;
constexpr int TypeEgais = 131;
constexpr int QuietModules = 4;

class BarcodeBlocks : public DeviceModule {
public:
    QString key() const override { return QStringLiteral("barcodeblocks"); }
    void reset(const ModelProfile&) override { blocks = QVector<QByteArray>(BlockCount); }
    QJsonValue save() const override { return {}; }
    void load(const QJsonValue&) override {}
    QVector<QByteArray> blocks = QVector<QByteArray>(BlockCount);
};

struct Symbol {
    int width = 0; // modules
    QVector<bool> dark;
};

// QR modules of the data; parameters: 1 version (0 auto), 5 error correction 0-3.
int encodeQr(const QByteArray& data, int version, int level, Symbol& s)
{
    if (version < 0 || version > 40 || level < 0 || level > 3)
        return D_BADPARAM;
    QRcode* code = QRcode_encodeData(int(data.size()), reinterpret_cast<const unsigned char*>(data.constData()), version,
                                     QRecLevel(QR_ECLEVEL_L + level));
    // The library grows the version to fit the data; the register prints the version asked for.
    if (!code || (version > 0 && code->version != version)) {
        if (code)
            QRcode_free(code);
        return D_BADPARAM; // too much data for the version asked for
    }
    s.width = code->width;
    s.dark.resize(code->width * code->width);
    for (int i = 0; i < code->width * code->width; ++i)
        s.dark[i] = code->data[i] & 1;
    QRcode_free(code);
    return 0;
}

// The symbol as rows of dots, each module a square of `module` dots, with its quiet zone, placed
// on the paper by the alignment (0 centre, 1 left, 2 right).
int printSymbol(Device& d, const Symbol& s, int module, int alignment)
{
    const int paper = d.modelProfile().fonts.isEmpty() ? 576 : d.modelProfile().fonts.front().printWidth;
    const int size = (s.width + 2 * QuietModules) * module;
    if (size > paper)
        return D_BADPARAM; // wider than the paper
    if (alignment < 0 || alignment > 2)
        return D_BADPARAM;
    const int left = alignment == 1 ? 0 : alignment == 2 ? paper - size : (paper - size) / 2;
    const int rowBytes = (paper + 7) / 8;
    TapeItem item;
    item.kind = TapeItem::Graphics;
    item.widthDots = paper;
    item.image = QByteArray(qsizetype(rowBytes) * size, '\0');
    for (int y = 0; y < size; ++y) {
        const int my = y / module - QuietModules;
        for (int x = 0; x < size; ++x) {
            const int mx = x / module - QuietModules;
            if (mx < 0 || my < 0 || mx >= s.width || my >= s.width || !s.dark[my * s.width + mx])
                continue;
            const int dot = left + x;
            char& b = item.image[qsizetype(y) * rowBytes + dot / 8];
            b = char(quint8(b) | (1 << (dot % 8)));
        }
    }
    if (const int rc = flushPrinter(d))
        return rc;
    d.module<PrintTape>()->append(std::move(item));
    d.markDirty();
    return 0;
}

int print2D(Device& d, const Context& c, const QByteArray& data)
{
    const int type = c.in.toInt(P::BarcodeType);
    if (type != TypeQR && type != TypeEgais)
        return D_NOTSUPPORTED; // other symbologies: not on this printer
    if (data.isEmpty())
        return D_BADPARAM;
    int module = c.in.toInt(P::BarcodeParameter3);
    if (module == 0)
        module = 4;
    if (module < 3 || module > 8)
        return D_BADPARAM;
    if (const int rc = printerReady(d))
        return rc;
    Symbol s;
    if (const int rc = encodeQr(data, c.in.toInt(P::BarcodeParameter1), c.in.toInt(P::BarcodeParameter5), s))
        return rc;
    return printSymbol(d, s, module, c.in.toInt(P::BarcodeAlignment));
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
}

} // namespace vkkt
