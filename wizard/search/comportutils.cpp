/*
 * Turns zelmor's port entries into the search's port list, reading the hardware behind each tty
 * under a sysfs root. Virtual and pseudo-terminal entries get fixed hardware ids. ttyS ports are
 * kept only when legacyPortPresent finds hardware, and other real ports take their product name
 * and USB ids from the nearest USB device folder. Each friendly name carries the entry's COM
 * number, which is parsed back, and entries whose number comes out negative are logged but not
 * listed.
 */
#include "wizard/search/comportutils.h"
#include "driver/logfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Reads at most 4 characters after the first marker as hex: in "usb\vid_1a86&pid_7523", "vid_"
// gives 0x1A86; a missing marker or non-hex text gives 0.
int hexAfter(const QString& lower, const QString& marker, int from = 0)
{
    const int i = lower.indexOf(marker, from);
    if (i < 0)
        return 0;
    bool ok = false;
    const int v = lower.mid(i + marker.size(), 4).toInt(&ok, 16);
    return ok ? v : 0;
}

QString readSysText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.read(256)).trimmed();
}

// The USB device above a tty in /sys: the nearest folder with idVendor and idProduct.
QString usbDeviceDir(const QString& sysRoot, const QString& ttyName)
{
    // The device link is resolved to its real folder; when it does not exist the path is empty and
    // the loop below never runs.
    QString dir = QFileInfo(QDir(sysRoot).filePath(QStringLiteral("class/tty/%1/device").arg(ttyName))).canonicalFilePath();
    const QString root = QFileInfo(sysRoot).canonicalFilePath();
    // Climbs one parent at a time and stops on reaching or leaving the canonical root, so it never
    // looks above sysRoot.
    while (!dir.isEmpty() && dir.startsWith(root) && dir != root) {
        if (QFile::exists(dir + QStringLiteral("/idVendor")) && QFile::exists(dir + QStringLiteral("/idProduct")))
            return dir;
        dir = QFileInfo(dir).path();
    }
    return {};
}

// A legacy port is listed only when hardware stands behind it.
bool legacyPortPresent(const QString& sysRoot, const QString& ttyName, const QString& devPath, bool probe)
{
    if (!QFileInfo::exists(QDir(sysRoot).filePath(QStringLiteral("class/tty/%1/device/driver").arg(ttyName))))
        return false;
    if (!probe)
        return true;
    // Opened non-blocking and without becoming the controlling terminal, so the probe neither
    // waits for modem lines nor takes over the tty.
    const int fd = ::open(QFile::encodeName(devPath).constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    serial_struct info{};
    // A port whose TIOCGSERIAL query fails still counts as present; only a reported PORT_UNKNOWN
    // type hides it.
    const bool known = ::ioctl(fd, TIOCGSERIAL, &info) != 0 || info.type != PORT_UNKNOWN;
    ::close(fd);
    return known;
}

} // namespace

int ComNumberFromFriendlyName(const QString& friendlyName)
{
    // Any "(LPT" wins, even in a name that also has "(COM". Example: "USB Serial (COM3)" gives the
    // text "3" between start and ")", so the number 3.
    if (friendlyName.contains(QStringLiteral("(LPT")))
        return -1;
    const int open = friendlyName.indexOf(QStringLiteral("(COM"));
    if (open < 0)
        return -1;
    const int start = open + 4;
    const int close = friendlyName.indexOf(u')', start);
    if (close < 0)
        return -1;
    bool ok = false;
    const int n = friendlyName.mid(start, close - start).toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

int VendorIdOf(const QString& hwStr) { return hexAfter(hwStr.toLower(), QStringLiteral("vid_")); }

int ProductIdOf(const QString& hwStr)
{
    const QString lower = hwStr.toLower();
    if (!lower.contains(QStringLiteral("vid_")))
        return 0;
    return hexAfter(lower, QStringLiteral("pid_"));
}

// Either id alone is enough to exclude a port.
bool IsExcludedPort(const TSerialPortRec& rec) { return VendorIdOf(rec.HWStr) == 0x0E8D || ProductIdOf(rec.HWStr) == 0x2012; }

void TSerialPorts::Enumerate() { Load(zelmor::listPorts(), QStringLiteral("/sys"), true); }

void TSerialPorts::Load(const QList<zelmor::PortEntry>& entries, const QString& sysRoot, bool probeDevices)
{
    FItems.clear();
    TLogFile& log = GlobalLogger();
    log.Debug(QStringLiteral("EnumPorts"));
    for (const zelmor::PortEntry& e : entries) {
        TSerialPortRec rec;
        rec.Path = e.path;
        const QString tty = QFileInfo(e.path).fileName();
        QString title;
        switch (e.kind) {
        case zelmor::PortEntry::Virtual:
            title = QStringLiteral("Встроенная виртуальная ККТ");
            rec.HWStr = QStringLiteral("VKKT\\EMBEDDED");
            break;
        case zelmor::PortEntry::Pty:
            title = QStringLiteral("Виртуальная ККТ vkkt, псевдотерминал %1").arg(e.path);
            rec.HWStr = QStringLiteral("VKKT\\PTY");
            break;
        case zelmor::PortEntry::Real:
            if (tty.startsWith(QStringLiteral("ttyS"))) {
                // Absent legacy ports are skipped before logging, so they leave no trace in the
                // log.
                if (!legacyPortPresent(sysRoot, tty, e.path, probeDevices))
                    continue;
                title = e.description;
                rec.HWStr = QStringLiteral("SERIAL\\%1").arg(tty.toUpper());
            } else {
                const QString usb = usbDeviceDir(sysRoot, tty);
                const QString product = usb.isEmpty() ? QString() : readSysText(usb + QStringLiteral("/product"));
                // Without a USB folder or a product file, the entry's own description is the
                // title.
                title = product.isEmpty() ? e.description : product;
                if (!usb.isEmpty())
                    rec.HWStr = QStringLiteral("USB\\VID_%1&PID_%2")
                                    .arg(readSysText(usb + QStringLiteral("/idVendor")).toUpper(),
                                         readSysText(usb + QStringLiteral("/idProduct")).toUpper());
                else
                    rec.HWStr = QStringLiteral("SERIAL\\%1").arg(tty.toUpper());
            }
            break;
        }
        rec.FriendlyName = QStringLiteral("%1 (COM%2)").arg(title).arg(e.comNumber);
        // Parsing the number back from the name means a negative COM number, or a title containing
        // "(LPT", yields -1.
        rec.ComNumber = ComNumberFromFriendlyName(rec.FriendlyName);
        rec.Name = QStringLiteral("COM%1").arg(rec.ComNumber);
        log.Debug(QStringLiteral("  %1").arg(rec.Name));
        log.Debug(QStringLiteral("  %1").arg(rec.FriendlyName));
        log.Debug(QStringLiteral("  %1").arg(rec.HWStr));
        log.Debug(QStringLiteral("  vid=%1 pid=%2")
                      .arg(VendorIdOf(rec.HWStr), 4, 16, QLatin1Char('0'))
                      .arg(ProductIdOf(rec.HWStr), 4, 16, QLatin1Char('0')));
        log.Debug(QStringLiteral("----------------"));
        if (rec.ComNumber >= 0)
            FItems.append(rec);
    }
}

int TSerialPorts::IndexOfComNumber(int comNumber) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems.at(i).ComNumber == comNumber)
            return i;
    return -1;
}
