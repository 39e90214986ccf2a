#include "zelmor/portmap.h"
#include "zelmor/driversettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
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

} // namespace zelmor
