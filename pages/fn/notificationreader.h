#pragma once
// Reading one whole sale notification from the FN block by block, with its checksum: shared by
// the marking page and the archive page.
#include <QByteArray>
#include <QString>

#include <functional>

class TDriver;

struct TNotificationRead {
    enum Outcome {
        Complete,     // the notification, whole, with its checksum
        NothingRead,  // no block of a notification's start was read
        EndOfData,    // the FN had no more data (result 8) before the notification was whole
        Interrupted,  // a block that does not continue the bytes so far, or an empty one
        Overrun,      // more bytes than the notification's size
    };
    Outcome outcome = NothingRead;
    int number = 0;
    int size = 0;
    QByteArray data;
    quint16 crc = 0; // only for Complete
};

// One FNReadNotificationBlock: its result and outputs.
struct TNotificationBlock {
    int rc = 0;
    int number = 0;
    int offset = 0;
    int size = 0;
    QByteArray data;
};
TNotificationBlock ReadNotificationBlock(TDriver& D);

// Reads blocks until the notification is whole. Result codes other than 0 and 8 end the reading
// and are returned (the caller's Check stops there); 0 otherwise.
int ReadNotification(const std::function<TNotificationBlock()>& Next, TNotificationRead& R);
int ReadNotification(TDriver& D, TNotificationRead& R);
// CRC-16/CCITT-FALSE over the notification without its third and fourth bytes (where it keeps
// this checksum).
quint16 NotificationCrc(const QByteArray& Data);
// Why a reading gave no checksum, for the memo.
QString NotificationReadText(const TNotificationRead& R);
