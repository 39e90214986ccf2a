#pragma once
// The driver's own settings file: connection settings, the embedded register's port and the
// COM-number map of pseudo-terminals. A new driver object loads them.
#include <QList>
#include <QString>

namespace zelmor {

// Link speeds by BaudRate code.
constexpr int BaudRates[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
constexpr int BaudRateCount = 10;
// Bits per second of a BaudRate code; 0 for an unknown code.
int baudRateOfCode(int code);
// The code of a speed in bits per second; -1 when the speed is not in the table.
int codeOfBaudRate(int bps);

struct ConnectionSettings {
    int connectionType = 0; // 0 serial (the embedded register sits on a serial port), 6 TCP
    static bool knownConnectionType(int type) { return type == 0 || type == 6; }
    int comNumber = 99;
    int baudRate = 6; // code: 115200
    int timeout = 1000; // ms, one command
    QString ipAddress = QStringLiteral("127.0.0.1");
    QString computerName;
    bool useIPAddress = true;
    int tcpPort = 7778;
    int tcpConnectionTimeout = 2000; // ms
    int password = 30;
};

struct EmbeddedSettings {
    int comNumber = 99;  // the virtual serial port of the embedded register
    int baudRate = 6;    // a fresh driver's speed: the register's own port speed from the factory
    bool enabled = true;
    QString dataDir;     // empty: the user data folder
    // Answers take the time their bytes would take on a wire at the port's speed (ten bits a
    // byte), so that a link test measures something; off, the register answers at once.
    bool lineSpeedModel = true;
};

// A named connection profile.
struct LogicalDevice {
    int number = 0;      // unique, given when added
    QString name;
    int comNumber = 1;
    int baudRate = 6;    // code
    QString computerName;
    int timeout = 1000;  // ms
};

struct LogicalDevices {
    QList<LogicalDevice> items; // in the order they were added
    int active = 0;             // the number of the active one; 0: none
    int indexOf(int number) const
    {
        for (int i = 0; i < items.size(); ++i)
            if (items[i].number == number)
                return i;
        return -1;
    }
};

// "Доп. параметры - БД чеков": where the receipt database lives; empty: the user data folder.
struct DatabaseSettings {
    QString receiptDbPath;
    // Every document made or read through the driver kept as it passes. It costs quiet reads of
    // the FN after those commands (the caller's exchange and properties stay as they were).
    bool keepDocuments = true;
};

QString settingsFilePath();
ConnectionSettings loadConnectionSettings();
void saveConnectionSettings(const ConnectionSettings& s);
EmbeddedSettings loadEmbeddedSettings();
void saveEmbeddedSettings(const EmbeddedSettings& s);
LogicalDevices loadLogicalDevices();
void saveLogicalDevices(const LogicalDevices& lds);
DatabaseSettings loadDatabaseSettings();
void saveDatabaseSettings(const DatabaseSettings& s);
// The receipt database's folder: the setting, or "receipts" in the user data folder.
QString receiptDatabasePath();

// The user data folder ("…/VARNOK/Zelmor"), created when missing; follows XDG_DATA_HOME.
QString userDataPath();
// The models of the registers the driver has learned (see modelparams.h).
QString modelCachePath();
// Where the embedded register keeps its state.
QString embeddedDataPath();

} // namespace zelmor
