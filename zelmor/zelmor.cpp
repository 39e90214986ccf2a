#include "zelmor/zelmor.h"
#include "zelmor/callwaiter.h"
#include "zelmor/fnarchivefile.h"
#include "zelmor/driversettings.h"
#include "zelmor/links.h"
#include "zelmor/payclient.h"
#include "zelmor/portmap.h"
#include "protocol/portserver.h"
#include "protocol/codepages.h"
#include "protocol/ffd.h"
#include "protocol/gs1.h"
#include "protocol/resultcodes.h"
#include "protocol/wire.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QThread>
#include <QWidget> // complete: the tape window is deleted here

#include <mutex>


namespace zelmor {

using P = PropId;

void pinLocalTimeZone()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!qEnvironmentVariableIsSet("TZ"))
            qputenv("TZ", ":/etc/localtime");
    });
}

// The generated method bodies: every method goes through call().
#define ZMDEF_Device(N) int Zelmor::N() { return call(MethodId::N); }
#define ZMDEF_DeviceNoPassword(N) ZMDEF_Device(N)
#define ZMDEF_Local(N) ZMDEF_Device(N)
#define ZMDEF_Special(N)
#define ZM(N, K, C, I, O) ZMDEF_##K(N)
#include "protocol/drivertable.def"
#undef ZM

namespace {

// "&#N;" in a printed string stands for the register's character of code N (0..255), so that a
// caller can print any byte of the register's code page; anything else stays as written.
QString expandCharacterReferences(const QString& text)
{
    if (!text.contains(QStringLiteral("&#")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'&' && i + 1 < text.size() && text[i + 1] == u'#') {
            qsizetype j = i + 2;
            int n = 0;
            while (j < text.size() && j - i - 2 < 3 && text[j].isDigit() && text[j].unicode() < 0x80)
                n = n * 10 + (text[j++].unicode() - u'0');
            if (j > i + 2 && j < text.size() && text[j] == u';' && n <= 255) {
                out += Cp1251ToUnicode(QByteArray(1, char(n)));
                i = j + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// The properties that say which link to use.
bool isLinkProperty(PropId id)
{
    switch (id) {
    case P::ConnectionType:
    case P::ComNumber:
    case P::BaudRate:
    case P::IPAddress:
    case P::ComputerName:
    case P::UseIPAddress:
    case P::TCPPort:
        return true;
    default:
        return false;
    }
}

// The slot of ECRInput/ECROutput among the exchanged bytes, or -1.
int exchangedSlot(PropId id) { return id == P::ECRInput ? 0 : id == P::ECROutput ? 1 : -1; }

bool sameLink(const ConnectionSettings& a, const ConnectionSettings& b)
{
    return a.connectionType == b.connectionType && a.comNumber == b.comNumber && a.baudRate == b.baudRate
        && a.ipAddress == b.ipAddress && a.computerName == b.computerName && a.useIPAddress == b.useIPAddress
        && a.tcpPort == b.tcpPort;
}

} // namespace


Zelmor::Zelmor()
{
    pinLocalTimeZone();
    m_writtenAt.assign(PropertyCount, 0);
    m_values.reserve(PropertyCount);
    for (int i = 0; i < PropertyCount; ++i)
        m_values.push_back(propertyInfo(PropId(i)).defaultValue);
    applyConnectionSettings(loadConnectionSettings());
    store(P::PayManCashRegisterCode, loadPayManSettings().cashRegisterCode);
    store(P::DriverMajorVersion, 4);
    store(P::DriverMinorVersion, 15);
    store(P::DriverRelease, 0);
    store(P::DriverBuild, 812);
    store(P::DriverVersion, QStringLiteral("4.15.0.812"));
}

Zelmor::~Zelmor()
{
    // An update still running is stopped between two blocks: the register keeps its program.
    stopFirmwareJob();
    delete m_tapeWindow.data();
    QMutexLocker lock(&m_mutex);
    disconnectLink();
    m_portLock.reset();
}

QVariant Zelmor::value(PropId id) const
{
    if (id == P::UpdateFirmwareStatus || id == P::UpdateFirmwareStatusMessage) {
        QMutexLocker lock(&m_firmwareStatusMutex);
        return id == P::UpdateFirmwareStatus ? QVariant(m_firmwareStatus) : QVariant(m_firmwareMessage);
    }
    QMutexLocker lock(&m_mutex);
    if (const int slot = exchangedSlot(id); slot >= 0 && m_exchanged[slot].pending) {
        m_values[std::size_t(id)] = wire::toHex(m_exchanged[slot].bytes);
        m_exchanged[slot].pending = false;
    }
    return m_values[std::size_t(id)];
}

void Zelmor::store(PropId id, const QVariant& v)
{
    QMutexLocker lock(&m_mutex);
    if (const int slot = exchangedSlot(id); slot >= 0)
        m_exchanged[slot].pending = false;
    m_values[std::size_t(id)] = v;
    m_writtenAt[std::size_t(id)] = ++m_writeCounter;
    m_linkSettingsTouched = m_linkSettingsTouched || isLinkProperty(id);
    followBarcode(id);
}

void Zelmor::followBarcode(PropId id)
{
    // BarCode and BarcodeHex show one byte buffer: writing either sets the other.
    if (id == P::BarCode) {
        m_values[std::size_t(P::BarcodeHex)] = wire::toHex(wire::barcodeBytes(m_values[std::size_t(P::BarCode)].toString())).remove(u' ');
    } else if (id == P::BarcodeHex) {
        const auto bytes = wire::fromHex(m_values[std::size_t(P::BarcodeHex)].toString());
        m_values[std::size_t(P::BarCode)] = bytes ? wire::barcodeText(*bytes) : QString();
    }
}

void Zelmor::storeExchanged(PropId id, const QByteArray& bytes)
{
    QMutexLocker lock(&m_mutex);
    Exchanged& e = m_exchanged[exchangedSlot(id)];
    e.bytes = bytes;
    e.pending = true;
    m_writtenAt[std::size_t(id)] = ++m_writeCounter;
}

ConnectionSettings Zelmor::connectionSettings() const
{
    ConnectionSettings s;
    s.connectionType = ConnectionType();
    s.comNumber = ComNumber();
    s.baudRate = BaudRate();
    s.timeout = Timeout();
    s.ipAddress = IPAddress();
    s.computerName = ComputerName();
    s.useIPAddress = UseIPAddress();
    s.tcpPort = TCPPort();
    s.tcpConnectionTimeout = TCPConnectionTimeout();
    s.password = Password();
    return s;
}

void Zelmor::applyConnectionSettings(const ConnectionSettings& s)
{
    setConnectionType(s.connectionType);
    setComNumber(s.comNumber);
    setBaudRate(s.baudRate);
    setTimeout(s.timeout);
    setIPAddress(s.ipAddress);
    setComputerName(s.computerName);
    setUseIPAddress(s.useIPAddress);
    setTCPPort(s.tcpPort);
    setTCPConnectionTimeout(s.tcpConnectionTimeout);
    setPassword(s.password);
}

// ---- by name ----

bool Zelmor::PropertySupported(const QString& name) const { return findProperty(name).has_value(); }
bool Zelmor::MethodSupported(const QString& name) const { return findMethod(name).has_value(); }

QString Zelmor::GetPortNames() const
{
    QStringList names;
    for (const PortEntry& p : listPorts())
        names << QStringLiteral("COM%1").arg(p.comNumber);
    return names.join(u',');
}

QVariant Zelmor::property(PropId id) const
{
    const QVariant v = value(id);
    switch (propertyInfo(id).type) {
    case PropType::Currency:
        return Currency::fromRaw(v.toLongLong()).toString();
    case PropType::Bytes:
        return QString::fromLatin1(v.toByteArray()); // one character per byte
    default:
        return v;
    }
}

QVariant Zelmor::property(QStringView name, bool* ok) const
{
    const auto id = findProperty(name);
    if (ok)
        *ok = id.has_value();
    return id ? property(*id) : QVariant();
}

bool Zelmor::setProperty(PropId id, const QVariant& v)
{
    const QVariant stored = storedValue(propertyInfo(id).type, v);
    if (!stored.isValid() && propertyInfo(id).type != PropType::Variant) {
        QMutexLocker lock(&m_mutex);
        setResult(E_BADPARAM, QStringLiteral("%1: %2 \"%3\"").arg(resultCodeDescription(E_BADPARAM), propertyName(id), v.toString()));
        return false;
    }
    if (id == P::Connected) {
        writeConnected(stored.toBool());
        return true;
    }
    if (id == P::ConnectionType && !ConnectionSettings::knownConnectionType(stored.toInt())) {
        QMutexLocker lock(&m_mutex);
        setResult(E_BADPARAM, QStringLiteral("%1: неизвестный тип подключения %2 (0 - последовательный порт, 6 - TCP)")
                                  .arg(resultCodeDescription(E_BADPARAM)).arg(stored.toInt()));
        return false;
    }
    store(id, stored);
    return true;
}

bool Zelmor::setProperty(QStringView name, const QVariant& v)
{
    const auto id = findProperty(name);
    if (!id) {
        QMutexLocker lock(&m_mutex);
        setResult(E_UNKNOWNNAME, QStringLiteral("%1: %2").arg(resultCodeDescription(E_UNKNOWNNAME), name.toString()));
        return false;
    }
    return setProperty(*id, v);
}

int Zelmor::invoke(MethodId id)
{
    switch (id) {
    case MethodId::PropertySupported:
    case MethodId::MethodSupported:
    case MethodId::GetPortNames: {
        QMutexLocker lock(&m_mutex);
        return setResult(E_BADPARAM, QStringLiteral("%1: метод %2 вызывается с аргументом")
                                        .arg(resultCodeDescription(E_BADPARAM), methodName(id)));
    }
    default:
        return call(id);
    }
}

int Zelmor::invoke(QStringView name)
{
    const auto id = findMethod(name);
    if (!id) {
        QMutexLocker lock(&m_mutex);
        return setResult(E_UNKNOWNNAME, QStringLiteral("%1: %2").arg(resultCodeDescription(E_UNKNOWNNAME), name.toString()));
    }
    return invoke(*id);
}

// ---- call path ----

int Zelmor::setResult(int code) { return setResult(code, resultCodeDescription(code)); }

int Zelmor::setResult(int code, const QString& description)
{
    store(P::ResultCode, code);
    store(P::ResultCodeDescription, description);
    return code;
}

namespace {
std::atomic<CallWaiter*> g_waiter{nullptr};
std::atomic<quint64> g_callsMade{0};
} // namespace

CallWaiter* setCallWaiter(CallWaiter* waiter) { return g_waiter.exchange(waiter); }
CallWaiter* callWaiter() { return g_waiter.load(); }
quint64 callsMade() { return g_callsMade.load(); }

void reportProgress(int done, int total)
{
    if (CallWaiter* w = callWaiter())
        w->progress(done, total);
}

int Zelmor::call(MethodId id)
{
    ++g_callsMade;
    // The driver's dialogs run without the lock and in the thread of the windows: other
    // threads' calls go on while a dialog is open, and the dialog's own calls wait one by one.
    if (id == MethodId::ShowProperties || id == MethodId::ShowTablesDlg)
        return callLocal(id);
    auto now = [this, id]() -> int {
        QMutexLocker lock(&m_mutex);
        const MethodInfo& m = methodInfo(id);
        if (!m.isDevice())
            return callLocal(id);
        if (id == MethodId::ReadModelParamValue)
            return readModelParamValue();
        if (id == MethodId::FNBeginReadArchive)
            return fnBeginReadArchive();
        if (id == MethodId::FNReadArchiveItem)
            return fnReadArchiveItem();
        const int rc = deviceCall(m);
        if (rc == 0) {
            keepDocument(id);
            noteTaxPassword(id);
        }
        return rc;
    };
    if (CallWaiter* w = callWaiter())
        return w->wait(methodName(id), now);
    return now();
}

// The register took the tax inspector's password: the driver remembers it was entered (a
// fiscalization makes its new password the entered one).
void Zelmor::noteTaxPassword(MethodId id)
{
    switch (id) {
    case MethodId::Fiscalization:
        store(P::EnteredTaxPassword, NewPasswordTI());
        break;
    case MethodId::GetFiscalizationParameters:
    case MethodId::GetRangeDatesAndSessions:
    case MethodId::FiscalReportForDatesRange:
    case MethodId::FiscalReportForSessionRange:
    case MethodId::InterruptFullReport:
    case MethodId::PrintOperationalTaxReport:
    case MethodId::GetShortReportInDatesRange:
    case MethodId::GetShortReportInSessionRange:
    case MethodId::ReadEKLZActivizationParams:
        store(P::EnteredTaxPassword, Password());
        break;
    default:
        break;
    }
}

int Zelmor::connectLink()
{
    disconnectLink();
    m_lockProbe.reset(); // the port may lead elsewhere now
    const ConnectionSettings s = connectionSettings();
    auto link = makeLink(s, MaxCommandSendCount(), MaxAnswerReadCount());
    QString error;
    const int rc = link->open(error);
    if (rc != 0) {
        store(P::Connected, false);
        return setResult(rc, error.isEmpty() ? resultCodeDescription(rc) : error);
    }
    m_link = std::move(link);
    m_linkSettings = s;
    m_linkSettingsTouched = false;
    store(P::Connected, true);
    return 0;
}

void Zelmor::disconnectLink()
{
    // A lock the port server keeps for this link ends with it.
    if (m_portLock && m_portLock->isRemote())
        m_portLock.reset();
    m_link.reset();
    m_model.clear();
    store(P::Connected, false);
}

int Zelmor::ensureConnected()
{
    // Comparing the settings costs more than the rest of a call: only after a write to them.
    if (m_link && (m_keepLink || !m_linkSettingsTouched))
        return 0;
    if (m_link && sameLink(m_linkSettings, connectionSettings())) {
        m_linkSettingsTouched = false;
        return 0;
    }
    return connectLink();
}

int Zelmor::exchange(const QByteArray& command, QByteArray& answer)
{
    if (command.size() > wire::MaxFrameData)
        return setResult(E_BADPARAM, QStringLiteral("%1: команда длиннее %2 байт").arg(resultCodeDescription(E_BADPARAM)).arg(wire::MaxFrameData));
    // A lock the administrator took away holds nothing any more.
    if (m_portLock && !m_portLock->stillHeld())
        m_portLock.reset();
    // A port another program locked for a run of its own: wait for it a while, then say it is busy.
    const bool overPort = !m_portLock && ConnectionType() != 6;
    if (overPort && (!m_lockProbe || m_lockProbe->comNumber() != ComNumber()))
        m_lockProbe = std::make_unique<PortLockProbe>(ComNumber());
    if (overPort && m_lockProbe->heldElsewhere() && !m_lockProbe->waitFree(Timeout())) {
        storeExchanged(P::ECRInput, command);
        storeExchanged(P::ECROutput, QByteArray());
        return setResult(E_PORTBUSY, QStringLiteral("%1: COM%2 заблокирован").arg(resultCodeDescription(E_PORTBUSY)).arg(ComNumber()));
    }
    if (firmwareHoldsLink())
        return setResult(E_FWUPDATE);
    int rc = ensureConnected();
    storeExchanged(P::ECRInput, command);
    storeExchanged(P::ECROutput, QByteArray());
    if (rc != 0)
        return rc;
    QString error;
    rc = m_link->exchange(command, answer, Timeout(), error);
    // Another client of the port server holds the register: wait for it (asleep at the server)
    // as for a port locked on this machine, and ask once more.
    // (Over its pseudo-terminal the server cannot be asked to wait: busy at once.)
    if (rc == 0 && answer == portserver::lockedAnswer() && ConnectionType() != 6)
        return setResult(E_PORTBUSY, QStringLiteral("%1: регистратор занят клиентом сервера").arg(resultCodeDescription(E_PORTBUSY)));
    if (rc == 0 && answer == portserver::lockedAnswer()) {
        QByteArray freed;
        QByteArray wait;
        wire::putCode(wait, portserver::WaitFree);
        wire::putU32(wait, quint32(qMax(0, Timeout())));
        rc = m_link->exchange(wait, freed, qMax(0, Timeout()) * 2 + 100, error);
        if (rc == 0 && freed == QByteArray(1, portserver::Ok))
            rc = m_link->exchange(command, answer, Timeout(), error);
        if (rc == 0 && (freed != QByteArray(1, portserver::Ok) || answer == portserver::lockedAnswer()))
            return setResult(E_PORTBUSY, QStringLiteral("%1: регистратор занят другим клиентом сервера").arg(resultCodeDescription(E_PORTBUSY)));
    }
    if (rc != 0) {
        disconnectLink(); // the next call opens the link afresh
        return setResult(rc, error.isEmpty() ? resultCodeDescription(rc) : error);
    }
    storeExchanged(P::ECROutput, answer);
    return 0;
}

int Zelmor::deviceCall(const MethodInfo& m)
{
    FieldValues in;
    for (PropId p : m.inputs)
        in.set(p, p == P::StringForPrinting ? QVariant(expandCharacterReferences(m_values[std::size_t(p)].toString()))
                                            : m_values[std::size_t(p)]);
    // A table value goes as text or as a number, whichever the caller wrote last: after a read
    // both hold the old value, and the other one must not win.
    if (m.code == methodInfo(MethodId::WriteTable).code
        && m_writtenAt[std::size_t(P::ValueOfFieldInteger)] > m_writtenAt[std::size_t(P::ValueOfFieldString)])
        in.set(P::ValueOfFieldString, QString());
    // A 2D code takes its data from the string or from the hex blocks, whichever was written last.
    if (m.code == methodInfo(MethodId::LoadAndPrint2DBarcode).code) {
        if (m_writtenAt[std::size_t(P::BlockDataHex)] > m_writtenAt[std::size_t(P::BarCode)])
            in.set(P::BarCode, QString());
        else
            in.set(P::BlockDataHex, QString());
    }
    // LineDataHex is a hex view of LineData: the one written last gives the dots.
    if (m.code == methodInfo(MethodId::PrintLine).code) {
        if (m_writtenAt[std::size_t(P::LineDataHex)] > m_writtenAt[std::size_t(P::LineData)])
            in.set(P::LineData, wire::fromHex(LineDataHex()).value_or(QByteArray()));
        else
            in.set(P::LineDataHex, QString());
    }
    // A product code travels as a DataMatrix code's GTIN and serial, or as the code itself, by
    // its type: the other properties keep what other pages left there (the serial is also the
    // register's and the FN's number), and that stays out of the frame.
    if (m.code == methodInfo(MethodId::FNSendItemCodeData).code) {
        const bool dataMatrix = MarkingType() == mtGS1DataMatrix;
        in.set(dataMatrix ? P::BarCode : P::SerialNumber, QString());
        in.set(dataMatrix ? P::BarcodeHex : P::GTIN, QString());
    }
    const QByteArray command = wire::encodeCommand(m, quint32(Password()), in);
    // Documents read as text or TLV: a failed read leaves nothing, never the previous document.
    if (m.code == methodInfo(MethodId::FNGetDocumentAsString).code || m.code == methodInfo(MethodId::FNPrintDocument).code)
        store(P::StringForPrinting, QString());
    if (m.code == methodInfo(MethodId::FNRequestRegistrationTLV).code || m.code == methodInfo(MethodId::FNReadFiscalDocumentTLV).code)
        store(P::TLVData, QByteArray());
    QByteArray answer;
    // New exchange parameters travel in the link's own properties: they go to the register over
    // the link as it is, and the driver follows them from the next call on.
    m_keepLink = m.code == methodInfo(MethodId::SetExchangeParam).code;
    const int rc = exchange(command, answer);
    m_keepLink = false;
    if (rc != 0)
        return rc;
    quint8 error = 0;
    int operatorNumber = -1;
    FieldValues out;
    if (!wire::decodeAnswer(m, answer, error, operatorNumber, out))
        return setResult(E_BADANSWER);
    if (operatorNumber >= 0)
        setOperatorNumber(operatorNumber);
    for (int i = 0; i < out.size(); ++i) {
        const PropId id = out.at(i).first;
        m_values[std::size_t(id)] = out.take(i);
        followBarcode(id);
        m_linkSettingsTouched = m_linkSettingsTouched || isLinkProperty(id);
    }
    return setResult(error);
}

int Zelmor::exchangeBytes()
{
    const QString text = TransferBytes();
    QByteArray command;
    if (BinaryConversion() == 1) {
        const auto bytes = wire::fromHex(text);
        if (!bytes)
            return setResult(E_BADPARAM, QStringLiteral("%1: TransferBytes не является шестнадцатеричной строкой")
                                             .arg(resultCodeDescription(E_BADPARAM)));
        command = *bytes;
    } else {
        const QVariant raw = storedValue(PropType::Bytes, text);
        if (!raw.isValid())
            return setResult(E_BADPARAM);
        command = raw.toByteArray();
    }
    if (command.isEmpty())
        return setResult(E_BADPARAM, QStringLiteral("%1: нет данных для передачи").arg(resultCodeDescription(E_BADPARAM)));
    QByteArray answer;
    const int rc = exchange(command, answer);
    if (rc != 0)
        return rc;
    const QByteArray data = answer.mid(1);
    setTransferBytes(BinaryConversion() == 1 ? wire::toHex(data) : QString::fromLatin1(data));
    return setResult(quint8(answer[0]));
}

int Zelmor::lockPort()
{
    if (m_portLock && !m_portLock->isRemote() && m_portLock->stillHeld())
        return setResult(0);
    m_portLock.reset();
    int code = 0;
    QString error;
    m_portLock = PortLock::acquire(ComNumber(), Timeout(), code, error);
    return m_portLock ? setResult(0) : setResult(code, error);
}

int Zelmor::unlockPort()
{
    if (!m_portLock)
        return setResult(E_PORTNOTLOCKED);
    m_portLock.reset();
    return setResult(0);
}

int Zelmor::probeDevice()
{
    // Is anybody there? StatusCommand names the request (1 the short status, 2 the full one;
    // otherwise the metrics, which need no password); any answer of the register will do.
    const int which = StatusCommand();
    const MethodId request = which == 1 ? MethodId::GetShortECRStatus : which == 2 ? MethodId::GetECRStatus : MethodId::GetDeviceMetrics;
    QByteArray answer;
    int rc = exchange(wire::encodeCommand(methodInfo(request), quint32(Password()), FieldValues()), answer);
    if (rc != 0 || !CheckFMConnection())
        return rc;
    // The FN must answer as well: a register whose FN is gone or broken is no connection here.
    rc = exchange(wire::encodeCommand(methodInfo(MethodId::FNGetStatus), quint32(Password()), FieldValues()), answer);
    if (rc != 0)
        return rc;
    const int fnCode = answer.isEmpty() ? int(E_BADANSWER) : int(quint8(answer[0]));
    return fnCode == 0 ? 0 : setResult(fnCode);
}

int Zelmor::waitConnection()
{
    // Polls the register until it answers or the time is up.
    QElapsedTimer t;
    t.start();
    const int limit = qMax(0, ConnectionTimeout());
    for (;;) {
        const int rc = probeDevice();
        if (rc == 0)
            return setResult(0);
        if (t.elapsed() >= limit)
            return rc;
        QThread::msleep(100);
    }
}

int Zelmor::pollShortStatus(const std::function<int()>& verdict)
{
    QElapsedTimer t;
    t.start();
    const qint64 limit = qMax(0, ConnectionTimeout());
    int lastLinkError = 0;
    for (;;) {
        const int rc = deviceCall(methodInfo(MethodId::GetShortECRStatus));
        if (rc == 0) {
            lastLinkError = 0;
            const int v = verdict();
            if (v >= 0)
                return setResult(v);
        } else if (rc > 0 && rc != D_BUSYPRINTING && rc != D_BUSYBUFFER) {
            return rc; // the register refuses: waiting will not change that
        } else if (rc < 0) {
            lastLinkError = rc; // a printing register may not answer for a while
        }
        const qint64 left = limit - t.elapsed();
        if (left <= 0)
            return lastLinkError != 0 ? setResult(lastLinkError) : setResult(E_TIMEOUT);
        QThread::msleep(ulong(qMin<qint64>(100, left)));
    }
}

int Zelmor::waitForPrinting()
{
    return pollShortStatus([this] {
        switch (ECRAdvancedMode()) {
        case 0:
            return 0;
        case 1: // paper out: nothing more will print until it is loaded
        case 2:
            return int(D_NOPAPER);
        case 3: // paper loaded again: the register waits for the command to go on
            return int(D_WAITCONTINUE);
        default: // 4, 5: printing
            return -1;
        }
    });
}

int Zelmor::waitForCheckClose()
{
    return pollShortStatus([this] { return (ECRMode() & 0x0F) == 8 ? -1 : 0; });
}

void Zelmor::writeConnected(bool on)
{
    const MethodId id = on ? MethodId::Connect : MethodId::Disconnect;
    ++g_callsMade;
    auto run = [this, id] {
        QMutexLocker lock(&m_mutex);
        return callLocal(id);
    };
    if (CallWaiter* w = callWaiter())
        w->wait(methodName(id), run);
    else
        run();
}

int Zelmor::saveParams()
{
    saveConnectionSettings(connectionSettings());
    PayManSettings pay = loadPayManSettings();
    pay.cashRegisterCode = PayManCashRegisterCode();
    savePayManSettings(pay);
    return setResult(0);
}

int Zelmor::callLocal(MethodId id)
{
    switch (id) {
    case MethodId::Connect:
    case MethodId::Disconnect:
    case MethodId::ServerConnect:
    case MethodId::ServerDisconnect:
    case MethodId::FindDevice:
        if (firmwareHoldsLink())
            return setResult(E_FWUPDATE);
        break;
    default:
        break;
    }
    // Remote mode: the port server keeps the lock, for the connection that took it.
    const bool serverLock = ConnectionType() == 6
                            && (id == MethodId::LockPort || id == MethodId::AdminUnlockPort || id == MethodId::AdminUnlockPorts
                                || (id == MethodId::UnlockPort && (!m_portLock || m_portLock->isRemote())));
    if (serverLock) {
        if (firmwareHoldsLink())
            return setResult(E_FWUPDATE);
        if (id == MethodId::LockPort && m_portLock && m_portLock->isRemote() && m_link)
            return setResult(0);
        if (id == MethodId::UnlockPort && !m_portLock)
            return setResult(E_PORTNOTLOCKED);
        if (id != MethodId::LockPort && m_portLock && m_portLock->isRemote())
            m_portLock.reset();
        QByteArray command;
        wire::putCode(command, id == MethodId::LockPort ? portserver::Lock : id == MethodId::UnlockPort ? portserver::Unlock : portserver::AdminUnlock);
        // Taking or breaking the lock takes a password of the register, as its commands do.
        if (id != MethodId::UnlockPort)
            wire::putU32(command, quint32(Password()));
        // The server waits for another client's lock up to our time-out, and answers then.
        if (id == MethodId::LockPort)
            wire::putU32(command, quint32(qMax(0, Timeout())));
        int rc = ensureConnected();
        storeExchanged(P::ECRInput, command);
        storeExchanged(P::ECROutput, QByteArray());
        if (rc != 0)
            return rc;
        QByteArray answer;
        QString error;
        rc = m_link->exchange(command, answer, qMax(0, Timeout()) * 2 + 100, error);
        if (rc != 0) {
            disconnectLink();
            return setResult(rc, error.isEmpty() ? resultCodeDescription(rc) : error);
        }
        storeExchanged(P::ECROutput, answer);
        if (answer == QByteArray(1, portserver::Ok)) {
            if (id == MethodId::LockPort)
                m_portLock = PortLock::remote();
            return setResult(0);
        }
        if (answer == QByteArray(1, portserver::Busy))
            return setResult(E_PORTBUSY, QStringLiteral("%1: регистратор заблокирован другим клиентом сервера").arg(resultCodeDescription(E_PORTBUSY)));
        if (answer == QByteArray(1, portserver::NotLocked))
            return setResult(E_PORTNOTLOCKED);
        if (answer == QByteArray(1, portserver::WrongPassword))
            return setResult(D_WRONGPASSWORD);
        // A register on the line answers these itself: there is no port server in front of it.
        const int code = answer.isEmpty() ? int(E_BADANSWER) : int(quint8(answer[0]));
        return setResult(code, QStringLiteral("%1: нет сервера портов").arg(resultCodeDescription(code)));
    }
    switch (id) {
    case MethodId::Connect: {
        const int rc = connectLink();
        if (rc != 0)
            return rc;
        // A link that opens but leads nowhere is no connection. Connecting on purpose learns
        // the model at once (a command that connects on its way leaves that to the first
        // question that needs it).
        int ex = probeDevice();
        if (ex == 0)
            ex = learnModel();
        if (ex != 0)
            return ex;
        store(P::Connected, true);
        return setResult(0);
    }
    case MethodId::Disconnect:
        disconnectLink();
        return setResult(0);
    case MethodId::ClearResult:
        return setResult(0);
    case MethodId::ExchangeBytes:
        return exchangeBytes();
    case MethodId::AddLD:
    case MethodId::DeleteLD:
    case MethodId::SetParamLD:
    case MethodId::GetParamLD:
    case MethodId::SetActiveLD:
    case MethodId::GetActiveLD:
    case MethodId::GetCountLD:
    case MethodId::EnumLD:
        return logicalDeviceCall(id);
    case MethodId::FindDevice:
        return findDevice();
    case MethodId::ServerConnect: {
        // The register of another computer, through the server there (vkkt serves its register
        // over TCP): the driver works with it as with its own.
        QString host = ComputerName().trimmed();
        // "host:port" (or "[v6 address]:port") names the server's port as well.
        static const QRegularExpression withPort(QStringLiteral("^(?:\\[([^\\]]+)\\]|([^:\\[\\]]+)):(\\d{1,5})$"));
        if (const auto m = withPort.match(host); m.hasMatch()) {
            const int port = m.captured(3).toInt();
            if (port < 1 || port > 65535)
                return setResult(E_BADPARAM, QStringLiteral("%1: неверный порт сервера %2").arg(resultCodeDescription(E_BADPARAM), m.captured(3)));
            host = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
            setTCPPort(port);
        }
        if (host.isEmpty())
            return setResult(E_BADPARAM, QStringLiteral("%1: ComputerName пуст").arg(resultCodeDescription(E_BADPARAM)));
        setComputerName(host);
        setUseIPAddress(false);
        setConnectionType(6);
        return callLocal(MethodId::Connect);
    }
    case MethodId::ServerDisconnect:
        // Back to the ports of this computer.
        disconnectLink();
        setConnectionType(0);
        return setResult(0);
    case MethodId::Ping:
        return ping();
    case MethodId::PayManCreatePayData:
    case MethodId::PayManCreatePayDataByCode:
    case MethodId::PayManGetPayStatus:
    case MethodId::PayManCancel:
    case MethodId::PayManRefund:
    case MethodId::PayManCreateCashRegisterCode:
        return payManCall(*this, id);
    case MethodId::LockPort:
        return lockPort();
    case MethodId::UnlockPort:
        return unlockPort();
    case MethodId::AdminUnlockPort:
    case MethodId::AdminUnlockPorts: {
        QString error;
        const int rc = id == MethodId::AdminUnlockPort ? breakPortLock(ComNumber(), error) : breakAllPortLocks(error);
        if (rc == 0 && m_portLock && !m_portLock->stillHeld())
            m_portLock.reset();
        return rc == 0 ? setResult(0) : setResult(rc, error);
    }
    case MethodId::WaitConnection:
        return waitConnection();
    case MethodId::WaitForPrinting:
        return waitForPrinting();
    case MethodId::WaitForCheckClose:
        return waitForCheckClose();
    case MethodId::SaveParams:
        return saveParams();
    case MethodId::FNGetTagDescription: {
        // The driver's own dictionary: no command goes to the register.
        const ffd::TagInfo* info = ffd::tagInfo(TagNumber());
        if (!info)
            return setResult(E_BADPARAM, QStringLiteral("%1: %2").arg(resultCodeDescription(E_BADPARAM), ffd::tagName(TagNumber())));
        store(P::TagType, int(info->type));
        store(P::TagValueLength, info->maxLength);
        store(P::TagDescription, info->name);
        return setResult(0);
    }
    case MethodId::DBFindDocument:
        return dbFindDocument(false);
    case MethodId::DBPrintDocument:
        return dbFindDocument(true);
    case MethodId::DBQueryDocumentsInSession:
        return dbQueryDocumentsInSession();
    case MethodId::DBGetNextDocument:
        return dbNextDocument(false);
    case MethodId::DBPrintNextDocument:
        return dbNextDocument(true);
    case MethodId::DBReadDocumentsFromFN:
        return dbReadDocumentsFromFN();
    case MethodId::ShowProperties:
        return showProperties();
    case MethodId::ShowTablesDlg:
        return showTablesDlg();
    case MethodId::ExportTables:
        return exportTables();
    case MethodId::ImportTables:
        return importTables();
    case MethodId::FNSaveArchive:
        return fnSaveArchive();
    case MethodId::LoadFont:
        return loadFont();
    case MethodId::UpdateFirmware:
        return updateFirmware();
    case MethodId::CancelFirmwareUpdate:
        return cancelFirmwareUpdate();
    case MethodId::LoadImage:
        return loadImage();
    default:
        return setResult(E_NOTSUPPORTED, QStringLiteral("%1: %2").arg(resultCodeDescription(E_NOTSUPPORTED), methodName(id)));
    }
}

} // namespace zelmor

// ---- dialogs ----

#include "zelmor/propertiesdialog.h"
#include "zelmor/tablesdialog.h"
#include <QApplication>

namespace zelmor {

int Zelmor::showProperties()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || QThread::currentThread() != QCoreApplication::instance()->thread())
        return setResult(E_NOTSUPPORTED, QStringLiteral("%1: нет графического интерфейса").arg(resultCodeDescription(E_NOTSUPPORTED)));
    PropertiesDialog dlg(*this, m_dialogParent);
    if (dlg.exec() != QDialog::Accepted)
        return setResult(0);
    dlg.applyToDriver();
    saveConnectionSettings(connectionSettings());
    DatabaseSettings db = loadDatabaseSettings();
    if (db.receiptDbPath != dlg.receiptDbPath() || db.keepDocuments != dlg.keepDocuments()) {
        db.receiptDbPath = dlg.receiptDbPath();
        db.keepDocuments = dlg.keepDocuments();
        saveDatabaseSettings(db);
        QMutexLocker lock(&m_mutex);
        m_keepingDb.reset();
        m_keepingFolder.clear();
        m_keepingFailed = false;
    }
    disconnectLink();
    return setResult(0);
}

int Zelmor::showTablesDlg()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || QThread::currentThread() != QCoreApplication::instance()->thread())
        return setResult(E_NOTSUPPORTED, QStringLiteral("%1: нет графического интерфейса").arg(resultCodeDescription(E_NOTSUPPORTED)));
    TablesDialog dlg(*this, m_dialogParent);
    // A register that could not even list its tables says why; what the user did in the
    // dialog is shown there.
    const int listError = dlg.listError();
    dlg.exec();
    return listError != 0 ? setResult(listError) : setResult(0);
}

} // namespace zelmor

#include "vkkt/print/tape.h"
#include "zelmor/tapewindow.h"
#include <QDialog>

namespace zelmor {

int Zelmor::quietExchange(const QByteArray& command, QByteArray& answer)
{
    auto now = [&]() -> int {
        QMutexLocker lock(&m_mutex);
        const QVariant keep[] = {value(P::ResultCode), value(P::ResultCodeDescription), value(P::ECRInput), value(P::ECROutput)};
        int rc = exchange(command, answer);
        if (rc == 0 && answer.isEmpty())
            rc = E_BADANSWER;
        const QString description = ResultCodeDescription();
        m_values[std::size_t(P::ResultCode)] = keep[0];
        m_values[std::size_t(P::ResultCodeDescription)] = keep[1];
        m_values[std::size_t(P::ECRInput)] = keep[2];
        m_values[std::size_t(P::ECROutput)] = keep[3];
        m_exchanged[0].pending = m_exchanged[1].pending = false;
        return rc == 0 ? quint8(answer[0]) : rc;
    };
    // The tape window reads while a page may wait for a call: it waits the same way.
    if (CallWaiter* w = callWaiter()) {
        static const QString what = QStringLiteral("ExchangeBytes");
        return w->wait(what, now);
    }
    return now();
}

void Zelmor::showTapeWindow(QDialog* over)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QWidget* home = m_dialogParent ? m_dialogParent->window() : nullptr;
    if (!m_tapeWindow) {
        auto source = [this](qint64 from, vkkt::TapeChunk& chunk, QString& error) {
            QByteArray cmd;
            wire::putCode(cmd, vkkt::PrintTape::ReadCommand);
            wire::putU32(cmd, quint32(Password()));
            wire::putU32(cmd, quint32(from));
            QByteArray answer;
            const int rc = quietExchange(cmd, answer);
            if (rc != 0) {
                error = QStringLiteral("(%1) %2").arg(rc).arg(resultCodeDescription(rc));
                return false;
            }
            if (!vkkt::decodeTapeChunk(answer.mid(1), chunk)) {
                error = resultCodeDescription(E_BADANSWER);
                return false;
            }
            return true;
        };
        m_tapeWindow = new TapeWindow(source, home);
        m_tapeWindow->setWindowFlag(Qt::Window);
    }
    // A modal dialog blocks every window but its own; the tape goes home when the dialog ends.
    QWidget* owner = over ? over : home;
    if (m_tapeWindow->parentWidget() != owner) {
        m_tapeWindow->setParent(owner, Qt::Window);
        if (over) {
            QPointer<QWidget> tape = m_tapeWindow;
            QObject::connect(
                over, &QDialog::finished, tape,
                [tape, home = QPointer<QWidget>(home)] {
                    const bool shown = tape->isVisible();
                    tape->setParent(home, Qt::Window);
                    if (shown)
                        tape->show();
                },
                Qt::SingleShotConnection);
        }
    }
    static_cast<TapeWindow*>(m_tapeWindow.data())->refresh();
    m_tapeWindow->show();
    m_tapeWindow->raise();
    m_tapeWindow->activateWindow();
}

} // namespace zelmor

// ---- model parameters ----

namespace zelmor {

int Zelmor::learnModel()
{
    // Quietly: ECRInput/ECROutput stay those of the call being made. Only a link failure, which
    // ends the connection, sets the result.
    const auto exchange = [this](const QByteArray& command, QByteArray& answer) {
        QString error;
        const int code = m_link->exchange(command, answer, Timeout(), error);
        if (code != 0)
            setResult(code, error.isEmpty() ? resultCodeDescription(code) : error);
        return code;
    };
    const int rc = m_model.learn(quint32(Password()), m_link->modelStamp(), exchange, modelCachePath());
    if (rc != 0)
        disconnectLink(); // the register does not answer: no connection
    return rc;
}

int Zelmor::ensureModel()
{
    int rc = ensureConnected();
    if (rc == 0 && (!m_model.asked() || m_link->modelStamp() != m_model.stamp()))
        rc = learnModel();
    return rc;
}

int Zelmor::readModelParamValue()
{
    const int rc = ensureModel();
    if (rc != 0)
        return rc; // the link's failure, as the connection left it
    const QVariant v = m_model.known() ? m_model.value(ModelParamNumber()) : QVariant();
    if (!v.isValid()) // a parameter the model did not list, or a model that lists none: the register answers
        return deviceCall(methodInfo(MethodId::ReadModelParamValue));
    store(P::ModelParamValue, v);
    return setResult(0);
}

} // namespace zelmor
