/*
 * Assembles one notification from the FN's successive read blocks. ReadNotificationBlock turns one
 * driver call into a TNotificationBlock. The function overload of ReadNotification appends blocks
 * until the data reaches the size the first block gave or the sequence breaks, and it needs no
 * driver. NotificationReadText turns the outcome into the memo's message.
 */
#include "pages/fn/notificationreader.h"

#include "driver/untdriver.h"
#include "protocol/innrnm.h"

#include <QCoreApplication>

// Bytes 0-1 and 4 onward are joined, so for a 10-byte notification the checksum covers 8 bytes.
quint16 NotificationCrc(const QByteArray& Data) { return Crc16CcittFalse(Data.left(2) + Data.mid(4)); }

TNotificationBlock ReadNotificationBlock(TDriver& D)
{
    TNotificationBlock b;
    // The other outputs are read only on success; on failure they keep the struct's zeros.
    b.rc = D.FNReadNotificationBlock();
    if (b.rc == 0) {
        b.number = D.NotificationNumber();
        b.offset = D.DataOffset();
        b.size = D.NotificationSize();
        b.data = D.DataBlock();
    }
    return b;
}

int ReadNotification(TDriver& D, TNotificationRead& R)
{
    return ReadNotification([&D] { return ReadNotificationBlock(D); }, R);
}

int ReadNotification(const std::function<TNotificationBlock()>& Next, TNotificationRead& R)
{
    // Resetting first makes a reused R start as NothingRead with no data.
    R = TNotificationRead();
    for (;;) {
        const TNotificationBlock b = Next();
        // Result 8 is not an error here. It ends the reading with 0 and marks EndOfData only if
        // some bytes were already taken.
        if (b.rc == 8) {
            if (!R.data.isEmpty())
                R.outcome = TNotificationRead::EndOfData;
            return 0;
        }
        if (b.rc != 0)
            return b.rc;
        if (R.data.isEmpty()) {
            // A reading that starts inside a notification has nothing whole to give.
            if (b.offset != 0 || b.data.isEmpty())
                return 0;
            R.number = b.number;
            R.size = b.size;
        } else if (b.data.isEmpty() || b.number != R.number || b.offset != R.data.size()) {
            // Another notification's block, a gap or nothing: no splicing.
            R.outcome = TNotificationRead::Interrupted;
            return 0;
        }
        R.data += b.data;
        // For example, with size 10, blocks of 6 and 6 give 12 bytes: an Overrun, not a cut.
        if (R.data.size() > R.size) {
            R.outcome = TNotificationRead::Overrun;
            return 0;
        }
        if (R.data.size() == R.size) {
            R.outcome = TNotificationRead::Complete;
            R.crc = NotificationCrc(R.data);
            return 0;
        }
    }
}

QString NotificationReadText(const TNotificationRead& R)
{
    const auto tr_ = [](const char* t) { return QCoreApplication::translate("brentatest", t); };
    switch (R.outcome) {
    case TNotificationRead::Complete:
        return {};
    case TNotificationRead::NothingRead:
        return tr_("Уведомление не прочитано: нет данных уведомления");
    case TNotificationRead::EndOfData:
        return tr_("Уведомление прочитано не полностью: нет запрошенных данных");
    case TNotificationRead::Interrupted:
        return tr_("Уведомление прочитано не полностью: блок не продолжает прочитанные данные");
    case TNotificationRead::Overrun:
        return tr_("Уведомление не прочитано: данных больше размера уведомления");
    }
    return {};
}
