/*
 * Emulates the register's SD card, which keeps two files built in memory block by block.
 * writeBlock takes block 0 to start a file and then only the next block number, and an empty block
 * closes the file. transferType and nextBlock carry the transfer from one call to the next. save
 * stores only sizes and closed flags; writeFiles puts the bytes on disk, rewriting or appending as
 * m_rewrite and m_onDisk say, and load reads them back, dropping any file whose length disagrees
 * with the saved size. The format command and reset empty both files.
 */
#include "vkkt/service/sdcard.h"
#include "vkkt/core/storage.h"
#include "protocol/resultcodes.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {
constexpr std::uint16_t FormatCommand = 0xFE04;
} // namespace

void SdCard::reset(const ModelProfile&)
{
    present = true;
    format();
}

void SdCard::format()
{
    for (int t = 0; t < FileTypes; ++t) {
        files[std::size_t(t)].clear();
        closed[std::size_t(t)] = false;
        // Marked for rewrite, so the next writeFiles replaces each disk file with an empty one
        // rather than appending.
        m_rewrite[std::size_t(t)] = true;
    }
    // Formatting also ends any transfer.
    transferType = -1;
    nextBlock = 0;
}

QJsonValue SdCard::save() const
{
    QJsonObject o;
    o[u"present"] = present;
    QJsonArray sizes, done;
    for (int t = 0; t < FileTypes; ++t) {
        // Only sizes and flags go in the JSON; the bytes reach disk through writeFiles.
        sizes.append(qint64(files[std::size_t(t)].size()));
        done.append(closed[std::size_t(t)]);
    }
    o[u"sizes"] = sizes;
    o[u"closed"] = done;
    o[u"transferType"] = transferType;
    o[u"nextBlock"] = nextBlock;
    return o;
}

void SdCard::load(const QJsonValue& value)
{
    m_loadError.clear();
    const QJsonObject o = value.toObject();
    present = o.value(u"present").toBool(true);
    const QJsonArray sizes = o.value(u"sizes").toArray();
    const QJsonArray done = o.value(u"closed").toArray();
    for (int t = 0; t < FileTypes; ++t) {
        const qint64 size = sizes.at(t).toInteger(0);
        QByteArray bytes;
        // With no data folder nothing is read, so a file with a non-zero saved size comes back
        // empty and unclosed.
        if (!m_device.dataDir().isEmpty()) {
            // A link, a FIFO or a folder in the image's place is refused, not read.
            const DataFile f = readDataFile(QDir(m_device.dataDir()).filePath(fileName(t)), Capacity, 0, qBound<qint64>(0, size, Capacity));
            if (f.state == DataFile::Refused)
                m_loadError = f.error;
            else if (size > 0 && size <= Capacity)
                bytes = f.data;
        }
        // A file shorter than the state says lost its end: it is not a whole file any more.
        const bool whole = bytes.size() == size;
        files[std::size_t(t)] = whole ? bytes : QByteArray();
        closed[std::size_t(t)] = whole && done.at(t).toBool(false);
        m_onDisk[std::size_t(t)] = files[std::size_t(t)].size();
        m_rewrite[std::size_t(t)] = !whole;
    }
    transferType = o.value(u"transferType").toInt(-1);
    nextBlock = o.value(u"nextBlock").toInt(0);
    // An unknown file type or a negative block number ends the transfer, so the next block must be
    // block 0.
    if (transferType < 0 || transferType >= FileTypes || nextBlock < 0)
        transferType = -1;
}

bool SdCard::writeFiles(const QString& dataDir)
{
    for (int t = 0; t < FileTypes; ++t) {
        const auto i = std::size_t(t);
        const QString path = QDir(dataDir).filePath(fileName(t));
        // A file marked for rewrite or shorter than its disk copy is written whole; a longer one
        // appends only its new tail: with 256 bytes on disk and 384 in memory, 128 bytes go at
        // offset 256.
        if (m_rewrite[i] || m_onDisk[i] > files[i].size()) {
            // On failure the markers of this file and every later one stay as they were, so the
            // next call writes them again.
            if (!writeFileAtomic(path, files[i]))
                return false;
        } else if (m_onDisk[i] < files[i].size()) {
            if (!appendAt(path, m_onDisk[i], files[i].mid(m_onDisk[i]), false))
                return false;
        }
        m_onDisk[i] = files[i].size();
        m_rewrite[i] = false;
    }
    return true;
}

int SdCard::writeBlock(int type, int number, const QByteArray& data)
{
    if (!present)
        return D_WRONGSTATE;
    // A block holds at most 128 bytes; the type must be 0 or 1.
    if (type < 0 || type >= FileTypes || number < 0 || data.size() > BlockSize)
        return D_BADPARAM;
    if (data.isEmpty()) {
        // The closing block ends the file being written.
        if (transferType != type || number != nextBlock)
            return D_WRONGSTATE;
        closed[std::size_t(type)] = true;
        transferType = -1;
        nextBlock = 0;
        return 0;
    }
    // Block 0 is always accepted and abandons any transfer of the other type.
    if (number != 0 && (transferType != type || number != nextBlock))
        return D_WRONGSTATE; // a block out of its order: the file would have a hole
    qint64 used = 0;
    // Both files count against Capacity, except the file that block 0 is about to clear: with
    // 4,194,300 bytes in use, a further 128-byte block is refused.
    for (int t = 0; t < FileTypes; ++t)
        if (!(number == 0 && t == type))
            used += files[std::size_t(t)].size();
    if (used + data.size() > Capacity)
        return D_BADPARAM;
    QByteArray& f = files[std::size_t(type)];
    if (number == 0) {
        f.clear();
        m_rewrite[std::size_t(type)] = true;
        transferType = type;
    }
    f.append(data);
    // Any data block reopens the file until its closing block comes.
    closed[std::size_t(type)] = false;
    nextBlock = number + 1;
    return 0;
}

void registerSdCardCommands(Device& d)
{
    auto& card = d.addModule(std::make_unique<SdCard>(d));
    d.addCommand(MethodId::LoadBlockOnSDCard, Access::Admin, [&d, &card](Context& c) {
        const int number = c.in.toInt(P::BlockNumber);
        const QByteArray data = c.in.toBytes(P::BlockData);
        const int rc = card.writeBlock(c.in.toInt(P::FileType), number, data);
        if (rc != 0)
            return rc;
        // Kept at the start, the end and every 64 blocks between: a firmware is thousands of
        // blocks. A transfer cut short resumes nowhere: the next block is refused.
        // A loader or firmware of its nominal size needs no closing block: kept then too.
        const int type = c.in.toInt(P::FileType);
        // Type is 0 or 1 here, since writeBlock already refused any other type: the loader's size
        // for 0, and 0x78000 (dump::ProgramSize) for 1.
        const qint64 nominal = type == 0 ? 0x7000 : 0x78000;
        // Blocks 0, 64, 128 and so on mark the state dirty, and block 65 does not; the closing
        // block and a file that reaches its nominal size do too.
        if (number % 64 == 0 || data.isEmpty() || card.files[std::size_t(type)].size() == nominal)
            d.markDirty();
        return 0;
    });
    // FE 04 and the service password: the card emptied.
    d.addRawCommand(FormatCommand, Access::Service, [&d, &card](Context& c) {
        if (c.raw.size() != 6)
            return int(D_BADLENGTH);
        if (!card.present)
            return int(D_WRONGSTATE);
        card.format();
        d.markDirty();
        return 0;
    });
}

void setSdCardPresent(Device& d, bool present)
{
    d.control([present](Device& dev) { dev.module<SdCard>()->present = present; });
}

QByteArray sdCardFile(Device& d, int type, bool* closed)
{
    QByteArray bytes;
    bool done = false;
    d.control([&](Device& dev) {
        const SdCard* card = dev.module<SdCard>();
        // An unknown type gives an empty array and closed false.
        if (type >= 0 && type < SdCard::FileTypes) {
            bytes = card->files[std::size_t(type)];
            done = card->closed[std::size_t(type)];
        }
    });
    if (closed)
        *closed = done;
    return bytes;
}

} // namespace vkkt
