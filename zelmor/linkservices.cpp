// What the driver does about its links by itself, sending no command of its own: the logical
// devices (named connection profiles), the search for a register on every port and speed, and
// the ping of a host.
#include "protocol/resultcodes.h"
#include "protocol/wire.h"
#include "zelmor/links.h"
#include "zelmor/portmap.h"
#include "zelmor/zelmor.h"
#include "zelmor/callwaiter.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zelmor {

using P = PropId;

// ---- logical devices ----

void Zelmor::showLD(const LogicalDevices& lds, int index)
{
    store(P::LDCount, int(lds.items.size()));
    if (index < 0 || index >= lds.items.size())
        return;
    const LogicalDevice& ld = lds.items[index];
    store(P::LDIndex, index);
    store(P::LDNumber, ld.number);
    store(P::LDName, ld.name);
    store(P::LDComNumber, ld.comNumber);
    store(P::LDBaudrate, ld.baudRate);
    store(P::LDComputerName, ld.computerName);
    store(P::LDTimeout, ld.timeout);
}

int Zelmor::ldFromProperties(LogicalDevice& ld)
{
    // What a link could not use is refused here, not when the profile is made active.
    if (LDComNumber() < 1 || LDComNumber() > 256)
        return setResult(E_BADPARAM, QStringLiteral("%1: LDComNumber %2").arg(resultCodeDescription(E_BADPARAM)).arg(LDComNumber()));
    if (baudRateOfCode(LDBaudrate()) == 0)
        return setResult(E_BADPARAM, QStringLiteral("%1: LDBaudrate %2").arg(resultCodeDescription(E_BADPARAM)).arg(LDBaudrate()));
    if (LDTimeout() < 0)
        return setResult(E_BADPARAM, QStringLiteral("%1: LDTimeout %2").arg(resultCodeDescription(E_BADPARAM)).arg(LDTimeout()));
    ld.name = LDName();
    ld.comNumber = LDComNumber();
    ld.baudRate = LDBaudrate();
    ld.computerName = LDComputerName();
    ld.timeout = LDTimeout();
    return 0;
}

int Zelmor::logicalDeviceCall(MethodId id)
{
    LogicalDevices lds = loadLogicalDevices();
    auto notFound = [this](const char* what, int n) {
        return setResult(E_LDNOTFOUND, QStringLiteral("%1: %2 %3").arg(resultCodeDescription(E_LDNOTFOUND), QLatin1String(what)).arg(n));
    };
    const int byNumber = lds.indexOf(LDNumber());
    switch (id) {
    case MethodId::AddLD: {
        LogicalDevice ld;
        if (const int rc = ldFromProperties(ld); rc != 0)
            return rc;
        for (const LogicalDevice& other : lds.items)
            ld.number = qMax(ld.number, other.number);
        ++ld.number;
        lds.items << ld;
        saveLogicalDevices(lds);
        showLD(lds, int(lds.items.size()) - 1);
        return setResult(0);
    }
    case MethodId::DeleteLD:
        if (byNumber < 0)
            return notFound("LDNumber", LDNumber());
        lds.items.removeAt(byNumber);
        if (lds.indexOf(lds.active) < 0)
            lds.active = 0;
        saveLogicalDevices(lds);
        showLD(lds, -1);
        return setResult(0);
    case MethodId::SetParamLD: {
        if (byNumber < 0)
            return notFound("LDNumber", LDNumber());
        LogicalDevice& ld = lds.items[byNumber];
        if (const int rc = ldFromProperties(ld); rc != 0)
            return rc;
        saveLogicalDevices(lds);
        if (ld.number == lds.active)
            activateLD(ld);
        return setResult(0);
    }
    case MethodId::GetParamLD:
        if (byNumber < 0)
            return notFound("LDNumber", LDNumber());
        showLD(lds, byNumber);
        return setResult(0);
    case MethodId::SetActiveLD:
        if (byNumber < 0)
            return notFound("LDNumber", LDNumber());
        lds.active = lds.items[byNumber].number;
        saveLogicalDevices(lds);
        activateLD(lds.items[byNumber]);
        showLD(lds, byNumber);
        return setResult(0);
    case MethodId::GetActiveLD: {
        const int i = lds.indexOf(lds.active);
        if (i < 0) {
            showLD(lds, -1);
            return setResult(E_LDNOTFOUND, QStringLiteral("%1: нет активного ЛУ").arg(resultCodeDescription(E_LDNOTFOUND)));
        }
        showLD(lds, i);
        return setResult(0);
    }
    case MethodId::GetCountLD:
        showLD(lds, -1);
        return setResult(0);
    case MethodId::EnumLD:
        if (LDIndex() < 0 || LDIndex() >= lds.items.size()) {
            showLD(lds, -1);
            return notFound("LDIndex", LDIndex());
        }
        showLD(lds, LDIndex());
        return setResult(0);
    default:
        return setResult(E_NOTSUPPORTED);
    }
}

void Zelmor::activateLD(const LogicalDevice& ld)
{
    // The profile becomes the connection: this object's and the next one's. A profile with a
    // computer is a register behind the port server there (remote mode, as ServerConnect); one
    // without is a port of this computer.
    ConnectionSettings s = connectionSettings();
    s.comNumber = ld.comNumber;
    s.baudRate = ld.baudRate;
    s.computerName = ld.computerName.trimmed();
    s.timeout = ld.timeout;
    if (!s.computerName.isEmpty()) {
        s.connectionType = 6;
        s.useIPAddress = false;
    } else {
        s.connectionType = 0;
    }
    applyConnectionSettings(s);
    saveConnectionSettings(s);
}

// ---- device search ----

int Zelmor::findDevice()
{
    // The search opens links of its own; the embedded register takes one link at a time.
    disconnectLink();
    QList<int> ports{ComNumber()};
    for (const PortEntry& e : listPorts())
        if (!ports.contains(e.comNumber))
            ports << e.comNumber;
    QList<int> speeds{BaudRate()};
    for (int code = BaudRateCount - 1; code >= 0; --code)
        if (!speeds.contains(code))
            speeds << code;
    static const QByteArray probe = wire::encodeCommand(methodInfo(MethodId::GetDeviceMetrics), 0, FieldValues());
    ConnectionSettings s = connectionSettings();
    s.connectionType = 0;
    s.timeout = FindTimeoutMs;
    // Progress: one step per port and speed tried or passed over.
    const int steps = int(ports.size() * speeds.size());
    int portIndex = 0;
    for (int com : ports) {
        int done = portIndex++ * int(speeds.size());
        reportProgress(done, steps);
        if (com < 1 || (devicePathOfCom(com).isEmpty() && !isVirtualPort(com)))
            continue;
        // A port another program holds is not ours to try.
        if (PortLockProbe(com).heldElsewhere())
            continue;
        s.comNumber = com;
        for (int code : speeds) {
            if (baudRateOfCode(code) == 0)
                continue;
            s.baudRate = code;
            reportProgress(done++, steps);
            auto link = makeLink(s, 1, 1);
            QString error;
            if (link->open(error) != 0)
                break; // the port itself cannot be had: no speed will do
            QByteArray answer;
            if (link->exchange(probe, answer, s.timeout, error) == 0 && !answer.isEmpty()) {
                setConnectionType(0);
                setComNumber(com);
                setBaudRate(code);
                return setResult(0);
            }
        }
    }
    return setResult(E_DEVICENOTFOUND);
}

// ---- ping ----

namespace {

quint16 internetChecksum(const QByteArray& data)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i + 1 < data.size(); i += 2)
        sum += (quint8(data[i]) << 8) | quint8(data[i + 1]);
    if (data.size() % 2)
        sum += quint8(data.back()) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

// One echo request over an ICMP socket: the unprivileged datagram kind, else a raw one. The
// round trip in ms, -1 when no answer came in time, -2 when no ICMP socket may be had here.
int icmpEcho(const QHostAddress& host, int timeoutMs)
{
    const bool v6 = host.protocol() == QAbstractSocket::IPv6Protocol;
    const int family = v6 ? AF_INET6 : AF_INET;
    const int proto = v6 ? int(IPPROTO_ICMPV6) : int(IPPROTO_ICMP);
    int fd = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, proto);
    const bool raw = fd < 0;
    if (raw)
        fd = ::socket(family, SOCK_RAW | SOCK_CLOEXEC, proto);
    if (fd < 0)
        return -2;
    const quint16 ident = quint16(::getpid());
    QByteArray packet(16, '\0');
    packet[0] = char(v6 ? 128 : 8); // echo request
    packet[4] = char(ident >> 8);
    packet[5] = char(ident);
    packet[7] = 1; // sequence
    if (!v6) { // the system sums ICMPv6 itself
        const quint16 sum = internetChecksum(packet);
        packet[2] = char(sum >> 8);
        packet[3] = char(sum);
    }
    sockaddr_storage to{};
    socklen_t toLen = 0;
    if (v6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&to);
        a->sin6_family = AF_INET6;
        const Q_IPV6ADDR ip = host.toIPv6Address();
        memcpy(&a->sin6_addr, &ip, 16);
        toLen = sizeof(sockaddr_in6);
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&to);
        a->sin_family = AF_INET;
        a->sin_addr.s_addr = htonl(host.toIPv4Address());
        toLen = sizeof(sockaddr_in);
    }
    QElapsedTimer t;
    t.start();
    int result = -1;
    if (::sendto(fd, packet.constData(), size_t(packet.size()), 0, reinterpret_cast<sockaddr*>(&to), toLen) < 0) {
        result = errno == EPERM || errno == EACCES ? -2 : -1;
    } else {
        char buf[1500];
        while (t.elapsed() < timeoutMs) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, int(qMax<qint64>(1, timeoutMs - t.elapsed()))) <= 0)
                break;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                continue;
            // A raw IPv4 socket hands the IP header too; a datagram socket only the ICMP message.
            qsizetype at = 0;
            if (raw && !v6)
                at = (quint8(buf[0]) & 0x0F) * 4;
            if (n < at + 8)
                continue;
            const quint8 type = quint8(buf[at]);
            const bool reply = v6 ? type == 129 : type == 0;
            // A raw socket sees every echo reply of the machine; a datagram socket only its own.
            const bool ours = !raw || (quint8(buf[at + 4]) == quint8(ident >> 8) && quint8(buf[at + 5]) == quint8(ident));
            if (reply && ours) {
                result = int(t.elapsed());
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

} // namespace

int Zelmor::ping()
{
    const QString url = URL().trimmed();
    // An address, a host name or a URL whose host is wanted.
    QString host = url;
    if (const int scheme = host.indexOf(QStringLiteral("://")); scheme >= 0)
        host = host.mid(scheme + 3);
    host = host.section(u'/', 0, 0);
    if (host.startsWith(u'[')) // [::1]:port
        host = host.mid(1).section(u']', 0, 0);
    else if (host.count(u':') == 1)
        host = host.section(u':', 0, 0);
    if (host.isEmpty())
        return setResult(E_BADPARAM, QStringLiteral("%1: URL пуст").arg(resultCodeDescription(E_BADPARAM)));
    QHostAddress address(host);
    if (address.isNull()) {
        const QHostInfo info = QHostInfo::fromName(host);
        if (info.addresses().isEmpty())
            return setResult(E_PINGFAILED, QStringLiteral("%1: имя %2 не найдено").arg(resultCodeDescription(E_PINGFAILED), host));
        address = info.addresses().constFirst();
    }
    const int timeoutMs = qBound(100, Timeout(), 10000);
    int ms = icmpEcho(address, timeoutMs);
    if (ms == -2) {
        // No ICMP socket for this process: the system's program, which has the right to one.
        const QString program = QStandardPaths::findExecutable(QStringLiteral("ping"));
        if (program.isEmpty())
            return setResult(E_NOTSUPPORTED, QStringLiteral("%1: пинг недоступен (нет ICMP-сокета и программы ping)")
                                                 .arg(resultCodeDescription(E_NOTSUPPORTED)));
        QProcess p;
        p.start(program, {QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"),
                          QString::number(qMax(1, timeoutMs / 1000)), address.toString()});
        if (!p.waitForFinished(timeoutMs + 2000)) {
            p.kill();
            p.waitForFinished(1000);
        }
        static const QRegularExpression timeRe(QStringLiteral("time[=<]([0-9.]+)"));
        const auto m = timeRe.match(QString::fromLocal8Bit(p.readAllStandardOutput()));
        ms = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && m.hasMatch() ? int(m.captured(1).toDouble()) : -1;
    }
    store(P::PingResult, ms >= 0 ? 0 : 1);
    store(P::PingTime, qMax(0, ms));
    if (ms < 0)
        return setResult(E_PINGFAILED, QStringLiteral("%1: %2").arg(resultCodeDescription(E_PINGFAILED), address.toString()));
    return setResult(0);
}

} // namespace zelmor
