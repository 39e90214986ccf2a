#include "wizard/search/tcpdevicesearch.h"
#include "wizard/shell/ipv4.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {

constexpr int MaxSerialLength = 64;

// The text between start and the next ';' of s (trimmed); nothing when there is no ';'.
std::optional<QString> upToSemicolon(const QString& s, qsizetype start, qsizetype* end)
{
    if (start < 0 || start > s.size())
        return std::nullopt;
    const qsizetype semi = s.indexOf(u';', start);
    if (semi < 0)
        return std::nullopt;
    *end = semi;
    return s.mid(start, semi - start).trimmed();
}

} // namespace

std::optional<TTCPAnnouncement> ParseAnnouncement(const QByteArray& datagram)
{
    const QString text = QString::fromLatin1(datagram); // one character per byte
    const qsizetype sn = text.indexOf(QStringLiteral("SN"));
    if (sn < 0 || !text.contains(QStringLiteral("IP")) || !text.contains(QStringLiteral("port")))
        return std::nullopt;
    qsizetype end = 0;
    // A register without a factory number announces an empty one.
    const auto serial = upToSemicolon(text, sn + 3, &end);
    if (!serial || serial->size() > MaxSerialLength)
        return std::nullopt;
    const QString rest = text.mid(end + 1);
    const qsizetype ip = rest.indexOf(QStringLiteral("IP"));
    if (ip < 0)
        return std::nullopt;
    const auto address = upToSemicolon(rest, ip + 3, &end);
    if (!address)
        return std::nullopt;
    // Four decimal numbers only: a host-address parser would read "010" as octal or take
    // shorthand forms, and the list would show one address while the check used another.
    const auto host = NormalizeIPv4(*address);
    if (!host)
        return std::nullopt;
    // The separator may be ";" or "; ": look for "port" instead of counting characters.
    const QString tail = rest.mid(end + 1);
    const qsizetype portAt = tail.indexOf(QStringLiteral("port"));
    if (portAt < 0)
        return std::nullopt;
    bool ok = false;
    const int port = tail.mid(portAt + 5).trimmed().toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
        return std::nullopt;
    return TTCPAnnouncement{*serial, *host, port};
}

void TTCPSearchItem::SetOwner(TTCPSearchItems* owner)
{
    if (owner == FOwner)
        return;
    if (FOwner)
        FOwner->FList.removeOne(this);
    FOwner = owner;
    if (owner)
        owner->FList.append(this);
}

TTCPSearchItems::~TTCPSearchItems() { Clear(); }

TTCPSearchItem* TTCPSearchItems::Add(const QString& serial, const QString& ip, int port)
{
    auto* item = new TTCPSearchItem(serial, ip, port);
    item->FOwner = this;
    FList.append(item);
    return item;
}

void TTCPSearchItems::Clear()
{
    const QList<TTCPSearchItem*> items = std::move(FList);
    FList.clear();
    qDeleteAll(items);
}

TTCPSearchItem* TTCPSearchItems::Find(const QString& serial, const QString& ip, int port) const
{
    // Registers without a factory number differ by where they answer.
    for (TTCPSearchItem* item : FList)
        if (item->Serial() == serial && (!serial.isEmpty() || (item->IP() == ip && item->Port() == port)))
            return item;
    return nullptr;
}

void TTCPSearchItems::MoveToEnd(TTCPSearchItem* item)
{
    if (FList.removeOne(item))
        FList.append(item);
}

TTCPSearchItem* TTCPSearchItems::FindBySerial(const QString& serial) const
{
    for (TTCPSearchItem* item : FList)
        if (item->Serial() == serial)
            return item;
    return nullptr;
}

TTCPDeviceSearch::TTCPDeviceSearch(QObject* parent) : QObject(parent) {}

TTCPDeviceSearch::~TTCPDeviceSearch() { Stop(); }

void TTCPDeviceSearch::SetBindAddress(const QHostAddress& address, quint16 port)
{
    FAddress = address;
    FPort = port;
}

bool TTCPDeviceSearch::Start()
{
    Stop();
    FError.clear();
    FServer = new QUdpSocket(this);
    if (!FServer->bind(FAddress, FPort)) {
        FError = FServer->errorString();
        delete FServer;
        FServer = nullptr;
        return false;
    }
    connect(FServer, &QUdpSocket::readyRead, this, &TTCPDeviceSearch::ReadPending);
    return true;
}

void TTCPDeviceSearch::Stop()
{
    if (FServer) {
        FServer->disconnect(this);
        FServer->close();
        FServer->deleteLater();
        FServer = nullptr;
    }
    FItems.Clear();
}

bool TTCPDeviceSearch::Active() const { return FServer != nullptr; }

void TTCPDeviceSearch::ReadPending()
{
    while (FServer && FServer->hasPendingDatagrams()) {
        const QNetworkDatagram d = FServer->receiveDatagram();
        ProcessDatagram(d.data());
    }
}

void TTCPDeviceSearch::ProcessDatagram(const QByteArray& datagram)
{
    const auto a = ParseAnnouncement(datagram);
    if (!a)
        return;
    // The list keeps the devices heard last: a known one moves to the end, and a full list
    // forgets the one heard longest ago, so a flood of made-up serials cannot hide a register.
    if (TTCPSearchItem* known = FItems.Find(a->Serial, a->IP, a->Port)) {
        FItems.MoveToEnd(known);
        return;
    }
    while (FItems.Count() >= MaxItems) {
        TTCPSearchItem* oldest = FItems.Item(0);
        oldest->SetOwner(nullptr);
        Q_EMIT Forgotten(oldest);
        delete oldest;
    }
    Q_EMIT Found(FItems.Add(a->Serial, a->IP, a->Port));
}
