#include "zelmor/receiptdb.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

namespace zelmor {

namespace {

// Atomic because Sessions on any thread take names from it; each name is unique in the process, so
// connections of several databases and threads never collide in Qt's connection registry.
QString nextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("zelmor-receipts-%1").arg(++counter);
}

// Each step brings the schema from version (index) to version (index + 1).
const char* const Migrations[][3] = {
    {"CREATE TABLE documents (fn TEXT NOT NULL, number INTEGER NOT NULL, shift INTEGER NOT NULL,"
     " moment TEXT NOT NULL, type INTEGER NOT NULL, total INTEGER NOT NULL, fiscal_sign TEXT NOT NULL,"
     " text TEXT NOT NULL, PRIMARY KEY (fn, number)) WITHOUT ROWID",
     nullptr, nullptr},
    // The FN's own form of each document, and the shift walk without a scan.
    {"ALTER TABLE documents ADD COLUMN tlv BLOB NOT NULL DEFAULT x''",
     "CREATE INDEX documents_by_shift ON documents (fn, shift, number)", nullptr},
};
// Ties the number of migration rows to SchemaVersion: raising the version needs a new row. Each
// row has room for three statements, and unused slots are nullptr, which migrate skips.
static_assert(std::size(Migrations) == ReceiptDatabase::SchemaVersion);

// This order is the one fromRow reads by index and put binds by position 0 to 8; the three must
// change together.
constexpr auto Columns = "fn, number, shift, moment, type, total, fiscal_sign, tlv, text";

// The moment is read back from ISO text without a zone and the total from its raw integer, the
// forms put writes.
DbDocument fromRow(const QSqlQuery& q)
{
    DbDocument d;
    d.fnSerial = q.value(0).toString();
    d.number = q.value(1).toUInt();
    d.shift = q.value(2).toUInt();
    d.moment = QDateTime::fromString(q.value(3).toString(), Qt::ISODate);
    d.type = q.value(4).toInt();
    d.total = Currency::fromRaw(q.value(5).toLongLong());
    d.fiscalSign = q.value(6).toString();
    d.tlv = q.value(7).toByteArray();
    d.text = q.value(8).toString();
    return d;
}

} // namespace

// The connection for the calling thread: the opener's own, or one made for this call (a Qt SQL
// connection may only be used in the thread that made it).
class ReceiptDatabase::Session {
public:
    // Three cases: create (used by open()) registers the object's own named connection; a call on
    // the opening thread borrows that connection and the statement cache; a call on another thread
    // registers a temporary connection under a fresh name. The busy timeout makes a connection
    // wait up to 5000 ms for a lock held by another connection instead of failing at once.
    Session(ReceiptDatabase& owner, bool create = false)
    {
        if (!create && QThread::currentThread() == owner.m_thread) {
            m_db = QSqlDatabase::database(owner.m_connection, false);
            m_cache = &owner.m_prepared;
            return;
        }
        m_name = create ? owner.m_connection : nextConnectionName();
        m_temporary = !create;
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(owner.path());
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    }
    ~Session()
    {
        // Only temporary connections are torn down; the opener's connection outlives the Session.
        if (!m_temporary)
            return;
        m_db.close();
        // The handle is dropped first, so no QSqlDatabase still refers to the connection when
        // removeDatabase runs, as Qt expects.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase& db() { return m_db; }
    // A prepared statement; the opener's thread keeps its statements from call to call. Empty
    // with error set when SQLite refuses it.
    std::optional<QSqlQuery> prepared(const QString& sql, QString& error)
    {
        // Statements are cached by their SQL text, so each distinct query is prepared once per
        // opening.
        if (m_cache) {
            if (auto it = m_cache->find(sql); it != m_cache->end())
                return *it;
        }
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            error = q.lastError().text();
            return std::nullopt;
        }
        // A temporary connection has no cache (m_cache stays null), so its statements end with the
        // call.
        if (m_cache)
            m_cache->insert(sql, q);
        return q;
    }
    // Opens a connection made for this call, with the pragmas every connection needs.
    bool ready(QString& error)
    {
        if (m_db.isOpen())
            return true;
        if (!m_db.open()) {
            error = m_db.lastError().text();
            return false;
        }
        QSqlQuery q(m_db);
        // WAL lets readers on other connections go on while one connection writes;
        // synchronous=NORMAL is the usual setting paired with it.
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"))) {
            error = q.lastError().text();
            return false;
        }
        return true;
    }

private:
    QSqlDatabase m_db;
    QString m_name;
    bool m_temporary = false;
    QHash<QString, QSqlQuery>* m_cache = nullptr;
};

// The connection name is reserved here but registered only by open().
ReceiptDatabase::ReceiptDatabase(QString folder) : m_folder(std::move(folder)), m_connection(nextConnectionName()) {}

ReceiptDatabase::~ReceiptDatabase()
{
    // The cached statements belong to the connection, so they are released before it is closed and
    // removed.
    m_prepared.clear();
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

QString ReceiptDatabase::path() const { return QDir(m_folder).filePath(fileName()); }

bool ReceiptDatabase::fail(const QString& what)
{
    m_error = QStringLiteral("База чеков %1: %2").arg(QDir::toNativeSeparators(path()), what);
    return false;
}

bool ReceiptDatabase::open()
{
    // State is reset first, so a failed reopen leaves the object closed with the new error.
    m_open = false;
    m_error.clear();
    if (m_folder.isEmpty())
        return fail(QStringLiteral("не задан путь"));
    if (!QDir().mkpath(m_folder))
        return fail(QStringLiteral("не удается создать папку"));
    // A reopen drops the previous connection and its statements, then registers the connection
    // afresh on the current thread, which becomes the opener's thread.
    m_prepared.clear();
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_thread = QThread::currentThread();
    Session s(*this, true);
    QString why;
    if (!s.ready(why))
        return fail(why);
    // A damaged file is reported and left as it is: its documents may still be saved by hand.
    QSqlQuery q(s.db());
    // quick_check answers a single row "ok" for a sound file; otherwise the query's error, or the
    // first problem it reports, goes into the message.
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next() || q.value(0).toString() != QLatin1String("ok"))
        return fail(QStringLiteral("файл поврежден (%1)").arg(q.lastError().isValid() ? q.lastError().text() : q.value(0).toString()));
    if (!migrate(s))
        return false;
    m_open = true;
    return true;
}

bool ReceiptDatabase::migrate(Session& s)
{
    QSqlQuery q(s.db());
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return fail(q.lastError().text());
    // A new file reads 0. Example: a version 1 file runs row 1 only (the tlv column and the shift
    // index) and is stamped 2; a version 2 file returns at once.
    const int version = q.value(0).toInt();
    if (version > SchemaVersion)
        return fail(QStringLiteral("файл новой версии %1 (известна %2)").arg(version).arg(SchemaVersion));
    if (version == SchemaVersion)
        return true;
    // All steps and the version stamp go in one transaction, so any failure rolls back and leaves
    // the file at its old version.
    if (!s.db().transaction())
        return fail(s.db().lastError().text());
    for (int v = version; v < SchemaVersion; ++v)
        for (const char* statement : Migrations[v])
            if (statement && !q.exec(QString::fromLatin1(statement))) {
                const QString why = q.lastError().text();
                s.db().rollback();
                return fail(why);
            }
    if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion)) || !s.db().commit()) {
        const QString why = q.lastError().isValid() ? q.lastError().text() : s.db().lastError().text();
        s.db().rollback();
        return fail(why);
    }
    return true;
}

bool ReceiptDatabase::put(const DbDocument& doc) { return put(QList<DbDocument>{doc}); }

bool ReceiptDatabase::put(const QList<DbDocument>& docs)
{
    if (!m_open)
        return m_error.isEmpty() ? fail(QStringLiteral("не открыта")) : false;
    Session s(*this);
    QString why;
    if (!s.ready(why))
        return fail(why);
    if (!s.db().transaction())
        return fail(s.db().lastError().text());
    // INSERT OR REPLACE on the (fn, number) key makes a document stored again overwrite the
    // earlier row.
    auto prepared = s.prepared(QStringLiteral("INSERT OR REPLACE INTO documents (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(QLatin1String(Columns)), why);
    if (!prepared) {
        s.db().rollback();
        return fail(why);
    }
    QSqlQuery& q = *prepared;
    for (const DbDocument& d : docs) {
        q.bindValue(0, d.fnSerial);
        // Bound as 64-bit integers so every quint32 value fits SQLite's signed integer.
        q.bindValue(1, qint64(d.number));
        q.bindValue(2, qint64(d.shift));
        q.bindValue(3, d.moment.toString(Qt::ISODate));
        q.bindValue(4, d.type);
        q.bindValue(5, d.total.raw());
        q.bindValue(6, d.fiscalSign);
        // An unset tlv is stored as an empty blob, matching the column's NOT NULL and its default.
        q.bindValue(7, d.tlv.isNull() ? QByteArray("") : d.tlv);
        q.bindValue(8, d.text);
        // One failing document rolls back the whole batch, so none of it is stored.
        if (!q.exec()) {
            const QString error = q.lastError().text();
            s.db().rollback();
            return fail(error);
        }
    }
    if (!s.db().commit()) {
        const QString error = s.db().lastError().text();
        s.db().rollback();
        return fail(error);
    }
    return true;
}

std::optional<DbDocument> ReceiptDatabase::find(const QString& fnSerial, quint32 number)
{
    if (!m_open)
        return std::nullopt;
    Session s(*this);
    QString why;
    if (!s.ready(why)) {
        fail(why);
        return std::nullopt;
    }
    auto prepared = s.prepared(QStringLiteral("SELECT %1 FROM documents WHERE fn = ? AND number = ?").arg(QLatin1String(Columns)), why);
    if (!prepared) {
        fail(why);
        return std::nullopt;
    }
    QSqlQuery& q = *prepared;
    q.bindValue(0, fnSerial);
    q.bindValue(1, qint64(number));
    if (!q.exec()) {
        fail(q.lastError().text());
        return std::nullopt;
    }
    std::optional<DbDocument> found;
    if (q.next())
        found = fromRow(q);
    // finish() releases the cached statement's result so the next call on this thread can bind and
    // run it again.
    q.finish();
    return found;
}

QList<DbDocument> ReceiptDatabase::shift(const QString& fnSerial, quint32 shift)
{
    QList<DbDocument> docs;
    if (!m_open)
        return docs;
    Session s(*this);
    QString why;
    if (!s.ready(why)) {
        fail(why);
        return docs;
    }
    // Named: with no statistics SQLite would rather scan the FN's documents in number order.
    auto prepared = s.prepared(
        QStringLiteral("SELECT %1 FROM documents INDEXED BY documents_by_shift WHERE fn = ? AND shift = ? ORDER BY number").arg(QLatin1String(Columns)),
        why);
    if (!prepared) {
        fail(why);
        return docs;
    }
    QSqlQuery& q = *prepared;
    q.bindValue(0, fnSerial);
    q.bindValue(1, qint64(shift));
    if (!q.exec()) {
        fail(q.lastError().text());
        return docs;
    }
    while (q.next())
        docs.append(fromRow(q));
    q.finish();
    return docs;
}

QList<quint32> ReceiptDatabase::missing(const QString& fnSerial, quint32 upTo)
{
    QList<quint32> gaps;
    if (!m_open)
        return gaps;
    Session s(*this);
    QString why;
    if (!s.ready(why)) {
        fail(why);
        return gaps;
    }
    QSqlQuery q(s.db());
    q.setForwardOnly(true);
    // A one-off query, not taken from the statement cache.
    q.prepare(QStringLiteral("SELECT number FROM documents WHERE fn = ? AND number <= ? ORDER BY number"));
    q.bindValue(0, fnSerial);
    q.bindValue(1, qint64(upTo));
    if (!q.exec()) {
        fail(q.lastError().text());
        return gaps;
    }
    // Walks the stored numbers in order, adding the gaps before each one, then the tail up to
    // upTo. Example: upTo 6 with 2, 3 and 5 stored gives 1, 4 and 6; with upTo 0 the list stays
    // empty.
    quint32 expected = 1;
    while (q.next()) {
        const quint32 n = q.value(0).toUInt();
        for (; expected < n; ++expected)
            gaps.append(expected);
        expected = n + 1;
    }
    for (; expected <= upTo; ++expected)
        gaps.append(expected);
    return gaps;
}

int ReceiptDatabase::count(const QString& fnSerial)
{
    if (!m_open)
        return 0;
    Session s(*this);
    QString why;
    if (!s.ready(why)) {
        fail(why);
        return 0;
    }
    QSqlQuery q(s.db());
    q.prepare(QStringLiteral("SELECT count(*) FROM documents WHERE fn = ?"));
    q.bindValue(0, fnSerial);
    // A failed query and a missing row both count as errors, returning 0 with error() set.
    if (!q.exec() || !q.next()) {
        fail(q.lastError().text());
        return 0;
    }
    return q.value(0).toInt();
}

} // namespace zelmor
