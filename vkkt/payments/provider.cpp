/*
 * Simulates an HTTP payment service. PaymentBook keeps payments and static cash-register codes in
 * a State. That State stays in memory when no file is given; otherwise it is read from a JSON file
 * under a lock file on every call and written back only when a call changed it. handle maps /v1
 * paths (codes, payments, one payment's status, cancel, refunds) to JSON replies with HTTP codes,
 * and console works on the same book from a text console. Payments advance through step, either on
 * each status GET or by console command. PaymentServer feeds every HTTP request into handle on
 * loopback; embeddedProviderUrl starts one such server per data directory on its own thread and
 * caches its URL.
 */
#include "vkkt/payments/provider.h"
#include "vkkt/core/storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QMap>
#include <QRandomGenerator>
#include <QThread>
#include <QUrl>

#include <functional>
#include <future>

namespace vkkt::payments {

bool isFinal(int status)
{
    // PartlyRefunded is not final: further refunds are still accepted from it.
    return status == Succeeded || status == Failed || status == Cancelled || status == Refunded;
}

namespace {

// Amounts are kopecks; a payment is at most what the driver's amounts can hold.
constexpr qint64 MaxAmount = 1099511627700LL;
// The book keeps this many payments; the oldest go first.
constexpr int MaxPayments = 10000;
// Upper bound on the length of clientPaymentId.
constexpr int MaxIdLength = 64;
const QString QrBase = QStringLiteral("https://qr.vkkt.test/");

struct Payment {
    QString id, clientId, code;
    qint64 amount = 0, refunded = 0, pending = 0; // pending: a refund being made
    int status = Created;
};

// Example: 12345 gives "123.45" and 7 gives "0.07".
QString money(qint64 kopecks) { return QStringLiteral("%1.%2").arg(kopecks / 100).arg(kopecks % 100, 2, 10, QChar(u'0')); }

QJsonObject toJson(const Payment& p)
{
    // The QR link carries the payment id and the amount in rubles with kopecks.
    QJsonObject o{{QStringLiteral("paymentId"), p.id},
                  {QStringLiteral("clientPaymentId"), p.clientId},
                  {QStringLiteral("status"), p.status},
                  {QStringLiteral("final"), isFinal(p.status)},
                  {QStringLiteral("amount"), p.amount},
                  {QStringLiteral("refunded"), p.refunded},
                  {QStringLiteral("qr"), QrBase + QStringLiteral("pay/") + p.id + QStringLiteral("?sum=") + money(p.amount)}};
    if (!p.code.isEmpty())
        o.insert(QStringLiteral("cashRegisterCode"), p.code);
    // "refunding" appears only while a refund amount is pending.
    if (p.pending)
        o.insert(QStringLiteral("refunding"), p.pending);
    return o;
}

Reply error(int http, const char* code, const QString& message)
{
    return {http, QJsonObject{{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), QLatin1String(code)}, {QStringLiteral("message"), message}}}}};
}

// One step of the payment's life as the processing moves it.
bool step(Payment& p)
{
    // Moves New→Created→InProgress→Succeeded. Refunding adds the pending sum: amount 1000,
    // refunded 300, pending 700 gives 1000 and Refunded, while pending 200 gives 500 and
    // PartlyRefunded. Every other status returns false.
    switch (p.status) {
    case New: p.status = Created; return true;
    case Created: p.status = InProgress; return true;
    case InProgress: p.status = Succeeded; return true;
    case Refunding:
        p.refunded += p.pending;
        p.pending = 0;
        p.status = p.refunded >= p.amount ? Refunded : PartlyRefunded;
        return true;
    default: return false;
    }
}

// A whole number of kopecks in 1..MaxAmount, or -1.
qint64 amountOf(const QJsonObject& o)
{
    const QJsonValue v = o.value(QStringLiteral("amount"));
    if (!v.isDouble())
        return -1;
    const double d = v.toDouble();
    // The integer round-trip rejects fractions such as 10.5; the bounds reject 0, negatives and
    // sums above MaxAmount.
    if (d < 1 || d > double(MaxAmount) || d != double(qint64(d)))
        return -1;
    return qint64(d);
}

} // namespace

struct PaymentBook::State {
    QList<Payment> payments;
    QStringList codes;
    qint64 next = 1;
    bool autoSteps = true;    // every status request moves the payment one step
    bool holdRefunds = false; // refunds wait in status 9 for a step

    // Linear search over the book; the pointer stays valid only until payments changes.
    Payment* find(const QString& id)
    {
        for (Payment& p : payments)
            if (p.id == id)
                return &p;
        return nullptr;
    }
    QString newId(const char* prefix)
    {
        // Builds the prefix, a six-digit zero-padded counter and four random hex digits, all
        // uppercased, e.g. PAY000042-1A2F; next is saved, so the counter continues across loads.
        const qint64 n = next++;
        return QStringLiteral("%1%2-%3")
            .arg(QLatin1String(prefix))
            .arg(n, 6, 10, QChar(u'0'))
            .arg(QRandomGenerator::global()->bounded(0x10000), 4, 16, QChar(u'0'))
            .toUpper();
    }

    QByteArray save() const
    {
        QJsonArray ps;
        for (const Payment& p : payments)
            ps.append(QJsonObject{{QStringLiteral("id"), p.id},
                                  {QStringLiteral("client"), p.clientId},
                                  {QStringLiteral("code"), p.code},
                                  {QStringLiteral("amount"), p.amount},
                                  {QStringLiteral("refunded"), p.refunded},
                                  {QStringLiteral("pending"), p.pending},
                                  {QStringLiteral("status"), p.status}});
        return QJsonDocument(QJsonObject{{QStringLiteral("next"), next},
                                         {QStringLiteral("auto"), autoSteps},
                                         {QStringLiteral("holdRefunds"), holdRefunds},
                                         {QStringLiteral("codes"), QJsonArray::fromStringList(codes)},
                                         {QStringLiteral("payments"), ps}})
            .toJson(QJsonDocument::Compact);
    }
    bool load(const QByteArray& data)
    {
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(data, &pe);
        if (pe.error != QJsonParseError::NoError || !doc.isObject())
            return false;
        const QJsonObject o = doc.object();
        // The counter never restarts below 1.
        next = qMax<qint64>(1, o.value(QStringLiteral("next")).toInteger(1));
        autoSteps = o.value(QStringLiteral("auto")).toBool(true);
        holdRefunds = o.value(QStringLiteral("holdRefunds")).toBool(false);
        codes.clear();
        for (const QJsonValue& c : o.value(QStringLiteral("codes")).toArray())
            codes << c.toString();
        payments.clear();
        for (const QJsonValue& v : o.value(QStringLiteral("payments")).toArray()) {
            const QJsonObject po = v.toObject();
            Payment p;
            p.id = po.value(QStringLiteral("id")).toString();
            p.clientId = po.value(QStringLiteral("client")).toString();
            p.code = po.value(QStringLiteral("code")).toString();
            p.amount = po.value(QStringLiteral("amount")).toInteger();
            p.refunded = po.value(QStringLiteral("refunded")).toInteger();
            p.pending = po.value(QStringLiteral("pending")).toInteger();
            p.status = po.value(QStringLiteral("status")).toInt();
            // A single bad payment (empty id, amount not positive, status outside New..Refunding)
            // fails the whole load, which withState reports as a damaged book without writing.
            if (p.id.isEmpty() || p.amount <= 0 || p.status < New || p.status > Refunding)
                return false;
            payments << p;
        }
        return true;
    }
};

PaymentBook::PaymentBook(QString file) : m_file(std::move(file))
{
    // An empty file name keeps the book in memory, with no file and no lock file.
    if (m_file.isEmpty())
        m_memory = std::make_unique<State>();
}

PaymentBook::~PaymentBook() = default;

// Runs f on the book as it stands (f sets changed when it altered it); false with why when the
// book cannot be read or kept.
template <class F>
auto PaymentBook::withState(F&& f)
{
    // m_mutex serializes callers in this process, and the lock file below serializes processes
    // sharing the file.
    std::lock_guard guard(m_mutex);
    struct Result {
        bool ok = false;
        QString why;
        // The value has the type f returns and stays default-constructed when the book cannot be
        // read.
        decltype(f(std::declval<State&>(), std::declval<bool&>())) value{};
    } r;
    bool changed = false;
    if (m_memory) {
        r.value = f(*m_memory, changed);
        r.ok = true;
        return r;
    }
    // Creates the directory first so the lock file can be made there.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QLockFile lock(m_file + QStringLiteral(".lock"));
    // Waits at most 5 seconds for another holder of the lock.
    if (!lock.tryLock(5000)) {
        r.why = QStringLiteral("книга платежей занята другим процессом");
        return r;
    }
    State s;
    QFile in(m_file);
    // A missing file starts a fresh, empty State. A file that exists but cannot be read or parsed
    // stops before f runs, so nothing overwrites it.
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly) || !s.load(in.readAll())) {
            r.why = QStringLiteral("книга платежей %1 повреждена или не читается").arg(m_file);
            return r;
        }
    }
    r.value = f(s, changed);
    // Writes only on change. If the write fails, f's reply is dropped and the caller sees a
    // failure even though f already decided.
    if (changed && !writeFileAtomic(m_file, s.save())) {
        r.why = QStringLiteral("не удалось сохранить книгу платежей %1").arg(m_file);
        return r;
    }
    r.ok = true;
    return r;
}

Reply PaymentBook::handle(const QByteArray& method, const QString& path, const QByteArray& body)
{
    // Example: "/v1/payments/PAY000001-00AB/refunds" splits into v1, payments, the id and refunds.
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (parts.size() < 2 || parts[0] != u"v1")
        return error(404, "NOT_FOUND", QStringLiteral("нет такого ресурса: %1").arg(path));
    QJsonObject in;
    // The body is parsed only for a POST with a non-blank body; otherwise in stays empty and
    // amountOf on it gives -1.
    if (method == "POST" && !body.trimmed().isEmpty()) {
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(body, &pe);
        if (pe.error != QJsonParseError::NoError || !doc.isObject())
            return error(400, "BAD_REQUEST", QStringLiteral("тело запроса - не объект JSON"));
        in = doc.object();
    }
    auto r = withState([&](State& s, bool& changed) -> Reply {
        // POST /v1/codes: a new static cash-register code.
        if (parts.size() == 2 && parts[1] == u"codes") {
            if (method != "POST")
                return error(405, "METHOD", QStringLiteral("нужен POST"));
            const QString code = QrBase + QStringLiteral("c/") + s.newId("AS");
            s.codes << code;
            changed = true;
            return {201, QJsonObject{{QStringLiteral("code"), code}}};
        }
        // Any first segment other than payments, or a path of more than four segments, is 404.
        if (parts[1] != u"payments" || parts.size() > 4)
            return error(404, "NOT_FOUND", QStringLiteral("нет такого ресурса: %1").arg(path));
        // POST /v1/payments: a payment for an amount, by a static code when one is given.
        if (parts.size() == 2) {
            if (method != "POST")
                return error(405, "METHOD", QStringLiteral("нужен POST"));
            Payment p;
            p.amount = amountOf(in);
            if (p.amount < 0)
                return error(422, "BAD_AMOUNT", QStringLiteral("сумма должна быть целым числом копеек от 1 до %1").arg(MaxAmount));
            p.clientId = in.value(QStringLiteral("clientPaymentId")).toString();
            if (p.clientId.isEmpty() || p.clientId.size() > MaxIdLength)
                return error(422, "BAD_CLIENT_ID", QStringLiteral("нужен ID платежа клиента (до %1 символов)").arg(MaxIdLength));
            // A clientPaymentId already in the book gives 409, so a repeated create makes no
            // second payment.
            for (const Payment& other : s.payments)
                if (other.clientId == p.clientId)
                    return error(409, "DUPLICATE", QStringLiteral("платеж клиента %1 уже создан").arg(p.clientId));
            const QJsonValue code = in.value(QStringLiteral("cashRegisterCode"));
            // A given code must be one issued by POST /v1/codes. Coded payments start at New and
            // take one more step than uncoded ones, which start at Created.
            if (!code.isUndefined()) {
                p.code = code.toString();
                if (!s.codes.contains(p.code))
                    return error(404, "UNKNOWN_CODE", QStringLiteral("кассовая ссылка не найдена: %1").arg(p.code));
            }
            p.status = p.code.isEmpty() ? Created : New;
            p.id = s.newId("PAY");
            s.payments << p;
            // Beyond 10000 payments the oldest are dropped.
            while (s.payments.size() > MaxPayments)
                s.payments.removeFirst();
            changed = true;
            return {201, toJson(p)};
        }
        Payment* p = s.find(parts[2]);
        if (!p)
            return error(404, "NO_PAYMENT", QStringLiteral("платеж %1 не найден").arg(parts[2]));
        if (parts.size() == 3) {
            if (method != "GET")
                return error(405, "METHOD", QStringLiteral("нужен GET"));
            // Example: a coded payment read by GETs with auto-step on shows Created, InProgress
            // and Succeeded, then stays Succeeded because step returns false.
            if (s.autoSteps && step(*p))
                changed = true;
            return {200, toJson(*p)};
        }
        if (method != "POST")
            return error(405, "METHOD", QStringLiteral("нужен POST"));
        if (parts[3] == u"cancel") {
            // Cancelling is allowed only while the payment is still being paid.
            if (p->status != New && p->status != Created && p->status != InProgress)
                return error(409, "WRONG_STATUS", QStringLiteral("платеж в статусе %1 отменить нельзя").arg(p->status));
            p->status = Cancelled;
            changed = true;
            return {200, toJson(*p)};
        }
        if (parts[3] == u"refunds") {
            if (p->status != Succeeded && p->status != PartlyRefunded)
                return error(409, "WRONG_STATUS", QStringLiteral("платеж в статусе %1 вернуть нельзя").arg(p->status));
            const qint64 amount = amountOf(in);
            if (amount < 0)
                return error(422, "BAD_AMOUNT", QStringLiteral("сумма возврата должна быть целым числом копеек больше нуля"));
            // Example: amount 1000 with 300 refunded refuses a refund of 800 and accepts one of
            // 700.
            if (amount > p->amount - p->refunded)
                return error(422, "AMOUNT_EXCEEDS", QStringLiteral("сумма возврата %1 больше остатка платежа %2").arg(money(amount), money(p->amount - p->refunded)));
            p->pending = amount;
            p->status = Refunding;
            // When refunds are not held the step finishes the refund at once. When held, the
            // payment waits in Refunding until a status GET with auto-step on, or a console step,
            // moves it.
            if (!s.holdRefunds)
                step(*p);
            changed = true;
            return {200, toJson(*p)};
        }
        return error(404, "NOT_FOUND", QStringLiteral("нет такого ресурса: %1").arg(path));
    });
    // A book that cannot be read, locked or saved turns into 503 with the reason.
    if (!r.ok)
        return error(503, "UNAVAILABLE", r.why);
    return r.value;
}

QString PaymentBook::consoleHelp()
{
    return QStringLiteral(
        "  pay                  последние платежи сервиса оплаты\n"
        "  pay auto on|off      каждый запрос статуса продвигает платеж на шаг (по умолчанию on)\n"
        "  pay refunds hold|now возврат ждет шага в статусе 9 или проходит сразу\n"
        "  pay step [ID]        продвинуть платеж на шаг (1-2-3-4, 9-7/8); без ID - последний\n"
        "  pay paid [ID]        покупатель оплатил (статус 4)\n"
        "  pay fail [ID]        ошибка оплаты (статус 5)");
}

QString PaymentBook::console(const QString& line)
{
    const QStringList w = line.simplified().split(u' ', Qt::SkipEmptyParts);
    if (w.isEmpty() || w[0].toLower() != u"pay")
        return QStringLiteral("Неверные параметры.\n") + consoleHelp();
    const QString cmd = w.size() > 1 ? w[1].toLower() : QString();
    auto r = withState([&](State& s, bool& changed) -> QString {
        auto line = [](const Payment& p) {
            return QStringLiteral("%1 клиент %2 сумма %3 возвращено %4 статус %5%6")
                .arg(p.id, p.clientId, money(p.amount), money(p.refunded))
                .arg(p.status)
                .arg(p.code.isEmpty() ? QString() : QStringLiteral(" по ссылке ") + p.code);
        };
        if (cmd.isEmpty()) {
            QStringList out{QStringLiteral("Сервис оплаты: автошаг %1, возвраты %2, платежей %3")
                                .arg(s.autoSteps ? QStringLiteral("on") : QStringLiteral("off"),
                                     s.holdRefunds ? QStringLiteral("hold") : QStringLiteral("now"))
                                .arg(s.payments.size())};
            // Lists at most the last ten payments.
            for (qsizetype i = qMax<qsizetype>(0, s.payments.size() - 10); i < s.payments.size(); ++i)
                out << line(s.payments[i]);
            return out.join(u'\n');
        }
        const QString arg = w.size() > 2 ? w[2] : QString();
        if (cmd == u"auto" && w.size() == 3 && (arg == u"on" || arg == u"off")) {
            s.autoSteps = arg == u"on";
            changed = true;
            return QStringLiteral("ok");
        }
        if (cmd == u"refunds" && w.size() == 3 && (arg == u"hold" || arg == u"now")) {
            s.holdRefunds = arg == u"hold";
            changed = true;
            return QStringLiteral("ok");
        }
        if ((cmd == u"step" || cmd == u"paid" || cmd == u"fail") && w.size() <= 3) {
            // Without an id the command works on the newest payment. The id is uppercased because
            // newId makes ids uppercase.
            Payment* p = arg.isEmpty() ? (s.payments.isEmpty() ? nullptr : &s.payments.last()) : s.find(arg.toUpper());
            if (!p)
                return QStringLiteral("Платеж не найден: %1").arg(arg.isEmpty() ? QStringLiteral("платежей нет") : arg);
            // The paying state is taken before any change, so paid and fail check the status as it
            // was.
            const bool paying = p->status == New || p->status == Created || p->status == InProgress;
            if (cmd == u"step" && !step(*p))
                return QStringLiteral("Платеж %1 в статусе %2: шагов дальше нет").arg(p->id).arg(p->status);
            if (cmd != u"step" && !paying)
                return QStringLiteral("Платеж %1 в статусе %2 уже не оплачивается").arg(p->id).arg(p->status);
            // paid and fail set the final status directly, without going through step.
            if (cmd == u"paid")
                p->status = Succeeded;
            else if (cmd == u"fail")
                p->status = Failed;
            changed = true;
            return line(*p);
        }
        return QStringLiteral("Неверные параметры.\n") + consoleHelp();
    });
    return r.ok ? r.value : QStringLiteral("Сервис оплаты: ") + r.why;
}

QString bookFile(const QString& dataDir) { return QDir(dataDir).filePath(QStringLiteral("payments.json")); }

PaymentServer::PaymentServer(std::shared_ptr<PaymentBook> book, QObject* parent)
    : QObject(parent), m_book(std::move(book)), m_http(new QHttpServer(this))
{
    // Every request goes to the book; the routes are its own.
    m_http->setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        QByteArray method;
        // Any method other than GET or POST becomes "OTHER". Once the path resolves to a route,
        // every route refuses it with 405.
        switch (request.method()) {
        case QHttpServerRequest::Method::Get: method = "GET"; break;
        case QHttpServerRequest::Method::Post: method = "POST"; break;
        default: method = "OTHER"; break;
        }
        const Reply r = m_book->handle(method, request.url().path(), request.body());
        // One line of JSON: the driver shows it as it comes.
        responder.write(QJsonDocument(r.body).toJson(QJsonDocument::Compact), QByteArrayLiteral("application/json"),
                        QHttpServerResponder::StatusCode(r.http));
    });
}

PaymentServer::~PaymentServer() = default;

bool PaymentServer::listen(quint16 port, const QString& address)
{
    const QHostAddress a(address);
    if (!a.isLoopback()) {
        m_error = QStringLiteral("сервис оплаты слушает только адрес loopback, не %1").arg(address);
        return false;
    }
    // listen returns the bound port, or 0 on failure. Port 0 asks for any free port.
    m_port = m_http->listen(a, port);
    if (!m_port) {
        m_error = QStringLiteral("порт %1 на %2 занят или недоступен").arg(port).arg(address);
        return false;
    }
    // IPv6 is bracketed so url() forms a valid authority, e.g. "[::1]".
    m_address = a.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + a.toString() + u']' : a.toString();
    return true;
}

QString PaymentServer::url() const { return QStringLiteral("http://%1:%2").arg(m_address).arg(m_port); }

namespace {

// A provider on a thread of its own, alive until the application object goes.
class ProviderThread : public QThread {
public:
    explicit ProviderThread(QString dataDir) : m_dataDir(std::move(dataDir)) {}
    std::promise<QString> ready; // the URL, or "!" + the error
protected:
    // The server is built inside run, so it lives on this thread. Each path sets the promise
    // exactly once, and exec keeps serving until quit.
    void run() override
    {
        PaymentServer server(std::make_shared<PaymentBook>(bookFile(m_dataDir)));
        if (!server.listen(0)) {
            ready.set_value(u'!' + server.errorString());
            return;
        }
        ready.set_value(server.url());
        exec();
    }

private:
    QString m_dataDir;
};

std::mutex providersMutex;
QMap<QString, QString>& providerUrls()
{
    static QMap<QString, QString> urls;
    return urls;
}
QList<ProviderThread*>& providerThreads()
{
    static QList<ProviderThread*> threads;
    return threads;
}

// Runs as a post routine. Each thread is asked to quit and waited on for up to 5 seconds.
void stopProviders()
{
    std::lock_guard guard(providersMutex);
    for (ProviderThread* t : providerThreads()) {
        t->quit();
        t->wait(5000);
    }
    // The threads are left: they ended, and a later start makes new ones.
    providerThreads().clear();
    providerUrls().clear();
}

} // namespace

QString embeddedProviderUrl(const QString& dataDir, QString* error)
{
    std::lock_guard guard(providersMutex);
    // Keyed by absolute path, so different spellings of one directory share a provider.
    const QString key = QDir(dataDir).absolutePath();
    if (const auto it = providerUrls().constFind(key); it != providerUrls().cend())
        return *it;
    auto* t = new ProviderThread(key); // never freed: it may outlive the application object
    auto url = t->ready.get_future();
    t->start();
    // Blocks until the thread reports either its URL or an error.
    const QString got = url.get();
    if (got.startsWith(u'!')) {
        t->wait(5000);
        if (error)
            *error = got.mid(1);
        return {};
    }
    // The post routine is added only once, with the first provider, and only when an application
    // object exists.
    if (providerThreads().isEmpty() && QCoreApplication::instance())
        qAddPostRoutine(stopProviders);
    providerThreads() << t;
    providerUrls().insert(key, got);
    return got;
}

QList<quint16> embeddedProviderPorts()
{
    std::lock_guard guard(providersMutex);
    QList<quint16> ports;
    for (const QString& url : std::as_const(providerUrls()))
        ports.append(quint16(QUrl(url).port()));
    return ports;
}

} // namespace vkkt::payments
