/*
 * Builds the marking operator's archive file of sale notifications. Add checks each notification's
 * own CRC-16 and keeps it in call order. Build lays out the fixed header, appends one
 * tag-length-data record per notification and then stamps the CRC-32 into the header. SaveToFile
 * writes Build's bytes through a QSaveFile.
 */
#include "pages/fn/notificationarchive.h"
#include "driver/sysmessage.h"

#include "pages/fn/notificationreader.h"
#include "protocol/codepages.h"
#include "protocol/crc32.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QtEndian>

#include <stdexcept>

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

constexpr int NotificationTag = 201;
// The file's own title, never translated.
const char* const Title = "Отчет о реализации маркированного товара";

} // namespace

// Byte i holds bits 8i..8i+7, so Length 2 and Value 201 give C9 00. Bits above the Length bytes
// are dropped, so Value 0x10000 with Length 2 gives 00 00.
QByteArray Int2ValueTLV(int Length, quint64 Value)
{
    if (Length < 1 || Length > 8)
        throw std::runtime_error("to large data");
    QByteArray out;
    for (int i = 0; i < Length; ++i)
        out.append(char((Value >> (8 * i)) & 0xFF));
    return out;
}

QString AddFinalSpaces(const QString& Text, int N) { return Text.leftJustified(N, u' ', true); }
QByteArray AddFinalSpaces(const QByteArray& Text, int N) { return Text.leftJustified(N, ' ', true); }

quint16 TNotification::GetCRC() const { return NotificationCrc(FData); }

quint16 TNotification::StoredCRC() const
{
    return FData.size() >= 4 ? qFromLittleEndian<quint16>(FData.constData() + 2) : 0;
}

QByteArray TNotification::GetData() const
{
    // Tag and length take two bytes each, so a 300-byte notification becomes 304 bytes: C9 00 2C
    // 01 and then the data.
    return Int2ValueTLV(2, NotificationTag) + Int2ValueTLV(2, quint64(FData.size())) + FData;
}

TFNNotificationArchive::TFNNotificationArchive(const QString& ProgName, const QByteArray& KKTId, const QByteArray& FNSerial, quint8 FFDVersion)
    : FProgName(ProgName), FKKTId(KKTId), FFNSerial(FNSerial), FFFDVersion(FFDVersion)
{
}

void TFNNotificationArchive::Add(int Number, const QByteArray& Data)
{
    if (Data.size() > MaxDataSize)
        throw std::runtime_error(QStringLiteral("Notification %1: %2 bytes, more than a record holds").arg(Number).arg(Data.size()).toStdString());
    TNotification n(Number, Data);
    // The size test comes first because StoredCRC gives 0 for short data, and that 0 could
    // otherwise match a computed CRC of 0.
    if (Data.size() < 4 || n.StoredCRC() != n.GetCRC())
        throw std::runtime_error(QStringLiteral("Notification %1: Invalid CRC").arg(Number).toStdString());
    FNotifications.append(n);
}

QByteArray TFNNotificationArchive::Build() const
{
    if (FNotifications.isEmpty())
        throw std::runtime_error(tr_("Нет ни одного уведомления").toStdString());
    QByteArray out;
    out += UnicodeToCp866(AddFinalSpaces(QString::fromUtf8(Title), 66));
    out += UnicodeToCp866(AddFinalSpaces(FProgName, 256));
    out += AddFinalSpaces(FKKTId, 20);
    out += AddFinalSpaces(FFNSerial, 16);
    out += char(FFFDVersion);
    // First and last are taken by position, in the order Add was called, not as the smallest and
    // largest numbers.
    out += Int2ValueTLV(4, quint32(FNotifications.first().Number()));
    out += Int2ValueTLV(4, quint32(FNotifications.last().Number()));
    out += Int2ValueTLV(4, quint32(FNotifications.size()));
    // This is a zero placeholder for the CRC field, and it keeps the header at 375 bytes
    // (66+256+20+16+1+4·4).
    out += Int2ValueTLV(4, 0);
    for (const TNotification& n : FNotifications)
        out += n.GetData();
    // Over the file with the field at zero, leaving out 370..373 (not the field's own 371..374).
    const quint32 crc = Crc32(Crc32(0, out.constData(), 370), out.constData() + 374, out.size() - 374);
    qToLittleEndian<quint32>(crc, out.data() + CrcOffset);
    return out;
}

void TFNNotificationArchive::SaveToFile(const QString& FileName) const
{
    const QByteArray bytes = Build();
    QSaveFile f(FileName);
    // QSaveFile replaces the target only on commit, so a failed open, short write or failed commit
    // leaves any earlier file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(FileName, SystemMessage(f.errorString())).toStdString());
}
