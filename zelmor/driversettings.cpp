/*
 * Loads and saves the driver's settings in one INI file under the generic config location, keeping
 * each struct's defaults where a key is absent or its value unusable. The four flat groups are
 * described once in visit, which both load and save walk, so a key added there is read and written
 * alike. Logical devices are kept as a QSettings array and rebuilt on load, dropping damaged or
 * duplicate entries. The folder helpers derive the receipt database, model cache and embedded
 * register paths from the user data folder unless a setting names another.
 */
#include "zelmor/driversettings.h"
#include "zelmor/payclient.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <string_view>

namespace zelmor {

// Indexes the BaudRates table: code 6 gives 115200, while code 10 or -1 gives 0.
int baudRateOfCode(int code) { return code >= 0 && code < BaudRateCount ? BaudRates[code] : 0; }

// Linear search returning the first match; a speed outside the table, such as 14400, gives -1.
int codeOfBaudRate(int bps)
{
    for (int i = 0; i < BaudRateCount; ++i)
        if (BaudRates[i] == bps)
            return i;
    return -1;
}

QString settingsFilePath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Every load and save opens a fresh QSettings on this path, so nothing is cached between calls
    // and a save is seen by the next load.
    return QDir(base).filePath(QStringLiteral("VARNOK/Zelmor.ini"));
}


namespace {

// Each settings group listed once: load and save walk the same list.
template <class S, class F>
void visit(S& c, F&& f)
{
    // Types are compared with const removed so that load (mutable struct) and save (const struct)
    // share one list; every other type, EmbeddedSettings as used here, falls to the last branch.
    if constexpr (std::is_same_v<std::remove_const_t<S>, ConnectionSettings>) {
        f("ConnectionType", c.connectionType);
        f("ComNumber", c.comNumber);
        f("BaudRate", c.baudRate);
        f("Timeout", c.timeout);
        f("IPAddress", c.ipAddress);
        f("ComputerName", c.computerName);
        f("UseIPAddress", c.useIPAddress);
        f("TCPPort", c.tcpPort);
        f("TCPConnectionTimeout", c.tcpConnectionTimeout);
        f("Password", c.password);
    } else if constexpr (std::is_same_v<std::remove_const_t<S>, PayManSettings>) {
        f("URL", c.url);
        f("TimeoutMs", c.timeoutMs);
        f("CashRegisterCode", c.cashRegisterCode);
        f("CurrentPayment", c.currentPayment);
    } else if constexpr (std::is_same_v<std::remove_const_t<S>, DatabaseSettings>) {
        f("ReceiptDbPath", c.receiptDbPath);
        f("KeepDocuments", c.keepDocuments);
    } else {
        f("ComNumber", c.comNumber);
        f("BaudRate", c.baudRate);
        f("Enabled", c.enabled);
        f("DataDir", c.dataDir);
        f("LineSpeedModel", c.lineSpeedModel);
    }
}

// What a link can use: a value outside it (a hand-edited or damaged file) keeps the default.
bool usable(std::string_view key, int n)
{
    // The key alone decides the range, so "ComNumber" and "BaudRate" are checked alike in the
    // Connection and Embedded groups; BaudRate 12 fails because baudRateOfCode(12) is 0, and
    // TimeoutMs 50 fails its 100..600000 range.
    if (key == "BaudRate")
        return baudRateOfCode(n) > 0;
    if (key == "ComNumber")
        return n >= 1;
    if (key == "TimeoutMs")
        return n >= 100 && n <= 600000;
    if (key == "TCPPort")
        return n >= 1 && n <= 65535;
    return n >= 0; // time-outs, the password, the connection type
}

template <class S>
void load(const char* group, S& c)
{
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    s.beginGroup(QLatin1String(group));
    visit(c, [&](const char* key, auto& v) {
        using T = std::remove_reference_t<decltype(v)>;
        // An invalid QVariant means the key is absent, and the struct's default stands.
        const QVariant stored = s.value(QLatin1String(key));
        if (!stored.isValid())
            return;
        if constexpr (std::is_same_v<T, int>) {
            bool ok = false; // a damaged number keeps the default rather than becoming 0
            const int n = stored.toInt(&ok);
            if (ok && usable(key, n))
                v = n;
        } else {
            // Strings and bools are converted without any range check.
            v = stored.value<T>();
        }
    });
}

template <class S>
void save(const char* group, const S& c)
{
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    s.beginGroup(QLatin1String(group));
    // Every key of the group is written, defaults included, so the file always holds the full
    // group after a save.
    visit(c, [&](const char* key, const auto& v) { s.setValue(QLatin1String(key), v); });
    s.endGroup();
    // Flushes to disk now rather than on destruction, so another reader of the file sees the
    // change at once.
    s.sync();
}

} // namespace

ConnectionSettings loadConnectionSettings()
{
    ConnectionSettings c;
    // The embedded register's port and speed are applied first and the Connection group overrides
    // them only for keys it holds, so with no Connection group the link goes to the embedded
    // register.
    const EmbeddedSettings e = loadEmbeddedSettings();
    c.comNumber = e.comNumber; // a fresh installation talks to the embedded register
    c.baudRate = e.baudRate;
    load("Connection", c);
    return c;
}

void saveConnectionSettings(const ConnectionSettings& c) { save("Connection", c); }

EmbeddedSettings loadEmbeddedSettings()
{
    EmbeddedSettings e;
    load("Embedded", e);
    return e;
}

void saveEmbeddedSettings(const EmbeddedSettings& e) { save("Embedded", e); }

LogicalDevices loadLogicalDevices()
{
    LogicalDevices lds;
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("LogicalDevices"));
    const int n = s.beginReadArray(QStringLiteral("Device"));
    for (int i = 0; i < n; ++i) {
        s.setArrayIndex(i);
        LogicalDevice ld;
        bool ok = false;
        ld.number = s.value(QStringLiteral("Number")).toInt(&ok);
        // A damaged entry (no number, or one taken already) is dropped rather than shadowing another.
        if (!ok || ld.number < 1 || lds.indexOf(ld.number) >= 0)
            continue;
        ld.name = s.value(QStringLiteral("Name")).toString();
        // A stored port below 1 keeps the struct's default of 1.
        const int com = s.value(QStringLiteral("ComNumber"), ld.comNumber).toInt();
        ld.comNumber = com >= 1 ? com : ld.comNumber;
        const int baud = s.value(QStringLiteral("BaudRate"), ld.baudRate).toInt();
        // A speed code outside the table keeps the default code 6.
        ld.baudRate = baudRateOfCode(baud) > 0 ? baud : ld.baudRate;
        ld.computerName = s.value(QStringLiteral("ComputerName")).toString();
        // A negative stored timeout becomes 0.
        ld.timeout = qMax(0, s.value(QStringLiteral("Timeout"), ld.timeout).toInt());
        lds.items << ld;
    }
    s.endArray();
    const int active = s.value(QStringLiteral("Active"), 0).toInt();
    // An active number naming no loaded device, for instance one dropped above as a duplicate,
    // becomes 0 (none).
    lds.active = lds.indexOf(active) >= 0 ? active : 0;
    return lds;
}

void saveLogicalDevices(const LogicalDevices& lds)
{
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    // The whole group is removed first, so entries beyond the new count do not survive from a
    // longer list saved before.
    s.remove(QStringLiteral("LogicalDevices"));
    s.beginGroup(QStringLiteral("LogicalDevices"));
    s.beginWriteArray(QStringLiteral("Device"), int(lds.items.size()));
    for (int i = 0; i < lds.items.size(); ++i) {
        const LogicalDevice& ld = lds.items[i];
        s.setArrayIndex(i);
        s.setValue(QStringLiteral("Number"), ld.number);
        s.setValue(QStringLiteral("Name"), ld.name);
        s.setValue(QStringLiteral("ComNumber"), ld.comNumber);
        s.setValue(QStringLiteral("BaudRate"), ld.baudRate);
        s.setValue(QStringLiteral("ComputerName"), ld.computerName);
        s.setValue(QStringLiteral("Timeout"), ld.timeout);
    }
    s.endArray();
    s.setValue(QStringLiteral("Active"), lds.active);
    s.endGroup();
    s.sync();
}

PayManSettings loadPayManSettings()
{
    PayManSettings p;
    load("PayMan", p);
    return p;
}

void savePayManSettings(const PayManSettings& p) { save("PayMan", p); }

DatabaseSettings loadDatabaseSettings()
{
    DatabaseSettings d;
    load("Database", d);
    return d;
}

void saveDatabaseSettings(const DatabaseSettings& d) { save("Database", d); }

QString receiptDatabasePath()
{
    const DatabaseSettings d = loadDatabaseSettings();
    // With no setting the result is "<user data folder>/receipts", and the call to userDataPath
    // creates the parent folder.
    return d.receiptDbPath.isEmpty() ? QDir(userDataPath()).filePath(QStringLiteral("receipts")) : d.receiptDbPath;
}

QString userDataPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString path = QDir(base).filePath(QStringLiteral("VARNOK/Zelmor"));
    // Runs on every call; an existing folder is left alone and the result of mkpath is not
    // checked.
    QDir().mkpath(path);
    return path;
}

QString modelCachePath() { return QDir(userDataPath()).filePath(QStringLiteral("models.json")); }

QString embeddedDataPath()
{
    const EmbeddedSettings e = loadEmbeddedSettings();
    // A configured folder is returned as is, without being created.
    if (!e.dataDir.isEmpty())
        return e.dataDir;
    return QDir(userDataPath()).filePath(QStringLiteral("vkkt"));
}

} // namespace zelmor
