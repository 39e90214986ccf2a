#include "protocol/crc32.h"

#include <zlib.h>

// zlib's CRC-32 is this one, and far faster than a byte at a time: every stored record is checked
// with it on each write and read.
quint32 Crc32(quint32 Crc, const char* Data, qsizetype Size)
{
    uLong c = Crc;
    const auto* p = reinterpret_cast<const Bytef*>(Data);
    while (Size > 0) {
        const auto n = uInt(qMin<qsizetype>(Size, 1 << 30));
        c = crc32(c, p, n);
        p += n;
        Size -= n;
    }
    return quint32(c);
}

quint32 Crc32(const QByteArray& Data) { return Crc32(0, Data.constData(), Data.size()); }
