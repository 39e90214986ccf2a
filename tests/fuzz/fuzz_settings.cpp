// The driver's settings file: whatever it holds, the loaded settings are ones the driver can use.
#include "zelmor/driversettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>

// Writes the fuzz bytes as the settings file, loads both the connection and the embedded settings,
// and traps when any loaded value lies outside what the driver can use.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    // Runs once, on the first input, and points the XDG config and data homes at the temporary
    // folder before the settings path is first asked for.
    static const bool isolated = [] {
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
        return true;
    }();
    Q_UNUSED(isolated);
    const QString path = zelmor::settingsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile f(path);
        // A file that cannot be written gives no input to test, so it is skipped instead of
        // trapped.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const zelmor::ConnectionSettings c = zelmor::loadConnectionSettings();
    const zelmor::EmbeddedSettings e = zelmor::loadEmbeddedSettings();
    // Loading must repair whatever it read. Both baud codes must map to a rate above zero, both
    // COM numbers start at 1, the TCP port stays within 1 to 65535, and the time-outs are never
    // negative.
    const bool usable = zelmor::baudRateOfCode(c.baudRate) > 0 && zelmor::baudRateOfCode(e.baudRate) > 0 && c.comNumber >= 1
                        && e.comNumber >= 1 && c.tcpPort >= 1 && c.tcpPort <= 65535 && c.timeout >= 0 && c.tcpConnectionTimeout >= 0;
    if (!usable)
        __builtin_trap();
    return 0;
}
