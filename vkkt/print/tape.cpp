#include "vkkt/print/tape.h"
#include "protocol/resultcodes.h"
#include "protocol/wire.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vkkt {

using namespace zelmor;

void PrintTape::reset(const ModelProfile&)
{
    m_items.clear();
    m_total = 0;
}

void PrintTape::clear()
{
    m_items.clear();
}

void PrintTape::append(TapeItem item)
{
    m_items.push_back(std::move(item));
    ++m_total;
    if (m_items.size() > MaxItems)
        m_items.remove(0, m_items.size() - MaxItems);
}

QStringList PrintTape::textLines() const
{
    QStringList out;
    for (const TapeItem& i : m_items)
        if (i.kind == TapeItem::Text)
            out << i.text;
        else if (i.kind == TapeItem::Cut)
            out << QStringLiteral("----");
    return out;
}

TapeChunk PrintTape::chunk(qint64 from, const ModelProfile& profile, int maxBytes) const
{
    TapeChunk c;
    if (!profile.fonts.isEmpty())
        c.printWidth = profile.fonts.front().printWidth;
    for (const FontMetrics& f : profile.fonts)
        c.fonts.append({f.charWidth, f.charHeight});
    c.total = m_total;
    const qint64 kept = m_items.size();
    const qint64 firstKept = m_total - kept;
    from = qBound(firstKept, from, m_total);
    c.first = from;
    int bytes = 0;
    for (qint64 i = from - firstKept; i < kept; ++i) {
        const TapeItem& it = m_items[int(i)];
        bytes += 8 + int(it.text.size()) * 3 + int(it.image.size());
        if (bytes > maxBytes && !c.items.isEmpty())
            break;
        c.items.append(it);
    }
    return c;
}

QJsonValue PrintTape::save() const
{
    QJsonArray items;
    for (const TapeItem& i : m_items) {
        QJsonObject o;
        o[u"k"] = int(i.kind);
        if (i.kind == TapeItem::Text) {
            o[u"f"] = i.font;
            o[u"t"] = i.text;
        } else if (i.kind == TapeItem::Graphics) {
            o[u"w"] = i.widthDots;
            o[u"i"] = QString::fromLatin1(i.image.toBase64());
        }
        items.append(o);
    }
    QJsonObject o;
    o[u"total"] = double(m_total);
    o[u"items"] = items;
    return o;
}

void PrintTape::load(const QJsonValue& value)
{
    const QJsonObject o = value.toObject();
    for (const QJsonValue& v : o.value(u"items").toArray()) {
        const QJsonObject io = v.toObject();
        TapeItem t;
        const int kind = io.value(u"k").toInt();
        if (kind == TapeItem::Text) {
            t.kind = TapeItem::Text;
            t.font = io.value(u"f").toInt(1);
            t.text = io.value(u"t").toString();
        } else if (kind == TapeItem::Cut) {
            t.kind = TapeItem::Cut;
        } else if (kind == TapeItem::Graphics) {
            t.kind = TapeItem::Graphics;
            t.widthDots = io.value(u"w").toInt();
            t.image = QByteArray::fromBase64(io.value(u"i").toString().toLatin1());
        } else {
            continue;
        }
        m_items.push_back(t);
    }
    if (m_items.size() > MaxItems)
        m_items.remove(0, m_items.size() - MaxItems);
    m_total = qMax<qint64>(qint64(o.value(u"total").toDouble()), m_items.size());
}

namespace {

void putU32(QByteArray& out, quint32 v) { wire::putU32(out, v); }
void putBlob(QByteArray& out, const QByteArray& b)
{
    putU32(out, quint32(b.size()));
    out.append(b);
}

bool takeU32(const QByteArray& in, int& pos, quint32& v)
{
    const auto r = wire::getU32(in, pos);
    if (!r)
        return false;
    v = *r;
    pos += 4;
    return true;
}

bool takeBlob(const QByteArray& in, int& pos, QByteArray& b)
{
    quint32 n;
    if (!takeU32(in, pos, n) || pos + qint64(n) > in.size())
        return false;
    b = in.mid(pos, int(n));
    pos += int(n);
    return true;
}

} // namespace

QByteArray encodeTapeChunk(const TapeChunk& c)
{
    QByteArray out;
    putU32(out, quint32(c.printWidth));
    putU32(out, quint32(c.fonts.size()));
    for (const auto& f : c.fonts) {
        putU32(out, quint32(f.first));
        putU32(out, quint32(f.second));
    }
    putU32(out, quint32(c.total));
    putU32(out, quint32(c.first));
    putU32(out, quint32(c.items.size()));
    for (const TapeItem& i : c.items) {
        out.append(char(i.kind));
        putU32(out, quint32(i.font));
        putBlob(out, i.text.toUtf8());
        putU32(out, quint32(i.widthDots));
        putBlob(out, i.image);
    }
    return out;
}

bool decodeTapeChunk(const QByteArray& data, TapeChunk& c)
{
    int pos = 0;
    quint32 v, n;
    if (!takeU32(data, pos, v))
        return false;
    c.printWidth = int(v);
    if (!takeU32(data, pos, n) || n > 64)
        return false;
    c.fonts.clear();
    for (quint32 i = 0; i < n; ++i) {
        quint32 w, h;
        if (!takeU32(data, pos, w) || !takeU32(data, pos, h))
            return false;
        c.fonts.append({int(w), int(h)});
    }
    quint32 total, first, count;
    if (!takeU32(data, pos, total) || !takeU32(data, pos, first) || !takeU32(data, pos, count))
        return false;
    c.total = total;
    c.first = first;
    c.items.clear();
    for (quint32 i = 0; i < count; ++i) {
        if (pos >= data.size())
            return false;
        TapeItem t;
        const quint8 kind = quint8(data[pos++]);
        if (kind < TapeItem::Text || kind > TapeItem::Graphics)
            return false;
        t.kind = TapeItem::Kind(kind);
        QByteArray text;
        quint32 font, width;
        if (!takeU32(data, pos, font) || !takeBlob(data, pos, text) || !takeU32(data, pos, width) || !takeBlob(data, pos, t.image))
            return false;
        t.font = int(font);
        t.text = QString::fromUtf8(text);
        t.widthDots = int(width);
        c.items.append(t);
    }
    return pos == data.size();
}

void registerTapeCommands(Device& d)
{
    PrintTape& tape = d.addModule(std::make_unique<PrintTape>());
    d.addRawCommand(PrintTape::ReadCommand, Access::Operator, [&d, &tape](Context& c) {
        const auto from = wire::getU32(c.raw, 6);
        if (!from || c.raw.size() != 10)
            return int(D_BADLENGTH);
        // Answers stay well inside one frame.
        c.rawAnswer = encodeTapeChunk(tape.chunk(qint64(*from), d.modelProfile(), 48 * 1024));
        return 0;
    });
}

} // namespace vkkt
