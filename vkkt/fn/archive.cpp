#include "vkkt/fn/archive.h"
#include "vkkt/core/storage.h"
#include "vkkt/fn/fn.h"

#include <QFile>
#include <QtEndian>

#include <deque>
#include <map>
#include <vector>

namespace vkkt {

namespace {

// Index records: where the line of document n starts, and its TLV's size.
constexpr int RecordSize = 12;
// Documents kept at hand after they were read.
constexpr std::size_t CacheSize = 256;

QByteArray record(qint64 offset, qint64 tlvSize)
{
    QByteArray r(RecordSize, '\0');
    qToLittleEndian<quint64>(quint64(offset), r.data());
    qToLittleEndian<quint32>(quint32(tlvSize), r.data() + 8);
    return r;
}

QString indexPath(const QString& archivePath) { return archivePath + QStringLiteral(".idx"); }

} // namespace

struct FnArchive::Data {
    QString path;                     // the archive file; empty: nothing on disk yet
    std::vector<qint64> offsets;      // of the committed documents' lines
    std::vector<quint32> tlvSizes;    // of every document
    qint64 bytes = 0;                 // the committed part of the file
    std::vector<FnDocument> pending;  // made, not yet written
    std::optional<FnDocument> last;   // the newest committed one, always at hand
    mutable std::map<quint32, FnDocument> cache;
    mutable std::deque<quint32> used; // the cache's documents, oldest read first

    quint32 committed() const { return quint32(offsets.size()); }
    std::optional<FnDocument> read(quint32 number) const;
    bool loadIndex(quint32 count);
    QString rebuildIndex(quint32 count);
};

FnArchive::FnArchive() : d(std::make_unique<Data>()) {}
FnArchive::~FnArchive() = default;

void FnArchive::clear() { d = std::make_unique<Data>(); }

quint32 FnArchive::size() const { return d->committed() + quint32(d->pending.size()); }
quint32 FnArchive::committedCount() const { return d->committed(); }
qint64 FnArchive::committedBytes() const { return d->bytes; }

qint64 FnArchive::tlvSize(quint32 number) const
{
    return number >= 1 && number <= d->tlvSizes.size() ? d->tlvSizes[number - 1] : 0;
}

void FnArchive::append(const FnDocument& doc)
{
    d->pending.push_back(doc);
    d->tlvSizes.push_back(quint32(doc.tlv.size()));
}

const FnDocument* FnArchive::document(quint32 number) const
{
    if (number < 1 || number > size())
        return nullptr;
    if (number > d->committed())
        return &d->pending[number - d->committed() - 1];
    if (d->last && number == d->last->number)
        return &*d->last;
    if (auto it = d->cache.find(number); it != d->cache.end())
        return &it->second;
    const auto doc = d->read(number);
    if (!doc)
        return nullptr;
    // The least recently read goes first: a caller's few pointers outlive the next reads.
    if (d->cache.size() >= CacheSize) {
        d->cache.erase(d->used.front());
        d->used.pop_front();
    }
    d->used.push_back(number);
    return &d->cache.emplace(number, *doc).first->second;
}

std::optional<FnDocument> FnArchive::Data::read(quint32 number) const
{
    QFile f(path);
    const qint64 from = offsets[number - 1];
    const qint64 to = number < committed() ? offsets[number] : bytes;
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly) || !f.seek(from))
        return std::nullopt;
    const QByteArray line = f.read(to - from);
    if (line.size() != to - from || !line.endsWith('\n'))
        return std::nullopt;
    auto doc = documentFromLine(line);
    if (!doc || doc->number != number)
        return std::nullopt;
    return doc;
}

bool FnArchive::Data::loadIndex(quint32 count)
{
    QFile f(indexPath(path));
    if (!f.open(QIODevice::ReadOnly) || f.size() < qint64(count) * RecordSize)
        return false;
    const QByteArray data = f.read(qint64(count) * RecordSize);
    if (data.size() != qint64(count) * RecordSize)
        return false;
    offsets.resize(count);
    tlvSizes.resize(count);
    qint64 previous = -1;
    for (quint32 i = 0; i < count; ++i) {
        const char* r = data.constData() + qint64(i) * RecordSize;
        offsets[i] = qint64(qFromLittleEndian<quint64>(r));
        tlvSizes[i] = qFromLittleEndian<quint32>(r + 8);
        if (offsets[i] <= previous || offsets[i] >= bytes)
            return false;
        previous = offsets[i];
    }
    if (offsets[0] != 0)
        return false;
    // The newest document closes the counted part exactly: the index belongs to this archive.
    last = read(count);
    return last.has_value() && qint64(last->tlv.size()) == tlvSizes.back();
}

QString FnArchive::Data::rebuildIndex(quint32 count)
{
    offsets.clear();
    tlvSizes.clear();
    last.reset();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("архив ФН %1 не читается (%2)").arg(path, f.errorString());
    QByteArray index;
    while (offsets.size() < count) {
        const qint64 at = f.pos();
        const QByteArray line = f.readLine();
        auto doc = line.endsWith('\n') && f.pos() <= bytes ? documentFromLine(line) : std::nullopt;
        // The archive is a gapless sequence from 1.
        if (!doc || doc->number != offsets.size() + 1)
            return QStringLiteral("архив ФН %1 повреждён: документ %2 не читается").arg(path).arg(offsets.size() + 1);
        offsets.push_back(at);
        tlvSizes.push_back(quint32(doc->tlv.size()));
        index += record(at, doc->tlv.size());
        if (offsets.size() == count)
            last = std::move(doc);
    }
    if (f.pos() != bytes)
        return QStringLiteral("архив ФН %1 не совпадает с состоянием в device.json").arg(path);
    // Only a help for the next start: a failure to write it costs a rebuild then.
    writeFileAtomic(indexPath(path), index);
    return {};
}

QString FnArchive::load(const QString& path, quint32 count, qint64 bytes)
{
    clear();
    if (count == 0)
        return bytes == 0 ? QString() : QStringLiteral("архив ФН %1 не совпадает с состоянием в device.json").arg(path);
    d->path = path;
    d->bytes = bytes;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("архив ФН %1 не читается (%2)").arg(path, f.errorString());
    // Lines past what the state counts were written by a command that did not complete.
    if (f.size() < bytes)
        return QStringLiteral("архив ФН %1 короче, чем в device.json: документы утеряны").arg(path);
    if (d->loadIndex(count))
        return {};
    return d->rebuildIndex(count);
}

bool FnArchive::write(const QString& path)
{
    if (d->pending.empty())
        return true;
    if (path != d->path && d->committed() > 0)
        return false; // another FN's file
    QByteArray data;
    QByteArray index;
    std::vector<qint64> offsets;
    qint64 at = d->bytes;
    for (const FnDocument& doc : d->pending) {
        const QByteArray line = documentLine(doc);
        offsets.push_back(at);
        index += record(at, doc.tlv.size());
        at += line.size();
        data += line;
    }
    if (!appendAt(path, d->bytes, data, true))
        return false;
    // The index needs no sync: a stale one is rebuilt from the archive.
    appendAt(indexPath(path), qint64(d->committed()) * RecordSize, index, false);
    d->path = path;
    d->bytes = at;
    d->offsets.insert(d->offsets.end(), offsets.begin(), offsets.end());
    d->last = d->pending.back();
    d->pending.clear();
    return true;
}

} // namespace vkkt
