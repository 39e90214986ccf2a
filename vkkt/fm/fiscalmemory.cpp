/*
 * Keeps the fiscal memory's fiscalizations, shift totals and tape activations in lists, and
 * persists them as an append-only file of sealed JSON lines, while the device state holds the
 * record count, the file's byte length and any report in progress. A new record goes through
 * `append`, which applies it to the lists at once through `take` and queues its sealed line.
 * `writeFiles` later writes the queue at the committed byte offset and only then advances the
 * counters. `load` replays the file through `take` and refuses it when the count, the length or a
 * line's check disagrees. A fiscal report is rendered whole when it starts, then released line by
 * line by `settle` against the device clock, and closed by `endReport`.
 */
#include "vkkt/fm/fiscalmemory.h"

#include "vkkt/core/storage.h"
#include "protocol/innrnm.h"
#include "protocol/resultcodes.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vkkt {

using namespace zelmor;

namespace {

const QString RecordFile = QStringLiteral("fiscalmemory.jsonl");
// Mode values are compared against the low four bits of the device mode.
constexpr int FullReportMode = 11;
constexpr int TaxLockMode = 5;

// Printed reports show two-digit years.
QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yy")); }

// `isDigit` also accepts non-ASCII digits, so codes above 127 are refused and only 0-9 pass. An
// empty string is false.
bool digitsOnly(const QString& s)
{
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return !s.isEmpty();
}

// Amounts are stored as decimal strings of their raw value, so `take` reads them back with
// `toLongLong` without passing through a JSON double.
QJsonArray totalsJson(const std::array<Currency, 4>& t)
{
    QJsonArray a;
    for (const Currency& c : t)
        a.append(QString::number(c.raw()));
    return a;
}

} // namespace

void FiscalMemory::reset(const ModelProfile& profile)
{
    m_fiscalizations.clear();
    m_shifts.clear();
    m_activations.clear();
    const ModelParam* p = profile.param(36);
    // Before any fiscalization the password comes from the profile. It is 0 when the profile has
    // no such parameter.
    m_defaultPassword = p ? quint32(p->value.toLongLong()) : 0;
    m_committed = 0;
    m_unchecked = 0;
    m_bytes = 0;
    m_pending.clear();
    m_pendingCount = 0;
    m_loadError.clear();
    m_report.clear();
    m_printed = 0;
    m_reportStarted = QDateTime();
}

QJsonValue FiscalMemory::save() const
{
    QJsonObject o;
    o[u"file"] = RecordFile;
    // The count and exact byte length let `load` ignore lines past them, which were written by a
    // command that did not complete.
    o[u"count"] = m_committed;
    // A JSON number is a double, which holds byte counts exactly up to 2^53.
    o[u"bytes"] = double(m_bytes);
    // This is written only when nonzero. `load` reads a missing value as 0.
    if (m_unchecked)
        o[u"unchecked"] = m_unchecked;
    // A report in progress is saved with its lines, printed count and start time, so `settle`
    // resumes at the same line after a restart.
    if (!m_report.isEmpty()) {
        QJsonArray lines;
        for (const PrintLine& l : m_report)
            lines.append(QJsonArray{l.font, l.text});
        o[u"report"] = lines;
        o[u"printed"] = m_printed;
        o[u"started"] = m_reportStarted.toString(Qt::ISODateWithMs);
    }
    return o;
}

// Applies one record to the lists and returns false on a bad date, an unknown kind or malformed
// totals. Fiscalizations and activations are numbered by their position in the file, while a shift
// keeps the number its record carries.
bool FiscalMemory::take(const QJsonObject& r)
{
    const QString kind = r.value(u"t").toString();
    const QDate date = QDate::fromString(r.value(u"date").toString(), Qt::ISODate);
    if (!date.isValid())
        return false;
    if (kind == u"fiscalization") {
        FmFiscalization f;
        f.number = int(m_fiscalizations.size()) + 1;
        // `fiscalize` writes the password as a double, so every quint32 comes back unchanged.
        f.taxPassword = quint32(r.value(u"password").toDouble());
        f.rnm = r.value(u"rnm").toString();
        f.inn = r.value(u"inn").toString();
        f.sessionNumber = r.value(u"session").toInt();
        f.date = date;
        m_fiscalizations.append(f);
        return true;
    }
    if (kind == u"shift") {
        FmShift s;
        s.number = r.value(u"number").toInt();
        s.date = date;
        const QJsonArray t = r.value(u"totals").toArray();
        // Exactly four totals are required. A record with three is refused, and `load` stops
        // there.
        if (t.size() != 4)
            return false;
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            // A non-string element reads as an empty string, which fails `toLongLong` and refuses
            // the record.
            s.totals[size_t(i)] = Currency::fromRaw(t[i].toString().toLongLong(&ok));
            if (!ok)
                return false;
        }
        m_shifts.append(s);
        return true;
    }
    if (kind == u"eklz") {
        FmActivation a;
        a.number = int(m_activations.size()) + 1;
        a.date = date;
        a.sessionNumber = r.value(u"session").toInt();
        a.eklzNumber = r.value(u"eklz").toString();
        m_activations.append(a);
        return true;
    }
    return false;
}

void FiscalMemory::load(const QJsonValue& value)
{
    const QJsonObject o = value.toObject();
    // A missing count or length reads as -1 and is reported as a damaged state. So is a length
    // above 1e12.
    const int count = o.value(u"count").toInt(-1);
    const double bytes = o.value(u"bytes").toDouble(-1);
    const QString path = QDir(m_device.dataDir()).filePath(RecordFile);
    if (count < 0 || bytes < 0 || bytes > 1e12) {
        m_loadError = QStringLiteral("состояние фискальной памяти в device.json повреждено");
        return;
    }
    // Records written before records carried checks: the first `unchecked` ones.
    const int unchecked = m_device.stateChecked() ? qBound(0, o.value(u"unchecked").toInt(), count) : count;
    if (count > 0) {
        // Lines past what the state counts were written by a command that did not complete.
        const DataFile f = readDataFile(path, MaxFileBytes, 0, qint64(bytes));
        if (f.state != DataFile::Good) {
            // A refused read carries its own error text. Any other failure is reported as a
            // missing file.
            m_loadError = f.state == DataFile::Refused ? f.error : QStringLiteral("фискальная память %1 не найдена: записи утеряны").arg(path);
            return;
        }
        const QByteArray& data = f.data;
        const QList<QByteArray> lines = data.split('\n');
        int taken = 0;
        for (const QByteArray& line : lines) {
            if (line.isEmpty())
                continue;
            const RecordCheck check = checkRecord(line);
            // A line without a check is accepted only among the first `unchecked` records. For
            // example, with unchecked 3, an unchecked fourth line fails as record 4.
            if (check == RecordCheck::Bad || (check == RecordCheck::Unchecked && taken >= unchecked)) {
                m_loadError = QStringLiteral("фискальная память %1 повреждена: запись %2 не проходит проверку").arg(path).arg(taken + 1);
                return;
            }
            const QJsonDocument doc = QJsonDocument::fromJson(line);
            // A line that is not an object, or that `take` refuses, ends the loop. The records
            // taken before it stay in the lists, and the count check below reports the loss.
            if (!doc.isObject() || !take(doc.object()))
                break;
            ++taken;
        }
        // Both the length and the count must match the state. For example, a count of 5 with only
        // 4 lines taken is an error.
        if (data.size() != qint64(bytes) || taken != count) {
            m_loadError = QStringLiteral("фискальная память %1 повреждена: записи утеряны").arg(path);
            return;
        }
    }
    // The counters are set only after the file passed. Every error path above returns before this
    // point.
    m_unchecked = unchecked;
    m_committed = count;
    m_bytes = qint64(bytes);
    const QJsonArray report = o.value(u"report").toArray();
    for (const QJsonValue& v : report) {
        const QJsonArray l = v.toArray();
        // A line without a font gets font 1.
        m_report.append({l.at(0).toInt(1), l.at(1).toString()});
    }
    // Clamping keeps a damaged printed count from pointing past the report's lines.
    m_printed = qBound(0, o.value(u"printed").toInt(), int(m_report.size()));
    m_reportStarted = QDateTime::fromString(o.value(u"started").toString(), Qt::ISODateWithMs);
    // Without a valid start time `settle` cannot time the lines, so the report is dropped.
    if (!m_reportStarted.isValid())
        m_report.clear();
}

bool FiscalMemory::writeFiles(const QString& dataDir)
{
    if (m_pending.isEmpty())
        return true;
    // On failure nothing advances, so the same pending lines are written again at the same offset
    // on the next call.
    if (!appendAt(QDir(dataDir).filePath(RecordFile), m_bytes, m_pending, true))
        return false;
    m_bytes += m_pending.size();
    m_committed += m_pendingCount;
    m_pending.clear();
    m_pendingCount = 0;
    return true;
}

void FiscalMemory::append(const QJsonObject& record)
{
    // The lists change at once, before the line reaches disk. `markDirty` has the device save,
    // which in turn writes the pending lines.
    take(record);
    // Each line carries a check from `sealRecord` that `load` verifies with `checkRecord`.
    m_pending += sealRecord(QJsonDocument(record).toJson(QJsonDocument::Compact)) + '\n';
    ++m_pendingCount;
    m_device.markDirty();
}

quint32 FiscalMemory::taxPassword() const
{
    // The latest fiscalization's password is in force. Before any fiscalization, the profile
    // default is used.
    return m_fiscalizations.isEmpty() ? m_defaultPassword : m_fiscalizations.last().taxPassword;
}

int FiscalMemory::checkTaxPassword(quint32 password)
{
    DeviceState& s = m_device.state();
    if (password != taxPassword()) {
        // A wrong password during a full report keeps mode 11. Otherwise the register locks in
        // mode 5.
        if ((s.mode & 0x0F) != FullReportMode) {
            s.mode = TaxLockMode;
            m_device.markDirty();
        }
        return D_WRONGPASSWORD;
    }
    if ((s.mode & 0x0F) == TaxLockMode) {
        // The lock lifts to a mode chosen by whether a shift is open, the same choice `endReport`
        // makes.
        s.mode = s.sessionOpen ? 2 : 4;
        m_device.markDirty();
    }
    return 0;
}

int FiscalMemory::fiscalize(quint32 newPassword, const QString& rnmText, const QString& innText)
{
    Device& d = m_device;
    // Refusals come in this order: open shift, no fiscalizations left, bad INN or RNM, then a date
    // earlier than the last fiscalization.
    if (d.state().sessionOpen)
        return D_SHIFTOPEN;
    if (m_fiscalizations.size() >= MaxFiscalizations)
        return D_WRONGSTATE;
    const QString rnm = rnmText.trimmed();
    const QString inn = innText.trimmed();
    // The register takes only an INN and an RNM whose control digits are right: a fiscalization
    // cannot be undone.
    if (!digitsOnly(inn) || !digitsOnly(rnm) || !IsValidINN(inn) || !IsValidRNM(rnm, inn, d.state().serialNumber))
        return D_BADPARAM;
    const QDate today = d.now().date();
    const int session = d.state().sessionNumber;
    // The date may not go back, but a second fiscalization on the same day passes.
    if (fiscal() && today < m_fiscalizations.last().date)
        return D_DATEMISMATCH;
    QJsonObject f;
    f[u"t"] = QStringLiteral("fiscalization");
    f[u"password"] = double(newPassword);
    f[u"rnm"] = rnm;
    f[u"inn"] = inn;
    f[u"session"] = session;
    f[u"date"] = today.toString(Qt::ISODate);
    // Both records stay pending until `writeFiles`, so they reach the file together.
    append(f);
    // Each fiscalization activates a new electronic control tape; its number follows the
    // register's factory number.
    QString serialDigits;
    for (QChar c : d.state().serialNumber)
        if (c.isDigit())
            serialDigits += c;
    QJsonObject a;
    a[u"t"] = QStringLiteral("eklz");
    a[u"date"] = today.toString(Qt::ISODate);
    a[u"session"] = session;
    // The tape number is the serial's last six digits, zero-padded on the left, followed by the
    // new activation's number in four digits. For example, serial "AB-00123456" with no
    // activations gives "123456" + "0001". Serial "12" gives "0000120001".
    a[u"eklz"] = serialDigits.right(6).rightJustified(6, u'0') + QStringLiteral("%1").arg(m_activations.size() + 1, 4, 10, QChar(u'0'));
    append(a);
    return 0;
}

int FiscalMemory::canRecordShift() const
{
    // The limit of 2100 holds only once fiscal, because `recordShift` keeps nothing before that.
    return fiscal() && m_shifts.size() >= MaxShifts ? 0x70 : 0; // the fiscal memory is full
}

void FiscalMemory::recordShift(int number, const QDate& date, const std::array<Currency, 4>& totals)
{
    if (!fiscal())
        return;
    QJsonObject s;
    s[u"t"] = QStringLiteral("shift");
    s[u"number"] = number;
    s[u"date"] = date.toString(Qt::ISODate);
    s[u"totals"] = totalsJson(totals);
    append(s);
}

QVector<FmShift> FiscalMemory::byNumbers(int first, int last) const
{
    QVector<FmShift> out;
    // This is a linear scan in stored order. Missing shift numbers are simply skipped.
    for (const FmShift& s : m_shifts)
        if (s.number >= first && s.number <= last)
            out.append(s);
    return out;
}

QVector<FmShift> FiscalMemory::byDates(const QDate& first, const QDate& last) const
{
    QVector<FmShift> out;
    for (const FmShift& s : m_shifts)
        if (s.date >= first && s.date <= last)
            out.append(s);
    return out;
}

namespace {

// An amount is prefixed with '=' and shown with two decimals when the device's point position is
// set, otherwise with none.
QString amount(Device& d, Currency c) { return u'=' + c.toString(d.state().pointPosition ? 2 : 0); }

const char* const TotalNames[4] = {"ПРОДАЖА", "ПОКУПКА", "ВОЗВРАТ ПРОДАЖ", "ВОЗВРАТ ПОКУПОК"};

} // namespace

void FiscalMemory::reportHead(Printout& p, const QString& title) const
{
    Device& d = m_device;
    const int f = p.font(21);
    p.center(title, p.font(20));
    p.pair(d.now().toString(QStringLiteral("dd.MM.yyyy hh:mm")), QString(), p.font(3));
    // The serial line is left out when the serial is empty. RNM and INN come from the latest
    // fiscalization, and only once the register is fiscal.
    if (!d.state().serialNumber.isEmpty())
        p.pair(QStringLiteral("ЗН ККТ"), d.state().serialNumber, f);
    if (fiscal()) {
        p.pair(QStringLiteral("РНМ"), m_fiscalizations.last().rnm, f);
        p.pair(QStringLiteral("ИНН"), m_fiscalizations.last().inn, f);
    }
}

// Renders every line now into `m_report` and prints nothing directly: `settle` releases the lines
// over time.
int FiscalMemory::startReport(bool full, const QVector<FmShift>& records)
{
    Device& d = m_device;
    if (records.isEmpty())
        return D_NODATA;
    Printout p(d);
    const int f = p.font(21);
    reportHead(p, full ? QStringLiteral("ПОЛНЫЙ ФИСКАЛЬНЫЙ ОТЧЕТ") : QStringLiteral("СОКРАЩЕННЫЙ ФИСКАЛЬНЫЙ ОТЧЕТ"));
    // Every fiscalization is listed, whatever the range.
    for (const FmFiscalization& r : m_fiscalizations) {
        p.pair(QStringLiteral("ФИСКАЛИЗАЦИЯ %1").arg(r.number), dateText(r.date), f);
        p.pair(QStringLiteral("  РНМ"), r.rnm, f);
        p.pair(QStringLiteral("  ИНН"), r.inn, f);
        p.pair(QStringLiteral("  ПОСЛЕ СМЕНЫ"), QString::number(r.sessionNumber), f);
    }
    p.pair(QStringLiteral("ОСТАЛОСЬ ФИСКАЛИЗАЦИЙ"), QString::number(freeFiscalizations()), f);
    p.pair(QStringLiteral("СМЕНЫ"), QStringLiteral("%1-%2").arg(records.first().number).arg(records.last().number), f);
    p.pair(QStringLiteral("ДАТЫ"), dateText(records.first().date) + u'-' + dateText(records.last().date), f);
    std::array<Currency, 4> sum{};
    for (const FmShift& s : records) {
        // Only the full report adds a separator and four totals per shift. Both kinds add each
        // shift into the sums.
        if (full) {
            p.text(QString(p.width(f), u'-'), f);
            p.pair(QStringLiteral("СМЕНА %1").arg(s.number, 4, 10, QChar(u'0')), dateText(s.date), f);
        }
        for (int i = 0; i < 4; ++i) {
            if (full)
                p.pair(QStringLiteral("  ") + QString::fromUtf8(TotalNames[i]), amount(d, s.totals[size_t(i)]), f);
            sum[size_t(i)] += s.totals[size_t(i)];
        }
    }
    p.text(QString(p.width(f), u'-'), f);
    p.pair(QStringLiteral("ВСЕГО СМЕН"), QString::number(records.size()), f);
    for (int i = 0; i < 4; ++i)
        p.pair(QStringLiteral("ИТОГ ") + QString::fromUtf8(TotalNames[i]), amount(d, sum[size_t(i)]), f);
    p.center(QStringLiteral("ОТЧЕТ ЗАВЕРШЕН"), p.font(20));
    m_report = p.lines;
    m_printed = 0;
    // The start comes from the register clock, which `settle` measures against.
    m_reportStarted = d.now();
    d.state().mode = FullReportMode;
    d.markDirty();
    // At zero elapsed time one line is due, so the title prints immediately.
    settle();
    return 0;
}

void FiscalMemory::settle()
{
    if (m_report.isEmpty())
        return;
    Device& d = m_device;
    // A clock set back gives a negative elapsed time, which counts as 0.
    const qint64 elapsed = m_reportStarted.msecsTo(d.now());
    const int due = int(qBound<qint64>(0, 1 + qMax<qint64>(0, elapsed) / MsPerLine, m_report.size()));
    if (due <= m_printed)
        return;
    for (; m_printed < due; ++m_printed)
        d.printLine(m_report[m_printed].text, m_report[m_printed].font);
    if (m_printed == m_report.size())
        endReport(QString());
    d.markDirty();
}

void FiscalMemory::endReport(const QString& lastLine)
{
    Device& d = m_device;
    // An interruption prints its own closing line. That line is never part of `m_report`.
    if (!lastLine.isEmpty()) {
        Printout p(d);
        p.center(lastLine, p.font(20));
        for (const PrintLine& l : std::as_const(p.lines))
            d.printLine(l.text, l.font);
    }
    d.cut();
    m_report.clear();
    m_printed = 0;
    m_reportStarted = QDateTime();
    DeviceState& s = d.state();
    // The mode is restored only if it is still the report mode.
    if ((s.mode & 0x0F) == FullReportMode)
        s.mode = s.sessionOpen ? 2 : 4;
    d.markDirty();
}

int FiscalMemory::interrupt()
{
    // Settling first lets a report whose lines were all due end normally, in which case the
    // interruption gets D_WRONGSTATE.
    settle();
    if (m_report.isEmpty())
        return D_WRONGSTATE;
    endReport(QStringLiteral("ОТЧЕТ ПРЕРВАН"));
    return 0;
}

int FiscalMemory::printOperationalReport()
{
    Device& d = m_device;
    // This report prints at once rather than through `settle`, and its totals cover every recorded
    // shift.
    Printout p(d);
    const int f = p.font(21);
    reportHead(p, QStringLiteral("ОПЕРАТИВНЫЙ ОТЧЕТ НИ"));
    p.pair(QStringLiteral("ФИСКАЛИЗАЦИЙ"), QString::number(m_fiscalizations.size()), f);
    p.pair(QStringLiteral("ОСТАЛОСЬ ФИСКАЛИЗАЦИЙ"), QString::number(freeFiscalizations()), f);
    p.pair(QStringLiteral("ЗАПИСЕЙ СМЕН"), QString::number(m_shifts.size()), f);
    p.pair(QStringLiteral("СВОБОДНЫХ ЗАПИСЕЙ"), QString::number(freeShiftRecords()), f);
    if (!m_shifts.isEmpty())
        p.pair(QStringLiteral("ПОСЛЕДНЯЯ СМЕНА %1").arg(m_shifts.last().number), dateText(m_shifts.last().date), f);
    p.pair(QStringLiteral("СМЕНА"), d.state().sessionOpen ? QStringLiteral("ОТКРЫТА") : QStringLiteral("ЗАКРЫТА"), f);
    std::array<Currency, 4> sum{};
    for (const FmShift& s : m_shifts)
        for (int i = 0; i < 4; ++i)
            sum[size_t(i)] += s.totals[size_t(i)];
    for (int i = 0; i < 4; ++i)
        p.pair(QStringLiteral("ИТОГ ") + QString::fromUtf8(TotalNames[i]), amount(d, sum[size_t(i)]), f);
    for (const PrintLine& l : std::as_const(p.lines))
        d.printLine(l.text, l.font);
    d.cut();
    return 0;
}

void settleFiscalReport(Device& d)
{
    // Registers with an FN have no fiscal memory report. The module lookup may also find none.
    if (d.modelProfile().capFN)
        return;
    if (FiscalMemory* fm = d.module<FiscalMemory>())
        fm->settle();
}

} // namespace vkkt
