#pragma once
// Marking codes in the FN: the code under check (recognised, checked locally with the FN's key
// and online with the goods-tracking server), the results the cashier accepted, waiting for the
// items they are bound to, and the sale notifications the FN keeps until the server confirms
// them. Kept with the device state; a new FN starts with none.
#include "vkkt/core/device.h"
#include "protocol/gs1.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QVector>

#include <optional>

namespace vkkt {

// The FN's refusals of the marking commands.
enum MarkingError {
    McWrongSequence = 0xA1, // a command of the group out of its order
    McTableFull = 0xA3,     // no room for another saved result
    McNotChecked = 0xA4,    // the code was not checked, or failed its check
    McBadCode = 0xA5,       // not a code the FN can take
    McMissingTags = 0xAA,   // the TLV lacks what the planned status needs
    McBadTlv = 0xAB,
};

struct MarkingResult {
    int markingType = 0, markingTypeEx = 0, markingType2 = 0;
    int localResult = -1, localError = 0;
    int serverError = -1, serverStatus = 0;
    QByteArray serverTlv;
};

// A code the cashier accepted, for the next marked item.
struct AcceptedCode {
    QByteArray code;
    int itemStatus = 0;
    int checkStatus = 0; // tag 2106
};

struct SaleNotification {
    quint32 number = 0;
    QDateTime time;
    QByteArray bytes;
};

class MarkingStore : public DeviceModule {
public:
    static constexpr int MaxAccepted = 100;
    // Bytes the FN keeps for notifications.
    static constexpr int StorageBytes = 16 * 1024;
    // A block of a notification read at a time.
    static constexpr int BlockSize = 64;

    explicit MarkingStore(Device& device) : m_device(device) {}

    QString key() const override { return QStringLiteral("marking"); }
    void reset(const ModelProfile& profile) override;
    QJsonValue save() const override;
    void load(const QJsonValue& value) override;
    // The code under check and its answer, as the FN holds them between commands.
    QJsonValue saveMemory() const override;
    void loadMemory(const QJsonValue& value) override;

    // The virtual goods-tracking server. Not kept with the state; a factory reset restores them.
    bool serverOn = true;
    int serverRefusal = 0; // a reason code (1..7) the server answers with; 0: none
    // Codes whose check code the FN finds wrong.
    QSet<QByteArray> failingCodes;

    // Commands: 0 or the FN's error code; nothing changes unless 0.
    int send(const QByteArray& code, bool osu, MarkingResult& r);
    int check(const QByteArray& code, bool osu, int itemStatus, const QByteArray& tlv, MarkingResult& r);
    int accept(int& status);
    int decline(int& status);
    int clearResults();

    // Status.
    int checkStatus() const;        // 1 idle, 2 code sent, 4 answer received
    int commandFlags() const;
    int savedCount() const { return int(m_accepted.size()); }
    int notificationCount() const { return int(m_notifications.size()); }
    int usedPercent() const;
    int storageLevel() const;       // 0 <50 %, 1 50-80 %, 2 80-90 %, 3 >90 %
    int messageState() const { return m_reading ? 1 : notificationCount() ? 2 : 0; }
    const SaleNotification* first() const { return m_notifications.isEmpty() ? nullptr : &m_notifications.first(); }

    // Notifications.
    int beginRead(int& count, quint32& number, int& size);
    int readBlock(quint32& number, int& offset, int& size, QByteArray& block);
    int confirm(quint32 number, quint32 crc);
    // The server's receipts: confirms what is due (the register's link does it in the background).
    void exchange();
    qint64 serverDelayMs = 3000;

    // A product code of the older format as its element (tag 1162) for the item it is sent
    // after; 0, or McBadCode for a code its type does not allow.
    static int productCode(int type, const QString& serial, const QString& gtin, const QByteArray& code, QByteArray& element);
    // A new FN in the register starts with no codes and no notifications.
    void followFn();

    // The receipt engine: whether a marked item can take a code, then taking it. A code taken
    // stays the open receipt's until the receipt is closed (sold) or it or its item is
    // cancelled (the code is saved again, first in line, as before).
    int checkItemCode() const;
    AcceptedCode takeItemCode();
    void returnItemCode(const QByteArray& code);
    void receiptEnded(bool sold);
    // The item's product code (tag 1163) the FN forms from a marking code, by the code's kind.
    static QByteArray itemProductCode(const QByteArray& code);
    // A closed receipt's codes become a notification; false when there is no room.
    bool canHoldNotification(const QVector<AcceptedCode>& codes) const;
    void addNotification(quint32 document, quint32 fiscalSign, const QVector<AcceptedCode>& codes);

    // The notification's bytes: size, CRC over the other bytes (little-endian), number,
    // document, fiscal sign, time, then the TLV of the goods sold.
    static QByteArray buildNotification(quint32 number, quint32 document, quint32 fiscalSign, const QDateTime& time,
                                        const QVector<AcceptedCode>& codes);
    static quint16 notificationCrc(const QByteArray& bytes);

private:
    bool serverReachable() const;
    void clearState();
    int usedBytes() const;

    Device& m_device;
    QString m_fnSerial; // the FN these belong to
    std::optional<MarkingResult> m_result; // of the code under check
    QByteArray m_code;
    int m_itemStatus = 0;
    bool m_answered = false;
    QVector<AcceptedCode> m_accepted;
    QVector<AcceptedCode> m_inReceipt; // taken by the items of the open receipt
    QVector<SaleNotification> m_notifications;
    quint32 m_nextNumber = 1;
    bool m_reading = false;
    int m_readIndex = 0;
    int m_readOffset = 0;
};

void registerMarkingCommands(Device& d);

} // namespace vkkt
