#include "vkkt/fn/archive.h"
#include "vkkt/core/storage.h"
#include "vkkt/fn/fn.h"
#include "protocol/crc32.h"

#include <QtEndian>

#include <deque>
#include <map>
#include <vector>

namespace vkkt {

namespace {

// The index: a header, then per document where its line starts, its TLV's size and a CRC-32 of
// those twelve bytes. An index of another layout (or none) is rebuilt from the archive.
constexpr char IndexMagic[] = "VKKTIDX2";
constexpr int HeaderSize = 8;
constexpr int RecordSize = 16;
// Documents kept at hand after they were read.
constexpr std::size_t CacheSize = 256;

QByteArray record(qint64 offset, qint64 tlvSize)
{
    QByteArray r(RecordSize, '\0');
    qToLittleEndian<quint64>(quint64(offset), r.data());
    qToLittleEndian<quint32>(quint32(tlvSize), r.data() + 8);
    qToLittleEndian<quint32>(Crc32(0, r.constData(), 12), r.data() + 12);
    return r;
}

QString indexPath(const QString& archivePath) { return archivePath + QStringLiteral(".idx"); }

QString damagedText(const QString& path, quint32 number)
{
    return QStringLiteral("архив ФН %1 повреждён: документ %2 не проходит проверку").arg(path).arg(number);
}

} // namespace

struct FnArchive::Data {
    QString path;                     // the archive file; empty: nothing on disk yet
    std::vector<qint64> offsets;      // of the committed documents' lines
    std::vector<quint32> tlvSizes;    // of every document
    qint64 bytes = 0;                 // the committed part of the file
    quint32 unchecked = 0;            // the first lines, written before lines had checks
    std::vector<FnDocument> pending;  // made, not yet written
    std::vector<QByteArray> pendingLines;
    qint64 pendingBytes = 0;
    std::optional<FnDocument> last;   // the newest committed one, always at hand
    mutable std::map<quint32, FnDocument> cache;
    mutable std::deque<quint32> used; // the cache's documents, oldest read first
    mutable RecordCheck lastCheck = RecordCheck::Unchecked; // of the line read last

    quint32 committed() const { return quint32(offsets.size()); }
    std::optional<FnDocument> read(quint32 number, Read* why) const;
    std::optional<FnDocument> fromLine(const QByteArray& line, quint32 number) const;
    bool loadIndex(quint32 count);
    QString rebuildIndex(quint32 count);
};

FnArchive::FnArchive() : d(std::make_unique<Data>()) {}
FnArchive::~FnArchive() = default;

void FnArchive::clear() { d = std::make_unique<Data>(); }

quint32 FnArchive::size() const { return d->committed() + quint32(d->pending.size()); }
quint32 FnArchive::committedCount() const { return d->committed(); }
qint64 FnArchive::committedBytes() const { return d->bytes; }
qint64 FnArchive::bytesAfterWrite() const { return d->bytes + d->pendingBytes; }
quint32 FnArchive::uncheckedCount() const { return d->unchecked; }
bool FnArchive::newestChecked() const { return d->committed() > 0 && d->lastCheck == RecordCheck::Good; }
QString FnArchive::path() const { return d->path; }

qint64 FnArchive::tlvSize(quint32 number) const
{
    return number >= 1 && number <= d->tlvSizes.size() ? d->tlvSizes[number - 1] : 0;
}

void FnArchive::append(const FnDocument& doc)
{
    d->pending.push_back(doc);
    d->pendingLines.push_back(documentLine(doc));
    d->pendingBytes += d->pendingLines.back().size();
    d->tlvSizes.push_back(quint32(doc.tlv.size()));
}

const FnDocument* FnArchive::document(quint32 number, Read* why) const
{
    if (why)
        *why = Read::Missing;
    if (number < 1 || number > size())
        return nullptr;
    if (why)
        *why = Read::Ok;
    if (number > d->committed())
        return &d->pending[number - d->committed() - 1];
    if (d->last && number == d->last->number)
        return &*d->last;
    if (auto it = d->cache.find(number); it != d->cache.end())
        return &it->second;
    const auto doc = d->read(number, why);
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

std::optional<FnDocument> FnArchive::Data::fromLine(const QByteArray& line, quint32 number) const
{
    const QByteArray body = line.endsWith('\n') ? line.left(line.size() - 1) : line;
    const RecordCheck check = checkRecord(body);
    lastCheck = check;
    // A line without its check is one written before lines had it, and only those.
    if (check == RecordCheck::Bad || (check == RecordCheck::Unchecked && number > unchecked))
        return std::nullopt;
    auto doc = documentFromLine(body);
    if (!doc || doc->number != number)
        return std::nullopt;
    return doc;
}

std::optional<FnDocument> FnArchive::Data::read(quint32 number, Read* why) const
{
    if (why)
        *why = Read::Damaged;
    const qint64 from = offsets[number - 1];
    const qint64 to = number < committed() ? offsets[number] : bytes;
    if (path.isEmpty())
        return std::nullopt;
    const DataFile f = readDataFile(path, MaxFileBytes, from, to - from);
    if (f.state != DataFile::Good || f.data.size() != to - from || !f.data.endsWith('\n'))
        return std::nullopt;
    auto doc = fromLine(f.data, number);
    if (doc && why)
        *why = Read::Ok;
    return doc;
}

bool FnArchive::Data::loadIndex(quint32 count)
{
    const qint64 want = HeaderSize + qint64(count) * RecordSize;
    const DataFile f = readDataFile(indexPath(path), HeaderSize + qint64(FiscalStorage::ArchiveCapacity) * RecordSize, 0, want);
    if (f.state != DataFile::Good || f.data.size() != want || !f.data.startsWith(IndexMagic))
        return false;
    offsets.resize(count);
    tlvSizes.resize(count);
    qint64 previous = -1;
    for (quint32 i = 0; i < count; ++i) {
        const char* r = f.data.constData() + HeaderSize + qint64(i) * RecordSize;
        if (Crc32(0, r, 12) != qFromLittleEndian<quint32>(r + 12))
            return false;
        offsets[i] = qint64(qFromLittleEndian<quint64>(r));
        tlvSizes[i] = qFromLittleEndian<quint32>(r + 8);
        if (offsets[i] <= previous || offsets[i] >= bytes)
            return false;
        previous = offsets[i];
    }
    if (offsets[0] != 0)
        return false;
    // The newest document closes the counted part exactly: the index belongs to this archive.
    last = read(count, nullptr);
    return last.has_value() && qint64(last->tlv.size()) == tlvSizes.back();
}

QString FnArchive::Data::rebuildIndex(quint32 count)
{
    offsets.clear();
    tlvSizes.clear();
    last.reset();
    const DataFile f = readDataFile(path, MaxFileBytes, 0, bytes);
    if (f.state == DataFile::Refused)
        return f.error;
    if (f.state != DataFile::Good)
        return QStringLiteral("архив ФН %1 не найден").arg(path);
    QByteArray index(IndexMagic, HeaderSize);
    qint64 at = 0;
    while (offsets.size() < count) {
        const qsizetype nl = f.data.indexOf('\n', at);
        const quint32 number = quint32(offsets.size() + 1);
        if (nl < 0)
            return QStringLiteral("архив ФН %1 повреждён: документ %2 не читается").arg(path).arg(number);
        auto doc = fromLine(f.data.mid(at, nl + 1 - at), number);
        // The archive is a gapless sequence from 1 whose every line passes its check: a start
        // that had to read it whole does not take one that fails.
        if (!doc)
            return damagedText(path, number);
        offsets.push_back(at);
        tlvSizes.push_back(quint32(doc->tlv.size()));
        index += record(at, doc->tlv.size());
        if (offsets.size() == count)
            last = std::move(doc);
        at = nl + 1;
    }
    if (at != bytes)
        return QStringLiteral("архив ФН %1 не совпадает с состоянием в device.json").arg(path);
    // Only a help for the next start: a failure to write it costs a rebuild then. A link or a
    // FIFO in its place is refused at load (FiscalStorage) before it gets here.
    writeFileAtomic(indexPath(path), index);
    return {};
}

QString FnArchive::load(const QString& path, quint32 count, qint64 bytes, quint32 unchecked)
{
    clear();
    d->unchecked = qMin(unchecked, count);
    if (count == 0)
        return bytes == 0 ? QString() : QStringLiteral("архив ФН %1 не совпадает с состоянием в device.json").arg(path);
    d->path = path;
    d->bytes = bytes;
    if (const QString why = notARegularFile(indexPath(path)); !why.isEmpty())
        return why;
    const DataFile f = readDataFile(path, MaxFileBytes, 0, 0);
    if (f.state == DataFile::Refused)
        return f.error;
    if (f.state == DataFile::Missing)
        return QStringLiteral("архив ФН %1 не найден: документы утеряны").arg(path);
    // Lines past what the state counts were written by a command that did not complete.
    if (f.size < bytes)
        return QStringLiteral("архив ФН %1 короче, чем в device.json: документы утеряны").arg(path);
    if (d->loadIndex(count))
        return {};
    return d->rebuildIndex(count);
}

bool FnArchive::write(const QString& path, const QByteArray& state)
{
    if (d->pending.empty() && state.isEmpty())
        return true;
    if (path != d->path && d->committed() > 0)
        return false; // another FN's file
    QByteArray data;
    QByteArray index;
    std::vector<qint64> offsets;
    qint64 at = d->bytes;
    for (std::size_t i = 0; i < d->pending.size(); ++i) {
        const QByteArray& line = d->pendingLines[i];
        offsets.push_back(at);
        index += record(at, d->pending[i].tlv.size());
        at += line.size();
        data += line;
    }
    if (!state.isEmpty())
        data += state + '\n';
    if (!appendAt(path, d->bytes, data, true))
        return false;
    // The index needs no sync: a stale one is rebuilt from the archive.
    if (!index.isEmpty()) {
        if (d->committed() == 0)
            appendAt(indexPath(path), 0, QByteArray(IndexMagic, HeaderSize) + index, false);
        else
            appendAt(indexPath(path), HeaderSize + qint64(d->committed()) * RecordSize, index, false);
    }
    d->path = path;
    d->bytes = at;
    d->offsets.insert(d->offsets.end(), offsets.begin(), offsets.end());
    if (!d->pending.empty())
        d->last = d->pending.back();
    d->pending.clear();
    d->pendingLines.clear();
    d->pendingBytes = 0;
    return true;
}

QByteArray FnArchive::stateAfter(const QString& path, qint64 bytes)
{
    const DataFile f = readDataFile(path, MaxFileBytes, bytes, MaxStateBytes + (1 << 20));
    if (f.state != DataFile::Good || !f.data.endsWith('\n'))
        return {};
    const qsizetype start = f.data.lastIndexOf('\n', f.data.size() - 2) + 1;
    const QByteArray line = f.data.mid(start, f.data.size() - 1 - start);
    if (!line.startsWith("{\"format\":") || checkRecord(line) != RecordCheck::Good)
        return {};
    return line;
}

} // namespace vkkt
