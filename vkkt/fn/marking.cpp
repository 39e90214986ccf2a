/*
 * Keeps the marking state of the virtual FN and serves the driver's marking commands. A code goes
 * through send, then check (the FN's local result plus a simulated server answer), then accept or
 * decline. Accepted codes wait in a queue; a receipt item takes them into the receipt's list, and
 * a cancelled receipt gives them back ahead of the queue. Sale notifications are built as
 * checksummed byte blocks and leave storage when read and confirmed, or when exchange finds the
 * server reachable and the delay passed. The lists and notifications persist through save/load,
 * the code under check through saveMemory/loadMemory, and a new FN serial clears it all.
 */
#include "vkkt/fn/marking.h"
#include "vkkt/core/commands.h"
#include "vkkt/fn/fn.h"
#include "vkkt/fn/tagrules.h"
#include "vkkt/print/printout.h"
#include "vkkt/shift/receipt.h"
#include "protocol/ffd.h"
#include "protocol/innrnm.h"
#include "protocol/resultcodes.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {

// The format version code of 1.2; send refuses marking below it.
constexpr int Ffd12 = 4;
constexpr int MarkingForbidden = 0xA0;
// Used as serverError when a refusal is configured; serverStatus then carries serverRefusal
// unchanged.
constexpr int ServerRefused = 0x20; // the server's answer names a reason
// The serverError when serverReachable() is false; accept and decline then fall back to the local
// result.
constexpr int ServerSilent = 0xFF;
// Tested in the workMode of the last registration: set, check answers for the server itself.
constexpr int WorkModeAutonomous = 0x02;
// Bits shared by localResult and serverStatus; e.g. a code that passed both checks has Checked |
// Positive = 0x03 in its low bits.
enum ServerBits { Checked = 0x01, Positive = 0x02, StatusChecked = 0x04, StatusCorrect = 0x08, Autonomous = 0x10 };
// Table 19: the marking server and its port.
constexpr int ServerField = 5, ServerPortField = 6;

// Bytes are stored in JSON as hex text and read back the same way.
QJsonValue hexJson(const QByteArray& b) { return QString::fromLatin1(b.toHex()); }
QByteArray hexFromJson(const QJsonValue& v) { return QByteArray::fromHex(v.toString().toLatin1()); }
// Keeps the date and time fields and takes them as UTC, so the saved ISO text shows the register's
// wall clock; an invalid time stays invalid.
QDateTime wall(const QDateTime& t) { return t.isValid() ? QDateTime(t.date(), t.time(), Qt::UTC) : QDateTime(); }

// Little-endian, n low bytes of v: v = 0x1234, n = 2 appends 0x34 then 0x12.
void putLe(QByteArray& b, quint32 v, int n)
{
    for (int i = 0; i < n; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// The quantity tags a planned status needs: the measured statuses (2 and 4) carry the measure
// and the quantity; a fraction has its numerator not above its denominator.
int checkQuantityTlv(int itemStatus, const QByteArray& tlv)
{
    // Without quantity tags only the measured statuses fail; the others need none.
    if (tlv.isEmpty())
        return itemStatus == 2 || itemStatus == 4 ? McMissingTags : 0;
    const auto items = ffd::parse(tlv);
    if (!items)
        return McBadTlv;
    // Only 2108, 1023 and 1291 may appear at the top level; any other tag makes the whole TLV bad.
    for (const ffd::Tlv& t : *items)
        if (t.tag != 2108 && t.tag != 1023 && t.tag != 1291)
            return McBadTlv;
    const bool measured = itemStatus == 2 || itemStatus == 4;
    if (measured && (!ffd::find(*items, 2108) || !ffd::find(*items, 1023)))
        return McMissingTags;
    // The fraction needs both 1293 and 1294: 1/2 passes, 3/2 and 0/5 give McBadTlv.
    if (const ffd::Tlv* f = ffd::find(*items, 1291)) {
        const ffd::Tlv* n = ffd::find(f->children, 1293);
        const ffd::Tlv* d = ffd::find(f->children, 1294);
        if (!n || !d)
            return McMissingTags;
        const quint64 num = ffd::toUInt(*n), den = ffd::toUInt(*d);
        if (num == 0 || den == 0 || num > den)
            return McBadTlv;
    }
    return 0;
}

} // namespace

// ---- state ----

void MarkingStore::reset(const ModelProfile&)
{
    // Defaults of the simulated server: on, no refusal, no failing codes, 3000 ms before a
    // notification counts as delivered.
    serverOn = true;
    serverRefusal = 0;
    failingCodes.clear();
    serverDelayMs = 3000;
    clearState();
}

// Drops everything tied to one FN, notifications included, and restarts their numbering at 1.
void MarkingStore::clearState()
{
    m_fnSerial.clear();
    m_result.reset();
    m_code.clear();
    m_itemStatus = 0;
    m_answered = false;
    m_accepted.clear();
    m_inReceipt.clear();
    m_notifications.clear();
    m_nextNumber = 1;
    m_reading = false;
    m_readIndex = m_readOffset = 0;
}

// Only the code lists and notifications; the code under check goes through saveMemory. inReceipt
// is written only when a receipt holds codes.
QJsonValue MarkingStore::save() const
{
    QJsonObject o;
    o[u"fn"] = m_fnSerial;
    o[u"next"] = double(m_nextNumber);
    const auto codes = [](const QVector<AcceptedCode>& list) {
        QJsonArray a;
        for (const AcceptedCode& c : list)
            a.append(QJsonObject{{QStringLiteral("code"), hexJson(c.code)}, {QStringLiteral("status"), c.itemStatus}, {QStringLiteral("check"), c.checkStatus}});
        return a;
    };
    o[u"accepted"] = codes(m_accepted);
    if (!m_inReceipt.isEmpty())
        o[u"inReceipt"] = codes(m_inReceipt);
    QJsonArray notes;
    for (const SaleNotification& n : m_notifications)
        notes.append(QJsonObject{{QStringLiteral("n"), double(n.number)}, {QStringLiteral("time"), wall(n.time).toString(Qt::ISODate)}, {QStringLiteral("bytes"), hexJson(n.bytes)}});
    o[u"notifications"] = notes;
    return o;
}

void MarkingStore::load(const QJsonValue& value)
{
    const QJsonObject o = value.toObject();
    m_fnSerial = o.value(u"fn").toString();
    // A missing or zero counter becomes 1; kept notifications raise it further below.
    m_nextNumber = quint32(qMax(1.0, o.value(u"next").toDouble(1)));
    // The receipt open when the register stopped is cancelled as it starts: its codes are saved
    // again, ahead of the others, as they were taken. Handed over by the last program (the
    // register stayed on), the receipt goes on with them.
    for (const char* list : {"inReceipt", "accepted"})
        for (const QJsonValue& v : o.value(QLatin1String(list)).toArray()) {
            const QJsonObject a = v.toObject();
            const QByteArray code = hexFromJson(a.value(u"code"));
            // inReceipt is read first, so without resuming its codes land in the accepted queue
            // ahead of the older ones. Empty or over-long codes, and any past MaxAccepted, are
            // dropped.
            QVector<AcceptedCode>& into = m_device.resuming() && qstrcmp(list, "inReceipt") == 0 ? m_inReceipt : m_accepted;
            if (!code.isEmpty() && code.size() <= ffd::tagInfo(2000)->maxLength && into.size() < MaxAccepted)
                into.append({code, a.value(u"status").toInt(), a.value(u"check").toInt()});
        }
    // Running byte total, so the kept notifications never exceed StorageBytes together.
    int used = 0;
    for (const QJsonValue& v : o.value(u"notifications").toArray()) {
        const QJsonObject j = v.toObject();
        SaleNotification n;
        n.number = quint32(j.value(u"n").toDouble());
        n.time = wall(QDateTime::fromString(j.value(u"time").toString(), Qt::ISODate));
        n.bytes = hexFromJson(j.value(u"bytes"));
        // A notification whose bytes do not hold their own checksum is not one the FN made.
        if (n.number == 0 || n.bytes.size() < 4 || used + n.bytes.size() > StorageBytes
            || notificationCrc(n.bytes) != quint16(quint8(n.bytes[2]) | quint8(n.bytes[3]) << 8))
            continue;
        // Reached only when the number is non-zero, the header's four bytes exist, the storage
        // limit holds and bytes 2..3 equal the recomputed checksum.
        used += int(n.bytes.size());
        m_notifications.append(n);
        // Keeps new numbers above every kept notification, even if the saved counter lags.
        m_nextNumber = qMax(m_nextNumber, n.number + 1);
    }
    // What was under check when the register stopped is gone, as the FN forgets it.
}

// Nothing is saved without a code under check; loadMemory then finds no seven-value array and
// leaves none.
QJsonValue MarkingStore::saveMemory() const
{
    if (!m_result)
        return {};
    QJsonObject o;
    o[u"code"] = hexJson(m_code);
    o[u"itemStatus"] = m_itemStatus;
    o[u"answered"] = m_answered;
    const MarkingResult& r = *m_result;
    o[u"result"] = QJsonArray{r.markingType, r.markingTypeEx, r.markingType2, r.localResult, r.localError, r.serverError, r.serverStatus};
    o[u"serverTlv"] = hexJson(r.serverTlv);
    return o;
}

void MarkingStore::loadMemory(const QJsonValue& value)
{
    const QJsonObject o = value.toObject();
    const QJsonArray a = o.value(u"result").toArray();
    const QByteArray code = hexFromJson(o.value(u"code"));
    // Anything but exactly seven results, or a code that is empty or longer than tag 2000 allows,
    // leaves no code under check.
    if (a.size() != 7 || code.isEmpty() || code.size() > ffd::tagInfo(2000)->maxLength)
        return;
    MarkingResult r;
    r.markingType = a[0].toInt();
    r.markingTypeEx = a[1].toInt();
    r.markingType2 = a[2].toInt();
    // Missing localResult and serverError read as -1, not 0, so a missing value is not taken as
    // "no error".
    r.localResult = a[3].toInt(-1);
    r.localError = a[4].toInt();
    r.serverError = a[5].toInt(-1);
    r.serverStatus = a[6].toInt();
    r.serverTlv = hexFromJson(o.value(u"serverTlv"));
    m_code = code;
    m_itemStatus = o.value(u"itemStatus").toInt();
    m_answered = o.value(u"answered").toBool();
    m_result = r;
}

// A different serial means the FN was replaced: all marking state, notifications included, is
// cleared and marked for saving. Without an FN module nothing changes.
void MarkingStore::followFn()
{
    const FiscalStorage* fn = m_device.module<FiscalStorage>();
    if (!fn || fn->serial() == m_fnSerial)
        return;
    clearState();
    m_fnSerial = fn->serial();
    m_device.markDirty();
}

bool MarkingStore::serverReachable() const
{
    // Reachable only with the switch on, a server name in row 1 of the model's OFD table and a
    // positive port there.
    const int ofdTable = m_device.modelProfile().layout.ofdTable;
    return serverOn && !tableText(m_device, ofdTable, 1, ServerField).isEmpty() && m_device.tables().intValue(ofdTable, 1, ServerPortField) > 0;
}

int MarkingStore::usedBytes() const
{
    int n = 0;
    for (const SaleNotification& s : m_notifications)
        n += int(s.bytes.size());
    return n;
}

// Integer percent of StorageBytes; storageLevel maps it to 0 below 50, 1 below 80, 2 below 90,
// else 3.
int MarkingStore::usedPercent() const { return usedBytes() * 100 / StorageBytes; }

int MarkingStore::storageLevel() const
{
    const int p = usedPercent();
    return p < 50 ? 0 : p < 80 ? 1 : p < 90 ? 2 : 3;
}

// 1: nothing under check; 2: sent but not checked; 4: checked.
int MarkingStore::checkStatus() const { return !m_result ? 1 : !m_answered ? 2 : 4; }

int MarkingStore::commandFlags() const
{
    // Bit 0: a code may be sent; 1: checked; 2: accepted or declined; 3: notifications to read.
    int f = 0x01;
    if (m_result)
        f |= 0x02;
    if (m_answered)
        f |= 0x04;
    if (!m_notifications.isEmpty())
        f |= 0x08;
    return f;
}

// ---- codes ----

namespace {

// The FN's own check of the check code with its key.
void localCheck(const TMarkingRecognition& rec, bool failing, MarkingResult& r)
{
    // A checkable code passes unless it is listed in failingCodes, which leaves Checked without
    // Positive (0x01).
    if (rec.Checkable) {
        r.localResult = failing ? Checked : Checked | Positive;
        r.localError = 0;
    } else if (rec.MarkingType == mtGS1DataMatrix && rec.MarkingType2 == 0) {
        r.localResult = 0;
        r.localError = 3; // no AI 91 or 92
    } else {
        r.localResult = 0;
        r.localError = 1; // a code of a kind the FN does not check
    }
}

} // namespace

int MarkingStore::send(const QByteArray& code, bool osu, MarkingResult& r)
{
    const FiscalStorage* fn = m_device.module<FiscalStorage>();
    // Refused before anything changes, so the previous code under check stays.
    if (!fn->fiscal() || fn->ffdVersion() < Ffd12)
        return MarkingForbidden;
    if (code.isEmpty() || code.size() > ffd::tagInfo(2000)->maxLength)
        return McBadCode;
    const TMarkingRecognition rec = RecogniseMarkingCode(code, osu);
    // Cleared first so server fields of an earlier check do not leak into this result.
    r = MarkingResult();
    r.markingType = rec.MarkingType;
    r.markingTypeEx = rec.MarkingTypeEx;
    r.markingType2 = rec.MarkingType2;
    localCheck(rec, failingCodes.contains(code), r);
    // A code sent anew replaces the one under check.
    m_code = code;
    m_result = r;
    m_answered = false;
    // Sending resets the check state: accept needs a new check after every send.
    m_itemStatus = 0;
    m_device.markDirty();
    return 0;
}

int MarkingStore::check(const QByteArray& code, bool osu, int itemStatus, const QByteArray& tlv, MarkingResult& r)
{
    // Status and quantity are validated before send, so a bad request leaves the previous code
    // under check untouched.
    if (itemStatus < 1 || itemStatus > 6)
        return FnBadParams;
    if (const int rc = checkQuantityTlv(itemStatus, tlv))
        return rc;
    if (const int rc = send(code, osu, r))
        return rc;
    // Only the two result bits pass to serverStatus in the autonomous and unreachable cases.
    const int local = r.localResult & (Checked | Positive);
    const FiscalStorage* fn = m_device.module<FiscalStorage>();
    const bool autonomous = !fn->registrations().isEmpty() && (fn->registrations().last().workMode & WorkModeAutonomous);
    // Four outcomes: autonomous mode and an unreachable server both report the local bits plus
    // Autonomous (serverError 0 or 0xFF); a configured refusal reports serverRefusal; otherwise an
    // answer is made up.
    if (autonomous) {
        r.serverError = 0;
        r.serverStatus = local | Autonomous;
    } else if (!serverReachable()) {
        r.serverError = ServerSilent;
        r.serverStatus = local | Autonomous;
    } else if (serverRefusal != 0) {
        r.serverError = ServerRefused;
        r.serverStatus = serverRefusal;
    } else {
        // The server knows the code and finds the planned status right, unless the code is bad.
        const bool bad = failingCodes.contains(code);
        r.serverError = 0;
        // A good code gives Checked | Positive | StatusChecked | StatusCorrect = 0x0F; a listed
        // failing one gives Checked | StatusChecked = 0x05.
        r.serverStatus = Checked | (bad ? 0 : Positive | StatusCorrect) | StatusChecked;
        // The made-up answer's TLV: 2106 the status byte, 2109 1 for good or 2 for failing, 2005
        // zero.
        ffd::TlvWriter w;
        w.byte(2106, quint8(r.serverStatus));
        w.byte(2109, quint8(bad ? 2 : 1));
        w.byte(2005, 0);
        r.serverTlv = w.data();
    }
    m_result = r;
    m_answered = true;
    m_itemStatus = itemStatus;
    return 0;
}

// Needs a completed check, not just a send.
int MarkingStore::accept(int& status)
{
    if (!m_result || !m_answered)
        return McWrongSequence;
    // A code the FN found wrong is never sold.
    if ((m_result->localResult & (Checked | Positive)) == Checked)
        return McNotChecked;
    // The server's verdict counts only when serverError is 0; with 0xFF or 0x20 only the local
    // check can reject.
    if (m_result->serverError == 0 && (m_result->serverStatus & (Checked | Positive)) == Checked)
        return McNotChecked;
    // Codes an open receipt holds come back to the table if it is cancelled.
    if (m_accepted.size() + m_inReceipt.size() >= MaxAccepted)
        return McTableFull;
    // Stored status: the server's when it answered, else local bits plus Autonomous, e.g. 0x03 |
    // 0x10 = 0x13 for a local pass with the server silent.
    const int check = m_result->serverError == 0 ? m_result->serverStatus : m_result->localResult | Autonomous;
    m_accepted.append({m_code, m_itemStatus, check});
    status = check;
    m_result.reset();
    m_code.clear();
    m_answered = false;
    m_device.markDirty();
    return 0;
}

// Unlike accept, a send alone is enough; the status reported follows the same choice of server or
// local bits, without Autonomous.
int MarkingStore::decline(int& status)
{
    if (!m_result)
        return McWrongSequence;
    status = m_result->serverError == 0 ? m_result->serverStatus : m_result->localResult;
    m_result.reset();
    m_code.clear();
    m_answered = false;
    m_device.markDirty();
    return 0;
}

// Empties the accepted queue and the code under check; codes a receipt holds and notifications
// stay.
int MarkingStore::clearResults()
{
    m_accepted.clear();
    m_result.reset();
    m_code.clear();
    m_answered = false;
    m_device.markDirty();
    return 0;
}

// ---- the receipt ----

int MarkingStore::checkItemCode() const { return m_accepted.isEmpty() ? McNotChecked : 0; }

// First in, first out; with an empty queue the caller gets an AcceptedCode with an empty code.
AcceptedCode MarkingStore::takeItemCode()
{
    if (m_accepted.isEmpty())
        return AcceptedCode();
    m_inReceipt.append(m_accepted.takeFirst());
    m_device.markDirty();
    return m_inReceipt.last();
}

// The first match goes to the front of the queue, so the next item takes it again; no match
// changes nothing.
void MarkingStore::returnItemCode(const QByteArray& code)
{
    for (qsizetype i = 0; i < m_inReceipt.size(); ++i)
        if (m_inReceipt[i].code == code) {
            m_accepted.prepend(m_inReceipt.takeAt(i));
            m_device.markDirty();
            return;
        }
}

// A cancelled receipt puts its codes back, in order, ahead of the queue; a sold one just drops
// them, its notification made separately by addNotification.
void MarkingStore::receiptEnded(bool sold)
{
    if (m_inReceipt.isEmpty())
        return;
    if (!sold)
        m_accepted = m_inReceipt + m_accepted;
    m_inReceipt.clear();
    m_device.markDirty();
}

// Builds STLV 1163 holding one product-code element chosen by the recognised kind of the code.
QByteArray MarkingStore::itemProductCode(const QByteArray& code)
{
    const TMarkingRecognition rec = RecogniseMarkingCode(code, false);
    TMarkingDesc d;
    const bool parsed = parse_gs1(code, d) == gs1Ok;
    const bool digits = !code.isEmpty() && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The product number and serial of a GS1 code, without its check key and code.
    const auto identity = [&]() -> QByteArray {
        // The identity is "01" + 14-digit GTIN + "21" + serial, cut out of the code by the GS1
        // parser's offsets.
        if (!parsed || !d.HasGTIN || !d.HasSerial)
            return {};
        const QByteArray serial = code.mid(d.Offset21 + 2, d.SerialLength);
        return "01" + code.mid(d.Offset01or00 + 2, 14) + "21" + serial;
    };
    ffd::TlvWriter c;
    switch (rec.MarkingType) {
    case mtEAN8:
    case mtEAN13:
    case mtITF14:
        if (digits)
            c.vln(rec.MarkingType == mtEAN8 ? 1301 : rec.MarkingType == mtEAN13 ? 1302 : 1303, code.toULongLong());
        break;
    case mtFur:
        c.bytes(1307, code);
        break;
    case mtEgais20:
        // A 23-byte EGAIS 2.0 code is kept whole; any other length keeps 23 bytes from offset 8.
        c.bytes(1308, code.size() == 23 ? code : code.mid(8, 23));
        break;
    case mtEgais30:
        c.bytes(1309, code.left(14));
        break;
    case mtGS1DataMatrix:
        if (d.ShortCode) {
            c.bytes(1306, code);
        } else if (const QByteArray id = identity(); !id.isEmpty() && id.size() <= ffd::tagInfo(1304)->maxLength) {
            // A code with a check code is a marking code; without one, a plain GS1 product code.
            c.bytes(rec.MarkingType2 >= 2 && rec.MarkingType2 <= 5 ? 1305 : 1304, id);
        }
        break;
    default:
        break;
    }
    // What has no kind of its own is kept as it is, as far as the element holds it.
    if (c.isEmpty())
        c.bytes(1300, code.left(ffd::tagInfo(1300)->maxLength));
    return ffd::TlvWriter().stlv(1163, c).data();
}

bool MarkingStore::canHoldNotification(const QVector<AcceptedCode>& codes) const
{
    // The numbers and time are zero here, which does not change the size: every header field has a
    // fixed width.
    return codes.isEmpty() || usedBytes() + buildNotification(0, 0, 0, QDateTime(), codes).size() <= StorageBytes;
}

void MarkingStore::addNotification(quint32 document, quint32 fiscalSign, const QVector<AcceptedCode>& codes)
{
    if (codes.isEmpty())
        return;
    SaleNotification n;
    // Numbers run on consecutively; clearState restarts them at 1.
    n.number = m_nextNumber++;
    n.time = wall(m_device.now());
    n.bytes = buildNotification(n.number, document, fiscalSign, n.time, codes);
    m_notifications.append(n);
    m_device.markDirty();
}

quint16 MarkingStore::notificationCrc(const QByteArray& bytes)
{
    // The checksum covers all bytes but its own two at offsets 2..3, so it can be recomputed from
    // the stored block.
    return Crc16CcittFalse(bytes.left(2) + bytes.mid(4));
}

// Layout: a 20-byte little-endian header (size, checksum, notification number, document number,
// fiscal sign, time in seconds, 0 when invalid), then one 2007 STLV per code with its code, status
// and check result.
QByteArray MarkingStore::buildNotification(quint32 number, quint32 document, quint32 fiscalSign, const QDateTime& time,
                                           const QVector<AcceptedCode>& codes)
{
    ffd::TlvWriter goods;
    for (const AcceptedCode& a : codes) {
        ffd::TlvWriter g;
        g.bytes(2000, a.code);
        g.byte(2110, quint8(a.itemStatus));
        g.byte(2106, quint8(a.checkStatus));
        goods.stlv(2007, g);
    }
    QByteArray b;
    putLe(b, 0, 2); // size
    putLe(b, 0, 2); // CRC
    putLe(b, number, 4);
    putLe(b, document, 4);
    putLe(b, fiscalSign, 4);
    putLe(b, time.isValid() ? quint32(time.toSecsSinceEpoch()) : 0, 4);
    b += goods.data();
    // Size is written before the checksum, so the checksum covers it; the size counts the header
    // too.
    b[0] = char(b.size() & 0xFF);
    b[1] = char((b.size() >> 8) & 0xFF);
    const quint16 crc = notificationCrc(b);
    b[2] = char(crc & 0xFF);
    b[3] = char(crc >> 8);
    return b;
}

// ---- notifications ----

int MarkingStore::beginRead(int& count, quint32& number, int& size)
{
    // Reading always starts from the oldest notification.
    if (m_notifications.isEmpty())
        return FnNoData;
    m_reading = true;
    m_readIndex = 0;
    m_readOffset = 0;
    count = int(m_notifications.size());
    number = m_notifications.first().number;
    size = int(m_notifications.first().bytes.size());
    return 0;
}

// Hands out BlockSize chunks: a notification of two and a half blocks takes three reads, the last
// shorter, then moves to the next one; after the last, FnNoData.
int MarkingStore::readBlock(quint32& number, int& offset, int& size, QByteArray& block)
{
    if (!m_reading)
        return McWrongSequence;
    if (m_readIndex >= m_notifications.size())
        return FnNoData;
    const SaleNotification& n = m_notifications[m_readIndex];
    number = n.number;
    offset = m_readOffset;
    size = int(n.bytes.size());
    block = n.bytes.mid(m_readOffset, BlockSize);
    m_readOffset += int(block.size());
    if (m_readOffset >= n.bytes.size()) {
        ++m_readIndex;
        m_readOffset = 0;
    }
    return 0;
}

int MarkingStore::confirm(quint32 number, quint32 crc)
{
    if (m_notifications.isEmpty())
        return FnNoData;
    const SaleNotification& n = m_notifications.first();
    // Only the oldest, and only with the checksum of what was read.
    if (number != n.number || crc != notificationCrc(n.bytes))
        return FnBadParams;
    m_notifications.removeFirst();
    // Confirming ends the read, so a further read needs beginRead again.
    m_reading = false;
    m_readIndex = m_readOffset = 0;
    m_device.markDirty();
    return 0;
}

// Stands for the server taking notifications: once reachable, those older than serverDelayMs go,
// oldest first, stopping at the first younger one.
void MarkingStore::exchange()
{
    if (m_notifications.isEmpty() || !serverReachable())
        return;
    const QDateTime due = wall(m_device.now()).addMSecs(-serverDelayMs);
    bool changed = false;
    while (!m_notifications.isEmpty() && m_notifications.first().time <= due) {
        m_notifications.removeFirst();
        changed = true;
    }
    if (changed) {
        // The list shifted, so a read in progress is abandoned rather than left pointing at other
        // data.
        m_reading = false;
        m_readIndex = m_readOffset = 0;
        m_device.markDirty();
    }
}

// ---- product codes of the older format ----

int MarkingStore::productCode(int type, const QString& serial, const QString& gtin, const QByteArray& code, QByteArray& element)
{
    const auto digits = [](const QByteArray& s) {
        return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    QByteArray value;
    const auto number6 = [&](const QByteArray& d) {
        const quint64 n = d.toULongLong();
        for (int i = 5; i >= 0; --i)
            value.append(char((n >> (8 * i)) & 0xFF));
    };
    value.append(char((type >> 8) & 0xFF));
    value.append(char(type & 0xFF));
    switch (type) {
    case mtUnknown:
        if (code.isEmpty() || code.size() > 30)
            return McBadCode;
        value += code;
        break;
    case mtEAN8:
    case mtEAN13:
    case mtITF14: {
        const int n = type == mtEAN8 ? 8 : type == mtEAN13 ? 13 : 14;
        if (code.size() != n || !digits(code))
            return McBadCode;
        number6(code);
        break;
    }
    case mtGS1DataMatrix: {
        const QByteArray g = gtin.toLatin1(), s = serial.toLatin1();
        if (g.size() != 14 || !digits(g) || s.isEmpty() || s.size() > 24)
            return McBadCode;
        number6(g);
        value += s;
        break;
    }
    case mtFur:
        // A fur code must be 20 characters with '-' at positions 2 and 9.
        if (code.size() != 20 || code[2] != '-' || code[9] != '-')
            return McBadCode;
        value += code;
        break;
    case mtEgais20:
        if (code.size() != 23)
            return McBadCode;
        value += code;
        break;
    case mtEgais30:
        if (code.size() != 14)
            return McBadCode;
        value += code;
        break;
    default:
        return McBadCode;
    }
    element = ffd::TlvWriter().bytes(1162, value).data();
    return 0;
}

// ---- commands ----

namespace {

// The code as the driver sends it: BarcodeHex when given, else BarCode, one byte a character.
QByteArray codeBytes(const Context& c)
{
    // BarcodeHex wins when not blank; hex that does not decode gives an empty code, which send
    // rejects as McBadCode.
    const QString hex = c.in.toString(P::BarcodeHex);
    if (!hex.trimmed().isEmpty())
        return wire::fromHex(hex).value_or(QByteArray());
    return wire::barcodeBytes(c.in.toString(P::BarCode));
}

void putResult(Context& c, const MarkingResult& r)
{
    c.out.set(P::MarkingType, r.markingType);
    c.out.set(P::MarkingTypeEx, r.markingTypeEx);
    c.out.set(P::CheckItemLocalResult, r.localResult);
    c.out.set(P::CheckItemLocalError, r.localError);
    c.out.set(P::MarkingType2, r.markingType2);
    c.out.set(P::KMServerErrorCode, r.serverError);
    c.out.set(P::KMServerCheckingStatus, r.serverStatus);
    c.out.set(P::TLVDataHex, wire::toHex(r.serverTlv).remove(u' '));
}

// Counts items of the open receipt that carry a code; 0 with no receipt open.
int boundCodes(Device& d)
{
    const ReceiptEngine* e = d.module<ReceiptEngine>();
    int n = 0;
    if (e && e->isOpen())
        for (const ReceiptLine& l : e->items())
            n += l.mark.code.isEmpty() ? 0 : 1;
    return n;
}

} // namespace

void registerMarkingCommands(Device& d)
{
    // The handlers capture the module by reference; the device owns it.
    auto& m = d.addModule(std::make_unique<MarkingStore>(d));
    const auto add = [&d, &m](MethodId id, Handler h) {
        // Order in each wrapped command: fnOnly's check and OFD exchange, the firmware check, the
        // notification exchange, then the handler.
        d.addCommand(id, Access::Operator, fnOnly(d, [&d, &m, h = std::move(h)](Context& c) {
            if (d.module<FiscalStorage>()->oldFirmware)
                return int(D_NOTSUPPORTED);
            m.exchange();
            return h(c);
        }));
    };
    // Every command first follows a replaced FN.
    const auto withFn = [&m](Handler h) {
        return [&m, h = std::move(h)](Context& c) {
            m.followFn();
            return h(c);
        };
    };

    add(MethodId::FNSendItemBarcode, withFn([&m](Context& c) {
        MarkingResult r;
        // MCOSUSign is passed through as the code's OSU flag.
        const int rc = m.send(codeBytes(c), c.in.toBool(P::MCOSUSign), r);
        if (rc == 0)
            putResult(c, r);
        return rc;
    }));
    add(MethodId::FNCheckItemBarcode, withFn([&m](Context& c) {
        const QString hex = c.in.toString(P::TLVDataHex);
        const auto tlv = wire::fromHex(hex);
        // Undecodable TLV hex fails before any check, leaving the code under check as it was.
        if (!tlv)
            return int(McBadTlv);
        MarkingResult r;
        const int rc = m.check(codeBytes(c), c.in.toBool(P::MCCheckWithOSU), c.in.toInt(P::ItemStatus), *tlv, r);
        if (rc == 0)
            putResult(c, r);
        return rc;
    }));
    add(MethodId::FNAcceptMakringCode, withFn([&m](Context& c) {
        int status = 0;
        const int rc = m.accept(status);
        if (rc == 0)
            c.out.set(P::KMServerCheckingStatus, status);
        return rc;
    }));
    add(MethodId::FNDeclineMarkingCode, withFn([&m](Context& c) {
        int status = 0;
        const int rc = m.decline(status);
        if (rc == 0)
            c.out.set(P::KMServerCheckingStatus, status);
        return rc;
    }));
    add(MethodId::FNMarkingClearBuffer, withFn([&m](Context&) { return m.clearResults(); }));
    add(MethodId::FNGetMarkingCodeWorkStatus, withFn([&d, &m](Context& c) {
        const int bound = boundCodes(d);
        c.out.set(P::MCCheckStatus, m.checkStatus());
        // 1 while the open receipt already holds items with codes.
        c.out.set(P::MCNotificationStatus, bound > 0 ? 1 : 0);
        c.out.set(P::MCCommandFlags, m.commandFlags());
        c.out.set(P::MCCheckResultSavedCount, m.savedCount());
        c.out.set(P::MCRealizationCount, bound);
        c.out.set(P::MCStorageSize, m.storageLevel());
        c.out.set(P::MessageCount, m.notificationCount());
        return 0;
    }));
    add(MethodId::FNGetKMServerExchangeStatus, withFn([&m](Context& c) {
        const SaleNotification* f = m.first();
        c.out.set(P::MessageState, m.messageState());
        c.out.set(P::MessageCount, m.notificationCount());
        c.out.set(P::MessageNumber, qint64(f ? f->number : 0));
        c.out.set(P::Date, dateOnly(f ? f->time : QDateTime()));
        c.out.set(P::Time, timeOnly(f ? f->time : QDateTime()));
        c.out.set(P::FreeMemorySize, m.usedPercent());
        return 0;
    }));
    add(MethodId::FNBeginReadNotifications, withFn([&m](Context& c) {
        int count = 0, size = 0;
        quint32 number = 0;
        const int rc = m.beginRead(count, number, size);
        if (rc == 0) {
            c.out.set(P::NotificationCount, count);
            c.out.set(P::NotificationNumber, qint64(number));
            c.out.set(P::NotificationSize, size);
        }
        return rc;
    }));
    add(MethodId::FNReadNotificationBlock, withFn([&m](Context& c) {
        quint32 number = 0;
        int offset = 0, size = 0;
        QByteArray block;
        const int rc = m.readBlock(number, offset, size, block);
        if (rc == 0) {
            c.out.set(P::NotificationNumber, qint64(number));
            c.out.set(P::DataOffset, offset);
            c.out.set(P::NotificationSize, size);
            c.out.set(P::DataBlock, block);
        }
        return rc;
    }));
    add(MethodId::FNConfirmNotificationRead, withFn([&m](Context& c) {
        const qint64 n = c.in.toInt64(P::NotificationNumber), crc = c.in.toInt64(P::CheckSum);
        // The number must fit 32 bits and be positive, the checksum 16 bits.
        if (n <= 0 || n > 0xFFFFFFFFLL || crc < 0 || crc > 0xFFFF)
            return int(FnBadParams);
        return m.confirm(quint32(n), quint32(crc));
    }));
    // One element as TLV in hex, of any type; a composite is the one FNBeginSTLVTag and
    // FNAddTag put together, which ends with it.
    d.addCommand(MethodId::GetTagAsTLV, Access::Operator, fnOnly(d, [&d](Context& c) {
        QByteArray tlv;
        // Registered directly rather than through add: no firmware check, notification exchange or
        // FN follow-up runs for it.
        if (c.in.toInt(P::TagType) == int(ffd::TagType::STLV)) {
            if (const int rc = d.module<ReceiptEngine>()->takeComposite(c.in.toInt(P::TagNumber), tlv))
                return rc;
        } else {
            int error = 0;
            tlv = tagFromProperties(c.in, error);
            if (tlv.isEmpty())
                return error;
        }
        c.out.set(P::TLVDataHex, wire::toHex(tlv).remove(u' '));
        return 0;
    }));
    // The code is the item's just registered, as the item's other tags are: with no receipt
    // open, or none of its items yet, the receipt's refusal.
    add(MethodId::FNSendItemCodeData, withFn([&d](Context& c) {
        const int type = c.in.toInt(P::MarkingType);
        QByteArray element;
        // The element is built and validated before the receipt engine sees it; a bad code never
        // reaches the item.
        if (const int rc = MarkingStore::productCode(type, c.in.toString(P::SerialNumber), c.in.toString(P::GTIN), codeBytes(c), element))
            return rc;
        if (const int rc = d.module<ReceiptEngine>()->addItemTags(element))
            return rc;
        c.out.set(P::MarkingType, type);
        return 0;
    }));
}

} // namespace vkkt
