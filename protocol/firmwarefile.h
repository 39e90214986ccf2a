#pragma once
// The firmware file of the register: a fixed header, then the program image.
//
//   offset size
//        0    8  magic "VKFWIMG1"
//        8    2  model code the image is built for (model parameter 32), little-endian
//       10   16  version text, ASCII, zero-padded ("C.5")
//       26    4  build number, little-endian
//       30   10  build date, "dd.MM.yyyy"
//       40    4  body length in bytes, little-endian (1 .. MaxBody)
//       44    4  CRC-32 of the body (the common reflected CRC of crc32.h)
//       48    4  CRC-32 of bytes 0..47
//       52       the body, exactly "body length" bytes; nothing follows it
//
// The driver reads the whole file and refuses it before a byte goes to the register; the
// register checks the header again, and the body's length and CRC once the last block is in.
#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace firmware {

constexpr char Magic[] = "VKFWIMG1";
constexpr int HeaderSize = 52;
constexpr qint64 MaxBody = 8 * 1024 * 1024;
constexpr int VersionSize = 16;

struct Header {
    int model = 0;
    QString version;
    quint32 build = 0;
    QDate date;
    quint32 bodyLength = 0;
    quint32 bodyCrc = 0;
};

// The header, or empty with the reason in why (Russian, for the status line).
std::optional<Header> parseHeader(const QByteArray& bytes, QString* why = nullptr);
// The whole file: the header, then a body of exactly its length and CRC.
std::optional<Header> parseFile(const QByteArray& bytes, QString* why = nullptr);
// A file of the format (tests, the register's console).
QByteArray buildFile(int model, const QString& version, quint32 build, const QDate& date, const QByteArray& body);

// XMODEM: 128 data bytes a packet, SOH, the packet number (from 1, modulo 256) and its
// complement, the data (the last packet padded with SUB), CRC-16 (polynomial 1021h, start 0) big-endian.
constexpr int XmodemData = 128;
constexpr int XmodemPacket = 3 + XmodemData + 2;
constexpr char SOH = 0x01;
constexpr char SUB = 0x1A;
quint16 xmodemCrc(const char* data, qsizetype size);
QByteArray xmodemPacket(int number, const QByteArray& data);
// The data of a packet numbered number, or empty when it is not one.
QByteArray xmodemData(const QByteArray& packet, int number);

// DFU: the body in blocks of this size, numbered from 0.
constexpr int DfuBlock = 1024;

} // namespace firmware
