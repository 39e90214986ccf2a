/*
 * Receives a new program for the register in three commands and reports the version it runs. The
 * begin command drops any earlier transfer, checks the header and the model, and arms a Download.
 * Each block command accepts only the next block number, unwraps XMODEM packets or takes DFU
 * blocks as they are, and refuses a body longer than the header allows. The end command strips
 * XMODEM padding, checks the length and CRC-32, records the Installed version, marks the state
 * dirty and restarts; only Installed is saved. runningFirmware picks the boot loader while in the
 * loader, then the installed version, then the profile's factory one.
 */
#include "vkkt/service/firmware.h"

#include "protocol/crc32.h"
#include "protocol/resultcodes.h"

#include <QJsonObject>

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {
// Result codes the handlers return as they are, beside the shared D_ codes.
constexpr int BadImage = 0xD5;      // not an image of ours
constexpr int WrongModel = 0xD6;    // an image for another model
constexpr int BadBlockNumber = 0xD9;
constexpr int BlockTooLong = 0xDA;
constexpr int BadIntegrity = 0xDE;
} // namespace

void FirmwareStore::reset(const ModelProfile&)
{
    installed = Installed();
    download = Download();
}

QJsonValue FirmwareStore::save() const
{
    // A register still on the factory program saves an empty object, and load ignores it because
    // the version is missing.
    if (installed.version.isEmpty())
        return QJsonObject();
    // JSON numbers are doubles, which hold any quint32 size or CRC exactly.
    return QJsonObject{{QStringLiteral("version"), installed.version},
                       {QStringLiteral("build"), installed.build},
                       {QStringLiteral("date"), installed.date.toString(Qt::ISODate)},
                       {QStringLiteral("size"), double(installed.size)},
                       {QStringLiteral("crc"), double(installed.crc)}};
}

void FirmwareStore::load(const QJsonValue& value)
{
    const QJsonObject o = value.toObject();
    const QString version = o.value(QStringLiteral("version")).toString();
    const QDate date = QDate::fromString(o.value(QStringLiteral("date")).toString(), Qt::ISODate);
    if (version.isEmpty() || !date.isValid())
        return; // the factory's program
    // The version is clipped to firmware::VersionSize characters; a missing size or crc reads as
    // 0.
    installed.version = version.left(firmware::VersionSize);
    installed.build = o.value(QStringLiteral("build")).toInt();
    installed.date = date;
    installed.size = quint32(o.value(QStringLiteral("size")).toDouble());
    installed.crc = quint32(o.value(QStringLiteral("crc")).toDouble());
}

RunningFirmware bootLoader()
{
    return {QStringLiteral("2.1.305"), 305, QDate(2019, 4, 12)};
}

RunningFirmware runningFirmware(const Device& d)
{
    // The loader takes precedence even over an installed update.
    if (d.state().inLoader)
        return bootLoader();
    const FirmwareStore* fw = d.module<FirmwareStore>();
    if (fw && !fw->installed.version.isEmpty())
        return {fw->installed.version, fw->installed.build, fw->installed.date};
    const ModelProfile& p = d.modelProfile();
    // The profile's date is in dd.MM.yyyy form; a date in any other form gives an invalid QDate.
    return {p.softVersion, p.softBuild, QDate::fromString(p.softDate, QStringLiteral("dd.MM.yyyy"))};
}

void registerFirmwareCommands(Device& d)
{
    auto& fw = d.addModule(std::make_unique<FirmwareStore>());
    for (MethodId m : {MethodId::BeginFirmwareDownload, MethodId::WriteFirmwareBlock, MethodId::EndFirmwareDownload})
        d.hearInLoader(methodInfo(m).code);

    // The header starts a transfer (any earlier one is dropped): an image for this model only.
    d.addCommand(MethodId::BeginFirmwareDownload, Access::Admin, [&d, &fw](Context& c) {
        // Cleared before any check, so a rejected header also ends the previous transfer.
        fw.download = FirmwareStore::Download();
        const int method = c.in.toInt(P::UpdateFirmwareMethod);
        if (method != 0 && method != 1)
            return int(D_BADPARAM);
        const QByteArray header = c.in.toBytes(P::BlockData);
        const auto h = firmware::parseHeader(header);
        // The header must parse and be exactly HeaderSize bytes; a longer one with trailing bytes
        // is BadImage too.
        if (!h || header.size() != firmware::HeaderSize)
            return BadImage;
        if (h->model != d.modelProfile().modelId)
            return WrongModel;
        fw.download.active = true;
        fw.download.method = method;
        fw.download.header = *h;
        return 0;
    });

    // The blocks in order: DFU blocks of the body as they are, or XMODEM packets.
    d.addCommand(MethodId::WriteFirmwareBlock, Access::Admin, [&fw](Context& c) {
        auto& dl = fw.download;
        if (!dl.active)
            return int(D_WRONGSTATE);
        // Blocks count from 0; a repeated or skipped number is refused and leaves the transfer as
        // it was, so the host can resend.
        if (c.in.toInt(P::BlockNumber) != dl.next)
            return BadBlockNumber;
        QByteArray data = c.in.toBytes(P::BlockData);
        if (dl.method == 1) {
            // XMODEM packet numbers run one above the block index: block 0 must be packet 1. An
            // empty result means the packet failed its checks.
            data = firmware::xmodemData(data, dl.next + 1);
            if (data.isEmpty())
                return BadIntegrity;
        } else if (data.isEmpty() || data.size() > firmware::DfuBlock) {
            return BlockTooLong;
        }
        // XMODEM pads the last packet: no more than one packet past the image.
        const qint64 room = qint64(dl.header.bodyLength) + (dl.method == 1 ? firmware::XmodemData - 1 : 0);
        if (dl.body.size() + data.size() > room)
            return BlockTooLong;
        dl.body += data;
        ++dl.next;
        return 0;
    });

    // The end: the image whole, or nothing changes. A good one is installed and run.
    d.addCommand(MethodId::EndFirmwareDownload, Access::Admin, [&d, &fw](Context&) {
        auto& dl = fw.download;
        if (!dl.active)
            return int(D_WRONGSTATE);
        QByteArray body = dl.body;
        const qsizetype length = qsizetype(dl.header.bodyLength);
        // Padding is dropped only when every byte past the length is SUB; any other trailing byte
        // keeps the body too long, and the length check fails.
        if (dl.method == 1 && body.size() > length && body.mid(length).count(firmware::SUB) == body.size() - length)
            body.truncate(length);
        const firmware::Header h = dl.header;
        // Cleared before the checks, so a failed end leaves no transfer and the host must start
        // again from the header.
        dl = FirmwareStore::Download();
        if (body.size() != length || Crc32(body) != h.bodyCrc)
            return BadIntegrity;
        // Recorded before the restart, so runningFirmware reports the new version once the
        // register comes back.
        fw.installed = {h.version, int(h.build), h.date, h.bodyLength, h.bodyCrc};
        d.markDirty();
        d.restart();
        return 0;
    });
}

} // namespace vkkt
