#pragma once
// COM numbers and device paths: real ports under /dev, the embedded register's virtual port and
// the pseudo-terminals of vkkt servers, in one map shared by the driver and the wizard.
#include <QList>
#include <QString>

namespace zelmor {

struct PortEntry {
    enum Kind { Real, Virtual, Pty };
    int comNumber = 0;
    QString path;       // device path; empty for the virtual port
    Kind kind = Real;
    QString description;
};

// ttyS<k> is COM k+1, ttyUSB<k> COM 33+k, ttyACM<k> COM 65+k; pseudo-terminals registered by
// vkkt take their own numbers from 100 up. Registered ports take precedence.
QList<PortEntry> listPorts();
// The device path of a COM number; empty when the number is the virtual port or unknown.
QString devicePathOfCom(int comNumber);
int comOfDevicePath(const QString& path); // 0 when the path is not a known port
bool isVirtualPort(int comNumber);

// A server's pseudo-terminal: registered under a free number (returned), removed on exit.
int registerPty(const QString& path, int preferredCom = 0);
void unregisterPty(int comNumber);

} // namespace zelmor
