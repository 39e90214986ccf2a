#include "zelmor/driversettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace zelmor {

int baudRateOfCode(int code) { return code >= 0 && code < BaudRateCount ? BaudRates[code] : 0; }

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
    return QDir(base).filePath(QStringLiteral("VARNOK/Zelmor.ini"));
}


ConnectionSettings loadConnectionSettings()
{
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    ConnectionSettings c;
    const EmbeddedSettings e = loadEmbeddedSettings();
    c.comNumber = e.comNumber; // a fresh installation talks to the embedded register
    c.baudRate = e.baudRate;
    s.beginGroup(QStringLiteral("Connection"));
    c.connectionType = s.value(QStringLiteral("ConnectionType"), c.connectionType).toInt();
    c.comNumber = s.value(QStringLiteral("ComNumber"), c.comNumber).toInt();
    c.baudRate = s.value(QStringLiteral("BaudRate"), c.baudRate).toInt();
    c.timeout = s.value(QStringLiteral("Timeout"), c.timeout).toInt();
    c.ipAddress = s.value(QStringLiteral("IPAddress"), c.ipAddress).toString();
    c.computerName = s.value(QStringLiteral("ComputerName"), c.computerName).toString();
    c.useIPAddress = s.value(QStringLiteral("UseIPAddress"), c.useIPAddress).toBool();
    c.tcpPort = s.value(QStringLiteral("TCPPort"), c.tcpPort).toInt();
    c.tcpConnectionTimeout = s.value(QStringLiteral("TCPConnectionTimeout"), c.tcpConnectionTimeout).toInt();
    c.password = s.value(QStringLiteral("Password"), c.password).toInt();
    return c;
}

void saveConnectionSettings(const ConnectionSettings& c)
{
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Connection"));
    s.setValue(QStringLiteral("ConnectionType"), c.connectionType);
    s.setValue(QStringLiteral("ComNumber"), c.comNumber);
    s.setValue(QStringLiteral("BaudRate"), c.baudRate);
    s.setValue(QStringLiteral("Timeout"), c.timeout);
    s.setValue(QStringLiteral("IPAddress"), c.ipAddress);
    s.setValue(QStringLiteral("ComputerName"), c.computerName);
    s.setValue(QStringLiteral("UseIPAddress"), c.useIPAddress);
    s.setValue(QStringLiteral("TCPPort"), c.tcpPort);
    s.setValue(QStringLiteral("TCPConnectionTimeout"), c.tcpConnectionTimeout);
    s.setValue(QStringLiteral("Password"), c.password);
    s.endGroup();
    s.sync();
}

EmbeddedSettings loadEmbeddedSettings()
{
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    EmbeddedSettings e;
    s.beginGroup(QStringLiteral("Embedded"));
    e.comNumber = s.value(QStringLiteral("ComNumber"), e.comNumber).toInt();
    e.baudRate = s.value(QStringLiteral("BaudRate"), e.baudRate).toInt();
    e.enabled = s.value(QStringLiteral("Enabled"), e.enabled).toBool();
    e.dataDir = s.value(QStringLiteral("DataDir"), e.dataDir).toString();
    return e;
}

void saveEmbeddedSettings(const EmbeddedSettings& e)
{
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Embedded"));
    s.setValue(QStringLiteral("ComNumber"), e.comNumber);
    s.setValue(QStringLiteral("BaudRate"), e.baudRate);
    s.setValue(QStringLiteral("Enabled"), e.enabled);
    s.setValue(QStringLiteral("DataDir"), e.dataDir);
    s.endGroup();
    s.sync();
}

QString userDataPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString path = QDir(base).filePath(QStringLiteral("VARNOK/Zelmor"));
    QDir().mkpath(path);
    return path;
}

QString embeddedDataPath()
{
    const EmbeddedSettings e = loadEmbeddedSettings();
    if (!e.dataDir.isEmpty())
        return e.dataDir;
    return QDir(userDataPath()).filePath(QStringLiteral("vkkt"));
}

} // namespace zelmor
