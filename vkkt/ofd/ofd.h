#pragma once
// The virtual OFD and the register's link to it. While the register has an OFD server and port
// (table 19) and the link is up, the documents of the FN's queue are sent in the order they were
// made; the OFD answers each with a ticket (its time and the OFD's fiscal sign) once the link's
// delay has passed, and the FN counts the document confirmed. The link can be down, slow (a long
// delay) or the OFD can refuse with an error code; table 20 shows the state and a log of the
// exchange as the register writes it. Tickets are kept with the device state.
#include "vkkt/core/device.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

namespace vkkt {

class FiscalStorage;

struct OfdTicket {
    QDateTime time;
    QByteArray fiscalSign; // the OFD's fiscal sign
};

class OfdModel : public DeviceModule {
public:
    // Bits of the exchange status.
    enum ExchangeBits {
        TransportUp = 0x01,
        MessageWaiting = 0x02,
        AwaitingAnswer = 0x04,
    };
    // Bytes of the OFD's fiscal sign in a ticket.
    static constexpr int TicketSignSize = 18;
    // Lines of the exchange log in table 20 (fields 8 to 17).
    static constexpr int LogLines = 10;

    explicit OfdModel(Device& device) : m_device(device) {}

    QString key() const override { return QStringLiteral("ofd"); }
    void reset(const ModelProfile& profile) override;
    QJsonValue save() const override;
    void load(const QJsonValue& value) override;

    // The link, set from the console and by tests (kept with the state).
    bool linkUp() const { return m_linkUp; }
    void setLinkUp(bool up);
    qint64 delayMs() const { return m_delayMs; }
    void setDelayMs(qint64 ms) { m_delayMs = qMax<qint64>(0, ms); m_device.markDirty(); }
    // The OFD's answer to every document: 0 tickets; 1..6 its error code.
    int refusal() const { return m_refusal; }
    void setRefusal(int code);

    // Delivers what is due; the FN commands call it first, as a register exchanges in the
    // background.
    void exchange();
    // The OFD's tickets for every document up to and including number (the console's hand).
    void confirm(quint32 upTo);
    // The exchange status bits for the FN's queue as it stands.
    int exchangeStatus() const;
    // The ticket of a confirmed document; false for one not (yet) confirmed.
    bool ticket(quint32 number, OfdTicket& t) const;
    QStringList log() const { return m_log; }

private:
    FiscalStorage* fn() const;
    bool serverSet() const;
    void followFn();
    void addLog(const QString& line);
    void updateTable();
    QByteArray ticketSign(quint32 number, const QDateTime& time) const;

    // Documents from..to confirmed at one answer of the OFD.
    struct Batch {
        quint32 from = 0, to = 0;
        QDateTime time;
    };

    Device& m_device;
    bool m_linkUp = true;
    qint64 m_delayMs = 3000;
    int m_refusal = 0;
    QString m_fnSerial; // the FN the tickets belong to
    QVector<Batch> m_batches;
    QStringList m_log;
    int m_attempts = 0;
    quint32 m_refusedDocument = 0; // the document the OFD last refused (logged once)
};

void registerOfdCommands(Device& d);

} // namespace vkkt
