#pragma once
// Registers on the network announce themselves over UDP to port 16327:
// "SN:<factory number>;IP:<address>; port:<TCP port>" (";" or "; " between the parts). The
// listener lists each factory number once (a register without one: each address and port). Datagrams are untrusted: anything malformed is
// dropped, and the address must be four decimal numbers.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QUdpSocket;

struct TTCPAnnouncement {
    QString Serial;
    QString IP;
    int Port = 0;
};

// The announcement in a datagram, or nothing when it is not one.
std::optional<TTCPAnnouncement> ParseAnnouncement(const QByteArray& datagram);

class TTCPSearchItems;

class TTCPSearchItem {
public:
    QString Serial() const { return FSerial; }
    QString IP() const { return FIP; }
    int Port() const { return FPort; }
    TTCPSearchItems* Owner() const { return FOwner; }
    // Moves the item to another list (none: detached, the caller then owns it).
    void SetOwner(TTCPSearchItems* owner);

private:
    friend class TTCPSearchItems;
    TTCPSearchItem(QString serial, QString ip, int port) : FSerial(std::move(serial)), FIP(std::move(ip)), FPort(port) {}
    TTCPSearchItems* FOwner = nullptr;
    QString FSerial;
    QString FIP;
    int FPort = 0;
};

class TTCPSearchItems {
public:
    TTCPSearchItems() = default;
    ~TTCPSearchItems();
    TTCPSearchItems(const TTCPSearchItems&) = delete;
    TTCPSearchItems& operator=(const TTCPSearchItems&) = delete;

    int Count() const { return int(FList.size()); }
    TTCPSearchItem* Item(int index) const { return FList.at(index); }
    TTCPSearchItem* Add(const QString& serial, const QString& ip, int port);
    void Clear();
    TTCPSearchItem* FindBySerial(const QString& serial) const;
    // The item of the register: by its factory number, or by its address and port when it has none.
    TTCPSearchItem* Find(const QString& serial, const QString& ip, int port) const;
    void MoveToEnd(TTCPSearchItem* item);

private:
    friend class TTCPSearchItem;
    QList<TTCPSearchItem*> FList;
};

class TTCPDeviceSearch : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 16327;
    // At most this many devices are listed, those heard last: a flood cannot grow the list.
    static constexpr int MaxItems = 256;

    explicit TTCPDeviceSearch(QObject* parent = nullptr);
    ~TTCPDeviceSearch() override;

    // Where to listen (all IPv4 interfaces unless set).
    void SetBindAddress(const QHostAddress& address, quint16 port = DefaultPort);
    // Listens; false with ErrorString() when the port cannot be bound.
    bool Start();
    // Stops listening and forgets the devices found.
    void Stop();
    bool Active() const;
    QString ErrorString() const { return FError; }
    const TTCPSearchItems& Items() const { return FItems; }
    // One datagram, as if it had arrived (the socket's handler uses it too).
    void ProcessDatagram(const QByteArray& datagram);

Q_SIGNALS:
    void Found(const TTCPSearchItem* item);
    // The device heard longest ago left a full list.
    void Forgotten(const TTCPSearchItem* item);

private:
    void ReadPending();

    QUdpSocket* FServer = nullptr;
    TTCPSearchItems FItems;
    QHostAddress FAddress = QHostAddress(QHostAddress::AnyIPv4);
    quint16 FPort = DefaultPort;
    QString FError;
};
