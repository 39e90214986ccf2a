#pragma once
// The serial ports the search tries: real ports under /dev with their USB ids from /sys, the
// embedded register's virtual port and vkkt's pseudo-terminals, each named "… (COMn)" with the
// numbers the driver uses (zelmor/portmap.h).
#include "zelmor/portmap.h"

#include <QList>
#include <QString>

struct TSerialPortRec {
    QString Name;         // "COM" + number
    QString FriendlyName; // "… (COMn)"
    QString HWStr;        // hardware id: "USB\VID_1A86&PID_7523", "VKKT\EMBEDDED", …
    int ComNumber = -1;
    QString Path;         // device path; empty for the embedded register
};

// The number between "(COM" and the next ")"; -1 for a parallel port, no "(COM", no ")" or no
// number.
int ComNumberFromFriendlyName(const QString& friendlyName);
// The 4 hex digits after "vid_" / "pid_" of the lower-cased id; 0 when absent or not hex. The
// product id is looked for only when there is a vendor id marker.
int VendorIdOf(const QString& hwStr);
int ProductIdOf(const QString& hwStr);
// Ports the search leaves alone (vendor 0x0E8D, product 0x2012: a phone's modem port).
bool IsExcludedPort(const TSerialPortRec& rec);

class TSerialPorts {
public:
    // Enumerates this machine's ports.
    void Enumerate();
    // Builds the list from port entries, reading ids and legacy-port hardware under sysRoot;
    // probeDevices also asks a legacy port's driver whether a UART is there.
    void Load(const QList<zelmor::PortEntry>& entries, const QString& sysRoot, bool probeDevices);

    int Count() const { return int(FItems.size()); }
    const TSerialPortRec& Item(int index) const { return FItems.at(index); }
    const QList<TSerialPortRec>& Items() const { return FItems; }
    int IndexOfComNumber(int comNumber) const;
    void Clear() { FItems.clear(); }

private:
    QList<TSerialPortRec> FItems;
};
