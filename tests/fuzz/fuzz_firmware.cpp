// The firmware file reader: whatever the bytes, it ends; a file it accepts has a header whose
// body is exactly what follows it, within the size limit, with its CRC.
#include "protocol/crc32.h"
#include "protocol/firmwarefile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto h = firmware::parseFile(bytes);
    if (!h)
        return 0;
    if (h->bodyLength == 0 || h->bodyLength > firmware::MaxBody || bytes.size() != firmware::HeaderSize + qsizetype(h->bodyLength)
        || Crc32(bytes.mid(firmware::HeaderSize)) != h->bodyCrc || h->version.isEmpty() || h->version.size() > firmware::VersionSize
        || !h->date.isValid())
        __builtin_trap();
    // XMODEM packets of the body read back as they were made.
    const QByteArray first = bytes.mid(firmware::HeaderSize, firmware::XmodemData);
    if (firmware::xmodemData(firmware::xmodemPacket(1, first), 1) != first.leftJustified(firmware::XmodemData, firmware::SUB))
        __builtin_trap();
    return 0;
}
