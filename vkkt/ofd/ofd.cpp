/*
 * Simulates the OFD exchange for the FN's queue. exchange() confirms, in order, the documents
 * whose time lies at least the link delay before the register clock, and records each answer as a
 * Batch range with its time. Nothing is confirmed when the queue is empty, the link is down, no
 * server is set, or a refusal code is set. followFn ties the batches to the current FN serial and
 * cuts them back to what the FN counts confirmed. updateTable mirrors the status and the log into
 * table 20, touching only cells whose value changed. ticket() answers for confirmed documents with
 * a batch time and a digest-based fiscal sign.
 */
#include "vkkt/ofd/ofd.h"
#include "vkkt/core/commands.h"
#include "vkkt/fn/fn.h"
#include "vkkt/print/printout.h"
#include "vkkt/service/peripherals.h"
#include "protocol/resultcodes.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {

constexpr int StateTable = 20;
// updateTable writes its values array at FieldTransport + i, so fields 1..7 must keep this order
// and match that array.
enum StateField {
    FieldTransport = 1, FieldUnsent = 2, FieldFirstUnsent = 3, FieldFirstDate = 4, FieldAttempts = 5,
    FieldError = 6, FieldErrorCode = 7, FieldLog = 8,
};

// Drops the milliseconds and keeps the date and time fields as they read, marked UTC, so that
// times compare and save at whole seconds.
QDateTime seconds(const QDateTime& t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()), Qt::UTC);
}

QString stamp(const QDateTime& t) { return t.toString(QStringLiteral("dd.MM.yy hh:mm:ss")); }

QString documents(quint32 from, quint32 to)
{
    // Example: (5, 5) gives "ФД 5" and (5, 9) gives "ФД 5-9".
    return from == to ? QStringLiteral("ФД %1").arg(from) : QStringLiteral("ФД %1-%2").arg(from).arg(to);
}

} // namespace

void OfdModel::reset(const ModelProfile&)
{
    m_linkUp = true;
    m_delayMs = 3000;
    m_refusal = 0;
    m_fnSerial.clear();
    m_batches.clear();
    m_log.clear();
    m_attempts = 0;
    m_refusedDocument = 0;
}

QJsonValue OfdModel::save() const
{
    QJsonObject o;
    o[u"linkUp"] = m_linkUp;
    o[u"delayMs"] = double(m_delayMs);
    o[u"refusal"] = m_refusal;
    o[u"fn"] = m_fnSerial;
    QJsonArray batches;
    for (const Batch& b : m_batches)
        batches.append(QJsonArray{double(b.from), double(b.to), b.time.toString(Qt::ISODate)});
    o[u"tickets"] = batches;
    o[u"log"] = QJsonArray::fromStringList(m_log);
    o[u"attempts"] = m_attempts;
    o[u"refused"] = double(m_refusedDocument);
    return o;
}

void OfdModel::load(const QJsonValue& value)
{
    const QJsonObject o = value.toObject();
    m_linkUp = o.value(u"linkUp").toBool(true);
    // The delay is clamped to 0..24 hours, and a missing value gives 3000.
    m_delayMs = qBound<qint64>(0, qint64(o.value(u"delayMs").toDouble(3000)), 24LL * 3600 * 1000);
    m_refusal = qBound(0, o.value(u"refusal").toInt(0), 255);
    m_fnSerial = o.value(u"fn").toString();
    m_batches.clear();
    // Tickets that do not read back as ascending ranges are dropped: the FN still counts those
    // documents confirmed, and their tickets fall back to the documents' own times.
    quint32 next = 1;
    for (const QJsonValue& v : o.value(u"tickets").toArray()) {
        const QJsonArray a = v.toArray();
        const double from = a.at(0).toDouble(-1), to = a.at(1).toDouble(-1);
        Batch b;
        b.time = QDateTime::fromString(a.at(2).toString(), Qt::ISODate);
        // A missing number reads as -1 and fails from < next. Example: after [1,3] and [4,6], next
        // is 7, so a following [5,8] stops the loop and that entry and every later one are
        // dropped.
        if (from < next || to < from || to > 4294967295.0 || !b.time.isValid())
            break;
        b.from = quint32(from);
        b.to = quint32(to);
        b.time = seconds(b.time);
        m_batches.append(b);
        next = b.to + 1;
    }
    m_log.clear();
    for (const QJsonValue& v : o.value(u"log").toArray())
        m_log.append(v.toString().left(64));
    while (m_log.size() > LogLines)
        m_log.removeFirst();
    m_attempts = qBound(0, o.value(u"attempts").toInt(0), 0xFFFF);
    // A negative stored value becomes 0.
    m_refusedDocument = quint32(qMax(0.0, o.value(u"refused").toDouble(0)));
}

FiscalStorage* OfdModel::fn() const { return m_device.module<FiscalStorage>(); }

bool OfdModel::serverSet() const
{
    const int ofdTable = m_device.modelProfile().layout.ofdTable;
    // A server counts as set when the OFD table's row 1 field 1 text is non-empty and field 2 is
    // above 0.
    return !tableText(m_device, ofdTable, 1, 1).isEmpty() && m_device.tables().intValue(ofdTable, 1, 2) > 0;
}

void OfdModel::setLinkUp(bool up)
{
    // Setting the same state again writes no new log line.
    if (up == m_linkUp)
        return;
    m_linkUp = up;
    addLog(up ? QStringLiteral("связь с ОФД восстановлена") : QStringLiteral("нет связи с сервером ОФД"));
    updateTable();
}

void OfdModel::setRefusal(int code)
{
    m_refusal = qBound(0, code, 255);
    // Clearing the refused document makes the next exchange log and count the refusal afresh.
    m_refusedDocument = 0;
    m_device.markDirty();
    updateTable();
}

void OfdModel::followFn()
{
    FiscalStorage* f = fn();
    // On a serial change the method returns straight after clearing, so the trimming below applies
    // only to the same FN.
    if (m_fnSerial != f->serial()) {
        // Another FN: its queue starts afresh.
        m_fnSerial = f->serial();
        m_batches.clear();
        m_refusedDocument = 0;
        m_device.markDirty();
        return;
    }
    // An FN taken back to the factory has no tickets beyond what it counts confirmed.
    bool changed = false;
    // Example: batches [1-3] and [4-8] with confirmedUpTo 5 leave [4-8] in place (its from 4 is
    // not above 5), and the next step cuts it to [4-5].
    while (!m_batches.isEmpty() && m_batches.last().from > f->confirmedUpTo()) {
        m_batches.removeLast();
        changed = true;
    }
    if (!m_batches.isEmpty() && m_batches.last().to > f->confirmedUpTo()) {
        m_batches.last().to = f->confirmedUpTo();
        changed = true;
    }
    if (changed)
        m_device.markDeferred();
}

void OfdModel::addLog(const QString& line)
{
    // The timestamp prefix counts toward the 64-character limit.
    m_log.append((stamp(m_device.now()) + u' ' + line).left(64));
    while (m_log.size() > LogLines)
        m_log.removeFirst();
    m_device.markDeferred();
}

void OfdModel::confirm(quint32 upTo)
{
    followFn();
    FiscalStorage* f = fn();
    // Example: confirmedUpTo 4 and last document 7. confirm(10) makes batch 5-7, while confirm(3)
    // gives upTo < from and does nothing.
    const quint32 from = f->confirmedUpTo() + 1;
    upTo = qMin(upTo, f->lastDocumentNumber());
    if (upTo < from)
        return;
    m_batches.append(Batch{from, upTo, seconds(m_device.now())});
    f->confirm(upTo);
    m_refusedDocument = 0;
    addLog(documents(from, upTo) + QStringLiteral(": квитанция получена"));
    updateTable();
}

void OfdModel::exchange()
{
    followFn();
    FiscalStorage* f = fn();
    const FnDocument* first = f->firstUnconfirmed();
    if (!first || !m_linkUp || !serverSet())
        return updateTable();
    if (m_refusal) {
        // The OFD answers the first document with its error and confirms nothing.
        if (m_refusedDocument != first->number) {
            m_refusedDocument = first->number;
            ++m_attempts;
            addLog(QStringLiteral("%1: ошибка ОФД %2").arg(documents(first->number, first->number)).arg(m_refusal));
        }
        return updateTable();
    }
    // Example: clock at 12:00:05.700 with delay 3000 gives due 12:00:02. A document made at
    // 12:00:02 is confirmed; one made at 12:00:03 waits.
    const QDateTime due = seconds(m_device.now()).addMSecs(-m_delayMs);
    quint32 upTo = f->confirmedUpTo();
    // Walks consecutive numbers from the first unconfirmed and stops at the first document that is
    // missing or not yet due, so no gap is ever confirmed.
    for (const FnDocument* d = first; d && d->time <= due; d = f->document(upTo + 1))
        ++upTo;
    if (upTo > f->confirmedUpTo()) {
        ++m_attempts;
        // confirm runs followFn again, adds the batch and log line, and writes the table.
        confirm(upTo);
    } else {
        updateTable();
    }
}

int OfdModel::exchangeStatus() const
{
    const FiscalStorage* f = fn();
    if (!f->firstUnconfirmed())
        return 0;
    // Example: a waiting queue with the link up, a server set and no refusal gives 0x07; with a
    // refusal 0x03; with the link down or no server 0x02; with an empty queue 0.
    int bits = MessageWaiting;
    if (m_linkUp && serverSet()) {
        bits |= TransportUp;
        // Sent and not yet answered; a refused one waits to be sent again.
        if (!m_refusal)
            bits |= AwaitingAnswer;
    }
    return bits;
}

void OfdModel::updateTable()
{
    TableStore& t = m_device.tables();
    FiscalStorage* f = fn();
    const FnDocument* first = f->firstUnconfirmed();
    // The refusal columns show only while the refused document is still first in the queue.
    const bool refused = m_refusal && first && m_refusedDocument == first->number;
    const QVariant values[] = {
        qlonglong((exchangeStatus() & TransportUp) ? 1 : 0),
        qlonglong(f->unconfirmedCount()),
        qlonglong(first ? first->number : 0),
        first ? first->time.toString(QStringLiteral("dd.MM.yyyy hh:mm")) : QString(),
        qlonglong(m_attempts),
        qlonglong(refused ? 1 : 0),
        qlonglong(refused ? m_refusal : 0),
    };
    bool changed = false;
    for (int i = 0; i < int(std::size(values)); ++i) {
        // Only differing cells are written, so an unchanged state marks nothing.
        if (t.value(StateTable, 1, FieldTransport + i) != values[i]) {
            t.setValue(StateTable, 1, FieldTransport + i, values[i]);
            changed = true;
        }
    }
    // Log fields 8..17 are filled oldest first; fields past the end of the log are blanked.
    for (int i = 0; i < LogLines; ++i) {
        const QString line = i < m_log.size() ? m_log[i] : QString();
        if (t.value(StateTable, 1, FieldLog + i).toString() != line) {
            t.setValue(StateTable, 1, FieldLog + i, line);
            changed = true;
        }
    }
    // The exchange's own table follows the exchange: kept with the next save.
    if (changed)
        m_device.markDeferred();
}

QByteArray OfdModel::ticketSign(quint32 number, const QDateTime& time) const
{
    // What only the OFD can make: a digest over the FN, the document and its fiscal sign.
    QCryptographicHash h(QCryptographicHash::Sha256);
    // Equal inputs (FN serial, number, the document's fiscal sign when it exists, time) give the
    // same digest, so repeated queries return one sign; 18 of the 32 SHA-256 bytes are kept.
    h.addData(QByteArrayLiteral("ofd"));
    h.addData(m_fnSerial.toLatin1());
    h.addData(QByteArray::number(number));
    if (const FnDocument* d = fn()->document(number))
        h.addData(QByteArray::number(d->fiscalSign));
    h.addData(time.toString(Qt::ISODate).toLatin1());
    return h.result().left(TicketSignSize);
}

bool OfdModel::ticket(quint32 number, OfdTicket& t) const
{
    const FiscalStorage* f = fn();
    const FnDocument* d = f->document(number);
    if (!d || !f->confirmed(*d))
        return false;
    t.time = d->time;
    // When no batch covers the number, for example one dropped on load, the document's own time
    // stays.
    for (const Batch& b : m_batches)
        if (number >= b.from && number <= b.to)
            t.time = b.time;
    t.fiscalSign = ticketSign(number, t.time);
    return true;
}

void registerOfdCommands(Device& d)
{
    auto& ofd = d.addModule(std::make_unique<OfdModel>(d));
    // fnOnly runs the exchange first.
    const auto add = [&](MethodId m, Access a, Handler h) { d.addCommand(m, a, fnOnly(d, std::move(h))); };

    add(MethodId::FNGetInfoExchangeStatus, Access::Operator, [&d, &ofd](Context& c) {
        const FiscalStorage* fn = d.module<FiscalStorage>();
        const FnDocument* first = fn->firstUnconfirmed();
        c.out.set(P::InfoExchangeStatus, ofd.exchangeStatus());
        // MessageState is 1 only while the AwaitingAnswer bit is set.
        c.out.set(P::MessageState, (ofd.exchangeStatus() & OfdModel::AwaitingAnswer) ? 1 : 0);
        c.out.set(P::MessageCount, fn->unconfirmedCount());
        c.out.set(P::DocumentNumber, qint64(first ? first->number : 0));
        c.out.set(P::Date, dateOnly(first ? first->time : QDateTime()));
        c.out.set(P::Time, timeOnly(first ? first->time : QDateTime()));
        return 0;
    });
    add(MethodId::FNGetUnconfirmedDocCount, Access::Operator, [&d](Context& c) {
        c.out.set(P::DocumentCount, qint64(d.module<FiscalStorage>()->unconfirmedCount()));
        return 0;
    });
    add(MethodId::FNGetOFDTicketByDocNumber, Access::Operator, [&ofd](Context& c) {
        const qint64 n = c.in.toInt64(P::DocumentNumber);
        OfdTicket t;
        // Bounds are checked before the cast, so 0, values above 32 bits and unconfirmed documents
        // all give FnNoData.
        if (n < 1 || n > 0xFFFFFFFFLL || !ofd.ticket(quint32(n), t))
            return int(FnNoData);
        c.out.set(P::Date, dateOnly(t.time));
        c.out.set(P::Time, timeOnly(t.time));
        c.out.set(P::FiscalSignOFD, t.fiscalSign);
        c.out.set(P::DocumentNumber, n);
        return 0;
    });
    add(MethodId::FNPrintOperatorConfirm, Access::Operator, whenPrinterReady(d, [&d, &ofd](Context& c) {
        const qint64 n = c.in.toInt64(P::DocumentNumber);
        OfdTicket t;
        if (n < 1 || n > 0xFFFFFFFFLL || !ofd.ticket(quint32(n), t))
            return int(FnNoData);
        Printout out(d);
        printHeader(d, out, QStringLiteral("ПОДТВЕРЖДЕНИЕ ОПЕРАТОРА"), countDocument(d), c.operatorNumber);
        const int f = out.font(21);
        out.pair(QStringLiteral("ФД"), QString::number(n), f);
        out.pair(QStringLiteral("ДАТА И ВРЕМЯ"), t.time.toString(QStringLiteral("dd.MM.yy hh:mm")), f);
        out.pair(QStringLiteral("ФПО"), QString::fromLatin1(t.fiscalSign.toHex().toUpper()), f);
        printFooter(d, out);
        printLines(d, out.lines);
        return 0;
    }));
}

} // namespace vkkt
