#include "vkkt/core/device.h"
#include "vkkt/ofd/network.h"
#include "vkkt/ofd/ofd.h"
#include "vkkt/core/commands.h"
#include "vkkt/core/exchange.h"
#include "vkkt/fm/fiscalmemory.h"
#include "vkkt/fn/fn.h"
#include "vkkt/fn/marking.h"
#include "vkkt/service/peripherals.h"
#include "vkkt/core/storage.h"
#include "vkkt/print/fonts.h"
#include "vkkt/print/tape.h"
#include "vkkt/shift/receipt.h"
#include "vkkt/shift/wares.h"
#include "protocol/resultcodes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QThread>
#include <QDebug>

#include <sys/stat.h>

namespace vkkt {

using namespace zelmor;

namespace {
constexpr int MaxLogLines = 1000;
const QString StateFile = QStringLiteral("device.json");
// 2: the state file and every record carry a check of their own.
constexpr int StateFormat = 2;
// No offset moves a clock in range out of 2000..2099 and back: anything larger is refused
// before it is added (and cannot overflow).
constexpr qint64 MaxClockOffsetMs = 200LL * 366 * 24 * 3600 * 1000;
} // namespace

Device::Device(const QString& dataDir, const QString& profileOverride)
    : m_dataDir(dataDir), m_profileOverride(profileOverride)
{
    registerStatusCommands(*this);
    registerTableCommands(*this);
    registerPrintCommands(*this);
    registerFontCommands(*this);
    registerWareCommands(*this);
    registerServiceCommands(*this);
    registerReportCommands(*this);
    registerFiscalMemoryCommands(*this);
    registerFnCommands(*this);
    registerTapeCommands(*this);
    registerExchangeCommands(*this);
    registerNetworkCommands(*this);
    registerOfdCommands(*this);
    registerPeripheralCommands(*this);
    // Last: a receipt left open is cancelled against the shift and the FN loaded before it.
    registerReceiptCommands(*this);
    registerMarkingCommands(*this);
    QMutexLocker lock(&m_mutex);
    loadOrStartFresh();
}

Device::~Device()
{
    QMutexLocker lock(&m_mutex);
    if ((m_dirty || m_logged || m_loggedSinceSave) && m_writable)
        save();
}

void Device::setWritable(bool writable)
{
    QMutexLocker lock(&m_mutex);
    m_writable = writable;
}

void Device::addCommand(MethodId method, Access access, Handler h, Saved saved)
{
    const MethodInfo& m = methodInfo(method);
    Q_ASSERT(m.isDevice());
    m_commands[m.code] = Command{&m, access, std::move(h), saved};
}

void Device::addRawCommand(std::uint16_t code, Access access, Handler h)
{
    m_commands[code] = Command{nullptr, access, std::move(h)};
}

QByteArray Device::process(const QByteArray& command, int portNumber)
{
    int delay;
    QByteArray answer;
    {
        QMutexLocker lock(&m_mutex);
        m_portNumber = portNumber;
        if (!m_loadError.isEmpty())
            return QByteArray(1, char(D_STORAGEFAILED)); // the saved state is not ours to replace
        if (!m_away.hasExpired()) {
            // Restarting: the command is not heard, and nothing answers.
            logCommand(command, m_awayRestarting ? LogEntry::Unheard : LogEntry::Cut, {});
            return {};
        }
        const int modeBefore = reportedMode(*this);
        m_logSaved = false;
        m_unsynced = false;
        answer = dispatch(command);
        if (const int mode = reportedMode(*this); mode != modeBefore) {
            m_state.previousMode = modeBefore;
            m_dirty = true;
        }
        // A command that only printed appends to the printer's and the tape's logs; anything
        // else (or a log grown long) writes the whole state.
        const bool byLog = m_logged && !m_dirty && m_logSaved;
        if ((m_dirty || m_logged) && !(byLog ? saveLog() : save(m_unsynced ? Sync::No : Sync::Yes))) {
            // What is not on disk did not happen: back to the last saved state, and say so.
            loadOrStartFresh();
            m_dirty = m_logged = m_deferred = false;
            answer = QByteArray(1, char(D_STORAGEFAILED));
        }
        delay = m_linkDelayMs;
        logCommand(command, LogEntry::Answered, answer);
    }
    if (delay > 0)
        QThread::msleep(ulong(delay));
    return answer;
}

QByteArray Device::dispatch(const QByteArray& command)
{
    int codeLength = 0;
    const auto code = wire::peekCode(command, &codeLength);
    if (!code)
        return QByteArray(1, char(D_BADLENGTH));
    auto it = m_commands.find(*code);
    // Unknown commands are refused before anything else is looked at.
    if (it == m_commands.end())
        return QByteArray(1, char(D_NOTSUPPORTED));
    const Command& cmd = it->second;
    if (m_state.inLoader && !m_loaderCommands.count(*code))
        return QByteArray(1, char(D_WRONGSTATE));
    m_logSaved = cmd.saved == Saved::Log;
    m_unsynced = cmd.saved == Saved::Unsynced;
    // A register with an FN has no fiscal memory: it knows none of the tax inspector's commands.
    if (cmd.access == Access::Tax && m_profile.capFN)
        return QByteArray(1, char(D_NOTSUPPORTED));
    // Blocked by a wrong tax password: the status and a reset are still answered (the block stays).
    if ((m_state.mode & 0x0F) == 5 && !m_profile.capFN && cmd.access != Access::Tax && cmd.access != Access::None
        && *code != methodInfo(MethodId::GetShortECRStatus).code && *code != methodInfo(MethodId::GetECRStatus).code
        && *code != methodInfo(MethodId::ResetECR).code)
        return QByteArray(1, char(D_WRONGPASSWORD));

    if (m_busy.times != 0 && m_busy.error != 0) {
        if (m_busy.times > 0)
            --m_busy.times;
        return QByteArray(1, char(m_busy.error));
    }
    auto inj = m_injections.find(*code);
    if (inj != m_injections.end()) {
        const int error = inj->second.error;
        if (inj->second.times > 0 && --inj->second.times == 0)
            m_injections.erase(inj);
        return QByteArray(1, char(error));
    }

    Context ctx;
    ctx.raw = command;
    if (cmd.method) {
        if (!wire::decodeInputs(*cmd.method, command, ctx.password, ctx.in))
            return QByteArray(1, char(D_BADLENGTH));
        if (cmd.method->hasPassword() && cmd.access != Access::None && cmd.access != Access::Tax) {
            const int rc = checkPassword(ctx.password, cmd.access, ctx.operatorNumber);
            if (rc != 0)
                return QByteArray(1, char(rc));
        }
        const int rc = cmd.handler(ctx);
        if (rc < 0 || rc > 255)
            return QByteArray(1, char(D_BADPARAM));
        return wire::encodeAnswer(*cmd.method, quint8(rc), quint8(ctx.operatorNumber), ctx.out);
    }

    // Raw commands: the password (when checked) follows the code; the handler forms the data.
    if (cmd.access == Access::Service) {
        const auto password = wire::getU32(command, codeLength);
        if (!password)
            return QByteArray(1, char(D_BADLENGTH));
        if (*password != ServicePassword)
            return QByteArray(1, char(D_WRONGPASSWORD));
        ctx.password = *password;
    } else if (cmd.access != Access::None && cmd.access != Access::Tax) {
        const auto password = wire::getU32(command, codeLength);
        if (!password)
            return QByteArray(1, char(D_BADLENGTH));
        ctx.password = *password;
        const int rc = checkPassword(ctx.password, cmd.access, ctx.operatorNumber);
        if (rc != 0)
            return QByteArray(1, char(rc));
    }
    const int rc = cmd.handler(ctx);
    QByteArray answer(1, char(quint8(rc)));
    if (rc == 0)
        answer.append(ctx.rawAnswer);
    return answer;
}

int Device::authorize(quint32 password, Access access) const
{
    QMutexLocker lock(&m_mutex);
    if (!m_loadError.isEmpty())
        return D_STORAGEFAILED;
    int operatorNumber = 0;
    return checkPassword(password, access, operatorNumber);
}

std::vector<std::uint16_t> Device::commandCodes() const
{
    QMutexLocker lock(&m_mutex);
    std::vector<std::uint16_t> codes;
    codes.reserve(m_commands.size());
    for (const auto& [code, cmd] : m_commands)
        codes.push_back(code);
    return codes;
}

int Device::checkPassword(quint32 password, Access access, int& operatorNumber) const
{
    if (access == Access::Service)
        return password == ServicePassword ? 0 : int(D_WRONGPASSWORD);
    // Operators are the rows of table 2; row 30 is the system administrator.
    const TableDef* t = m_tables.table(2);
    const int rows = t ? t->rows : 0;
    if (access == Access::Admin) {
        if (rows >= 30 && quint32(m_tables.intValue(2, 30, 1)) == password) {
            operatorNumber = 30;
            return 0;
        }
        return D_WRONGPASSWORD;
    }
    for (int row = rows; row >= 1; --row) {
        if (quint32(m_tables.intValue(2, row, 1)) == password) {
            operatorNumber = row;
            return 0;
        }
    }
    return D_WRONGPASSWORD;
}

void Device::resetToFactory()
{
    m_state = DeviceState();
    m_state.profile = m_profileOverride.isEmpty() ? defaultProfileName() : m_profileOverride;
    m_profile = profileByName(m_state.profile);
    m_tables.reset(tableDefinitions(m_profile), m_profile.layout.links);
    for (auto& m : m_modules)
        m->reset(m_profile);
    m_dirty = true;
    m_logged = false;
}

static QJsonObject stateToJson(const DeviceState& s)
{
    QJsonObject o;
    o[u"profile"] = s.profile;
    o[u"serialNumber"] = s.serialNumber;
    o[u"clockOffsetMs"] = double(s.clockOffsetMs);
    o[u"mode"] = s.mode;
    o[u"advancedMode"] = s.advancedMode;
    o[u"pointPosition"] = s.pointPosition;
    o[u"operationsCount"] = s.operationsCount;
    o[u"sessionNumber"] = s.sessionNumber;
    o[u"sessionOpen"] = s.sessionOpen;
    o[u"sessionOpened"] = s.sessionOpened.toString(Qt::ISODateWithMs);
    o[u"previousMode"] = s.previousMode;
    return o;
}

static DeviceState stateFromJson(const QJsonObject& o)
{
    DeviceState s;
    s.profile = o.value(u"profile").toString(s.profile);
    s.serialNumber = o.value(u"serialNumber").toString();
    s.clockOffsetMs = qint64(qBound(-double(MaxClockOffsetMs), o.value(u"clockOffsetMs").toDouble(), double(MaxClockOffsetMs)));
    s.mode = o.value(u"mode").toInt(s.mode);
    s.advancedMode = o.value(u"advancedMode").toInt();
    s.pointPosition = o.value(u"pointPosition").toBool(true);
    s.operationsCount = o.value(u"operationsCount").toInt();
    s.sessionNumber = o.value(u"sessionNumber").toInt();
    s.sessionOpen = o.value(u"sessionOpen").toBool();
    s.sessionOpened = QDateTime::fromString(o.value(u"sessionOpened").toString(), Qt::ISODateWithMs);
    s.previousMode = o.value(u"previousMode").toInt();
    return s;
}

void Device::loadOrStartFresh()
{
    const Loaded r = load();
    if (r == Loaded::Yes)
        return;
    resetToFactory();
    // A state that could not be read stays on disk as it is: nothing is written over it.
    if (r == Loaded::Failed)
        m_dirty = false;
}

QStringList Device::dataFilePatterns()
{
    return {StateFile, QStringLiteral("fn-*.jsonl"), QStringLiteral("fiscalmemory.jsonl"), QStringLiteral("tape.jsonl"),
            QStringLiteral("printer.log"), QStringLiteral("sdcard-*.bin")};
}

Device::Loaded Device::load()
{
    m_loadError.clear();
    m_stateChecked = true;
    m_memoryOnDisk = false;
    if (m_dataDir.isEmpty())
        return Loaded::Missing;
    const QString path = QDir(m_dataDir).filePath(StateFile);
    auto failed = [this](const QString& why) {
        m_loadError = QStringLiteral("Данные виртуальной ККТ не загружены: %1. Файлы оставлены на диске без изменений.").arg(why);
        return Loaded::Failed;
    };
    const DataFile f = readDataFile(path, MaxStateBytes);
    if (f.state == DataFile::Refused)
        return failed(f.error);
    if (f.state == DataFile::Missing) {
        // A fresh register only in a folder without its data: the state file gone from beside
        // an archive or a tape is not a new register (a new FN serial would take their place).
        QStringList present;
        for (const QFileInfo& fi : QDir(m_dataDir).entryInfoList(dataFilePatterns(), QDir::AllEntries | QDir::System | QDir::Hidden)) {
            const bool fiscal = fi.fileName().startsWith(u"fn-") || fi.fileName() == u"fiscalmemory.jsonl";
            if (fiscal || fi.isSymLink() || !fi.isFile() || fi.size() > 0)
                present << fi.fileName();
        }
        if (!present.isEmpty())
            return failed(QStringLiteral("файл %1 не найден, а в папке есть данные ККТ (%2); новая ККТ начинается только в пустой папке")
                              .arg(path, present.join(QStringLiteral(", "))));
        return Loaded::Missing;
    }
    QByteArray text = f.data;
    while (text.endsWith('\n'))
        text.chop(1);
    const RecordCheck check = checkRecord(text);
    if (check == RecordCheck::Bad)
        return failed(QStringLiteral("файл %1 повреждён: не проходит проверку").arg(path));
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return failed(QStringLiteral("файл %1 повреждён (%2)").arg(path, err.errorString()));
    QJsonObject root = doc.object();
    // Files of this format carry their check: one without it was cut off by hand. Older ones
    // are taken as they are (and get the check at the next save).
    if (check == RecordCheck::Unchecked) {
        if (root.value(u"format").toInt(1) >= StateFormat)
            return failed(QStringLiteral("файл %1 повреждён: нет проверки").arg(path));
        m_stateChecked = false;
    }
    // The commit point holds a newer state when the process died after it kept a command's
    // documents and before the state file followed: that state is the register's.
    const QJsonObject savedModules = root.value(u"modules").toObject();
    for (auto& m : m_modules) {
        const QByteArray newer = m->newerState(savedModules.value(m->key()));
        if (newer.isEmpty())
            continue;
        const QJsonDocument n = QJsonDocument::fromJson(newer);
        if (n.isObject()) {
            root = n.object();
            m_stateChecked = true;
        }
        break;
    }
    m_state = stateFromJson(root.value(u"state").toObject());
    if (!m_profileOverride.isEmpty() && m_profileOverride != m_state.profile)
        return Loaded::Missing; // another model was asked for: start it fresh
    if (!profileNames().contains(m_state.profile))
        m_state.profile = defaultProfileName();
    m_profile = profileByName(m_state.profile);
    m_tables.reset(tableDefinitions(m_profile), m_profile.layout.links);
    m_tables.fromJson(root.value(u"tables").toObject());
    const QJsonObject modules = root.value(u"modules").toObject();
    // Memory handed over by the last program: nothing it held is cancelled as after a power cut.
    const QJsonObject memory = root.value(u"memory").toObject();
    m_resuming = !memory.isEmpty();
    for (auto& m : m_modules) {
        m->reset(m_profile);
        if (modules.contains(m->key()))
            m->load(modules.value(m->key()));
        if (const QString why = m->loadError(); !why.isEmpty()) {
            m_resuming = false;
            return failed(why);
        }
    }
    if (m_resuming)
        for (auto& m : m_modules)
            if (memory.contains(m->key()))
                m->loadMemory(memory.value(m->key()));
    m_resuming = false;
    m_memoryOnDisk = !memory.isEmpty();
    m_dirty = m_logged = m_loggedSinceSave = m_deferred = false;
    m_diskStamp = diskStamp();
    return Loaded::Yes;
}

QString Device::loadError() const
{
    QMutexLocker lock(&m_mutex);
    return m_loadError;
}

namespace {

QByteArray jsonText(const QJsonValue& v)
{
    if (v.isObject())
        return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    if (v.isArray())
        return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    // A scalar: as the one element of an array.
    const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

} // namespace

QByteArray Device::stateBytes(bool withMemory) const
{
    // The parts are put together as text: a part equal to what the last save wrote keeps its
    // text (a receipt changes a few of them; writing all as JSON anew is most of a save's work).
    auto text = [this](std::size_t slot, const QJsonValue& v) -> const QByteArray& {
        if (slot >= m_savedParts.size())
            m_savedParts.resize(slot + 1);
        SavedPart& p = m_savedParts[slot];
        if (p.text.isEmpty() || p.value != v) {
            p.value = v;
            p.text = jsonText(v);
        }
        return p.text;
    };
    QByteArray out = "{\"format\":" + QByteArray::number(StateFormat);
    if (withMemory) {
        QJsonObject memory;
        for (const auto& m : m_modules)
            if (const QJsonValue v = m->saveMemory(); !v.isNull() && !v.isUndefined())
                memory[m->key()] = v;
        if (!memory.isEmpty())
            out += ",\"memory\":" + jsonText(memory);
    }
    out += ",\"modules\":{";
    for (std::size_t i = 0; i < m_modules.size(); ++i) {
        if (i)
            out += ',';
        out += '"' + m_modules[i]->key().toUtf8() + "\":";
        out += text(i, m_modules[i]->save());
    }
    out += "},\"state\":" + jsonText(stateToJson(m_state));
    out += ",\"tables\":" + text(m_modules.size(), m_tables.toJson());
    out += '}';
    return sealRecord(out);
}

bool Device::save(Sync sync)
{
    if (m_dataDir.isEmpty())
        return true;
    if (!m_writable || !m_loadError.isEmpty())
        return false; // another process holds the folder, or its state is not ours to replace
    // The FN's archive is the one commit point: a command that made documents writes them with
    // the state after them in one synced write; everything else only follows it.
    DeviceModule* committer = nullptr;
    for (const auto& m : m_modules)
        if (m->wantsCommit())
            committer = m.get();
    for (const auto& m : m_modules)
        if (m.get() != committer && !m->writeFiles(m_dataDir))
            return false;
    const QByteArray bytes = stateBytes(m_keepMemory);
    const QString path = QDir(m_dataDir).filePath(StateFile);
    if (committer) {
        if (!committer->commit(m_dataDir, bytes))
            return false;
        // Made: a state file that fails to follow is taken from the archive at the next start.
        if (!writeFileAtomic(path, bytes, false)) {
            m_dirty = true;
            m_diskStamp = diskStamp();
            return true;
        }
    } else if (!writeFileAtomic(path, bytes, sync == Sync::Yes)) {
        return false;
    }
    m_dirty = m_logged = m_loggedSinceSave = m_deferred = false;
    m_memoryOnDisk = m_keepMemory;
    m_diskStamp = diskStamp();
    return true;
}

bool Device::saveLog()
{
    if (m_dataDir.isEmpty()) {
        m_logged = false;
        return true;
    }
    if (!m_writable || !m_loadError.isEmpty())
        return false;
    for (const auto& m : m_modules)
        if (m->wantsCheckpoint())
            return save();
    for (const auto& m : m_modules)
        if (!m->writeLog(m_dataDir))
            return false;
    m_logged = false;
    m_loggedSinceSave = true;
    m_diskStamp = diskStamp();
    for (const auto& m : m_modules)
        if (m->wantsCheckpoint())
            return save();
    return true;
}

QString Device::diskStamp() const
{
    // Taken after every save and before every command of a process that shares the folder:
    // one stat(), no file-info object.
    struct stat st{};
    if (::stat(QFile::encodeName(m_dataDir + u'/' + StateFile).constData(), &st) != 0)
        return {};
    QString stamp = QString::number(qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec) + u'/' + QString::number(qint64(st.st_size));
    // What the logs added since counts too.
    for (const auto& m : m_modules)
        if (const QString log = m->logFile(); !log.isEmpty() && ::stat(QFile::encodeName(m_dataDir + u'/' + log).constData(), &st) == 0)
            stamp += u'/' + QString::number(qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec) + u':' +
                     QString::number(qint64(st.st_size));
    return stamp;
}

void Device::reload()
{
    QMutexLocker lock(&m_mutex);
    // Nobody else wrote since this process last did: what is in memory (hooks set meanwhile
    // included) is newer than the file.
    if (!m_dataDir.isEmpty() && !m_diskStamp.isEmpty() && diskStamp() == m_diskStamp && m_loadError.isEmpty())
        return;
    loadOrStartFresh();
}

bool Device::flush()
{
    QMutexLocker lock(&m_mutex);
    // Nothing changed since the last save: a release writes nothing. What only the logs hold
    // goes into the state now.
    if (!m_dirty && !m_logged && !m_loggedSinceSave && !m_deferred && m_loadError.isEmpty())
        return true;
    return save();
}

bool Device::release(bool staysOn)
{
    QMutexLocker lock(&m_mutex);
    bool memory = false;
    if (staysOn)
        for (const auto& m : m_modules)
            if (const QJsonValue v = m->saveMemory(); !v.isNull() && !v.isUndefined())
                memory = true;
    // The same state as a power cut would leave, and what was kept on disk for a program that
    // never came: nothing to write.
    if (!memory && !m_memoryOnDisk && !m_dirty && !m_logged && !m_loggedSinceSave && !m_deferred && m_loadError.isEmpty())
        return true;
    m_keepMemory = memory;
    const bool ok = save();
    m_keepMemory = false;
    return ok;
}

bool Device::takeOver()
{
    QMutexLocker lock(&m_mutex);
    // From now on a killed process is a power cut: the handed-over memory leaves the disk.
    if (!m_memoryOnDisk || !m_loadError.isEmpty())
        return true;
    return save();
}

void Device::warn(const QString& line)
{
    qWarning().noquote() << "vkkt:" << line;
    LogEntry e;
    e.text = line;
    logEntry(std::move(e));
}

void Device::injectResult(std::uint16_t code, int error, int times)
{
    QMutexLocker lock(&m_mutex);
    if (error == 0 || times == 0)
        m_injections.erase(code);
    else
        m_injections[code] = Injection{error, times};
}

void Device::clearInjections()
{
    QMutexLocker lock(&m_mutex);
    m_injections.clear();
    m_busy = {0, 0};
}

void Device::setBusy(int error, int times)
{
    QMutexLocker lock(&m_mutex);
    m_busy = Injection{error, error == 0 ? 0 : times};
}

bool Device::setClockOffset(qint64 ms)
{
    QMutexLocker lock(&m_mutex);
    if (ms < -MaxClockOffsetMs || ms > MaxClockOffsetMs || !clockInRange(QDateTime::currentDateTime().addMSecs(ms)))
        return false;
    m_state.clockOffsetMs = ms;
    m_dirty = true;
    save();
    return true;
}

qint64 Device::clockOffset() const
{
    QMutexLocker lock(&m_mutex);
    return m_state.clockOffsetMs;
}

void Device::setLinkDelay(int ms)
{
    QMutexLocker lock(&m_mutex);
    m_linkDelayMs = qMax(0, ms);
}

void Device::setRestartTime(int ms)
{
    QMutexLocker lock(&m_mutex);
    m_restartMs = qBound(0, ms, 10 * 60 * 1000);
}

int Device::restartTime() const
{
    QMutexLocker lock(&m_mutex);
    return m_restartMs;
}

int Device::awayMs() const
{
    QMutexLocker lock(&m_mutex);
    return m_away.hasExpired() ? 0 : int(qMax<qint64>(1, m_away.remainingTime()));
}

void Device::setSilent(int ms)
{
    QMutexLocker lock(&m_mutex);
    m_away = QDeadlineTimer(qBound(0, ms, 10 * 60 * 1000));
    m_awayRestarting = false;
}

void Device::restart()
{
    m_away = QDeadlineTimer(m_restartMs);
    m_awayRestarting = true;
    m_state.inLoader = false;
    for (auto& m : m_modules)
        m->restarted();
}

int Device::linkDelay() const
{
    QMutexLocker lock(&m_mutex);
    return m_linkDelayMs;
}

void Device::logCommand(const QByteArray& command, LogEntry::Kind kind, const QByteArray& answer)
{
    LogEntry e;
    e.kind = kind;
    int codeLength = 1;
    wire::peekCode(command, &codeLength);
    e.codeLength = quint8(qMin(codeLength, int(command.size())));
    for (int i = 0; i < e.codeLength; ++i)
        e.code[i] = command[i];
    if (!answer.isEmpty())
        e.answer = quint8(answer[0]);
    logEntry(std::move(e));
}

void Device::logEntry(LogEntry&& e)
{
    m_log.push_back(std::move(e));
    if (m_log.size() > std::size_t(MaxLogLines))
        m_log.pop_front();
}

QStringList Device::commandLog() const
{
    QMutexLocker lock(&m_mutex);
    QStringList lines;
    lines.reserve(qsizetype(m_log.size()));
    for (const LogEntry& e : m_log) {
        if (e.kind == LogEntry::Note) {
            lines.append(e.text);
            continue;
        }
        const QString code = wire::toHex(QByteArray(e.code, e.codeLength));
        if (e.kind == LogEntry::Unheard)
            lines.append(code + QStringLiteral(" -> (нет ответа: перезагрузка)"));
        else if (e.kind == LogEntry::Cut)
            lines.append(code + QStringLiteral(" -> (нет ответа: связь прервана)"));
        else
            lines.append(code + QStringLiteral(" -> ") + (e.answer < 0 ? QString() : wire::toHex(QByteArray(1, char(e.answer)))));
    }
    return lines;
}

void Device::note(const QString& line)
{
    QMutexLocker lock(&m_mutex);
    LogEntry e;
    e.text = line;
    logEntry(std::move(e));
}

void Device::clearCommandLog()
{
    QMutexLocker lock(&m_mutex);
    m_log.clear();
}

QStringList Device::printTape() const
{
    QMutexLocker lock(&m_mutex);
    return module<PrintTape>()->textLines();
}

TapeChunk Device::tapeChunk(qint64 from) const
{
    QMutexLocker lock(&m_mutex);
    return module<PrintTape>()->chunk(from, m_profile, 1 << 20);
}

void Device::clearPrintTape()
{
    QMutexLocker lock(&m_mutex);
    module<PrintTape>()->clear();
    m_dirty = true;
    save();
}

void Device::setProfile(const QString& name)
{
    QMutexLocker lock(&m_mutex);
    m_profileOverride = name;
    const QString serial = m_state.serialNumber;
    resetToFactory();
    m_state.serialNumber = serial;
    save();
}

ModelProfile Device::profile() const
{
    QMutexLocker lock(&m_mutex);
    return m_profile;
}

void Device::control(const std::function<void(Device&)>& f)
{
    QMutexLocker lock(&m_mutex);
    f(*this);
    m_dirty = true;
    save();
}

void Device::attach(const std::function<void(Device&)>& f)
{
    QMutexLocker lock(&m_mutex);
    f(*this);
}

void Device::setMode(int mode)
{
    QMutexLocker lock(&m_mutex);
    m_state.mode = mode;
    m_dirty = true;
    save();
}

QString Device::serialNumber() const
{
    QMutexLocker lock(&m_mutex);
    return m_state.serialNumber;
}

QDateTime Device::now() const
{
    // One conversion to local time, not two (current time, then the offset added).
    const qint64 ms = QDateTime::currentMSecsSinceEpoch() + m_state.clockOffsetMs;
    // A day inside either end in any time zone: no local time to work out.
    constexpr qint64 DayMs = 24LL * 3600 * 1000;
    static const qint64 safeFirst = QDateTime(QDate(FirstYear, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() + DayMs;
    static const qint64 safeLast = QDateTime(QDate(LastYear, 12, 31), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() - DayMs;
    if (ms >= safeFirst && ms <= safeLast)
        return QDateTime::fromMSecsSinceEpoch(ms);
    // The clock stops at either end of the dates it can show: past the last second of its last
    // year every document would be refused, the shift's closing too.
    const qint64 first = QDateTime(QDate(FirstYear, 1, 1), QTime(0, 0)).toMSecsSinceEpoch();
    const qint64 last = QDateTime(QDate(LastYear, 12, 31), QTime(23, 59, 59)).toMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(qBound(first, ms, last));
}

bool Device::clockInRange(const QDateTime& t)
{
    return t.isValid() && t.date().year() >= FirstYear && t.date().year() <= LastYear;
}

void Device::printLine(const QString& line, int font, int style)
{
    TapeItem item;
    item.kind = TapeItem::Text;
    item.font = font;
    item.style = style;
    item.text = line;
    module<PrintTape>()->append(std::move(item));
    if (auto* p = module<Peripherals>())
        p->linePrinted();
    // The counter of lines since the cut lives in memory until the next whole save.
    m_logged = true;
}

void Device::cut(bool partial)
{
    // A model without a cutter feeds the printed part past its tear-off bar instead.
    if (!m_profile.flag(35)) {
        for (int i = 0; i < TearOffLines; ++i)
            printLine(QString());
        if (auto* p = module<Peripherals>())
            p->receiptCut(m_profile);
        m_dirty = true;
        return;
    }
    TapeItem item;
    item.kind = TapeItem::Cut;
    item.style = partial ? TapeItem::Partial : 0;
    module<PrintTape>()->append(std::move(item));
    if (auto* p = module<Peripherals>())
        p->receiptCut(m_profile);
    m_dirty = true;
}

} // namespace vkkt
