/*
 * Checks and builds firmware files made of a fixed-size header followed by a body, each covered by
 * its own CRC-32, and frames data into XMODEM packets with a 16-bit CRC. parseHeader() checks only
 * the header, and parseFile() adds the body length and body CRC checks on top of it; buildFile()
 * writes fields in the order and at the offsets that parseHeader() reads. Failures return nullopt
 * with a Russian reason in *why when why is given. xmodemPacket() and xmodemData() are inverse
 * operations for one packet number.
 */
#include "protocol/firmwarefile.h"
#include "protocol/crc32.h"

#include <cstring>

namespace firmware {

namespace {

// Little-endian read of four bytes at at..at+3 with no bounds check; parseHeader() checks the size
// first.
quint32 u32(const QByteArray& b, int at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24;
}

// Appends v little-endian, the byte order that u32() reads back.
void putU32(QByteArray& b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// Returns nullopt so that callers can write "return refuse(...)"; the reason is stored only when
// the caller asked for one.
std::optional<Header> refuse(QString* why, const QString& text)
{
    if (why)
        *why = text;
    return std::nullopt;
}

} // namespace

std::optional<Header> parseHeader(const QByteArray& b, QString* why)
{
    // Checked first because every later read uses fixed offsets up to the header CRC at 48..51.
    if (b.size() < HeaderSize)
        return refuse(why, QStringLiteral("файл короче заголовка прошивки"));
    if (std::memcmp(b.constData(), Magic, 8) != 0)
        return refuse(why, QStringLiteral("это не файл прошивки"));
    // The CRC covers bytes 0..47, which hold the magic, model, version, build, date, body length
    // and body CRC, so damage to any field is caught before it is read.
    if (Crc32(b.left(48)) != u32(b, 48))
        return refuse(why, QStringLiteral("заголовок прошивки повреждён"));
    Header h;
    h.model = quint8(b[8]) | quint8(b[9]) << 8;
    const QByteArray version = b.mid(10, VersionSize);
    // The version field is NUL-padded; only the text before the first NUL counts, and it must be
    // printable ASCII and not empty.
    const qsizetype end = version.indexOf('\0');
    const QByteArray text = end < 0 ? version : version.left(end);
    for (char c : text)
        if (c < 0x20 || c > 0x7E)
            return refuse(why, QStringLiteral("версия в заголовке прошивки не читается"));
    if (text.isEmpty())
        return refuse(why, QStringLiteral("в заголовке прошивки нет версии"));
    h.version = QString::fromLatin1(text);
    h.build = u32(b, 26);
    h.date = QDate::fromString(QString::fromLatin1(b.mid(30, 10)), QStringLiteral("dd.MM.yyyy"));
    if (!h.date.isValid())
        return refuse(why, QStringLiteral("дата в заголовке прошивки не читается"));
    h.bodyLength = u32(b, 40);
    h.bodyCrc = u32(b, 44);
    // A zero length or one above MaxBody is refused here, so parseFile() never compares a body
    // against an absurd size.
    if (h.bodyLength == 0 || h.bodyLength > MaxBody)
        return refuse(why, QStringLiteral("недопустимый размер прошивки в заголовке (%1 байт)").arg(h.bodyLength));
    return h;
}

std::optional<Header> parseFile(const QByteArray& bytes, QString* why)
{
    auto h = parseHeader(bytes, why);
    if (!h)
        return h;
    // The body must be exactly bodyLength bytes: fewer means the file was cut off, and more means
    // trailing data, and each gets its own message.
    const qint64 body = bytes.size() - HeaderSize;
    if (body < qint64(h->bodyLength))
        return refuse(why, QStringLiteral("файл прошивки обрезан: %1 байт из %2").arg(body).arg(h->bodyLength));
    if (body > qint64(h->bodyLength))
        return refuse(why, QStringLiteral("за прошивкой в файле лишние данные (%1 байт)").arg(body - h->bodyLength));
    if (Crc32(bytes.mid(HeaderSize)) != h->bodyCrc)
        return refuse(why, QStringLiteral("контрольная сумма прошивки не сходится"));
    return h;
}

QByteArray buildFile(int model, const QString& version, quint32 build, const QDate& date, const QByteArray& body)
{
    QByteArray b(Magic, 8);
    b.append(char(model & 0xFF)).append(char((model >> 8) & 0xFF));
    // A longer version is cut to VersionSize bytes and a shorter one is padded with NULs;
    // parseHeader() reads the build at 26, which matches only when VersionSize is 16.
    b.append(version.toLatin1().left(VersionSize).leftJustified(VersionSize, '\0'));
    putU32(b, build);
    // Padded or cut to exactly 10 bytes; an invalid date gives an empty string and so ten NULs,
    // which parseHeader() refuses.
    b.append(date.toString(QStringLiteral("dd.MM.yyyy")).toLatin1().leftJustified(10, '\0', true));
    putU32(b, quint32(body.size()));
    putU32(b, Crc32(body));
    // At this point b holds exactly the 48 bytes that parseHeader() checks, so the header CRC is
    // appended last, just before the body.
    putU32(b, Crc32(b));
    return b + body;
}

// CRC-16 with polynomial 0x1021, initial value 0, and the most significant bit first, as in
// XMODEM-CRC.
quint16 xmodemCrc(const char* data, qsizetype size)
{
    quint16 crc = 0;
    for (qsizetype i = 0; i < size; ++i) {
        crc ^= quint16(quint8(data[i])) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

QByteArray xmodemPacket(int number, const QByteArray& data)
{
    // Short data is padded with SUB bytes up to XmodemData, and data that is too long is cut, so
    // every packet has the same size.
    const QByteArray payload = data.left(XmodemData).leftJustified(XmodemData, SUB);
    QByteArray p;
    // Only the low byte of number is sent, followed by its one's complement, so packet numbers
    // wrap around after 255.
    p.append(SOH).append(char(number & 0xFF)).append(char(~number & 0xFF));
    p.append(payload);
    const quint16 crc = xmodemCrc(payload.constData(), payload.size());
    p.append(char(crc >> 8)).append(char(crc & 0xFF));
    return p;
}

// Returns an empty array on any mismatch in size, start byte, packet number, complement or CRC; a
// valid packet always returns XmodemData bytes, so an empty result means rejection.
QByteArray xmodemData(const QByteArray& packet, int number)
{
    if (packet.size() != XmodemPacket || packet[0] != SOH || quint8(packet[1]) != (number & 0xFF)
        || quint8(packet[2]) != (~number & 0xFF))
        return {};
    const quint16 crc = quint16(quint8(packet[XmodemPacket - 2]) << 8 | quint8(packet[XmodemPacket - 1]));
    if (xmodemCrc(packet.constData() + 3, XmodemData) != crc)
        return {};
    return packet.mid(3, XmodemData);
}

} // namespace firmware
