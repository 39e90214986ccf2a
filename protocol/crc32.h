#pragma once
// The common reflected CRC-32 (polynomial EDB88320h, initial FFFFFFFFh, final complement).
#include <QByteArray>

quint32 Crc32(const QByteArray& Data);
// Continues a CRC over more data (start with 0).
quint32 Crc32(quint32 Crc, const char* Data, qsizetype Size);
