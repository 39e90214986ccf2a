#pragma once
// The virtual cash register: a byte-level command processor in front of the device model.
#include "vkkt/core/profiles.h"
#include "vkkt/core/tables.h"
#include "protocol/drivertable.h"
#include "protocol/wire.h"

#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QJsonValue>
#include <QMutex>
#include <QStringList>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <memory>

namespace vkkt {

using zelmor::FieldValues;
using zelmor::MethodId;
using zelmor::PropId;

// Who may run a command: any operator, the system administrator, nobody without a password
// check, the tax inspector (registers with a fiscal memory only; the handler checks his
// password, and while a wrong one blocks the register only his commands and the status are taken),
// or service staff with the firmware's service password.
enum class Access { None, Operator, Admin, Tax, Service };

// The persistent state of the register itself (everything else lives in its own store).
struct DeviceState {
    QString profile;
    QString serialNumber;        // factory number; empty = not set
    qint64 clockOffsetMs = 0;    // register clock minus host clock
    int mode = 4;                // 4: shift closed
    int advancedMode = 0;
    bool pointPosition = true;   // amounts with kopecks
    int operationsCount = 0;
    int sessionNumber = 0;
    bool sessionOpen = false;
    QDateTime sessionOpened;
    int previousMode = 0;        // the mode before the current one, as the status reports it
    // The boot loader runs instead of the program (firmware download mode), until an image is
    // installed or the register restarts; never saved: a power cycle starts the program again.
    bool inLoader = false;
};

struct Context {
    FieldValues in;
    FieldValues out;
    quint32 password = 0;
    int operatorNumber = 0; // the operator whose password was given
    QByteArray raw;         // the whole command, for raw handlers
    QByteArray rawAnswer;   // raw handlers: the data after the error byte
};

using Handler = std::function<int(Context&)>; // returns the device error code

// A part of the device model with state of its own (shifts and registers, the FN, the tape…),
// persisted under its key in the device's state file. Handlers run under the device lock.
class DeviceModule {
public:
    virtual ~DeviceModule() = default;
    virtual QString key() const = 0;
    // Factory state for a profile.
    virtual void reset(const ModelProfile& profile) = 0;
    virtual QJsonValue save() const = 0;
    // Restores saved state over a reset; invalid parts are skipped.
    virtual void load(const QJsonValue& value) = 0;
    // Why the last load could not take the saved state over (empty: it could). A module whose
    // data would be lost by starting fresh says so here, and the device refuses to start.
    virtual QString loadError() const { return {}; }
    // Files of the module's own, written (and synced) before the state that refers to them;
    // false stops the save, and the command is rolled back.
    virtual bool writeFiles(const QString& dataDir) { return true; }
    // The register restarted: what lived only in its memory is gone.
    virtual void restarted() {}
    // A command that only printed saves by appending its changes to the module's own log (synced
    // as the module needs) instead of writing the whole state; load() replays the log over the
    // state. writeFiles() marks a new start: what the log held before is then in the state.
    virtual bool writeLog(const QString& dataDir) { return true; }
    // The log grew enough (or cannot take the change): the whole state is written instead.
    virtual bool wantsCheckpoint() const { return false; }
    // The log's file name in the data folder (another process that shares the folder looks at it).
    virtual QString logFile() const { return {}; }

    // The commit point (the FN): it holds records made since the last save, which are written
    // (synced) with the state's bytes after them in one write; the state file then follows
    // without a sync of its own. A start takes the state after the records when it counts more
    // of them than the state file (the process died between the two writes).
    virtual bool wantsCommit() const { return false; }
    virtual bool commit(const QString& dataDir, const QByteArray& state) { return true; }
    // The state the module's own files hold past what `saved` (its part of the state file)
    // counts: the bytes of the whole state, or empty.
    virtual QByteArray newerState(const QJsonValue& saved) const { return {}; }

    // What only the register's memory holds (an open receipt's items, a code under check, the
    // graphics memory): kept when a program lets go of a register that stays on, and taken back
    // by the next one. A power cut loses it (see Device::resuming()).
    virtual QJsonValue saveMemory() const { return {}; }
    virtual void loadMemory(const QJsonValue& value) {}
};

class Device {
public:
    // State lives in dataDir; an empty dir keeps everything in memory (tests, benchmarks).
    explicit Device(const QString& dataDir, const QString& profileOverride = {});
    ~Device();

    // One command in, one answer out: the first answer byte is the error code. portNumber is
    // the interface it came over, as the long status reports it (0 serial, 2 TCP).
    QByteArray process(const QByteArray& command, int portNumber = 0);
    // The speed code of its serial port: a link at another speed gets no answer.
    int serialBaudCode() const;
    // Runs f under the device lock and keeps what it changed (the control hooks of modules).
    void control(const std::function<void(Device&)>& f);
    // Runs f under the device lock for what lives in memory only (a module's hooks): nothing
    // is written, so that a program that only attaches to the register costs no disk write.
    void attach(const std::function<void(Device&)>& f);

    QString dataDir() const { return m_dataDir; }
    // Reads the state from disk again (another process may have changed it).
    void reload();
    // Writes what changed since the last save (the device also saves after every command that
    // changes state); false when it cannot.
    bool flush();
    // The last program lets go of the register. staysOn: the register is a box that stays
    // powered (the embedded one), so what only its memory holds is written with the state for
    // the next program; otherwise the state as a power cut would leave it.
    bool release(bool staysOn);
    // The register is taken by a program: memory handed over by the last one is taken back and
    // no longer kept on disk (a power cut from now on loses it).
    bool takeOver();
    // Only the process that holds the data folder writes it (see registry.h).
    void setWritable(bool writable);

    // Control hooks, for tests and the server console.
    void injectResult(std::uint16_t code, int error, int times); // times < 0: always; error 0 removes
    void clearInjections();
    void setBusy(int error, int times);                         // 75/80 answers to any command; 0 ends
    // False (and nothing changes) when the register clock would leave its range.
    bool setClockOffset(qint64 ms);
    qint64 clockOffset() const;
    void setLinkDelay(int ms);
    int linkDelay() const;
    // How long a restart keeps the register silent.
    void setRestartTime(int ms);
    int restartTime() const;
    // The link breaks for ms: the register hears nothing meanwhile but keeps what memory holds
    // (unlike a restart); 0 mends it.
    void setSilent(int ms);
    // How long the register stays silent yet (restarting, or its link broken); 0 when it answers.
    int awayMs() const;
    QStringList commandLog() const;                              // "10 -> 00", newest last
    void clearCommandLog();
    // A line of the register's own in the command log (what happened on its network, say).
    void note(const QString& line);
    QStringList printTape() const;                               // text lines, "----" for a cut
    struct TapeChunk tapeChunk(qint64 from) const;               // for an in-process tape window
    void clearPrintTape();
    void setProfile(const QString& name);                        // resets tables to the profile's
    ModelProfile profile() const;
    QString serialNumber() const;
    void setMode(int mode);

    // The register clock.
    QDateTime now() const;
    // The dates the register's clock can show (two-digit years) and its documents can keep.
    static constexpr int DefaultRestartMs = 1500;
    static constexpr int FirstYear = 2000;
    static constexpr int LastYear = 2099;
    static bool clockInRange(const QDateTime& t);
    // Why the saved state could not be loaded (it stays on disk untouched): empty when it was.
    // While this is set the device answers no command and writes nothing.
    QString loadError() const;
    // While modules load: the state comes with what the register's memory held (handed over by
    // the last program, not a power cut), so nothing is cancelled.
    bool resuming() const { return m_resuming; }
    // While modules load: the state file carried its check (one written before checks had none).
    bool stateChecked() const { return m_stateChecked; }
    // A line for the console and the command log: damaged data, named (under the device lock).
    void warn(const QString& line);
    // The largest state file taken.
    static constexpr qint64 MaxStateBytes = 64LL << 20;
    // A data folder's own files: a fresh register starts only where none of them is.
    static QStringList dataFilePatterns();

    // For handler units (each adds its commands to the one dispatcher).
    // Saved: how the device keeps what the command changed. Log: the command changes nothing but
    // the printer and the tape, which log it (the whole state is written when anything else changed).
    // Unsynced: the whole state is written but not synced (a killed process keeps it, a power
    // cut may take it back): for changes a power cut would undo anyway, like a receipt opened.
    enum class Saved { Whole, Log, Unsynced };
    void addCommand(MethodId method, Access access, Handler h, Saved saved = Saved::Whole);
    void addRawCommand(std::uint16_t code, Access access, Handler h);
    // The commands the boot loader answers too; any other is refused while it runs.
    void hearInLoader(std::uint16_t code) { m_loaderCommands.insert(code); }
    // Modules are added by the command units while the device is built.
    template <class T>
    T& addModule(std::unique_ptr<T> m)
    {
        T& ref = *m;
        m_modules.push_back(std::move(m));
        for (auto& slot : m_moduleCache)
            slot.store(nullptr, std::memory_order_relaxed);
        return ref;
    }
    // Handlers look modules up on every command: each type's answer is kept in a slot of its own.
    template <class T>
    T* module() const
    {
        static const std::size_t slot = nextModuleSlot();
        if (slot < m_moduleCache.size()) {
            if (void* known = m_moduleCache[slot].load(std::memory_order_acquire))
                return known == &s_noModule ? nullptr : static_cast<T*>(known);
        }
        T* found = nullptr;
        for (const auto& m : m_modules)
            if ((found = dynamic_cast<T*>(m.get())))
                break;
        if (slot < m_moduleCache.size())
            m_moduleCache[slot].store(found ? static_cast<void*>(found) : &s_noModule, std::memory_order_release);
        return found;
    }
    // Handlers run under the device lock: these accessors take no lock of their own.
    DeviceState& state() { return m_state; }
    const DeviceState& state() const { return m_state; }
    const ModelProfile& modelProfile() const { return m_profile; }
    TableStore& tables() { return m_tables; }
    // The tape: a text line in a font (1 = the normal one), a cut. Later: graphics, barcodes.
    // style: TapeItem::Wide | TapeItem::Bold; a partial cut leaves a bridge of paper.
    void printLine(const QString& line, int font = 1, int style = 0);
    void cut(bool partial = false);
    // Blank lines between the head and the tear-off bar of a model without a cutter.
    static constexpr int TearOffLines = 4;
    void markDirty() { m_dirty = true; }
    // A change that may wait for the next save (it is kept with it, or lost to a power cut or a
    // killed process before it): what the OFD confirmed, its table of states.
    void markDeferred() { m_deferred = true; }
    // The register restarts (under the device lock): it answers the command that asked for it,
    // then hears nothing for restartTime(), and its modules lose what only memory held.
    void restart();
    // A change the printer or the tape keeps in its own log.
    void markLogged() { m_logged = true; }
    // The interface of the command being handled.
    int portNumber() const { return m_portNumber; }
    // 0 and the operator's number, or the device's error code.
    int checkPassword(quint32 password, Access access, int& operatorNumber) const;
    // The same from outside a command (the port server asks it): takes the device lock.
    int authorize(quint32 password, Access access) const;
    // The firmware's fixed password of the service commands and the service table.
    static constexpr quint32 ServicePassword = 0;
    // The codes of every command the register knows, driver table and raw alike.
    std::vector<std::uint16_t> commandCodes() const;

private:
    struct Command {
        const zelmor::MethodInfo* method = nullptr; // null for raw commands
        Access access = Access::Operator;
        Handler handler;
        Saved saved = Saved::Whole;
    };
    struct Injection {
        int error;
        int times;
    };

    QByteArray dispatch(const QByteArray& command);
    void registerCoreCommands();
    void resetToFactory();
    enum class Loaded { Yes, Missing, Failed };
    Loaded load();
    void loadOrStartFresh();
    enum class Sync { Yes, No };
    bool save(Sync sync = Sync::Yes);
    bool saveLog();
    QByteArray stateBytes(bool withMemory) const;
    // The parts of the state as the last save wrote them: by module, then the tables.
    struct SavedPart {
        QJsonValue value;
        QByteArray text;
    };
    mutable std::vector<SavedPart> m_savedParts;
    QString diskStamp() const;

    mutable QMutex m_mutex;
    QString m_dataDir;
    QString m_profileOverride;
    ModelProfile m_profile;
    DeviceState m_state;
    TableStore m_tables;
    std::map<std::uint16_t, Command> m_commands;
    std::set<std::uint16_t> m_loaderCommands;
    std::vector<std::unique_ptr<DeviceModule>> m_modules;
    static std::size_t nextModuleSlot()
    {
        static std::atomic<std::size_t> next{0};
        return next++;
    }
    static inline char s_noModule = 0;                           // a slot's mark for "no such module"
    mutable std::array<std::atomic<void*>, 48> m_moduleCache{}; // by nextModuleSlot(); null: not looked up
    std::map<std::uint16_t, Injection> m_injections;
    Injection m_busy{0, 0};
    int m_linkDelayMs = 0;
    int m_restartMs = DefaultRestartMs;
    QDeadlineTimer m_away{0}; // expired: the register answers
    bool m_awayRestarting = false;
    // A line of the command log; the text is made only when the log is read.
    struct LogEntry {
        enum Kind : quint8 { Answered, Unheard, Cut, Note } kind = Note;
        quint8 codeLength = 0;
        char code[2] = {};
        qint16 answer = -1; // the answer's first byte; -1: none
        QString text;       // a note's line
    };
    void logCommand(const QByteArray& command, LogEntry::Kind kind, const QByteArray& answer);
    void logEntry(LogEntry&& e);
    std::deque<LogEntry> m_log;
    bool m_dirty = false;
    bool m_logged = false;          // the command logged changes (markLogged)
    bool m_logSaved = false;        // the command may save by the modules' logs
    bool m_loggedSinceSave = false; // the logs hold changes the state file does not
    bool m_deferred = false;        // changes that wait for the next save
    bool m_unsynced = false;        // the command saves without a sync
    bool m_writable = true;
    mutable bool m_resuming = false;
    bool m_stateChecked = true;
    bool m_memoryOnDisk = false;    // the state file holds a handed-over memory
    bool m_keepMemory = false;      // the next save writes the memory too
    QString m_diskStamp; // the state file as this process last read or wrote it
    QString m_loadError;
    int m_portNumber = 0;
};

} // namespace vkkt
