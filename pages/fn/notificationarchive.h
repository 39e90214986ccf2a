#pragma once
// The archive file of sale notifications (".crpt2") for the marking operator: a 375-byte header
// and one record per notification (tag 201, length, the notification as the FN gave it), with a
// CRC-32 over the file. All integers little-endian.
//   0  66  title, CP866, padded with blanks     66 256  program name, CP866, padded or cut
// 322  20  register identification, as stored  342  16  FN serial, as stored
// 358   1  format version                     359   4  first notification's number
// 363   4  last notification's number          367   4  count
// 371   4  CRC-32 (reflected) of the file written with 0 here, over every byte but 370..373
//          (the count's top byte is left out, and offset 374 enters as 0): the consumer's rule.
// 375      the records
#include <QByteArray>
#include <QString>
#include <QVector>

// The Value's Length low-order bytes, little-endian; "to large data" for a length outside 1..8.
QByteArray Int2ValueTLV(int Length, quint64 Value);
// The first N characters, or the text padded with blanks to N.
QString AddFinalSpaces(const QString& Text, int N);
QByteArray AddFinalSpaces(const QByteArray& Text, int N);

class TNotification {
public:
    TNotification(int Number, const QByteArray& Data) : FNumber(Number), FData(Data) {}
    int Number() const { return FNumber; }
    const QByteArray& Data() const { return FData; }
    // CRC-16/CCITT-FALSE over the data without its third and fourth bytes.
    quint16 GetCRC() const;
    // The checksum the notification carries in its third and fourth bytes; 0 when it is too
    // short to carry one.
    quint16 StoredCRC() const;
    // The file's record: tag 201, the length, the data.
    QByteArray GetData() const;

private:
    int FNumber;
    QByteArray FData;
};

class TFNNotificationArchive {
public:
    static constexpr int HeaderSize = 375;
    static constexpr int CrcOffset = 371;
    // A record's length field holds two bytes.
    static constexpr int MaxDataSize = 0xFFFF;

    TFNNotificationArchive(const QString& ProgName, const QByteArray& KKTId, const QByteArray& FNSerial, quint8 FFDVersion);

    // Takes a notification read whole from the FN; raises "Notification N: Invalid CRC" when its
    // checksum does not match (or it is too short to hold one), and refuses one too long for its
    // record rather than cut it.
    void Add(int Number, const QByteArray& Data);
    int Count() const { return int(FNotifications.size()); }
    const TNotification& Item(int Index) const { return FNotifications.at(Index); }
    void Clear() { FNotifications.clear(); }

    // The file's bytes; raises "Нет ни одного уведомления" for an empty archive.
    QByteArray Build() const;
    // Build, written whole or not at all.
    void SaveToFile(const QString& FileName) const;

private:
    QVector<TNotification> FNotifications;
    QString FProgName;
    QByteArray FKKTId;
    QByteArray FFNSerial;
    quint8 FFFDVersion;
};
