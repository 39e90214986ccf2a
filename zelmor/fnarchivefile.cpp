/*
 * Turns FN documents read as TLV into archive records and writes them two ways: a binary .crpt
 * file (header, one record per document, trailing CRC32) and readable text. readCrpt parses the
 * binary form back, checking magic, version, checksum, every length and the first and last numbers
 * kept in the header. Every multi-byte field of the file is little-endian.
 */
#include "zelmor/fnarchivefile.h"

#include "protocol/crc32.h"
#include "protocol/ffd.h"

#include <QtEndian>

namespace zelmor {

namespace {

constexpr char Magic[4] = {'C', 'R', 'P', 'T'};
constexpr int Version = 1;
// The header is 4 magic + 1 version + 16 serial + 1 flag + 4 count + 4 first number + 4 last
// number = 34 bytes.
constexpr int HeaderSize = 34;
// Each record header is 4 number + 4 fiscal sign + 4 time + 2 type + 4 length = 18 bytes, followed
// by the TLV itself.
constexpr int RecordHeader = 18;
// A document of the FN is far smaller; a length beyond this is not a document.
constexpr quint32 MaxTlv = 1 << 20;

template <class T>
void put(QByteArray& out, T v)
{
    char b[sizeof(T)];
    // Appends exactly sizeof(T) bytes, least significant first.
    qToLittleEndian<T>(v, b);
    out.append(b, sizeof(T));
}

template <class T>
T get(const QByteArray& in, qsizetype at)
{
    // Reads sizeof(T) bytes at the offset; the caller must have checked that they lie inside the
    // data.
    return qFromLittleEndian<T>(in.constData() + at);
}

QDateTime fromUnix(quint32 t) { return QDateTime::fromSecsSinceEpoch(qint64(t), Qt::UTC); }
quint32 toUnix(const QDateTime& t)
{
    if (!t.isValid())
        return 0;
    // The date and time are reinterpreted as UTC and clamped to 0..0xFFFFFFFF; an invalid time is
    // stored as 0 and reads back as the epoch.
    return quint32(qBound<qint64>(0, QDateTime(t.date(), t.time(), Qt::UTC).toSecsSinceEpoch(), 0xFFFFFFFFLL));
}

bool isReceipt(int type) { return type == 3 || type == 4 || type == 31 || type == 41; }

QString typeName(int type)
{
    switch (type) {
    case 1: return QStringLiteral("Отчет о регистрации");
    case 2: return QStringLiteral("Отчет об открытии смены");
    case 3: return QStringLiteral("Кассовый чек");
    case 4: return QStringLiteral("Бланк строгой отчетности");
    case 5: return QStringLiteral("Отчет о закрытии смены");
    case 6: return QStringLiteral("Отчет о закрытии фискального накопителя");
    case 7: return QStringLiteral("Подтверждение оператора");
    case 11: return QStringLiteral("Отчет об изменении параметров регистрации");
    case 21: return QStringLiteral("Отчет о текущем состоянии расчетов");
    case 31: return QStringLiteral("Кассовый чек коррекции");
    case 41: return QStringLiteral("Бланк строгой отчетности коррекции");
    default: return QStringLiteral("Документ типа %1").arg(type);
    }
}

} // namespace

std::optional<ArchiveDocument> archiveDocument(const QByteArray& tlv)
{
    // The TLV must hold exactly one top-level element: its tag becomes the type, and number, time
    // and fiscal sign come from children 1040, 1012 and 1077 when present, otherwise they keep
    // their defaults.
    const auto items = ffd::parse(tlv);
    if (!items || items->size() != 1)
        return std::nullopt;
    const ffd::Tlv& doc = items->first();
    ArchiveDocument d;
    d.type = doc.tag;
    d.tlv = tlv;
    if (const ffd::Tlv* n = ffd::find(doc.children, 1040))
        d.number = quint32(ffd::toUInt(*n));
    if (const ffd::Tlv* t = ffd::find(doc.children, 1012))
        d.time = fromUnix(quint32(ffd::toUInt(*t)));
    // The fiscal sign of the document: the last four of its six bytes, most significant first.
    if (const ffd::Tlv* fp = ffd::find(doc.children, 1077); fp && fp->value.size() == 6)
        d.fiscalSign = qFromBigEndian<quint32>(fp->value.constData() + 2);
    return d;
}

bool hasMarking(const ArchiveDocument& d)
{
    // Documents of other types give false without being parsed.
    if (!isReceipt(d.type))
        return false;
    const auto items = ffd::parse(d.tlv);
    return items && (ffd::find(*items, 1162) || ffd::find(*items, 2000));
}

QByteArray writeCrpt(const ArchiveFile& f)
{
    QByteArray out(Magic, 4);
    out.append(char(Version));
    // Padded with spaces or cut to exactly 16 bytes, so the offsets after it stay fixed.
    out.append(f.fnSerial.toLatin1().leftJustified(16, ' ', true));
    out.append(char(f.markingOnly ? 1 : 0));
    put<quint32>(out, quint32(f.documents.size()));
    // An empty list stores 0 for both numbers; readCrpt compares them only when documents were
    // read.
    put<quint32>(out, f.documents.isEmpty() ? 0 : f.documents.first().number);
    put<quint32>(out, f.documents.isEmpty() ? 0 : f.documents.last().number);
    for (const ArchiveDocument& d : f.documents) {
        put<quint32>(out, d.number);
        put<quint32>(out, d.fiscalSign);
        put<quint32>(out, toUnix(d.time));
        put<quint16>(out, quint16(d.type));
        put<quint32>(out, quint32(d.tlv.size()));
        out.append(d.tlv);
    }
    // The CRC covers every byte before it, header and records alike.
    put<quint32>(out, Crc32(out));
    return out;
}

QString archiveText(const ArchiveFile& f)
{
    QString text = QStringLiteral("ФН: %1\nДокументов: %2\n").arg(f.fnSerial).arg(f.documents.size());
    if (f.markingOnly)
        text += QStringLiteral("Только чеки с маркированными товарами\n");
    for (const ArchiveDocument& d : f.documents) {
        text += QStringLiteral("\n==== ФД %1: %2, %3, ФП %4 ====\n")
                    .arg(d.number)
                    .arg(typeName(d.type), d.time.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")))
                    .arg(d.fiscalSign);
        text += ffd::documentText(d.tlv, true);
        // Keeps the next document's header on a line of its own when the document text has no
        // final newline.
        if (!text.endsWith(u'\n'))
            text += u'\n';
    }
    return text;
}

std::optional<ArchiveFile> readCrpt(const QByteArray& data, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // The smallest file is a bare header plus its CRC: 34 + 4 = 38 bytes.
    if (data.size() < HeaderSize + 4 || !data.startsWith(QByteArray(Magic, 4)))
        return fail(QStringLiteral("не файл архива ФН"));
    if (data[4] != char(Version))
        return fail(QStringLiteral("неизвестная версия формата %1").arg(int(quint8(data[4]))));
    const qsizetype body = data.size() - 4;
    // body is everything before the CRC, the same span writeCrpt summed.
    if (Crc32(data.left(body)) != get<quint32>(data, body))
        return fail(QStringLiteral("неверная контрольная сумма"));
    ArchiveFile f;
    // Header offsets: serial at 5, flag at 21, count at 22, first number at 26, last number at 30.
    f.fnSerial = QString::fromLatin1(data.mid(5, 16)).trimmed();
    f.markingOnly = (quint8(data[21]) & 1) != 0;
    const quint32 count = get<quint32>(data, 22);
    qsizetype at = HeaderSize;
    for (quint32 i = 0; i < count; ++i) {
        // Each record header is checked against the bytes left before the CRC, so a count larger
        // than the records present fails here rather than reading past the data.
        if (body - at < RecordHeader)
            return fail(QStringLiteral("файл обрывается на документе %1").arg(i + 1));
        ArchiveDocument d;
        d.number = get<quint32>(data, at);
        d.fiscalSign = get<quint32>(data, at + 4);
        d.time = fromUnix(get<quint32>(data, at + 8));
        d.type = get<quint16>(data, at + 12);
        const quint32 length = get<quint32>(data, at + 14);
        at += RecordHeader;
        // The length is compared against the bytes left in body, so a record reaching into the CRC
        // or beyond it is rejected.
        if (length > MaxTlv || length > quint64(body - at))
            return fail(QStringLiteral("файл обрывается на документе %1").arg(i + 1));
        d.tlv = data.mid(at, length);
        at += length;
        f.documents.append(d);
    }
    // Bytes between the last record and the CRC make the file invalid.
    if (at != body)
        return fail(QStringLiteral("лишние данные после документов"));
    if (!f.documents.isEmpty() && (get<quint32>(data, 26) != f.documents.first().number || get<quint32>(data, 30) != f.documents.last().number))
        return fail(QStringLiteral("номера документов в заголовке не совпадают"));
    return f;
}

} // namespace zelmor
