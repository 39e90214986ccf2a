// The driver's receipt database: documents kept across restarts, the shift walk, the gaps to
// fill, an older file brought up to date, and files it must refuse without touching them.
#include "registerfn.h"
#include "protocol/resultcodes.h"
#include "testenv.h"
#include "zelmor/receiptdb.h"
#include "zelmor/zelmor.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using namespace zelmor;

namespace {

DbDocument doc(const QString& fn, quint32 number, quint32 shift, int type, qint64 kopecks)
{
    DbDocument d;
    d.fnSerial = fn;
    d.number = number;
    d.shift = shift;
    d.moment = QDateTime(QDate(2026, 12, 13), QTime(23, 59, 30).addSecs(number));
    d.type = type;
    d.total = Currency::fromKopecks(kopecks);
    d.fiscalSign = QString::number(1000000000u + number);
    d.tlv = QByteArray::fromHex("0304") + QByteArray::number(number);
    d.text = QStringLiteral("КАССОВЫЙ ЧЕК №%1\nИТОГ =%2").arg(number).arg(kopecks / 100.0, 0, 'f', 2);
    return d;
}

const QString FnA = QStringLiteral("9999078900001234");
const QString FnB = QStringLiteral("9999078900005678");

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A registered FN on the embedded register with a shift of two sales and a return.
struct RegisterWithReceipts {
    QString fn;
    QList<qint64> receipts;
    Currency returned;

    void make(Zelmor& d)
    {
        registerFn(d, fn);
        if (fn.isEmpty())
            return;
        QCOMPARE(d.OpenSession(), 0);
        const struct {
            int checkType;
            const char* price;
        } sales[] = {{1, "10.50"}, {1, "99.99"}, {2, "3.00"}};
        for (const auto& s : sales) {
            d.setCheckType(s.checkType == 1 ? 0 : 2); // the receipt's own kinds: sale, sale return
            QCOMPARE(d.OpenCheck(), 0);
            d.setCheckType(s.checkType);
            d.setQuantity(1);
            d.setPrice(*Currency::parse(QString::fromLatin1(s.price)));
            d.setSumm1Enabled(false);
            d.setTaxValueEnabled(false);
            d.setTax1(1);
            d.setDepartment(1);
            d.setPaymentTypeSign(4);
            d.setPaymentItemSign(1);
            d.setStringForPrinting(QStringLiteral("Товар"));
            QCOMPARE(d.FNOperation(), 0);
            d.setSumm1(*Currency::parse(QString::fromLatin1(s.price)));
            d.setTaxType(1);
            d.setStringForPrinting(QString());
            QCOMPARE(d.FNCloseCheckEx(), 0);
            receipts << d.DocumentNumber();
        }
        returned = *Currency::parse(QStringLiteral("3.00"));
    }
};

class TstReceiptDb : public QObject {
    Q_OBJECT
    RegisterWithReceipts m_register;
private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        DatabaseSettings keep = loadDatabaseSettings();
        keep.keepDocuments = true;
        saveDatabaseSettings(keep);
    }

    // The driver's methods: a receipt made before a restart is found by FN serial and number,
    // printed again, and walked with its shift; what is missing is said so.
    void driverFindsAndWalksDocuments()
    {
        QTemporaryDir dbDir;
        RegisterWithReceipts r;
        QString sign;
        QString text;
        {
            Zelmor d;
            r.make(d);
            if (QTest::currentTestFailed())
                return;
            d.setDocumentNumber(r.receipts[1]);
            QCOMPARE(d.FNFindDocument(), 0);
            sign = d.FiscalSignAsString();
            d.setDocumentNumber(r.receipts[1]);
            d.setRequestDocumentType(0);
            d.setShowTagNumber(false);
            QCOMPARE(d.FNGetDocumentAsString(), 0);
            text = d.StringForPrinting();
        }
        Zelmor d; // a new program: the database is all it has of earlier runs besides the FN
        d.setDBFilePath(dbDir.path());
        d.setSerialNumber(QString()); // the connected register's FN
        d.setDocumentNumber(r.receipts[1]);
        QCOMPARE(d.DBFindDocument(), 0);
        QCOMPARE(d.FiscalSignAsString(), sign);
        QCOMPARE(d.Summ1(), *Currency::parse(QStringLiteral("99.99")));
        QCOMPARE(d.SessionNumber(), 1);
        QCOMPARE(d.StringForPrinting(), text);
        QVERIFY(d.Date().date().isValid());

        // Kept: found again with no register at all behind the driver.
        {
            ReceiptDatabase db(dbDir.path());
            QVERIFY(db.open());
            QCOMPARE(db.find(r.fn, quint32(r.receipts[1]))->fiscalSign, sign);
        }

        d.setDocumentNumber(r.receipts[0]);
        QCOMPARE(d.DBPrintDocument(), 0);
        QVERIFY(!d.FiscalSignAsString().isEmpty());

        d.setDocumentNumber(9999);
        QCOMPARE(d.DBFindDocument(), int(E_DOCNOTFOUND));
        d.setSerialNumber(QStringLiteral("0000000000000001"));
        d.setDocumentNumber(r.receipts[0]);
        QCOMPARE(d.DBFindDocument(), int(E_DOCNOTFOUND));
        d.setSerialNumber(r.fn);

        // The walk of shift 1: the receipts found so far, with their kinds, then the end.
        d.setDocumentNumber(r.receipts[2]);
        QCOMPARE(d.DBFindDocument(), 0);
        d.setSessionNumber(1);
        QCOMPARE(d.DBQueryDocumentsInSession(), 0);
        QList<qint64> numbers;
        QList<int> types;
        while (d.DBGetNextDocument() == 0) {
            numbers << d.DocumentNumber();
            types << d.DBDocType();
        }
        QCOMPARE(d.ResultCode(), int(E_NOMOREDOCS));
        QCOMPARE(numbers, r.receipts);
        QCOMPARE(types, (QList<int>{1, 1, 3})); // two sales and a sale return
        QCOMPARE(d.Summ1(), r.returned);
        QCOMPARE(d.ClearResult(), 0);

        d.setSessionNumber(7);
        QCOMPARE(d.DBQueryDocumentsInSession(), 0);
        QCOMPARE(d.DBPrintNextDocument(), int(E_NOMOREDOCS));
        m_register = r;
    }

    // Documents made or read through the driver go into the database of its setting by
    // themselves; the FN's re-read fills a database that missed them; a setting's database that
    // cannot be used costs the register's calls nothing.
    void fillsItselfAndFromTheFN()
    {
        if (m_register.fn.isEmpty())
            QSKIP("needs the receipts of the walk test");
        Zelmor d;
        QCOMPARE(d.FNGetStatus(), 0);
        const qint64 last = d.DocumentNumber();
        QVERIFY(last >= m_register.receipts.last());
        {
            ReceiptDatabase kept(receiptDatabasePath());
            QVERIFY2(kept.open(), qPrintable(kept.error()));
            // The registration, the shift's opening and the receipts: all made here, none read.
            for (qint64 n = 1; n <= m_register.receipts.last(); ++n)
                QVERIFY2(kept.find(m_register.fn, quint32(n)), qPrintable(QString::number(n)));
            const auto sale = kept.find(m_register.fn, quint32(m_register.receipts[1]));
            QCOMPARE(sale->type, 1);
            QCOMPARE(sale->total, *Currency::parse(QStringLiteral("99.99")));
            QCOMPARE(kept.find(m_register.fn, quint32(m_register.receipts[2]))->type, 3);
            QVERIFY(!sale->fiscalSign.isEmpty());
            QVERIFY(sale->text.contains(QStringLiteral("99")));
        }

        QTemporaryDir empty;
        d.setDBFilePath(empty.path());
        QCOMPARE(d.DBReadDocumentsFromFN(), 0);
        QCOMPARE(d.DocumentCount(), last);
        QCOMPARE(d.SerialNumber(), m_register.fn);
        QCOMPARE(d.DBReadDocumentsFromFN(), 0);
        QCOMPARE(d.DocumentCount(), 0); // nothing left to fill
        {
            ReceiptDatabase filled(empty.path());
            QVERIFY(filled.open());
            QVERIFY(filled.missing(m_register.fn, quint32(last)).isEmpty());
            QCOMPARE(filled.find(m_register.fn, quint32(m_register.receipts[0]))->total, *Currency::parse(QStringLiteral("10.50")));
        }

        // A damaged file where the setting points: the register's calls go on, the file stays.
        QTemporaryDir damaged;
        const QString path = damaged.filePath(ReceiptDatabase::fileName());
        const QByteArray junk = QByteArray("no database\n").repeated(300);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(junk) == junk.size());
        }
        const DatabaseSettings before = loadDatabaseSettings();
        saveDatabaseSettings({damaged.path(), true});
        {
            Zelmor other;
            other.setDocumentNumber(m_register.receipts[0]);
            QCOMPARE(other.FNFindDocument(), 0);
            QCOMPARE(other.FNGetStatus(), 0);
            other.setDBFilePath(QString());
            QCOMPARE(other.DBReadDocumentsFromFN(), int(E_DBERROR));
        }
        saveDatabaseSettings(before);
        QCOMPARE(fileBytes(path), junk);
    }

    // A database that cannot be used fails its own methods with the file named; the register
    // still answers.
    void driverWorksWithoutADatabase()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath(ReceiptDatabase::fileName()));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(QByteArray(4096, 'z')) == 4096);
        f.close();
        Zelmor d;
        d.setDBFilePath(dir.path());
        d.setDocumentNumber(1);
        QCOMPARE(d.DBFindDocument(), int(E_DBERROR));
        QVERIFY2(d.ResultCodeDescription().contains(f.fileName()), qPrintable(d.ResultCodeDescription()));
        QCOMPARE(d.GetShortECRStatus(), 0);
    }

    void keepsDocumentsAcrossRestarts()
    {
        QTemporaryDir dir;
        const QList<DbDocument> docs{doc(FnA, 1, 0, 0, 0),    doc(FnA, 2, 1, 0, 0),      doc(FnA, 3, 1, 1, 12345),
                                     doc(FnA, 5, 1, 3, 500),  doc(FnA, 4, 1, 2, 99),     doc(FnA, 6, 2, 1, 100),
                                     doc(FnB, 3, 1, 4, 777)};
        {
            ReceiptDatabase db(dir.path() + QStringLiteral("/db"));
            QVERIFY2(db.open(), qPrintable(db.error()));
            QVERIFY(db.put(docs.mid(0, 4)));
            for (const DbDocument& d : docs.mid(4))
                QVERIFY(db.put(d));
        }
        ReceiptDatabase db(dir.path() + QStringLiteral("/db"));
        QVERIFY2(db.open(), qPrintable(db.error()));
        for (const DbDocument& d : docs) {
            const auto found = db.find(d.fnSerial, d.number);
            QVERIFY2(found, qPrintable(QString::number(d.number)));
            QCOMPARE(*found, d);
        }
        QVERIFY(!db.find(FnA, 7));
        QVERIFY(!db.find(QStringLiteral("0000000000000000"), 3));

        // The walk: one FN's shift, in document order whatever the order stored.
        QList<quint32> numbers;
        for (const DbDocument& d : db.shift(FnA, 1))
            numbers << d.number;
        QCOMPARE(numbers, (QList<quint32>{2, 3, 4, 5}));
        QVERIFY(db.shift(FnA, 9).isEmpty());
        QCOMPARE(db.count(FnA), 6);

        // Storing a document again replaces it (a re-read of the FN).
        DbDocument again = docs[2];
        again.text = QStringLiteral("перечитан");
        QVERIFY(db.put(again));
        QCOMPARE(db.find(FnA, 3)->text, again.text);
        QCOMPARE(db.count(FnA), 6);

        QCOMPARE(db.missing(FnA, 9), (QList<quint32>{7, 8, 9}));
        QCOMPARE(db.missing(FnB, 4), (QList<quint32>{1, 2, 4}));
        QCOMPARE(db.missing(FnB, 0), QList<quint32>{});
    }

    // Threads other than the opener's get a connection of their own for the call.
    void worksFromOtherThreads()
    {
        QTemporaryDir dir;
        ReceiptDatabase db(dir.path());
        QVERIFY(db.open());
        std::vector<std::thread> writers;
        for (quint32 t = 0; t < 4; ++t)
            writers.emplace_back([&db, t] {
                for (quint32 i = 1; i <= 25; ++i)
                    db.put(doc(FnA, t * 25 + i, t, 1, i));
            });
        for (auto& w : writers)
            w.join();
        QCOMPARE(db.count(FnA), 100);
        std::optional<DbDocument> seen;
        std::thread reader([&] { seen = db.find(FnA, 77); });
        reader.join();
        QVERIFY(seen);
        QCOMPARE(*seen, doc(FnA, 77, 3, 1, 2));
    }

    // A file of the first layout (no FN form of the document, no shift index) is brought up to
    // date with its documents kept.
    void migratesAnOlderFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(ReceiptDatabase::fileName());
        {
            QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            old.setDatabaseName(path);
            QVERIFY(old.open());
            QSqlQuery q(old);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE documents (fn TEXT NOT NULL, number INTEGER NOT NULL, shift INTEGER NOT NULL,"
                                          " moment TEXT NOT NULL, type INTEGER NOT NULL, total INTEGER NOT NULL, fiscal_sign TEXT NOT NULL,"
                                          " text TEXT NOT NULL, PRIMARY KEY (fn, number)) WITHOUT ROWID")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO documents VALUES ('%1', 8, 2, '2026-01-02T03:04:05', 1, 1500000, '42', 'ЧЕК')").arg(FnA)));
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 1")));
            old.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));

        ReceiptDatabase db(dir.path());
        QVERIFY2(db.open(), qPrintable(db.error()));
        const auto d = db.find(FnA, 8);
        QVERIFY(d);
        QCOMPARE(d->total, Currency::fromUnits(150));
        QCOMPARE(d->moment, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        QCOMPARE(d->text, QStringLiteral("ЧЕК"));
        QVERIFY(d->tlv.isEmpty());
        QCOMPARE(db.shift(FnA, 2).size(), 1);
        QVERIFY(db.put(doc(FnA, 9, 2, 1, 1)));
        QCOMPARE(db.find(FnA, 9)->tlv, doc(FnA, 9, 2, 1, 1).tlv);
    }

    // Refused with the file named, and the file left exactly as it was.
    void refusesFilesItCannotUse_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not a database") << QByteArray("this is no database at all, just text\n").repeated(200);
        QByteArray header("SQLite format 3");
        header.append('\0');
        QTest::newRow("header then garbage") << header + QByteArray(8192, '\xAB');
    }
    void refusesFilesItCannotUse()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(ReceiptDatabase::fileName());
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        ReceiptDatabase db(dir.path());
        QVERIFY(!db.open());
        QVERIFY2(db.error().contains(path), qPrintable(db.error()));
        QVERIFY(!db.put(doc(FnA, 1, 1, 1, 1)));
        QVERIFY(!db.find(FnA, 1));
        QCOMPARE(fileBytes(path), content);
    }

    void refusesANewerFile()
    {
        QTemporaryDir dir;
        {
            ReceiptDatabase db(dir.path());
            QVERIFY(db.open());
            QVERIFY(db.put(doc(FnA, 1, 1, 1, 1)));
        }
        {
            QSqlDatabase newer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
            newer.setDatabaseName(dir.filePath(ReceiptDatabase::fileName()));
            QVERIFY(newer.open());
            QSqlQuery q(newer);
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = %1").arg(ReceiptDatabase::SchemaVersion + 1)));
            newer.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("newer"));
        ReceiptDatabase db(dir.path());
        QVERIFY(!db.open());
        QVERIFY2(db.error().contains(QStringLiteral("новой версии")), qPrintable(db.error()));
    }

    void refusesAFolderItCannotMake()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        ReceiptDatabase db(dir.filePath(QStringLiteral("file/db")));
        QVERIFY(!db.open());
        QVERIFY(!db.error().isEmpty());
        ReceiptDatabase none{QString()};
        QVERIFY(!none.open());
    }
};

QTEST_GUILESS_MAIN(TstReceiptDb)
#include "tst_receiptdb.moc"
