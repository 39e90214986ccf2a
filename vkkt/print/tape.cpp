#include "vkkt/print/tape.h"
#include "vkkt/print/printer.h"
#include "protocol/resultcodes.h"
#include "protocol/wire.h"

#include "vkkt/core/storage.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace vkkt {

using namespace zelmor;

void PrintTape::reset(const ModelProfile&)
{
    m_loadError.clear();
    m_items.clear();
    m_total = 0;
    m_pending = 0;
    m_fileBytes = 0;
    m_baseBytes = 0;
    m_rewrite = true;
}

void PrintTape::clear()
{
    m_items.clear();
    m_pending = 0;
    m_rewrite = true;
}

void PrintTape::append(TapeItem item)
{
    m_items.push_back(std::move(item));
    ++m_total;
    m_pending = qMin(m_pending + 1, MaxItems);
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

namespace {


void appendJsonString(QByteArray& out, const QString& text)
{
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        const auto u = quint8(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

// The line of an item, written directly (a receipt prints dozens of them, each written before it
// answers): {"f" font, "i" image, "k" kind, "s" style, "t" text, "w" width}, as itemFromJson reads it.
QByteArray itemLine(const TapeItem& i)
{
    QByteArray o;
    o.reserve(48 + i.text.size() * 2 + i.image.size() * 4 / 3);
    o += '{';
    if (i.kind == TapeItem::Text) {
        o += "\"f\":" + QByteArray::number(i.font) + ',';
    } else if (i.kind == TapeItem::Graphics) {
        o += "\"i\":\"" + i.image.toBase64() + "\",";
    }
    o += "\"k\":" + QByteArray::number(int(i.kind));
    if (i.style)
        o += ",\"s\":" + QByteArray::number(i.style);
    if (i.kind == TapeItem::Text) {
        o += ",\"t\":";
        appendJsonString(o, i.text);
    } else if (i.kind == TapeItem::Graphics) {
        o += ",\"w\":" + QByteArray::number(i.widthDots);
    }
    o += '}';
    return sealRecord(o) + '\n';
}

std::optional<TapeItem> itemFromJson(const QJsonObject& io)
{
    TapeItem t;
    const int kind = io.value(u"k").toInt();
    t.style = io.value(u"s").toInt() & 3;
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
        return std::nullopt;
    }
    return t;
}

// A rewrite when the file holds this much more than the kept lines: appends stay cheap and the
// file small.
constexpr qint64 SlackBytes = 1 << 20;

} // namespace

QJsonValue PrintTape::save() const
{
    QJsonObject o;
    o[u"total"] = double(m_total);
    o[u"file"] = fileName();
    o[u"bytes"] = double(m_fileBytes);
    return o;
}

void PrintTape::load(const QJsonValue& value)
{
    const QJsonObject o = value.toObject();
    qint64 logged = 0;
    if (o.contains(u"items")) {
        // The older format kept the items in the state itself: the next save moves them out.
        for (const QJsonValue& v : o.value(u"items").toArray())
            if (const auto t = itemFromJson(v.toObject()))
                m_items.push_back(*t);
        m_rewrite = true;
    } else {
        const double bytes = o.value(u"bytes").toDouble(0);
        if (o.value(u"file").toString() == fileName() || !o.contains(u"file"))
            readFile(fileName(), qint64(qBound(0.0, bytes, double(MaxFileBytes))));
        else
            m_rewrite = true;
    }
    if (m_items.size() > MaxItems)
        m_items.remove(0, m_items.size() - MaxItems);
    m_pending = 0;
    m_total = qMax<qint64>(qint64(o.value(u"total").toDouble()) + logged, m_items.size());
    // The printer's log (synced) says which lines went on paper since the whole save: they
    // follow what the state counts, and are written at the next save.
    if (const Printer* printer = m_device.module<Printer>()) {
        const QVector<BufferedLine>& lines = printer->loggedReceiptLines();
        for (qsizetype i = qMin<qsizetype>(logged, lines.size()); i < lines.size(); ++i) {
            TapeItem item;
            item.font = lines[i].font;
            item.style = lines[i].style;
            item.text = lines[i].text;
            append(std::move(item));
        }
    }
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

void PrintTape::readFile(const QString& name, qint64 counted)
{
    // Only the last MaxItems lines are wanted: read back from the end of what the state counts.
    // Lines past it belong to a command that did not complete (a document the FN does not
    // hold) or to commands that only printed, whose lines the printer's log gives again (see
    // load): they are dropped. The tape is not synced line by line: a file shorter than the
    // state says (a power cut before the system wrote it out) gives what it holds.
    m_rewrite = true;
    const QString dir = m_device.dataDir();
    if (dir.isEmpty())
        return;
    const QString path = QDir(dir).filePath(name);
    const DataFile head = readDataFile(path, MaxFileBytes, 0, 0);
    if (head.state == DataFile::Refused) {
        m_loadError = head.error;
        return;
    }
    if (head.state == DataFile::Missing) {
        if (counted > 0)
            m_loadError = QStringLiteral("файл %1 не найден: лента утеряна").arg(path);
        return;
    }
    qint64 end = qMin(head.size, counted);
    QByteArray tail;
    qint64 from = end;
    while (from > 0 && tail.count('\n') <= MaxItems) {
        const qint64 step = qMin<qint64>(from, 256 * 1024);
        from -= step;
        const DataFile part = readDataFile(path, MaxFileBytes, from, step);
        if (part.state != DataFile::Good || part.data.size() != step) {
            m_loadError = part.state == DataFile::Refused ? part.error : QStringLiteral("файл %1 не читается").arg(path);
            return;
        }
        tail.prepend(part.data);
    }
    // A torn last line is not an item.
    const qsizetype lastNl = tail.lastIndexOf('\n');
    end = lastNl < 0 ? from : from + lastNl + 1;
    tail.truncate(lastNl + 1);
    QList<QByteArray> lines = tail.split('\n');
    lines.removeLast(); // after the last newline
    if (from > 0 && !lines.isEmpty())
        lines.removeFirst(); // begun before the part read
    if (lines.size() > MaxItems)
        lines = lines.mid(lines.size() - MaxItems);
    const bool checked = m_device.stateChecked();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A line that fails its check is never shown as printed.
        const RecordCheck check = checkRecord(lines[i]);
        if (check == RecordCheck::Bad || (check == RecordCheck::Unchecked && checked)) {
            m_loadError = QStringLiteral("файл %1 повреждён: строка %2 от конца не проходит проверку").arg(path).arg(lines.size() - i);
            m_items.clear();
            return;
        }
        const QJsonDocument doc = QJsonDocument::fromJson(lines[i]);
        if (const auto t = itemFromJson(doc.object()))
            m_items.push_back(*t);
    }
    m_fileBytes = end;
    m_baseBytes = end - from;
    // Lines of the time before checks are written anew, with them.
    m_rewrite = !checked;
}

bool PrintTape::writeFiles(const QString& dataDir)
{
    const QString path = QDir(dataDir).filePath(fileName());
    if (m_rewrite || m_fileBytes > m_baseBytes + SlackBytes) {
        QByteArray all;
        for (const TapeItem& i : m_items)
            all += itemLine(i);
        if (!writeFileAtomic(path, all))
            return false;
        m_fileBytes = m_baseBytes = all.size();
        m_pending = 0;
        m_rewrite = false;
        return true;
    }
    // Lines of a command the state is written for reach the file before the state counts them;
    // not synced: the paper is not the FN, and a power cut takes only what it takes from a tape.
    return appendPending(dataDir, false);
}

bool PrintTape::appendPending(const QString& dataDir, bool sync)
{
    if (m_pending == 0)
        return true;
    QByteArray data;
    for (qsizetype i = m_items.size() - m_pending; i < m_items.size(); ++i)
        data += itemLine(m_items[i]);
    if (!appendAt(QDir(dataDir).filePath(fileName()), m_fileBytes, data, sync))
        return false;
    m_fileBytes += data.size();
    m_pending = 0;
    return true;
}

bool PrintTape::wantsCheckpoint() const { return m_rewrite || m_fileBytes > m_baseBytes + SlackBytes; }

bool PrintTape::writeLog(const QString& dataDir)
{
    // A file to be written anew waits for the whole state (wantsCheckpoint). Not synced: the
    // printer's log, synced, holds these lines until the next whole save (see load).
    return wantsCheckpoint() || appendPending(dataDir, false);
}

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
        // The style rides in the font word's high half.
        putU32(out, quint32(i.font & 0xFFFF) | quint32(i.style & 3) << 16);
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
        t.font = int(font & 0xFFFF);
        t.style = int(font >> 16) & 3;
        t.text = QString::fromUtf8(text);
        t.widthDots = int(width);
        c.items.append(t);
    }
    return pos == data.size();
}

void registerTapeCommands(Device& d)
{
    PrintTape& tape = d.addModule(std::make_unique<PrintTape>(d));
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
