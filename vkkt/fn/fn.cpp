#include "vkkt/fn/fn.h"
#include "vkkt/core/storage.h"
#include "vkkt/print/printout.h"
#include "vkkt/service/firmware.h"
#include "protocol/resultcodes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>

#include "vkkt/fn/tagrules.h"
#include "protocol/innrnm.h"

#include <algorithm>
#include <functional>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace vkkt {

using namespace zelmor;
using ffd::TlvWriter;

namespace {

constexpr qint64 DayMs = 24LL * 3600 * 1000;
constexpr int ValidityMonths = 36;
// Fields of the FN parameters' table (model parameter 72; the model's layout numbers it).
enum FnField {
    FieldKktSerial = 1, FieldInn = 2, FieldRnm = 3, FieldFnSerial = 4, FieldTax = 5, FieldWorkMode = 6,
    FieldUser = 7, FieldAddress = 9, FieldOfdName = 10, FieldOfdInn = 12, FieldFnsSite = 13, FieldPlace = 14,
    FieldSenderEmail = 15, FieldRegTime = 19, FieldReason = 20,
};
const TableLayout& layout(const Device& d) { return d.modelProfile().layout; }
qint64 cellValue(Device& d, const TableCell& c) { return d.tables().intValue(c.table, 1, c.field); }
constexpr int TimeZoneField = 66; // table 17: the time zone of the place of settlement
constexpr int Ffd105 = 2;

QString newSerial()
{
    QString s = QStringLiteral("99990000");
    for (int i = 0; i < 8; ++i)
        s += QChar(u'0' + QRandomGenerator::global()->bounded(10));
    return s;
}

bool digitsOnly(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return !s.isEmpty();
}

QString padRight(const QString& s, int width) { return s.leftJustified(width, u' ', true); }

// The FN keeps the register's wall clock as it read it: held as UTC values, so that no zone rule
// (a daylight-saving gap on another machine) can shift or void a stored time.
QDateTime wallClock(const QDateTime& t) { return t.isValid() ? QDateTime(t.date(), t.time(), Qt::UTC) : QDateTime(); }
QJsonValue dateJson(const QDateTime& t) { return t.isValid() ? QJsonValue(wallClock(t).toString(Qt::ISODate)) : QJsonValue(); }
QDateTime dateFromJson(const QJsonValue& v)
{
    const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODate);
    return wallClock(t); // files without a zone mark hold the same wall clock
}

// A JSON number as an unsigned 32-bit value; nullopt when it is not one.
std::optional<quint32> u32(const QJsonValue& v)
{
    const double d = v.toDouble(-1);
    if (!v.isDouble() || d < 0 || d > 4294967295.0 || d != double(quint64(d)))
        return std::nullopt;
    return quint32(d);
}

} // namespace

QByteArray documentLine(const FnDocument& d)
{
    QJsonObject j;
    j[u"n"] = double(d.number);
    j[u"type"] = d.type;
    j[u"time"] = dateJson(d.time);
    j[u"fp"] = double(d.fiscalSign);
    if (d.session)
        j[u"session"] = d.session;
    if (d.operationType)
        j[u"op"] = d.operationType;
    if (d.total.raw())
        j[u"total"] = QString::number(d.total.raw());
    if (d.registration)
        j[u"reg"] = d.registration;
    j[u"tlv"] = QString::fromLatin1(d.tlv.toBase64());
    return sealRecord(QJsonDocument(j).toJson(QJsonDocument::Compact)) + '\n';
}

std::optional<FnDocument> documentFromLine(const QByteArray& line)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject j = doc.object();
    FnDocument d;
    const auto number = u32(j.value(u"n"));
    const auto fp = u32(j.value(u"fp"));
    if (!number || !fp)
        return std::nullopt;
    d.number = *number;
    d.type = j.value(u"type").toInt();
    d.time = dateFromJson(j.value(u"time"));
    d.fiscalSign = *fp;
    d.session = j.value(u"session").toInt();
    d.operationType = j.value(u"op").toInt();
    d.total = Currency::fromRaw(j.value(u"total").toString().toLongLong());
    d.registration = j.value(u"reg").toInt();
    d.tlv = QByteArray::fromBase64(j.value(u"tlv").toString().toLatin1());
    if (d.type <= 0 || !d.time.isValid() || d.tlv.isEmpty())
        return std::nullopt;
    return d;
}

namespace {

QJsonValue countersJson(const FnCounters& c)
{
    auto list = [](const std::array<FnSignCounters, 4>& signs) {
        QJsonArray out;
        for (const FnSignCounters& s : signs) {
            // Written with every document: a sign not used yet is saved empty and reads as zeros.
            const bool unused = s.count == 0 && std::all_of(s.sums.begin(), s.sums.end(), [](const Currency& c) { return c.raw() == 0; });
            QJsonArray one;
            if (!unused) {
                one.append(double(s.count));
                for (const Currency& sum : s.sums)
                    one.append(QString::number(sum.raw()));
            }
            out.append(one);
        }
        return out;
    };
    QJsonObject o;
    o[u"receipts"] = list(c.receipts);
    o[u"corrections"] = list(c.corrections);
    return o;
}

// Files made before the FN counted leave zeros; a malformed entry too.
FnCounters countersFromJson(const QJsonValue& v)
{
    FnCounters c;
    auto read = [](const QJsonValue& arr, std::array<FnSignCounters, 4>& signs) {
        const QJsonArray list = arr.toArray();
        if (list.size() != 4)
            return;
        for (int i = 0; i < 4; ++i) {
            const QJsonArray one = list[i].toArray();
            const auto count = u32(one.at(0));
            if (one.size() != FnSignCounters::SumCount + 1 || !count)
                continue;
            FnSignCounters s;
            s.count = *count;
            for (int k = 0; k < FnSignCounters::SumCount; ++k)
                s.sums[size_t(k)] = Currency::fromRaw(one.at(k + 1).toString().toLongLong());
            signs[size_t(i)] = s;
        }
    };
    read(v.toObject().value(u"receipts"), c.receipts);
    read(v.toObject().value(u"corrections"), c.corrections);
    return c;
}

// The sign's counters as their composite tag holds them.
TlvWriter signCountersTlv(const FnSignCounters& s)
{
    static const int tags[FnSignCounters::SumCount] = {1201, 1136, 1138, 1218, 1219, 1220, 1139, 1140, 1141, 1142, 1143, 1183};
    TlvWriter w;
    w.u32(1135, s.count);
    for (int k = 0; k < FnSignCounters::SumCount; ++k)
        w.vln(tags[k], quint64(qMax<qint64>(0, s.sums[size_t(k)].raw() / 100)));
    return w;
}

// The operator's name and, where the table gives it, INN.
void cashierTags(Device& d, TlvWriter& w, int cashier)
{
    w.string(1021, cashierName(d, cashier));
    const QString inn = tableText(d, 2, cashier >= 1 && cashier <= 30 ? cashier : 30, 3);
    if (!inn.isEmpty())
        w.string(1203, padRight(inn, 12));
}

} // namespace

// ---- state ----

void FiscalStorage::reset(const ModelProfile&)
{
    replace(true);
    oldFirmware = false;
    osuStatus = 0;
}

void FiscalStorage::replace(bool debug)
{
    m_serial = newSerial();
    m_debug = debug;
    m_ffd12 = true;
    m_life = FnConfigured;
    m_openDoc = OpenNone;
    m_pendingTlv.clear();
    m_sessionOpen = false;
    m_sessionNumber = 0;
    m_receiptNumber = 0;
    m_sessionFirstDoc = 0;
    m_sessionOpened = QDateTime();
    m_activated = QDateTime();
    m_documents.clear();
    m_confirmedUpTo = 0;
    m_registrations.clear();
    m_shiftCounters = FnCounters();
    m_totalCounters = FnCounters();
    m_loadError.clear();
}

QJsonValue FiscalStorage::save() const
{
    QJsonObject o;
    o[u"serial"] = m_serial;
    o[u"debug"] = m_debug;
    o[u"ffd12"] = m_ffd12;
    o[u"life"] = m_life;
    o[u"openDoc"] = m_openDoc;
    o[u"pendingTlv"] = QString::fromLatin1(m_pendingTlv.toBase64());
    o[u"sessionOpen"] = m_sessionOpen;
    o[u"sessionNumber"] = m_sessionNumber;
    o[u"receiptNumber"] = m_receiptNumber;
    o[u"sessionFirstDoc"] = double(m_sessionFirstDoc);
    o[u"sessionOpened"] = dateJson(m_sessionOpened);
    o[u"activated"] = dateJson(m_activated);
    o[u"oldFirmware"] = oldFirmware;
    o[u"osuStatus"] = osuStatus;
    // The documents live in the archive file; the state names it and how much of it counts.
    o[u"confirmedUpTo"] = double(m_confirmedUpTo);
    QJsonObject archive;
    archive[u"file"] = archiveFileName();
    // Written with the documents made since, or after them (see writeFiles): it counts them.
    archive[u"count"] = double(m_documents.countAfterWrite());
    archive[u"bytes"] = double(m_documents.bytesAfterWrite());
    if (m_documents.uncheckedCount())
        archive[u"unchecked"] = double(m_documents.uncheckedCount());
    o[u"archive"] = archive;
    QJsonArray regs;
    for (const FnRegistration& r : m_registrations) {
        QJsonObject j;
        j[u"n"] = r.number;
        j[u"doc"] = double(r.document);
        j[u"time"] = dateJson(r.time);
        j[u"inn"] = r.inn;
        j[u"innOfd"] = r.innOfd;
        j[u"rnm"] = r.rnm;
        j[u"tax"] = r.taxType;
        j[u"workMode"] = r.workMode;
        j[u"workModeEx"] = double(r.workModeEx);
        j[u"reason"] = r.reasonCode;
        j[u"reasonEx"] = double(r.reasonCodeEx);
        j[u"fp"] = double(r.fiscalSign);
        regs.append(j);
    }
    o[u"registrations"] = regs;
    o[u"shiftCounters"] = countersJson(m_shiftCounters);
    o[u"totalCounters"] = countersJson(m_totalCounters);
    return o;
}

void FiscalStorage::load(const QJsonValue& value)
{
    // An image no FN could have is not taken over in part, nor replaced by a fresh FN (its
    // documents would be lost): the device refuses to start and says which file it is.
    m_loadError.clear();
    if (!loadImage(value.toObject()) && m_loadError.isEmpty())
        m_loadError = QStringLiteral("состояние ФН в файле %1 не согласовано").arg(QDir(m_device.dataDir()).filePath(QStringLiteral("device.json")));
}

bool FiscalStorage::loadImage(const QJsonObject& o)
{
    const QString serial = o.value(u"serial").toString();
    if (serial.size() != 16 || !digitsOnly(serial))
        return false;
    m_serial = serial;
    m_debug = o.value(u"debug").toBool(true);
    m_ffd12 = o.value(u"ffd12").toBool(true);
    m_life = o.value(u"life").toInt(-1);
    m_openDoc = o.value(u"openDoc").toInt(-1);
    m_pendingTlv = QByteArray::fromBase64(o.value(u"pendingTlv").toString().toLatin1());
    m_sessionOpen = o.value(u"sessionOpen").toBool();
    m_sessionNumber = o.value(u"sessionNumber").toInt(-1);
    m_sessionFirstDoc = u32(o.value(u"sessionFirstDoc")).value_or(0);
    m_receiptNumber = o.value(u"receiptNumber").toInt(-1);
    m_sessionOpened = dateFromJson(o.value(u"sessionOpened"));
    m_activated = dateFromJson(o.value(u"activated"));
    oldFirmware = o.value(u"oldFirmware").toBool();
    osuStatus = o.value(u"osuStatus").toInt(0);
    if (osuStatus != 0 && osuStatus != 1 && osuStatus != 255)
        return false;
    const int fiscalStates[] = {FnConfigured | FnFiscal, FnConfigured | FnFiscal | FnClosed, FnConfigured | FnFiscal | FnClosed | FnArchiveSent};
    const bool everFiscal = std::find(std::begin(fiscalStates), std::end(fiscalStates), m_life) != std::end(fiscalStates);
    if (m_life != FnConfigured && !everFiscal)
        return false;
    const int openDocs[] = {OpenNone, OpenRegistration, OpenShift, OpenReceipt, OpenCloseShift, OpenCloseFiscal, OpenBso,
                            OpenReregReplace, OpenRereg, OpenCorrection, OpenCorrectionBso, OpenCalculation};
    if (std::find(std::begin(openDocs), std::end(openDocs), m_openDoc) == std::end(openDocs))
        return false;
    if (m_pendingTlv.size() > MaxPendingTlv || (!m_pendingTlv.isEmpty() && (m_openDoc == OpenNone || !ffd::parse(m_pendingTlv))))
        return false;
    if (m_sessionNumber < 0 || m_receiptNumber < 0)
        return false;
    if (!loadArchive(o))
        return false;
    const auto confirmed = u32(o.value(u"confirmedUpTo"));
    if (!confirmed || *confirmed > lastDocumentNumber())
        return false;
    m_confirmedUpTo = *confirmed;
    m_shiftCounters = countersFromJson(o.value(u"shiftCounters"));
    m_totalCounters = countersFromJson(o.value(u"totalCounters"));
    m_registrations.clear();
    const QJsonArray regs = o.value(u"registrations").toArray();
    if (regs.size() > MaxRegistrations)
        return false;
    for (const QJsonValue& v : regs) {
        const QJsonObject j = v.toObject();
        FnRegistration r;
        r.number = j.value(u"n").toInt();
        const auto doc = u32(j.value(u"doc"));
        const auto workModeEx = u32(j.value(u"workModeEx"));
        const auto reasonEx = u32(j.value(u"reasonEx"));
        const auto fp = u32(j.value(u"fp"));
        if (r.number != m_registrations.size() + 1 || !doc || !workModeEx || !reasonEx || !fp)
            return false;
        // Each registration is a registration document of the archive.
        const FnDocument* d = document(*doc);
        if (!d && *doc <= lastDocumentNumber()) {
            m_loadError = QStringLiteral("архив ФН %1 повреждён: документ %2 не читается")
                              .arg(QDir(m_device.dataDir()).filePath(archiveFileName()))
                              .arg(*doc);
            return false;
        }
        if (!d || (d->type != ffd::DocRegistration && d->type != ffd::DocReregistration) || d->registration != r.number)
            return false;
        r.document = *doc;
        r.time = dateFromJson(j.value(u"time"));
        r.inn = j.value(u"inn").toString();
        r.innOfd = j.value(u"innOfd").toString();
        r.rnm = j.value(u"rnm").toString();
        r.taxType = j.value(u"tax").toInt();
        r.workMode = j.value(u"workMode").toInt();
        r.workModeEx = *workModeEx;
        r.reasonCode = j.value(u"reason").toInt();
        r.reasonCodeEx = *reasonEx;
        r.fiscalSign = *fp;
        m_registrations.append(r);
    }
    // The life state, the documents and the shift must tell one story.
    if (everFiscal != !m_registrations.isEmpty() || (m_life == FnConfigured && !m_documents.isEmpty()))
        return false;
    if (m_sessionOpen && (!fiscal() || !m_sessionOpened.isValid() || m_sessionNumber < 1))
        return false;
    if (fiscal() && m_sessionOpen != m_device.state().sessionOpen)
        return false;
    return true;
}

bool FiscalStorage::loadArchive(const QJsonObject& o)
{
    m_documents.clear();
    // State files of the first version kept the documents in themselves: the next save moves
    // them to the archive file.
    if (o.contains(u"documents")) {
        for (const QJsonValue& v : o.value(u"documents").toArray()) {
            const auto d = documentFromLine(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
            // The archive is a gapless sequence from 1.
            if (!d || d->number != m_documents.size() + 1)
                return false;
            m_documents.append(*d);
        }
        return true;
    }
    const QJsonObject archive = o.value(u"archive").toObject();
    const auto count = u32(archive.value(u"count"));
    const double bytes = archive.value(u"bytes").toDouble(-1);
    if (!count || bytes < 0 || bytes > 1e15 || archive.value(u"file").toString() != archiveFileName())
        return false;
    const QString dir = m_device.dataDir();
    if (*count > 0 && dir.isEmpty())
        return false;
    // A state file written before records carried checks counts documents that have none; a
    // state with its check says how many of the first documents are of that time.
    const bool checked = m_device.stateChecked();
    const auto unchecked = checked ? u32(archive.value(u"unchecked")).value_or(0) : *count;
    const QString path = QDir(dir).filePath(archiveFileName());
    m_loadError = m_documents.load(path, *count, qint64(bytes), unchecked);
    if (m_loadError.isEmpty() && !checked && m_documents.newestChecked())
        m_loadError = QStringLiteral("файл %1 без проверки, а документы архива ФН %2 записаны с ней: файл изменён")
                          .arg(QDir(dir).filePath(QStringLiteral("device.json")), path);
    return m_loadError.isEmpty();
}

bool FiscalStorage::writeFiles(const QString& dataDir)
{
    // The documents go with the state, as the commit (see commit()); with none made, nothing.
    return m_documents.committedCount() == m_documents.size() || m_documents.write(QDir(dataDir).filePath(archiveFileName()));
}

bool FiscalStorage::commit(const QString& dataDir, const QByteArray& state)
{
    return m_documents.write(QDir(dataDir).filePath(archiveFileName()), state);
}

QByteArray FiscalStorage::newerState(const QJsonValue& saved) const
{
    const QJsonObject archive = saved.toObject().value(u"archive").toObject();
    const QString file = archive.value(u"file").toString();
    const double bytes = archive.value(u"bytes").toDouble(-1);
    const QString dir = m_device.dataDir();
    // Only a file of this FN's naming in the data folder itself.
    if (dir.isEmpty() || bytes < 0 || bytes > FnArchive::MaxFileBytes || file.contains(u'/') || !file.startsWith(u"fn-"))
        return {};
    const QByteArray state = FnArchive::stateAfter(QDir(dir).filePath(file), qint64(bytes));
    if (state.isEmpty())
        return {};
    // Newer only when it counts more documents of this FN.
    const QJsonObject fn = QJsonDocument::fromJson(state).object().value(u"modules").toObject().value(key()).toObject();
    const QJsonObject after = fn.value(u"archive").toObject();
    const auto count = u32(after.value(u"count"));
    const auto counted = u32(archive.value(u"count"));
    if (!count || !counted || *count <= *counted || after.value(u"file").toString() != file)
        return {};
    return state;
}

int FiscalStorage::readError(quint32 number) const
{
    FnArchive::Read why;
    if (m_documents.document(number, &why) || why == FnArchive::Read::Missing)
        return FnNoData;
    // The document is in the archive but its record fails its check: never served. The FN
    // answers as for its own failure, and the register says which one it is.
    const QString text = QStringLiteral("архив ФН %1 повреждён: документ %2 не проходит проверку")
                             .arg(QDir(m_device.dataDir()).filePath(archiveFileName()))
                             .arg(number);
    m_device.warn(text);
    return FnFailure;
}

QDateTime FiscalStorage::nowSeconds() const
{
    const QDateTime t = m_device.now();
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()), Qt::UTC);
}

bool FiscalStorage::sessionExpired() const
{
    return m_sessionOpen && m_sessionOpened.isValid() && m_sessionOpened.msecsTo(wallClock(m_device.now())) > DayMs;
}

QDateTime FiscalStorage::lastDocumentTime() const
{
    const FnDocument* last = m_documents.last();
    return last ? last->time : QDateTime();
}

QDateTime FiscalStorage::expiry() const
{
    // Counted from the first registration; before it, as if registered today.
    const QDateTime from = m_activated.isValid() ? m_activated : nowSeconds();
    return QDateTime(from.date().addMonths(ValidityMonths), QTime(0, 0), Qt::UTC);
}

int FiscalStorage::warningFlags() const
{
    int flags = 0;
    const qint64 daysLeft = nowSeconds().daysTo(expiry());
    if (m_activated.isValid() && daysLeft <= 3)
        flags |= 0x01; // urgent replacement
    if (m_activated.isValid() && daysLeft <= 30)
        flags |= 0x02; // resource running out
    if (quint32(m_documents.size()) * 10 >= ArchiveCapacity * 9)
        flags |= 0x04; // archive 90 % full
    if (const FnDocument* d = firstUnconfirmed(); d && d->time.daysTo(nowSeconds()) > 30)
        flags |= 0x08; // the OFD has not answered for too long
    return flags;
}

// As the FN reports it: the format it speaks in the name, which the programs look for.
QString FiscalStorage::softVersion() const { return m_ffd12 ? QStringLiteral("fn_v_1_2_13") : QStringLiteral("fn_v_1_1_5"); }

QString FiscalStorage::implementation() const
{
    return m_ffd12 ? QStringLiteral("ФН-1.2 исполнение 36 мес.") : QStringLiteral("ФН-1.1 исполнение 36 мес.");
}

quint32 FiscalStorage::fiveYearResource() const { return ArchiveCapacity - quint32(m_documents.size()); }

quint32 FiscalStorage::thirtyDayResourceKb() const
{
    qint64 bytes = 0;
    for (quint32 n = m_confirmedUpTo + 1; n <= m_documents.size(); ++n)
        bytes += m_documents.tlvSize(n);
    return quint32(qMax<qint64>(0, OfdBufferKb - (bytes + 1023) / 1024));
}

const FnDocument* FiscalStorage::document(quint32 number) const
{
    return m_documents.document(number);
}

const FnRegistration* FiscalStorage::registration(int number) const
{
    if (number < 1 || number > m_registrations.size())
        return nullptr;
    return &m_registrations[number - 1];
}

const FnDocument* FiscalStorage::firstUnconfirmed() const { return document(m_confirmedUpTo + 1); }

void FiscalStorage::confirm(quint32 upTo)
{
    m_confirmedUpTo = qBound(m_confirmedUpTo, upTo, lastDocumentNumber());
    // Closed and everything delivered: the archive may be read.
    if (closed() && unconfirmedCount() == 0)
        m_life |= FnArchiveSent;
    // Kept with the next save: a confirmation lost to a power cut is only asked for again.
    m_device.markDeferred();
}

// ---- the open document ----

int FiscalStorage::begin(int openDoc)
{
    if (m_openDoc != OpenNone)
        return FnWrongState;
    switch (openDoc) {
    case OpenRegistration:
        if (m_life != FnConfigured)
            return FnWrongState;
        break;
    case OpenReregReplace:
        // Only the new FN reports that it replaced the old one.
        if (m_life != FnConfigured)
            return FnWrongState;
        break;
    case OpenRereg:
    case OpenCloseFiscal:
    case OpenCalculation:
        if (!fiscal())
            return FnWrongState;
        if ((openDoc == OpenCloseFiscal || openDoc == OpenRereg) && m_sessionOpen)
            return FnWrongState;
        break;
    case OpenShift:
        if (!fiscal() || m_sessionOpen)
            return FnWrongState;
        break;
    case OpenCloseShift:
        if (!fiscal() || !m_sessionOpen)
            return FnWrongState;
        break;
    case OpenReceipt:
    case OpenCorrection:
        if (!fiscal() || !m_sessionOpen)
            return FnWrongState;
        if (sessionExpired())
            return FnShiftOver24;
        break;
    default:
        return FnBadParams;
    }
    m_openDoc = openDoc;
    m_pendingTlv.clear();
    m_device.markDirty();
    return 0;
}

int FiscalStorage::cancelDocument()
{
    m_openDoc = OpenNone;
    m_pendingTlv.clear();
    m_device.markDirty();
    return 0;
}

int FiscalStorage::addTlv(const QByteArray& sent)
{
    if (m_openDoc == OpenNone)
        return FnWrongState;
    // Known tags of fitting type and length, in places a document may hold them.
    // INNs are taken at their full width, and checked so.
    const QByteArray tlv = withFullInns(sent);
    const bool correction105 = (m_openDoc == OpenCorrection || m_openDoc == OpenCorrectionBso) && ffdVersion() <= Ffd105;
    if (const int rc = checkTags(tlv, correction105 ? TagPlace::Correction105 : TagPlace::Document))
        return rc;
    // One document's TLV must fit the FN's buffer.
    if (m_pendingTlv.size() + tlv.size() > MaxPendingTlv)
        return FnTlvTooBig;
    m_pendingTlv += tlv;
    m_device.markDirty();
    return 0;
}

int FiscalStorage::resetState(int requestType)
{
    // Only an FN for debugging can be taken back to the factory.
    if (!m_debug)
        return FnBadCommand;
    if (requestType != 0)
        return FnBadParams;
    const QString serial = m_serial;
    replace(true);
    m_serial = serial;
    m_device.markDirty();
    return 0;
}

int FiscalStorage::checkUserData() const
{
    // What the register sent for the document stands for its tables' values.
    const QVector<ffd::Tlv> sent = ffd::parse(m_pendingTlv).value_or(QVector<ffd::Tlv>());
    const std::pair<int, int> required[] = {{1048, FieldUser}, {1009, FieldAddress}, {1187, FieldPlace}};
    for (const auto& [tag, field] : required) {
        const auto it = std::find_if(sent.begin(), sent.end(), [tag = tag](const ffd::Tlv& t) { return t.tag == tag; });
        const QString value = it != sent.end() ? ffd::toString(*it) : tableText(m_device, layout(m_device).fnTable, 1, field);
        if (value.trimmed().isEmpty())
            return FnMissingData;
    }
    return 0;
}

int FiscalStorage::checkNewDocument(int openDoc) const
{
    // A build without its Begin is allowed; over another open document it is not.
    if (m_openDoc != OpenNone && m_openDoc != openDoc)
        return FnWrongState;
    if (m_documents.size() >= ArchiveCapacity)
        return FnResourceLimit;
    // A time outside the register's range could not be kept in the archive.
    if (!Device::clockInRange(nowSeconds()))
        return FnBadDateTime;
    const QDateTime last = lastDocumentTime();
    if (last.isValid() && nowSeconds() < last)
        return FnBadDateTime;
    return 0;
}

int FiscalStorage::ffdVersion() const { return ffdOf(cellValue(m_device, layout(m_device).ffd)); }

int FiscalStorage::nextFfdVersion() const { return ffdOf(cellValue(m_device, layout(m_device).ffdNext)); }

// Format codes: 2 = 1.05, 4 = 1.2; an FN of format 1.1 knows nothing later than 1.05 here.
int FiscalStorage::ffdOf(qint64 code) const
{
    if (!m_ffd12 || code <= Ffd105)
        return Ffd105;
    return int(code);
}

TlvWriter FiscalStorage::commonTags(int type) const
{
    Device& d = m_device;
    const int fnTable = layout(d).fnTable;
    TlvWriter w;
    w.string(1048, tableText(d, fnTable, 1, FieldUser));
    w.string(1018, padRight(tableText(d, fnTable, 1, FieldInn), 12));
    w.string(1009, tableText(d, fnTable, 1, FieldAddress));
    if (type != ffd::DocCloseShift && type != ffd::DocCalculationState)
        w.string(1187, tableText(d, fnTable, 1, FieldPlace));
    w.string(1037, padRight(tableText(d, fnTable, 1, FieldRnm), 20));
    w.string(1013, padRight(d.state().serialNumber, 20));
    return w;
}

namespace {

// Table 17: the tags the register leaves out of the electronic form of its documents.
constexpr int EfMinimisationField = 28;

// The document without the tags the mask's bits name: the user's name, INN, address and place
// of settlement, the tax service's site, and the items' VAT rate and sum (unless bit 12 asks for
// the sum).
TlvWriter minimised(const TlvWriter& body, qint64 mask)
{
    if (mask == 0)
        return body;
    const std::pair<int, int> documentBits[] = {{0, 1048}, {1, 1018}, {2, 1009}, {3, 1187}, {11, 1060}};
    QSet<int> top, item;
    for (const auto& [bit, tag] : documentBits)
        if (mask & (qint64(1) << bit))
            top.insert(tag);
    if ((mask & (1 << 4)) && !(mask & (1 << 12)))
        item.insert(1200);
    if (mask & (1 << 10))
        item.insert(1199);
    const auto items = ffd::parse(body.data());
    if (!items)
        return body;
    TlvWriter out;
    for (const ffd::Tlv& t : *items) {
        if (top.contains(t.tag))
            continue;
        if (t.tag == 1059 && !item.isEmpty()) {
            TlvWriter inner;
            for (const ffd::Tlv& c : ffd::parse(t.value).value_or(QVector<ffd::Tlv>()))
                if (!item.contains(c.tag))
                    inner.bytes(c.tag, c.value);
            out.stlv(1059, inner);
        } else {
            out.bytes(t.tag, t.value);
        }
    }
    return out;
}

} // namespace

FnStamp FiscalStorage::archive(int type, TlvWriter body, FnDocument doc)
{
    doc.number = lastDocumentNumber() + 1;
    doc.type = type;
    doc.time = nowSeconds();
    body.unixTime(1012, doc.time);
    body.u32(1040, doc.number);
    body.string(1041, m_serial);
    // What the register sent for the document replaces the same tags taken from its tables.
    if (!m_pendingTlv.isEmpty()) {
        QSet<int> sent;
        for (const ffd::Tlv& t : ffd::parse(m_pendingTlv).value_or(QVector<ffd::Tlv>()))
            sent.insert(t.tag);
        TlvWriter kept;
        for (const ffd::Tlv& t : ffd::parse(body.data()).value_or(QVector<ffd::Tlv>()))
            if (!sent.contains(t.tag))
                kept.bytes(t.tag, t.value);
        body = kept;
        body.raw(m_pendingTlv);
    }
    body = minimised(body, m_device.tables().intValue(17, 1, EfMinimisationField));
    // The fiscal sign: a keyed digest of the document that only this FN can make.
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(m_serial.toLatin1());
    h.addData(QByteArray::number(doc.number));
    h.addData(doc.time.toString(Qt::ISODate).toLatin1());
    h.addData(body.data());
    const QByteArray digest = h.result();
    doc.fiscalSign = (quint32(quint8(digest[0])) << 24) | (quint32(quint8(digest[1])) << 16) | (quint32(quint8(digest[2])) << 8)
                     | quint32(quint8(digest[3]));
    QByteArray fpd(2, '\0');
    for (int shift = 24; shift >= 0; shift -= 8)
        fpd.append(char(quint8(doc.fiscalSign >> shift)));
    body.bytes(1077, fpd);
    doc.tlv = TlvWriter().stlv(type, body).data();
    m_documents.append(doc);
    m_openDoc = OpenNone;
    m_pendingTlv.clear();
    m_device.markDirty();
    return FnStamp{doc.number, doc.fiscalSign};
}

void FiscalStorage::printDocument(const FnDocument& doc, const QString& title, int cashier)
{
    printLines(m_device, documentLines(doc, title, cashierName(m_device, cashier)));
}

PrintLines FiscalStorage::documentLines(const FnDocument& doc, const QString& title, const QString& cashier)
{
    Printout p(m_device);
    printHeader(m_device, p, title, countDocument(m_device), cashier);
    const int f = p.font(21);
    if (const auto items = ffd::parse(doc.tlv); items && !items->isEmpty()) {
        for (const ffd::Tlv& t : items->first().children) {
            // The stamp lines come last, as on every fiscal document.
            if (t.tag == 1040 || t.tag == 1041 || t.tag == 1077 || t.tag == 1012)
                continue;
            const ffd::TagInfo* info = ffd::tagInfo(t.tag);
            const QString value = ffd::valueText(t).trimmed();
            if (info && !value.isEmpty())
                p.pair(info->name, value, f);
        }
    }
    printFooter(m_device, p);
    const int rf = p.font(RequisitesFontField);
    p.pair(QStringLiteral("ФН"), m_serial, rf);
    p.pair(QStringLiteral("ФД"), QString::number(doc.number), rf);
    p.pair(QStringLiteral("ФП"), QString::number(doc.fiscalSign), rf);
    return p.lines;
}

// ---- registration ----

int FiscalStorage::buildRegistration(const RegistrationData& data, bool rereg, FnStamp& stamp)
{
    Device& d = m_device;
    const QString inn = data.inn.trimmed();
    const QString rnm = data.rnm.trimmed();
    if (!digitsOnly(inn) || (inn.size() != 10 && inn.size() != 12))
        return D_BADPARAM;
    if (!digitsOnly(rnm) || rnm.size() > 20)
        return D_BADPARAM;
    // The FN checks what it is given: the INN's control digits, and the RNM's, made over its
    // number, the user's INN and the register's factory number.
    if (!IsValidINN(inn) || !IsValidRNM(rnm, inn, d.state().serialNumber))
        return FnBadParams;
    if (data.taxType <= 0 || data.taxType > 0x3F || data.workMode < 0 || data.workMode > 0xFF)
        return D_BADPARAM;
    // A re-registration says why: the old single code (1..4) or, from format 1.1 on, the mask.
    const TableLayout& l = layout(d);
    const int fnTable = l.fnTable;
    const quint32 mask = quint32(cellValue(d, l.reasonMask));
    if (rereg && (data.reasonCode < 0 || data.reasonCode > 4 || (data.reasonCode == 0 && (nextFfdVersion() <= Ffd105 || mask == 0))))
        return D_BADPARAM;
    if (const int rc = checkUserData())
        return rc;
    if (m_registrations.size() >= MaxRegistrations)
        return FnResourceLimit;

    const int ffd = nextFfdVersion();
    const quint32 workModeEx = quint32(cellValue(d, l.workModeEx));
    const quint32 reasonMask = mask;
    // Tables first: the document's common tags are read from them. The version set for this
    // registration is in force from now on (0 was format 1.0, which this FN takes as 1.05).
    if (!(l.ffdNext == l.ffd)) {
        const qint64 next = cellValue(d, l.ffdNext);
        d.tables().setValue(l.ffd.table, 1, l.ffd.field, qlonglong(next == 0 ? 1 : next));
    }
    d.tables().setValue(fnTable, 1, FieldInn, inn);
    d.tables().setValue(fnTable, 1, FieldRnm, rnm);
    d.tables().setValue(fnTable, 1, FieldFnSerial, m_serial);
    d.tables().setValue(fnTable, 1, FieldTax, data.taxType);
    d.tables().setValue(fnTable, 1, FieldWorkMode, data.workMode);
    d.tables().setValue(fnTable, 1, FieldRegTime, nowSeconds().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    d.tables().setValue(fnTable, 1, FieldReason, rereg ? data.reasonCode : 0);
    if (!d.state().serialNumber.isEmpty())
        d.tables().setValue(fnTable, 1, FieldKktSerial, d.state().serialNumber);

    const int type = rereg ? ffd::DocReregistration : ffd::DocRegistration;
    const bool replacing = rereg && m_life == FnConfigured;
    TlvWriter w = commonTags(type);
    w.byte(1062, quint8(data.taxType));
    // Work modes as their own flags.
    const std::pair<int, int> modeTags[] = {{0, 1056}, {1, 1002}, {2, 1001}, {3, 1109}, {4, 1110}, {5, 1108}};
    for (const auto& [bit, tag] : modeTags)
        if (data.workMode & (1 << bit))
            w.byte(tag, 1);
    if (data.workMode & 0x04)
        w.string(1036, tableText(d, l.automatTable, 1, 1));
    const std::pair<int, int> exTags[] = {{0, 1207}, {1, 1193}, {2, 1126}, {3, 1221}};
    for (const auto& [bit, tag] : exTags)
        if (workModeEx & (1u << bit))
            w.byte(tag, 1);
    if (ffd > Ffd105) {
        if (workModeEx || (data.workMode & 0xC0))
            w.u32(1290, workModeEx | (quint32(data.workMode & 0xC0) << 8));
        w.byte(1011, quint8(d.tables().intValue(17, 1, TimeZoneField)));
    }
    // Every INN is twelve characters wide.
    if (const QString ofdInn = tableText(d, fnTable, 1, FieldOfdInn); !ofdInn.isEmpty())
        w.string(1017, padRight(ofdInn, 12));
    cashierTags(d, w, data.cashier);
    w.string(1046, tableText(d, fnTable, 1, FieldOfdName));
    w.string(1060, tableText(d, fnTable, 1, FieldFnsSite));
    w.string(1117, tableText(d, fnTable, 1, FieldSenderEmail));
    w.byte(1209, quint8(ffd));
    w.byte(1189, quint8(ffd));
    w.byte(1190, quint8(m_ffd12 ? 4 : 3));
    w.string(1188, runningFirmware(d).version);
    if (rereg) {
        if (ffd > Ffd105)
            w.u32(1205, reasonMask);
        else
            w.byte(1101, quint8(data.reasonCode));
    }

    FnDocument doc;
    doc.registration = m_registrations.size() + 1;
    stamp = archive(type, w, doc);

    FnRegistration r;
    r.number = doc.registration;
    r.document = stamp.number;
    r.time = lastDocumentTime();
    r.inn = inn;
    r.innOfd = tableText(d, fnTable, 1, FieldOfdInn);
    r.rnm = rnm;
    r.taxType = data.taxType;
    r.workMode = data.workMode;
    r.workModeEx = workModeEx;
    r.reasonCode = rereg ? data.reasonCode : 0;
    r.reasonCodeEx = rereg && ffd > Ffd105 ? reasonMask : 0;
    r.fiscalSign = stamp.fiscalSign;
    m_registrations.append(r);
    if (!m_activated.isValid())
        m_activated = r.time;
    if (m_life == FnConfigured) {
        m_life = FnConfigured | FnFiscal;
        // A new FN counts its shifts from 1.
        m_sessionNumber = 0;
        d.state().sessionNumber = 0;
    }
    printDocument(*m_documents.last(),
                  !rereg ? QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ")
                  : replacing ? QStringLiteral("ОТЧЕТ ОБ ИЗМ. ПАРАМЕТРОВ РЕГИСТРАЦИИ В СВЯЗИ С ЗАМЕНОЙ ФН")
                              : QStringLiteral("ОТЧЕТ ОБ ИЗМ. ПАРАМЕТРОВ РЕГИСТРАЦИИ"),
                  data.cashier);
    return 0;
}

int FiscalStorage::registerKkt(const RegistrationData& data, FnStamp& stamp)
{
    // A registration report over a begun replacement is that re-registration.
    if (m_openDoc == OpenReregReplace) {
        RegistrationData replacement = data;
        if (replacement.reasonCode == 0)
            replacement.reasonCode = 1;
        return reregisterKkt(replacement, stamp);
    }
    if (m_life != FnConfigured)
        return FnWrongState;
    if (const int rc = checkNewDocument(OpenRegistration))
        return rc;
    return buildRegistration(data, false, stamp);
}

int FiscalStorage::reregisterKkt(const RegistrationData& data, FnStamp& stamp)
{
    if (fiscal()) {
        if (m_sessionOpen)
            return FnWrongState;
        if (const int rc = checkNewDocument(m_openDoc == OpenReregReplace ? OpenReregReplace : OpenRereg))
            return rc;
        return buildRegistration(data, true, stamp);
    }
    // A new FN: a re-registration is its first document only when it replaces the old one,
    // and only for a register that was registered before.
    if (m_life != FnConfigured)
        return FnWrongState;
    const bool replacement = data.reasonCode == 1 || m_openDoc == OpenReregReplace
                             || (cellValue(m_device, layout(m_device).reasonMask) & 1) != 0;
    if (!replacement || tableText(m_device, layout(m_device).fnTable, 1, FieldRnm).isEmpty())
        return FnWrongState;
    if (const int rc = checkNewDocument(OpenReregReplace))
        return rc;
    return buildRegistration(data, true, stamp);
}

int FiscalStorage::closeFiscalMode(FnStamp& stamp, int cashier)
{
    if (!fiscal() || m_sessionOpen)
        return FnWrongState;
    if (const int rc = checkNewDocument(OpenCloseFiscal))
        return rc;
    TlvWriter w = commonTags(ffd::DocCloseFN);
    cashierTags(m_device, w, cashier);
    stamp = archive(ffd::DocCloseFN, w, FnDocument());
    m_life = FnConfigured | FnFiscal | FnClosed;
    printDocument(*m_documents.last(), QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ ФН"), cashier);
    return 0;
}

int FiscalStorage::calculationState(FnStamp& stamp, int& unconfirmed, QDateTime& firstUnconfirmedTime)
{
    if (!fiscal())
        return FnWrongState;
    if (const int rc = checkNewDocument(OpenCalculation))
        return rc;
    unconfirmed = unconfirmedCount();
    const FnDocument* first = firstUnconfirmed();
    firstUnconfirmedTime = first ? first->time : QDateTime();
    TlvWriter w = commonTags(ffd::DocCalculationState);
    w.u32(1097, quint32(unconfirmed));
    if (first) {
        w.unixTime(1098, first->time);
        w.u32(1116, first->number);
    }
    stamp = archive(ffd::DocCalculationState, w, FnDocument());
    printDocument(*m_documents.last(), QStringLiteral("ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ"), 30);
    return 0;
}

// ---- shifts and receipts ----

int FiscalStorage::checkOpenShift() const
{
    if (!fiscal() || m_sessionOpen)
        return FnWrongState;
    return checkNewDocument(OpenShift);
}

int FiscalStorage::openShift(int cashier, FnStamp& stamp)
{
    if (const int rc = checkOpenShift())
        return rc;
    m_sessionOpen = true;
    m_sessionNumber += 1;
    m_receiptNumber = 0;
    m_sessionOpened = nowSeconds();
    TlvWriter w = commonTags(ffd::DocOpenShift);
    w.u32(1038, quint32(m_sessionNumber));
    cashierTags(m_device, w, cashier);
    w.byte(1209, quint8(ffdVersion()));
    w.string(1188, runningFirmware(m_device).version);
    w.byte(1189, quint8(ffdVersion()));
    FnDocument doc;
    doc.session = m_sessionNumber;
    stamp = archive(ffd::DocOpenShift, w, doc);
    m_sessionFirstDoc = stamp.number;
    m_shiftCounters = FnCounters();
    return 0;
}

int FiscalStorage::checkCloseShift() const
{
    if (!fiscal() || !m_sessionOpen)
        return FnWrongState;
    return checkNewDocument(OpenCloseShift);
}

int FiscalStorage::closeShift(int cashier, FnStamp& stamp)
{
    if (const int rc = checkCloseShift())
        return rc;
    // The shift's documents: from its opening one up to this closing one.
    const quint32 documents = lastDocumentNumber() + 1 - m_sessionFirstDoc + 1;
    TlvWriter w = commonTags(ffd::DocCloseShift);
    w.u32(1038, quint32(m_sessionNumber));
    cashierTags(m_device, w, cashier);
    w.u32(1118, quint32(m_receiptNumber));
    w.u32(1111, documents);
    w.u32(1097, quint32(unconfirmedCount()));
    if (const FnDocument* first = firstUnconfirmed()) {
        w.unixTime(1098, first->time);
        w.u32(1116, first->number);
    }
    // The FN's own warnings: resource, urgent replacement, memory, the OFD's silence.
    const int warnings = warningFlags();
    w.byte(1050, (warnings & 0x02) ? 1 : 0);
    w.byte(1051, (warnings & 0x01) ? 1 : 0);
    w.byte(1052, (warnings & 0x04) ? 1 : 0);
    w.byte(1053, (warnings & 0x08) ? 1 : 0);
    if (ffdVersion() > Ffd105) {
        TlvWriter totals;
        quint32 receipts = 0, corrections = 0;
        for (const FnSignCounters& s : m_shiftCounters.receipts)
            receipts += s.count;
        for (const FnSignCounters& s : m_shiftCounters.corrections)
            corrections += s.count;
        // All the shift's receipts, the corrections among them.
        totals.u32(1134, receipts + corrections);
        const int signTags[] = {1129, 1130, 1131, 1132};
        for (int i = 0; i < 4; ++i)
            totals.stlv(signTags[i], signCountersTlv(m_shiftCounters.receipts[size_t(i)]));
        if (corrections) {
            TlvWriter c;
            c.u32(1144, corrections);
            const int correctionTags[] = {1145, 1232, 1146, 1233};
            for (int i = 0; i < 4; ++i)
                c.stlv(correctionTags[i], signCountersTlv(m_shiftCounters.corrections[size_t(i)]));
            totals.stlv(1133, c);
        }
        w.stlv(1194, totals);
    }
    FnDocument doc;
    doc.session = m_sessionNumber;
    stamp = archive(ffd::DocCloseShift, w, doc);
    m_sessionOpen = false;
    m_sessionOpened = QDateTime();
    return 0;
}

int FiscalStorage::checkReceipt(int type) const
{
    if (!fiscal() || !m_sessionOpen)
        return FnWrongState;
    if (sessionExpired())
        return FnShiftOver24;
    const int open = type == ffd::DocBso ? OpenBso
                     : type == ffd::DocCorrectionReceipt ? OpenCorrection
                     : type == ffd::DocCorrectionBso ? OpenCorrectionBso
                                                      : OpenReceipt;
    return checkNewDocument(open);
}

int FiscalStorage::receipt(int type, int operationType, Currency total, const QByteArray& bodyTlv, FnStamp& stamp)
{
    if (type != ffd::DocReceipt && type != ffd::DocBso && type != ffd::DocCorrectionReceipt && type != ffd::DocCorrectionBso)
        return FnBadParams;
    if (const int rc = checkReceipt(type))
        return rc;
    // Whole kopecks, not below zero.
    if (operationType < 1 || operationType > 4 || total.raw() < 0 || total.raw() % 100 != 0)
        return FnBadParams;
    if (const int rc = checkUserData())
        return rc;
    // A correction's basis sent as separate tags stands in its composite.
    if (type == ffd::DocCorrectionReceipt || type == ffd::DocCorrectionBso) {
        const auto pending = ffd::parse(m_pendingTlv);
        if (!pending)
            return FnBadTag;
        TlvWriter basis, kept;
        bool hasBasis = false;
        for (const ffd::Tlv& t : *pending) {
            if (t.tag == 1177 || t.tag == 1178 || t.tag == 1179) {
                basis.bytes(t.tag, t.value);
                hasBasis = true;
            } else {
                kept.bytes(t.tag, t.value);
            }
        }
        // The newer format wants the date of the corrected settlement.
        if (ffdVersion() > Ffd105 && !ffd::find(*pending, 1178))
            return FnMissingData;
        if (hasBasis)
            kept.stlv(1174, basis);
        if (ffdVersion() > Ffd105 && !ffd::find(*pending, 1173))
            kept.byte(1173, 0);
        m_pendingTlv = kept.data();
    }
    m_receiptNumber += 1;
    TlvWriter w = commonTags(type);
    w.u32(1038, quint32(m_sessionNumber));
    w.u32(1042, quint32(m_receiptNumber));
    w.byte(1054, quint8(operationType));
    w.vln(1020, quint64(qMax<qint64>(0, total.raw() / 100)));
    w.raw(bodyTlv);
    // The shift's and the FN's counters, from what the document says.
    FnSignCounters delta;
    delta.count = 1;
    delta.sums[0] = total;
    if (const auto body = ffd::parse(bodyTlv)) {
        static const std::pair<int, int> sumTags[] = {{1031, 1}, {1081, 2}, {1215, 3}, {1216, 4}, {1217, 5}, {1102, 6},
                                                      {1103, 7}, {1106, 8}, {1107, 9}, {1104, 10}, {1105, 11}};
        for (const ffd::Tlv& t : *body)
            for (const auto& [tag, index] : sumTags)
                if (t.tag == tag)
                    delta.sums[size_t(index)] += Currency::fromKopecks(qint64(ffd::toUInt(t)));
        // The results of the marked goods' checks, summed up: 0 when every code and every
        // planned status was found right, 1 when one was not or was not checked.
        bool marked = false, allRight = true;
        for (const ffd::Tlv& t : *body)
            if (const ffd::Tlv* check = t.tag == 1059 ? ffd::find(t.children, 2106) : nullptr) {
                marked = true;
                allRight = allRight && (ffd::toUInt(*check) & 0x0F) == 0x0F;
            }
        if (marked)
            w.byte(2107, allRight ? 0 : 1);
    }
    const bool correction = type == ffd::DocCorrectionReceipt || type == ffd::DocCorrectionBso;
    for (FnCounters* all : {&m_shiftCounters, &m_totalCounters}) {
        FnSignCounters& counters = (correction ? all->corrections : all->receipts)[size_t(operationType - 1)];
        counters.count += delta.count;
        for (size_t i = 0; i < counters.sums.size(); ++i)
            counters.sums[i] += delta.sums[i];
    }
    FnDocument doc;
    doc.session = m_sessionNumber;
    doc.operationType = operationType;
    doc.total = total;
    stamp = archive(type, w, doc);
    return 0;
}

int FiscalStorage::requestDocumentTlv(quint32 number, int& type, int& length)
{
    const FnDocument* doc = document(number);
    if (!doc)
        return readError(number);
    if (doc->tlv.size() < 4)
        return FnNoData;
    type = doc->type;
    length = int(doc->tlv.size() - 4);
    m_readingDocument = number;
    m_readingOffset = 0;
    return 0;
}

int FiscalStorage::readDocumentTlv(quint32 number, QByteArray& element)
{
    const FnDocument* doc = document(number);
    if (!doc)
        return readError(number);
    if (doc->tlv.size() < 4)
        return FnNoData;
    if (m_readingDocument != number) {
        m_readingDocument = number;
        m_readingOffset = 0;
    }
    const QByteArray body = doc->tlv.mid(4);
    if (m_readingOffset + 4 > body.size()) {
        m_readingDocument = 0; // read through: the next read starts again
        return FnNoData;
    }
    const int length = quint8(body[m_readingOffset + 2]) | (quint8(body[m_readingOffset + 3]) << 8);
    element = body.mid(m_readingOffset, 4 + length);
    m_readingOffset += 4 + length;
    return 0;
}

QString FiscalStorage::fiscalBarcode(const FnDocument& doc) const
{
    return QStringLiteral("t=%1&s=%2&fn=%3&i=%4&fp=%5&n=%6")
        .arg(doc.time.toString(QStringLiteral("yyyyMMddTHHmm")), doc.total.toString(2), m_serial)
        .arg(doc.number)
        .arg(doc.fiscalSign)
        .arg(doc.operationType);
}

} // namespace vkkt
