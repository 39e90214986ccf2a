// The driver's receipt database methods: documents are looked up in the database and, when it
// lacks one of the connected register's FN, read from the FN and kept.
#include "protocol/resultcodes.h"
#include "protocol/wire.h"
#include "zelmor/zelmor.h"

namespace zelmor {

using P = PropId;

namespace {

// DBDocType of an FN document: the operation of a receipt (FN types 3 and 4, with or without
// correction), nothing for the others. The FN counts its operations 1 sale, 2 sale return,
// 3 purchase, 4 purchase return; the database 1 sale, 2 purchase, 3 sale return, 4 purchase return.
int dbDocType(int fnType, int operation)
{
    const bool receipt = fnType == 3 || fnType == 4 || fnType == 31 || fnType == 41;
    static const int byOperation[] = {0, 1, 3, 2, 4};
    return receipt && operation >= 1 && operation <= 4 ? byOperation[operation] : 0;
}

} // namespace

int Zelmor::quietCall(MethodId id, const FieldValues& in, FieldValues& out)
{
    const MethodInfo& m = methodInfo(id);
    QByteArray answer;
    const int rc = quietExchange(wire::encodeCommand(m, quint32(Password()), in), answer);
    if (rc != 0)
        return rc;
    quint8 error = 0;
    int operatorNumber = -1;
    return wire::decodeAnswer(m, answer, error, operatorNumber, out) ? 0 : E_BADANSWER;
}

// Opens the database of DBFilePath (or the setting) and settles the FN serial: SerialNumber, or
// the connected register's FN when it is empty.
int Zelmor::openQueryDb()
{
    const QString folder = DBFilePath().isEmpty() ? receiptDatabasePath() : DBFilePath();
    if (!m_receiptDb || m_receiptDb->folder() != folder || !m_receiptDb->isOpen()) {
        m_receiptDb = std::make_unique<ReceiptDatabase>(folder);
        if (!m_receiptDb->open())
            return setResult(E_DBERROR, m_receiptDb->error());
    }
    return 0;
}

int Zelmor::openReceiptDb(QString& fnSerial)
{
    if (const int rc = openQueryDb(); rc != 0)
        return rc;
    fnSerial = SerialNumber().trimmed();
    if (fnSerial.isEmpty()) {
        FieldValues out;
        const int rc = quietCall(MethodId::FNGetSerial, {}, out);
        if (rc != 0)
            return rc < 0 ? rc : setResult(rc);
        fnSerial = out.toString(P::SerialNumber);
    }
    return 0;
}

// The document from the database, or from the connected register's FN when that FN is the one
// asked for (then it is kept). rc is set when there is none.
std::optional<DbDocument> Zelmor::dbDocument(const QString& fnSerial, quint32 number, int& rc)
{
    rc = 0;
    if (auto doc = m_receiptDb->find(fnSerial, number))
        return doc;
    if (!m_receiptDb->error().isEmpty()) {
        rc = setResult(E_DBERROR, m_receiptDb->error());
        return std::nullopt;
    }
    if (fnSerialOfRegister() == fnSerial) {
        if (auto d = readFnDocument(fnSerial, number)) {
            m_receiptDb->put(*d); // a database that cannot keep it still answers this once
            return d;
        }
    }
    rc = setResult(E_DOCNOTFOUND, QStringLiteral("%1: ФН %2, ФД %3").arg(resultCodeDescription(E_DOCNOTFOUND), fnSerial).arg(number));
    return std::nullopt;
}

std::optional<QString> Zelmor::fnSerialOfRegister()
{
    FieldValues none, serial;
    if (quietCall(MethodId::FNGetSerial, none, serial) != 0)
        return std::nullopt;
    return serial.toString(P::SerialNumber);
}

std::optional<DbDocument> Zelmor::readFnDocument(const QString& fnSerial, quint32 number)
{
    FieldValues in, found, text;
    in.set(P::DocumentNumber, qlonglong(number));
    in.set(P::RequestDocumentType, 0);
    if (quietCall(MethodId::FNFindDocument, in, found) != 0 || quietCall(MethodId::FNGetDocumentAsString, in, text) != 0)
        return std::nullopt;
    DbDocument d;
    d.fnSerial = fnSerial;
    d.number = number;
    d.shift = quint32(found.toInt(P::SessionNumber));
    d.moment = QDateTime(found.toDateTime(P::Date).date(), found.toDateTime(P::Time).time());
    d.type = dbDocType(found.toInt(P::DocumentType), found.toInt(P::OperationType));
    d.total = found.toCurrency(P::Summ1);
    d.fiscalSign = found.toString(P::FiscalSignAsString);
    d.text = text.toString(P::StringForPrinting);
    return d;
}

ReceiptDatabase* Zelmor::keepingDatabase()
{
    if (m_keepingFolder.isEmpty()) {
        m_keepingFolder = receiptDatabasePath();
        m_keepingFailed = !loadDatabaseSettings().keepDocuments; // not asked for: nothing to open
    }
    if (m_keepingFailed)
        return nullptr;
    if (!m_keepingDb) {
        m_keepingDb = std::make_unique<ReceiptDatabase>(m_keepingFolder);
        if (!m_keepingDb->open()) {
            m_keepingDb.reset();
            m_keepingFailed = true; // the register works on; the DB methods say why
            return nullptr;
        }
    }
    return m_keepingDb.get();
}

void Zelmor::keepDocument(MethodId id)
{
    bool made = false;
    switch (id) {
    case MethodId::FNFindDocument:
    case MethodId::FNGetDocumentAsString:
    case MethodId::FNPrintDocument:
    case MethodId::FNReadFiscalDocumentTLV:
        break; // a document read: its number is the one asked for
    case MethodId::FNCloseCheckEx:
    case MethodId::CloseCheck:
    case MethodId::CloseCheckEx:
    case MethodId::CloseCheckBel:
    case MethodId::CloseCheckWithKPK:
    case MethodId::FNBuildCorrectionReceipt:
    case MethodId::FNBuildCorrectionReceipt2:
    case MethodId::FNBuildRegistrationReport:
    case MethodId::FNBuildReregistrationReport:
    case MethodId::FNBuildCalculationStateReport:
    case MethodId::FNCloseFiscalMode:
    case MethodId::OpenSession:
    case MethodId::PrintReportWithCleaning:
        made = true;
        break;
    default:
        return;
    }
    ReceiptDatabase* db = keepingDatabase();
    if (!db)
        return;
    const auto fn = fnSerialOfRegister();
    if (!fn || fn->isEmpty())
        return; // a register without an FN keeps no fiscal documents here
    qint64 number = DocumentNumber();
    if (made && !methodInfo(id).outputs.contains(P::DocumentNumber)) {
        FieldValues none, status;
        if (quietCall(MethodId::FNGetStatus, none, status) != 0)
            return;
        number = status.toInt64(P::DocumentNumber);
    }
    if (number <= 0 || number > 0xFFFFFFFFll)
        return;
    if (!made && db->find(*fn, quint32(number)))
        return;
    if (auto d = readFnDocument(*fn, quint32(number)))
        db->put(*d);
}

// Every document of the connected register's FN that the database lacks, read from the FN.
int Zelmor::dbReadDocumentsFromFN()
{
    if (const int rc = openQueryDb(); rc != 0)
        return rc;
    FieldValues none, serial, status;
    int rc = quietCall(MethodId::FNGetSerial, none, serial);
    if (rc == 0)
        rc = quietCall(MethodId::FNGetStatus, none, status);
    if (rc != 0)
        return rc < 0 ? rc : setResult(rc);
    const QString fn = serial.toString(P::SerialNumber);
    const qint64 last = status.toInt64(P::DocumentNumber);
    const QList<quint32> missing = m_receiptDb->missing(fn, quint32(qBound<qint64>(0, last, 0xFFFFFFFFll)));
    if (!m_receiptDb->error().isEmpty())
        return setResult(E_DBERROR, m_receiptDb->error());
    QList<DbDocument> batch;
    qint64 added = 0;
    auto flush = [&] {
        if (batch.isEmpty())
            return true;
        if (!m_receiptDb->put(batch))
            return false;
        added += batch.size();
        batch.clear();
        return true;
    };
    for (quint32 number : missing) {
        if (auto d = readFnDocument(fn, number))
            batch << *d;
        // A number the FN does not give (lost, never written) stays a gap; the rest go in.
        if (batch.size() >= 100 && !flush())
            return setResult(E_DBERROR, m_receiptDb->error());
    }
    if (!flush())
        return setResult(E_DBERROR, m_receiptDb->error());
    store(P::SerialNumber, fn);
    store(P::DocumentCount, added);
    return setResult(0);
}

// A copy of a document's text on the receipt ribbon, line by line.
int Zelmor::dbPrint(const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        FieldValues in, out;
        in.set(P::StringForPrinting, line);
        in.set(P::UseReceiptRibbon, true);
        const int rc = quietCall(MethodId::PrintString, in, out);
        if (rc != 0)
            return rc < 0 ? rc : setResult(rc);
    }
    return 0;
}

int Zelmor::dbFindDocument(bool print)
{
    const qint64 number = DocumentNumber();
    QString fn;
    int rc = openReceiptDb(fn);
    if (rc != 0)
        return rc;
    if (number <= 0 || number > 0xFFFFFFFFll)
        return setResult(E_DOCNOTFOUND, QStringLiteral("%1: ФН %2, ФД %3").arg(resultCodeDescription(E_DOCNOTFOUND), fn).arg(number));
    const auto doc = dbDocument(fn, quint32(number), rc);
    if (!doc)
        return rc;
    if (print && (rc = dbPrint(doc->text)) != 0)
        return rc;
    store(P::FiscalSignAsString, doc->fiscalSign);
    store(P::Date, QDateTime(doc->moment.date(), QTime(0, 0)));
    store(P::Time, QDateTime(QDate(1899, 12, 30), doc->moment.time()));
    if (!print) {
        store(P::SessionNumber, int(doc->shift));
        store(P::Summ1, qlonglong(doc->total.raw()));
        store(P::StringForPrinting, doc->text);
    }
    return setResult(0);
}

int Zelmor::dbQueryDocumentsInSession()
{
    m_dbWalk.clear();
    m_dbWalkNext = 0;
    QString fn;
    if (const int rc = openReceiptDb(fn); rc != 0)
        return rc;
    m_dbWalk = m_receiptDb->shift(fn, quint32(qMax(0, SessionNumber())));
    if (!m_receiptDb->error().isEmpty())
        return setResult(E_DBERROR, m_receiptDb->error());
    return setResult(0);
}

int Zelmor::dbNextDocument(bool print)
{
    if (m_dbWalkNext >= m_dbWalk.size())
        return setResult(E_NOMOREDOCS);
    const DbDocument& doc = m_dbWalk[m_dbWalkNext];
    if (print)
        if (const int rc = dbPrint(doc.text); rc != 0)
            return rc; // the same document again on the next call
    ++m_dbWalkNext;
    store(P::SessionNumber, int(doc.shift));
    store(P::DocumentNumber, qlonglong(doc.number));
    store(P::Date, QDateTime(doc.moment.date(), QTime(0, 0)));
    store(P::Time, QDateTime(QDate(1899, 12, 30), doc.moment.time()));
    store(P::DBDocType, doc.type);
    store(P::Summ1, qlonglong(doc.total.raw()));
    return setResult(0);
}

} // namespace zelmor
