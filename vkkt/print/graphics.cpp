// The printer's graphics memory: dot lines loaded by number, printed by range. The memory is
// RAM, as on the register: a restart empties it.
#include "vkkt/print/printer.h"
#include "vkkt/print/tape.h"
#include "vkkt/core/commands.h"
#include "vkkt/service/peripherals.h"
#include "protocol/resultcodes.h"
#include "protocol/wire.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {

// One memory: Lines lines of at most Bytes bytes each, numbered from the model's first graphics
// line (0 or 1). A range prints as wide as its longest line, and at least Printed bytes.
struct GraphicsBuffer {
    int lines;
    int bytes;
    int printed;
    int base = 1;
    QVector<QByteArray> data;
    GraphicsBuffer(int l, int b, int p = 0, int first = 1) : lines(l), bytes(b), printed(p ? p : b), base(first) {}
    int last() const { return base + lines - 1; }
    // In 64 bits: a first line near the top of int would wrap round and pass.
    bool contains(int first, int count) const { return first >= base && count >= 1 && qint64(first) + count - 1 <= last(); }
    void put(int number, const QByteArray& line)
    {
        if (data.size() < lines)
            data.resize(lines);
        data[number - base] = line.left(bytes);
    }
    QByteArray row(int number, int width) const
    {
        QByteArray l = number - base < data.size() ? data[number - base] : QByteArray();
        l.append(QByteArray(width - l.size(), '\0'));
        return l;
    }
    int width(int first, int last) const
    {
        int w = printed;
        for (int n = first; n <= last && n - base < data.size(); ++n)
            w = qMax(w, int(data[n - base].size()));
        return w;
    }
};

class Graphics : public DeviceModule {
public:
    static constexpr int BasicLines = 200;
    static constexpr int ExtendedLines = 1200;
    static constexpr int LineBytes = 40;
    static constexpr int WideBytes = 64;

    QString key() const override { return QStringLiteral("graphics"); }
    void reset(const ModelProfile& profile) override
    {
        const ModelParam* firstLine = profile.param(27);
        const int first = firstLine ? qBound(0, int(firstLine->value.toLongLong()), 1) : 1;
        basic = {BasicLines, LineBytes, 0, first};
        extended = {ExtendedLines, LineBytes, 0, first};
        // The wide memory takes lines as long as the model's widest dot line.
        const ModelParam* maxWidth = profile.param(55);
        wide = {ExtendedLines, qMax(int(WideBytes), maxWidth ? int(maxWidth->value.toLongLong()) : 0), WideBytes, first};
        last512 = &wide;
    }
    QJsonValue save() const override { return {}; }
    void load(const QJsonValue&) override {}
    // The memory stays loaded while programs come and go on a register that stays on.
    QJsonValue saveMemory() const override
    {
        QJsonObject o;
        const std::pair<const char*, const GraphicsBuffer*> all[] = {{"basic", &basic}, {"extended", &extended}, {"wide", &wide}};
        for (const auto& [name, b] : all) {
            if (std::none_of(b->data.begin(), b->data.end(), [](const QByteArray& l) { return !l.isEmpty(); }))
                continue;
            QJsonArray lines;
            for (const QByteArray& l : b->data)
                lines.append(QString::fromLatin1(l.toBase64()));
            o[QLatin1String(name)] = lines;
        }
        return o.isEmpty() ? QJsonValue() : QJsonValue(o);
    }
    void loadMemory(const QJsonValue& value) override
    {
        const QJsonObject o = value.toObject();
        const std::pair<const char*, GraphicsBuffer*> all[] = {{"basic", &basic}, {"extended", &extended}, {"wide", &wide}};
        for (const auto& [name, b] : all) {
            QVector<QByteArray> data;
            for (const QJsonValue& v : o.value(QLatin1String(name)).toArray()) {
                if (data.size() >= b->lines)
                    break;
                data.append(QByteArray::fromBase64(v.toString().toLatin1()).left(b->bytes));
            }
            b->data = data;
        }
    }

    GraphicsBuffer basic{BasicLines, LineBytes};
    GraphicsBuffer extended{ExtendedLines, LineBytes};
    GraphicsBuffer wide{ExtendedLines, WideBytes};
    // The memory the 512 loader filled last: its print command names none and prints that one.
    GraphicsBuffer* last512 = &wide;
};

constexpr int NoPicture = 0x99; // nothing loaded where the print command looks
constexpr int MaxLineRepeat = 0xFFFF; // the repeat count is two bytes of the frame
constexpr int MaxItemBytes = 32 * 1024;

int paramInt(const Device& d, int number, int fallback)
{
    const ModelParam* p = d.modelProfile().param(number);
    return p ? int(p->value.toLongLong()) : fallback;
}

int printWidthDots(const Device& d)
{
    return d.modelProfile().fonts.isEmpty() ? 576 : d.modelProfile().fonts.front().printWidth;
}

// The data of a command that loads lines: what fits in one command of the register.
int checkLength(const Device& d, const QByteArray& data, int overhead)
{
    if (data.isEmpty())
        return D_BADPARAM;
    if (data.size() + overhead > paramInt(d, 53, 250))
        return D_BADLENGTH;
    return 0;
}

// Loads consecutive lines from `first`: the data is cut into lines of the buffer's width, the
// last one padded.
int loadLines(GraphicsBuffer& b, int first, const QByteArray& data, int lineBytes)
{
    const int count = int((data.size() + lineBytes - 1) / lineBytes);
    if (!b.contains(first, count))
        return D_BADPARAM;
    for (int i = 0; i < count; ++i)
        b.put(first + i, data.mid(qsizetype(i) * lineBytes, lineBytes));
    return 0;
}

// Rows of dots scaled: each dot HorizScale dots wide, each row VertScale rows high.
QByteArray scaleRows(const GraphicsBuffer& b, int first, int last, int vert, int horiz, int& widthDots)
{
    const int srcBytes = b.width(first, last);
    const int srcDots = srcBytes * 8;
    widthDots = srcDots * horiz;
    const int outBytes = (widthDots + 7) / 8;
    QByteArray out;
    out.reserve(qsizetype(outBytes) * (last - first + 1) * vert);
    for (int n = first; n <= last; ++n) {
        const QByteArray src = b.row(n, srcBytes);
        if (horiz == 1) {
            out.append(src.repeated(vert));
            continue;
        }
        QByteArray row(outBytes, '\0');
        for (int x = 0; x < srcDots; ++x)
            if (quint8(src[x / 8]) & (1 << (x % 8)))
                for (int k = 0; k < horiz; ++k) {
                    const int dx = x * horiz + k;
                    row[dx / 8] = char(quint8(row[dx / 8]) | (1 << (dx % 8)));
                }
        for (int k = 0; k < vert; ++k)
            out.append(row);
    }
    return out;
}

// Rows of rowBytes bytes placed in the middle of rows paperDots wide.
QByteArray centredRows(const QByteArray& rows, int rowBytes, int paperDots)
{
    const int outBytes = (paperDots + 7) / 8;
    const int shift = (paperDots - rowBytes * 8) / 2;
    const qsizetype count = rowBytes ? rows.size() / rowBytes : 0;
    QByteArray out(outBytes * count, '\0');
    for (qsizetype y = 0; y < count; ++y)
        for (int x = 0; x < rowBytes * 8; ++x)
            if (quint8(rows[y * rowBytes + x / 8]) & (1 << (x % 8))) {
                const int dot = x + shift;
                out[y * outBytes + dot / 8] = char(quint8(out[y * outBytes + dot / 8]) | (1 << (dot % 8)));
            }
    return out;
}

int printGraphics(Device& d, const GraphicsBuffer& b, int first, int last, int vert, int horiz, int stations)
{
    if (first < b.base || last < first || last > b.last())
        return D_BADPARAM;
    if (vert < 1 || vert > 255 || horiz < 1 || horiz > 255)
        return D_BADPARAM;
    if (b.width(first, last) * 8 * horiz > printWidthDots(d))
        return D_BADPARAM; // wider than the paper
    if (stations == 0)
        return D_BADPARAM;
    if (const int rc = printerReady(d))
        return rc;
    // Text waiting in the buffer goes first: the paper keeps the order of the commands.
    if (const int rc = flushPrinter(d))
        return rc;
    if (!(stations & Printer::Receipt))
        return 0;
    TapeItem item;
    item.kind = TapeItem::Graphics;
    item.image = scaleRows(b, first, last, vert, horiz, item.widthDots);
    // The 320 dots of the older memories print in the middle of a wider head: a picture centred
    // in them is centred on the paper.
    const int paper = printWidthDots(d);
    if (b.bytes == Graphics::LineBytes && item.widthDots < paper) {
        item.image = centredRows(item.image, item.widthDots / 8, paper);
        item.widthDots = paper;
    }
    d.module<PrintTape>()->append(std::move(item));
    d.markDirty();
    return 0;
}

// LineData, or the hex text when no bytes came.
QByteArray lineBytes(const Context& c, bool& ok)
{
    ok = true;
    const QByteArray data = c.in.toBytes(P::LineData);
    if (!data.isEmpty())
        return data;
    const auto hex = wire::fromHex(c.in.toString(P::LineDataHex));
    ok = hex.has_value();
    return hex.value_or(QByteArray());
}

} // namespace

int storeGraphicsRows(Device& d, int first, const QByteArray& rows, int count)
{
    Graphics& g = *d.module<Graphics>();
    static_assert(Graphics::WideBytes * 8 == GraphicsMemoryDots);
    // Barcodes are drawn 512 dots wide, whatever wider lines the memory takes from a loader.
    const int rowBytes = GraphicsMemoryDots / 8;
    if (rows.size() != qsizetype(count) * rowBytes)
        return D_BADPARAM;
    if (const int rc = loadLines(g.wide, first, rows, rowBytes))
        return rc;
    g.last512 = &g.wide;
    return 0;
}

void registerGraphicsCommands(Device& d)
{
    auto& g = d.addModule(std::make_unique<Graphics>());

    d.addCommand(MethodId::LoadLineData, Access::Operator, [&d, &g](Context& c) {
        const QByteArray data = c.in.toBytes(P::LineData);
        const int line = c.in.toInt(P::LineNumber);
        if (const int rc = checkLength(d, data, 10))
            return rc;
        if (!g.basic.contains(line, 1))
            return int(D_BADPARAM);
        g.basic.put(line, data); // a longer line is cut to the memory's width
        return 0;
    });

    d.addCommand(MethodId::LoadLineDataEx, Access::Operator, [&d, &g](Context& c) {
        const QByteArray data = c.in.toBytes(P::LineData);
        if (const int rc = checkLength(d, data, 10))
            return rc;
        // A model without block graphics takes one line a command.
        const ModelParam* blocks = d.modelProfile().param(51);
        if (data.size() > Graphics::LineBytes && !(blocks && blocks->value.toBool()))
            return int(D_BADLENGTH);
        return loadLines(g.extended, c.in.toInt(P::LineNumber), data, Graphics::LineBytes);
    });

    // The whole picture in one command: no command length applies.
    d.addCommand(MethodId::WideLoadLineData, Access::Operator, [&g](Context& c) {
        const QByteArray data = c.in.toBytes(P::LineData);
        if (data.isEmpty())
            return int(D_BADPARAM);
        return loadLines(g.extended, c.in.toInt(P::LineNumber), data, Graphics::LineBytes);
    });

    d.addCommand(MethodId::LoadGraphics512, Access::Operator, [&d, &g](Context& c) {
        const QByteArray data = c.in.toBytes(P::LineData);
        const int length = c.in.toInt(P::LineLength);
        const int count = c.in.toInt(P::LineNumber);
        const int type = c.in.toInt(P::GraphBufferType);
        if (type != 0 && type != 1)
            return int(D_BADPARAM);
        GraphicsBuffer& b = type == 0 ? g.extended : g.wide;
        if (length < 1 || length > b.bytes || count < 1 || data.size() != qsizetype(length) * count)
            return int(D_BADPARAM);
        if (const int rc = checkLength(d, data, 12))
            return rc;
        if (const int rc = loadLines(b, c.in.toInt(P::FirstLineNumber), data, length))
            return rc;
        g.last512 = &b;
        return 0;
    });

    d.addCommand(MethodId::Draw, Access::Operator, [&d, &g](Context& c) {
        return printGraphics(d, g.basic, c.in.toInt(P::FirstLineNumber), c.in.toInt(P::LastLineNumber), 1, 1, Printer::Receipt);
    });
    d.addCommand(MethodId::DrawEx, Access::Operator, [&d, &g](Context& c) {
        return printGraphics(d, g.extended, c.in.toInt(P::FirstLineNumber), c.in.toInt(P::LastLineNumber), 1, 1, stationsOf(c));
    });
    d.addCommand(MethodId::DrawScale, Access::Operator, [&d, &g](Context& c) {
        return printGraphics(d, g.extended, c.in.toInt(P::FirstLineNumber), c.in.toInt(P::LastLineNumber), c.in.toInt(P::VertScale),
                             c.in.toInt(P::HorizScale), stationsOf(c));
    });
    d.addCommand(MethodId::PrintGraphics512, Access::Operator, [&d, &g](Context& c) {
        const GraphicsBuffer& b = *g.last512;
        const int first = c.in.toInt(P::FirstLineNumber), last = c.in.toInt(P::LastLineNumber);
        // A range the loader never filled is no picture: refused, not printed blank.
        bool loaded = false;
        for (int n = qMax(first, b.base); n <= last && n - b.base < b.data.size() && !loaded; ++n)
            loaded = !b.data[n - b.base].isEmpty();
        if (first >= b.base && last >= first && last <= b.last() && !loaded)
            return NoPicture;
        return printGraphics(d, b, first, last, c.in.toInt(P::VertScale), c.in.toInt(P::HorizScale), stationsOf(c));
    });

    // One raw line of dots, repeated LineNumber times.
    d.addCommand(MethodId::PrintLine, Access::Operator, [&d](Context& c) {
        bool ok = false;
        const QByteArray data = lineBytes(c, ok);
        const int repeat = c.in.toInt(P::LineNumber);
        const int maxBytes = paramInt(d, 55, 72);
        if (!ok || data.isEmpty() || data.size() > maxBytes || repeat < 1 || repeat > MaxLineRepeat)
            return int(D_BADPARAM);
        if (data.size() * 8 > printWidthDots(d))
            return int(D_BADPARAM);
        const int stations = stationsOf(c);
        if (stations == 0)
            return int(D_BADPARAM);
        if (const int rc = printerReady(d))
            return rc;
        if (const int rc = flushPrinter(d))
            return rc;
        if (!(stations & Printer::Receipt))
            return 0;
        QByteArray row = data;
        if (c.in.toBool(P::LineSwapBytes))
            for (qsizetype i = 0; i + 1 < row.size(); i += 2)
                std::swap(row[i], row[i + 1]);
        // Many repeats are a long stretch of paper: it goes on the tape in pieces a reader takes.
        const int perItem = qMax(1, MaxItemBytes / int(row.size()));
        for (int done = 0; done < repeat; done += perItem) {
            TapeItem item;
            item.kind = TapeItem::Graphics;
            item.widthDots = int(row.size()) * 8;
            item.image = row.repeated(qMin(perItem, repeat - done));
            d.module<PrintTape>()->append(std::move(item));
        }
        d.markDirty();
        return 0;
    });
}

} // namespace vkkt
