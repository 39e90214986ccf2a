#pragma once
// The driver's own database of the fiscal documents it has seen: one SQLite file (Qt SQL) in a
// folder, looked up by FN serial and document number or walked shift by shift. Usable from any
// thread: the thread that opened it keeps its connection, others get one for the call.
#include "protocol/currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>

#include <optional>

class QThread;

namespace zelmor {

struct DbDocument {
    QString fnSerial;
    quint32 number = 0;
    quint32 shift = 0;
    QDateTime moment;   // local time of the register, no zone
    int type = 0;       // DBDocType: 1 sale, 2 purchase, 3 sale return, 4 purchase return, 0 others
    Currency total;     // Summ1
    QString fiscalSign; // FiscalSignAsString
    QByteArray tlv;     // the document as the FN keeps it, when known
    QString text;       // its printable text
    bool operator==(const DbDocument&) const = default;
};

class ReceiptDatabase {
public:
    static constexpr int SchemaVersion = 2;
    static QString fileName() { return QStringLiteral("receipts.sqlite"); }

    explicit ReceiptDatabase(QString folder);
    ~ReceiptDatabase();
    ReceiptDatabase(const ReceiptDatabase&) = delete;
    ReceiptDatabase& operator=(const ReceiptDatabase&) = delete;

    QString folder() const { return m_folder; }
    QString path() const;

    // Creates the file or brings an older one up to the current schema; false with error() for a
    // folder that cannot be written, a damaged file or one made by a newer version (left as it is).
    bool open();
    bool isOpen() const { return m_open; }
    QString error() const { return m_error; }

    // Stores a document, replacing what was known of the same FN serial and number.
    bool put(const DbDocument& doc);
    // Several in one transaction: all or none.
    bool put(const QList<DbDocument>& docs);
    // nullopt when absent or on an error (then error() is set).
    std::optional<DbDocument> find(const QString& fnSerial, quint32 number);
    // A shift's documents by number; empty on an error (error() set) or when none.
    QList<DbDocument> shift(const QString& fnSerial, quint32 shift);
    // Numbers 1..upTo of the FN that the database lacks (to fill from the FN).
    QList<quint32> missing(const QString& fnSerial, quint32 upTo);
    // All documents of a FN (any shift).
    int count(const QString& fnSerial);

private:
    class Session;
    bool migrate(Session& s);
    bool fail(const QString& what);

    QString m_folder;
    QString m_connection; // the opening thread's, kept
    QThread* m_thread = nullptr;
    QHash<QString, QSqlQuery> m_prepared; // the opening thread's statements
    bool m_open = false;
    QString m_error;
};

} // namespace zelmor
