#pragma once
// The virtual fast-payment provider: payments for an amount or by a static cash-register code,
// their status life, cancels and refunds, served as JSON over HTTP on a loopback address.
// The book of payments is a file of the data folder, read and written under a lock file on every
// request, so that a vkkt server and the embedded provider of a program on the same folder see
// the same payments.
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <mutex>

class QHttpServer;

namespace vkkt::payments {

// The statuses as the driver reports them.
enum Status : int {
    New = 1,            // a payment by static code, waiting for the buyer
    Created = 2,        // known to the processing
    InProgress = 3,     // the buyer is paying
    Succeeded = 4,
    Failed = 5,
    Cancelled = 6,
    PartlyRefunded = 7,
    Refunded = 8,
    Refunding = 9,
};
bool isFinal(int status);

// An answer: the HTTP status and its JSON body.
struct Reply {
    int http = 200;
    QJsonObject body;
};

class PaymentBook {
public:
    // file: where the payments are kept; empty keeps them in memory only.
    explicit PaymentBook(QString file);
    ~PaymentBook();

    // One request of the HTTP interface (path without the query).
    Reply handle(const QByteArray& method, const QString& path, const QByteArray& body);
    // A console line ("pay …"); the text to show.
    QString console(const QString& line);
    static QString consoleHelp();

private:
    struct State;
    template <class F>
    auto withState(F&& f);

    QString m_file;
    std::mutex m_mutex;
    std::unique_ptr<State> m_memory; // when there is no file
};

// The book served over HTTP on the event loop of the thread that made it.
class PaymentServer : public QObject {
    Q_OBJECT
public:
    explicit PaymentServer(std::shared_ptr<PaymentBook> book, QObject* parent = nullptr);
    ~PaymentServer() override;
    // A loopback address only; false with errorString() when the port cannot be had.
    bool listen(quint16 port, const QString& address = QStringLiteral("127.0.0.1"));
    quint16 port() const { return m_port; }
    QString url() const;
    QString errorString() const { return m_error; }

private:
    std::shared_ptr<PaymentBook> m_book;
    QHttpServer* m_http;
    quint16 m_port = 0;
    QString m_address;
    QString m_error;
};

// The provider of the embedded register: one per process, on a thread of its own (the driver's
// calls wait for its answers), its book in dataDir. Its URL, or empty with error set.
QString embeddedProviderUrl(const QString& dataDir, QString* error = nullptr);

// The ports of the embedded providers running in this process.
QList<quint16> embeddedProviderPorts();

// Where a data folder keeps its payments.
QString bookFile(const QString& dataDir);

} // namespace vkkt::payments
