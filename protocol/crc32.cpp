#include "protocol/crc32.h"

#include <array>

namespace {

constexpr std::array<quint32, 256> MakeTable()
{
    std::array<quint32, 256> t{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

constexpr std::array<quint32, 256> Table = MakeTable();

} // namespace

quint32 Crc32(quint32 Crc, const char* Data, qsizetype Size)
{
    quint32 c = ~Crc;
    for (qsizetype i = 0; i < Size; ++i)
        c = Table[(c ^ quint8(Data[i])) & 0xFF] ^ (c >> 8);
    return ~c;
}

quint32 Crc32(const QByteArray& Data) { return Crc32(0, Data.constData(), Data.size()); }
