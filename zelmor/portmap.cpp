#include "zelmor/sysmessages.h"
#include "zelmor/portmap.h"
#include "zelmor/driversettings.h"
#include "protocol/resultcodes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zelmor {

namespace {

constexpr int FirstPtyCom = 100;
const QString PortsGroup = QStringLiteral("Ports");

struct Family {
    const char* prefix;
    int firstCom;
    int count;
    const char* description;
};
const Family families[] = {
    {"ttyS", 1, 32, "Последовательный порт"},
    {"ttyUSB", 33, 32, "USB-Serial"},
    {"ttyACM", 65, 32, "USB CDC"},
};

// An entry lives as long as the server that registered it: pseudo-terminal numbers are reused,
// and a dead server's number must not lead into somebody else's terminal.
bool ownerAlive(const QVariant& pid)
{
    bool ok = false;
    const qint64 p = pid.toLongLong(&ok);
    if (!ok || p <= 0)
        return false;
    return ::kill(pid_t(p), 0) == 0 || errno == EPERM;
}

// Registered pseudo-terminals: "COMn" = path, "COMn_pid" = the server's process.
QList<PortEntry> registeredPorts()
{
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    s.beginGroup(PortsGroup);
    QList<PortEntry> out;
    for (const QString& k : s.childKeys()) {
        if (!k.startsWith(QStringLiteral("COM")) || k.endsWith(QStringLiteral("_pid")))
            continue;
        bool ok = false;
        const int n = k.mid(3).toInt(&ok);
        const QString path = s.value(k).toString();
        if (!ok || n <= 0 || path.isEmpty() || !QFile::exists(path) || !ownerAlive(s.value(k + QStringLiteral("_pid"))))
            continue;
        out.append(PortEntry{n, path, PortEntry::Pty, QStringLiteral("Виртуальная ККТ (vkkt)")});
    }
    return out;
}

// Settings writes from several vkkt processes must not interleave.
class SettingsLock {
public:
    SettingsLock()
    {
        const QString path = settingsFilePath() + QStringLiteral(".ports.lock");
        QDir().mkpath(QFileInfo(path).absolutePath());
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~SettingsLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    int m_fd = -1;
};

} // namespace

QList<PortEntry> listPorts()
{
    QList<PortEntry> out = registeredPorts();
    const EmbeddedSettings e = loadEmbeddedSettings();
    if (e.enabled)
        out.append(PortEntry{e.comNumber, QString(), PortEntry::Virtual, QStringLiteral("Встроенная виртуальная ККТ")});
    const QDir dev(QStringLiteral("/dev"));
    for (const Family& f : families) {
        const QString prefix = QString::fromLatin1(f.prefix);
        for (const QString& name : dev.entryList({prefix + u'*'}, QDir::System | QDir::Files | QDir::Readable | QDir::Writable)) {
            bool ok = false;
            const int k = name.mid(prefix.size()).toInt(&ok);
            if (!ok || k < 0 || k >= f.count)
                continue;
            const int com = f.firstCom + k;
            if (std::any_of(out.begin(), out.end(), [com](const PortEntry& p) { return p.comNumber == com; }))
                continue;
            out.append(PortEntry{com, dev.filePath(name), PortEntry::Real, QString::fromUtf8(f.description)});
        }
    }
    std::sort(out.begin(), out.end(), [](const PortEntry& a, const PortEntry& b) { return a.comNumber < b.comNumber; });
    return out;
}

bool isVirtualPort(int comNumber)
{
    const EmbeddedSettings e = loadEmbeddedSettings();
    if (!e.enabled || e.comNumber != comNumber)
        return false;
    for (const PortEntry& p : registeredPorts())
        if (p.comNumber == comNumber)
            return false;
    return true;
}

QString devicePathOfCom(int comNumber)
{
    for (const PortEntry& p : registeredPorts())
        if (p.comNumber == comNumber)
            return p.path;
    if (isVirtualPort(comNumber))
        return {};
    for (const Family& f : families)
        if (comNumber >= f.firstCom && comNumber < f.firstCom + f.count)
            return QStringLiteral("/dev/%1%2").arg(QString::fromLatin1(f.prefix)).arg(comNumber - f.firstCom);
    return {};
}

int comOfDevicePath(const QString& path)
{
    for (const PortEntry& p : registeredPorts())
        if (p.path == path)
            return p.comNumber;
    static const QRegularExpression re(QStringLiteral("^/dev/(ttyS|ttyUSB|ttyACM)(\\d+)$"));
    const auto m = re.match(path);
    if (!m.hasMatch())
        return 0;
    for (const Family& f : families)
        if (m.captured(1) == QString::fromLatin1(f.prefix)) {
            const int k = m.captured(2).toInt();
            return k < f.count ? f.firstCom + k : 0;
        }
    return 0;
}

int registerPty(const QString& path, int preferredCom)
{
    SettingsLock lock;
    const QList<PortEntry> taken = registeredPorts();
    const EmbeddedSettings e = loadEmbeddedSettings();
    auto isFree = [&](int n) {
        if (n == e.comNumber)
            return false;
        return std::none_of(taken.begin(), taken.end(), [n](const PortEntry& p) { return p.comNumber == n; });
    };
    int com = preferredCom > 0 && isFree(preferredCom) ? preferredCom : FirstPtyCom;
    while (!isFree(com))
        ++com;
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    s.beginGroup(PortsGroup);
    // Entries of servers that are gone are cleaned up on the way.
    const QStringList keys = s.childKeys();
    for (const QString& k : keys) {
        if (k.endsWith(QStringLiteral("_pid")))
            continue;
        if (!QFile::exists(s.value(k).toString()) || !ownerAlive(s.value(k + QStringLiteral("_pid")))) {
            s.remove(k);
            s.remove(k + QStringLiteral("_pid"));
        }
    }
    s.setValue(QStringLiteral("COM%1").arg(com), path);
    s.setValue(QStringLiteral("COM%1_pid").arg(com), qint64(::getpid()));
    s.endGroup();
    s.sync();
    return com;
}

void unregisterPty(int comNumber)
{
    SettingsLock lock;
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    s.beginGroup(PortsGroup);
    s.remove(QStringLiteral("COM%1").arg(comNumber));
    s.remove(QStringLiteral("COM%1_pid").arg(comNumber));
    s.endGroup();
    s.sync();
}

namespace {

bool isRealPort(const QString& path)
{
    static const QRegularExpression re(QStringLiteral("^/dev/(ttyS|ttyUSB|ttyACM)\\d+$"));
    return re.match(path).hasMatch();
}

// A folder that exists, is ours alone and that we can write, or is made so.
bool privateDir(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && (st.st_mode & 0077) == 0 && ::access(path.constData(), W_OK | X_OK) == 0;
}

// The system's lock folder, where every user may write.
QString systemLockDir()
{
    for (const char* dir : {"/run/lock", "/var/lock"}) {
        struct stat st;
        if (::stat(dir, &st) == 0 && S_ISDIR(st.st_mode) && ::access(dir, W_OK | X_OK) == 0)
            return QString::fromLatin1(dir);
    }
    return {};
}

QString systemLockFile(const QString& devicePath)
{
    const QString dir = systemLockDir();
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/LCK..") + QFileInfo(devicePath).fileName();
}

// The pid in a lock file: ten ASCII characters and a newline (or the old 4-byte binary form);
// 0 when there is none to read, -1 when the file says nothing sensible.
qint64 lockFilePid(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = f.read(64);
    if (text.size() == 4) {
        qint32 pid;
        std::memcpy(&pid, text.constData(), 4);
        return pid > 0 ? pid : -1;
    }
    bool ok = false;
    const qint64 pid = text.trimmed().toLongLong(&ok);
    return ok && pid > 0 ? pid : -1;
}

bool processAlive(qint64 pid) { return ::kill(pid_t(pid), 0) == 0 || errno == EPERM; }

// Whether an open descriptor is the file now at the path.
bool sameFile(int fd, const QString& path)
{
    struct stat open, named;
    return ::fstat(fd, &open) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

} // namespace

QString runtimeDir()
{
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty()) {
        struct stat st;
        if (::stat(xdg.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()) {
            const QByteArray dir = xdg + "/zelmor";
            if (privateDir(dir))
                return QFile::decodeName(dir);
        }
    }
    const QByteArray tmp = QFile::encodeName(QDir::tempPath()) + "/zelmor-" + QByteArray::number(::getuid());
    if (privateDir(tmp))
        return QFile::decodeName(tmp);
    // Somebody else took that name: the user's cache folder is ours for sure.
    const QString cache = QDir::homePath() + QStringLiteral("/.cache/zelmor-runtime");
    QDir().mkpath(cache);
    return cache;
}

qint64 otherLockHolder(const QString& devicePath)
{
    if (!isRealPort(devicePath))
        return 0;
    const QString file = systemLockFile(devicePath);
    const qint64 pid = file.isEmpty() ? 0 : lockFilePid(file);
    return pid > 0 && pid != ::getpid() && processAlive(pid) ? pid : 0;
}


namespace {

// The lock file of a port: the system's for a real port, ours in the runtime folder otherwise.
QString lockFileOf(int comNumber)
{
    const QString device = devicePathOfCom(comNumber);
    const QString system = isRealPort(device) ? systemLockFile(device) : QString();
    return !system.isEmpty() ? system : runtimeDir() + QStringLiteral("/COM%1.lock").arg(comNumber);
}

// Sleeps until a port's lock may have changed hands: its file closed (a holder's lock goes with
// its descriptor, also when the holder dies) or removed (a system lock given back, or broken by
// the administrator), or the process named in a system lock ended. The folder is watched before
// the lock is tried, so a release between the try and the sleep is not missed.
class LockWatch {
public:
    explicit LockWatch(const QString& file) : m_name(QFileInfo(file).fileName().toLocal8Bit())
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                                             IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~LockWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LockWatch(const LockWatch&) = delete;
    LockWatch& operator=(const LockWatch&) = delete;
    bool ok() const { return m_fd >= 0; }

    // false at the deadline. holderPid > 0: that process's end wakes it too.
    bool wait(const QDeadlineTimer& deadline, qint64 holderPid)
    {
        int pidFd = -1;
#ifdef SYS_pidfd_open
        if (holderPid > 0)
            pidFd = int(::syscall(SYS_pidfd_open, pid_t(holderPid), 0));
#endif
        bool changed = false;
        while (!changed && !deadline.hasExpired()) {
            pollfd fds[2] = {{m_fd, POLLIN, 0}, {pidFd, POLLIN, 0}};
            const qint64 left = deadline.remainingTime();
            const int n = ::poll(fds, pidFd >= 0 ? 2 : 1, left < 0 ? -1 : int(qMin<qint64>(left, 1 << 30)));
            if (n < 0 && errno != EINTR)
                break;
            if (n <= 0)
                continue;
            if (pidFd >= 0 && fds[1].revents)
                changed = true;
            // Only the events of this port's file: the folder holds the locks of other ports.
            alignas(inotify_event) char buf[4096];
            for (ssize_t got; (got = ::read(m_fd, buf, sizeof buf)) > 0;) {
                for (ssize_t at = 0; at < got;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                    if (e->len > 0 && qstrcmp(e->name, m_name.constData()) == 0)
                        changed = true;
                    at += ssize_t(sizeof(inotify_event) + e->len);
                }
            }
        }
        if (pidFd >= 0)
            ::close(pidFd);
        return changed;
    }

private:
    QByteArray m_name;
    int m_fd = -1;
};

} // namespace

std::unique_ptr<PortLock> PortLock::acquire(int comNumber, int waitMs, int& code, QString& error)
{
    const QDeadlineTimer deadline(qMax(0, waitMs));
    const QString device = devicePathOfCom(comNumber);
    const QString file = lockFileOf(comNumber);
    LockWatch watch(file);
    const bool systemLock = isRealPort(device) && file == systemLockFile(device);
    auto busy = [&](const QString& why) {
        code = E_PORTBUSY;
        error = QStringLiteral("%1: COM%2 %3").arg(resultCodeDescription(E_PORTBUSY)).arg(comNumber).arg(why);
        return nullptr;
    };
    auto failed = [&](const QString& path) {
        code = E_PORTOPEN;
        error = QStringLiteral("%1: %2: %3").arg(resultCodeDescription(E_PORTOPEN), path, systemErrorText(errno));
        return nullptr;
    };
    if (systemLock) {
        const QByteArray name = QFile::encodeName(file);
        for (;;) {
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) {
                const QByteArray pid = QByteArray::number(qint64(::getpid())).rightJustified(10, ' ') + '\n';
                const bool written = ::write(fd, pid.constData(), size_t(pid.size())) == pid.size();
                ::close(fd);
                if (!written) {
                    ::unlink(name.constData());
                    return failed(file);
                }
                return std::unique_ptr<PortLock>(new PortLock(file, -1));
            }
            if (errno != EEXIST)
                return failed(file);
            const qint64 holder = lockFilePid(file);
            if (holder == 0 || (holder > 0 && !processAlive(holder))) {
                // The holder is gone: its lock goes (a lock that cannot be removed is not ours to take).
                if (::unlink(name.constData()) != 0 && errno != ENOENT)
                    return failed(file);
                continue;
            }
            if (deadline.hasExpired() || !watch.ok())
                return holder < 0 ? busy(QStringLiteral("заблокирован (%1)").arg(file))
                                  : busy(QStringLiteral("заблокирован процессом %1").arg(holder));
            watch.wait(deadline, holder);
        }
    }
    // The virtual port and the pseudo-terminals are the user's own. The descriptor stays open
    // while waiting: closing it would wake the other waiters for nothing.
    int fd = -1;
    for (;;) {
        // The administrator removed the file: the lock to wait for is on the next one.
        if (fd >= 0 && !sameFile(fd, file)) {
            ::close(fd);
            fd = -1;
        }
        if (fd < 0) {
            fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0)
                return failed(file);
        }
        // Other driver objects look at the lock with a shared lock of an instant before their
        // commands: a few short tries tell that from a real holder.
        bool locked = false;
        for (int attempt = 0; attempt < 5 && !locked; ++attempt) {
            locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            if (!locked)
                ::usleep(1000);
        }
        if (locked) {
            if (sameFile(fd, file))
                return std::unique_ptr<PortLock>(new PortLock(file, fd));
            // The administrator removed the file meanwhile: a lock on it holds nothing.
            ::close(fd);
            fd = -1;
            continue;
        }
        if (deadline.hasExpired() || !watch.ok()) {
            ::close(fd);
            return busy(QStringLiteral("заблокирован"));
        }
        watch.wait(deadline, 0);
    }
}

int breakPortLock(int comNumber, QString& error)
{
    const QString file = lockFileOf(comNumber);
    if (file.isEmpty())
        return 0;
    // The holder keeps a lock on a file that is no longer there: the next one makes a new one.
    if (::unlink(QFile::encodeName(file).constData()) != 0 && errno != ENOENT) {
        error = QStringLiteral("%1: %2: %3").arg(resultCodeDescription(E_PORTOPEN), file, systemErrorText(errno));
        return E_PORTOPEN;
    }
    return 0;
}

int breakAllPortLocks(QString& error)
{
    QList<int> ports;
    const QDir dir(runtimeDir());
    static const QRegularExpression lockName(QStringLiteral("^COM(\\d+)\\.lock$"));
    for (const QString& name : dir.entryList({QStringLiteral("COM*.lock")}, QDir::Files))
        if (const auto m = lockName.match(name); m.hasMatch())
            ports << m.captured(1).toInt();
    for (const PortEntry& p : listPorts())
        if (p.kind == PortEntry::Real && !ports.contains(p.comNumber))
            ports << p.comNumber;
    int result = 0;
    for (int com : ports) {
        QString why;
        if (const int rc = breakPortLock(com, why); rc != 0 && result == 0) {
            result = rc;
            error = why;
        }
    }
    return result;
}


PortLockProbe::PortLockProbe(int comNumber) : m_com(comNumber)
{
    const QString device = devicePathOfCom(comNumber);
    if (isRealPort(device)) {
        m_device = device;
        m_lckFile = QFile::encodeName(systemLockFile(device));
    } else {
        m_lockPath = QFile::encodeName(runtimeDir() + QStringLiteral("/COM%1.lock").arg(comNumber));
    }
}

PortLockProbe::~PortLockProbe()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool PortLockProbe::heldElsewhere()
{
    if (!m_device.isEmpty()) {
        struct stat st;
        // No lock file, no holder: the common case stops at one stat.
        return !m_lckFile.isEmpty() && ::stat(m_lckFile.constData(), &st) == 0 && otherLockHolder(m_device) != 0;
    }
    // The file may have been removed by an administrator and made anew by the next holder.
    if (m_fd >= 0) {
        struct stat named;
        if (::stat(m_lockPath.constData(), &named) != 0 || quint64(named.st_dev) != m_fdDevice || quint64(named.st_ino) != m_fdInode) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    if (m_fd < 0) {
        m_fd = ::open(m_lockPath.constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            return false; // never locked
        struct stat open;
        if (::fstat(m_fd, &open) != 0) {
            ::close(m_fd);
            m_fd = -1;
            return false;
        }
        m_fdDevice = quint64(open.st_dev);
        m_fdInode = quint64(open.st_ino);
    }
    if (::flock(m_fd, LOCK_SH | LOCK_NB) != 0)
        return true;
    ::flock(m_fd, LOCK_UN);
    return false;
}

bool PortLockProbe::waitFree(int waitMs)
{
    const QDeadlineTimer deadline(qMax(0, waitMs));
    LockWatch watch(lockFileOf(m_com));
    for (;;) {
        if (!heldElsewhere())
            return true;
        if (deadline.hasExpired() || !watch.ok())
            return false;
        watch.wait(deadline, m_device.isEmpty() ? 0 : otherLockHolder(m_device));
    }
}

bool PortLock::stillHeld() const
{
    if (m_remote)
        return true; // the server says so, when asked
    return m_fd >= 0 ? sameFile(m_fd, m_path) : lockFilePid(m_path) == ::getpid();
}

PortLock::~PortLock()
{
    if (m_remote)
        return;
    if (m_fd >= 0) {
        ::close(m_fd); // the file stays: removing it would race with the next holder
        return;
    }
    if (lockFilePid(m_path) == ::getpid())
        ::unlink(QFile::encodeName(m_path).constData());
}

} // namespace zelmor
