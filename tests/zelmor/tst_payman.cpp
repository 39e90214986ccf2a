// The driver's fast-payment client against the virtual provider (the embedded one and a vkkt
// server's, advanced from its console), against a provider that is down or silent, and against
// providers that answer garbage.
#include "testenv.h"
#include "vkktserver.h"
#include "protocol/paycodes.h"
#include "protocol/resultcodes.h"
#include "vkkt/payments/provider.h"
#include "zelmor/driversettings.h"
#include "zelmor/payclient.h"
#include "zelmor/zelmor.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <future>
#include <mutex>
#include <thread>

using namespace zelmor;

namespace {

// Reads the stored fast-payment settings, replaces the URL, the timeout in milliseconds and the
// current payment, and saves them back, so every driver object created afterwards uses this
// provider. Passing a current payment such as "P1" lets a test ask for a status without creating a
// payment first; leaving it empty clears the payment an earlier test left behind.
void useProvider(const QString& url, int timeoutMs = 3000, const QString& current = {})
{
    PayManSettings s = loadPayManSettings();
    s.url = url;
    s.timeoutMs = timeoutMs;
    s.currentPayment = current;
    savePayManSettings(s);
}

// The embedded provider's book, as a console of it would see it.
QString console(const QString& line)
{
    // Opens the embedded provider's book afresh on each call and hands it one console line, so a
    // test moves that provider's payments the same way a server's console would.
    return vkkt::payments::PaymentBook(vkkt::payments::bookFile(embeddedDataPath())).console(line);
}

// A provider that answers every request with the same bytes and closes (or stays silent).
class CannedProvider {
public:
    // Blocks on the future until the serving thread has bound its socket, so url() is usable as
    // soon as the constructor returns. The promise lives on this stack frame, and the thread
    // touches it only through set_value, which happens before get() returns.
    explicit CannedProvider(QByteArray answer, bool silent = false) : m_answer(std::move(answer)), m_silent(silent)
    {
        std::promise<quint16> port;
        auto got = port.get_future();
        m_thread = std::thread([this, &port] { serve(port); });
        m_port = got.get();
    }
    // The serving loop polls m_stop every 50 ms, and the silent wait every 20 ms, so join returns
    // after at most one blocking wait.
    ~CannedProvider()
    {
        m_stop = true;
        m_thread.join();
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    // Returned as a copy under the mutex because serve() writes it from its own thread. It stays
    // empty until a connection arrives, which is how refusedBeforeAsking shows that nothing was
    // sent.
    QByteArray request() const
    {
        std::lock_guard guard(m_mutex);
        return m_request;
    }

private:
    // With the blocking calls only: this thread has no event loop.
    void serve(std::promise<quint16>& port)
    {
        // The server is created inside the serving thread, so only blocking waits are used on it.
        QTcpServer server;
        // Port 0 lets the system pick a free port.
        server.listen(QHostAddress::LocalHost, 0);
        // Set only after listen, so the constructor receives the real port rather than 0.
        port.set_value(server.serverPort());
        while (!m_stop) {
            // Gives up every 50 ms to recheck m_stop.
            if (!server.waitForNewConnection(50))
                continue;
            std::unique_ptr<QTcpSocket> s(server.nextPendingConnection());
            QByteArray got;
            // Reads until the blank line that ends the headers, or until a second passes with
            // nothing new.
            while (!got.contains("\r\n\r\n") && s->waitForReadyRead(1000))
                got += s->readAll();
            // A body that arrived together with the headers is already in got; otherwise this one
            // short wait collects it, for example the JSON of a POST.
            if (s->waitForReadyRead(50)) // the body
                got += s->readAll();
            {
                std::lock_guard guard(m_mutex);
                // Each connection overwrites the previous one, so only the latest request is kept.
                m_request = got;
            }
            // Holds the connection open without answering until destruction, so the client has to
            // stop on its own timeout; returning ends the serving loop.
            if (m_silent) {
                while (!m_stop)
                    QThread::msleep(20);
                return;
            }
            // The whole answer is written and then the connection is closed, which is what ends a
            // body framed only by the close.
            s->write(m_answer);
            s->waitForBytesWritten(1000);
            s->disconnectFromHost();
            if (s->state() != QAbstractSocket::UnconnectedState)
                s->waitForDisconnected(1000);
        }
    }
    QByteArray m_answer;
    bool m_silent;
    quint16 m_port = 0;
    // Atomic because the destructor writes it while serve() reads it on another thread.
    std::atomic<bool> m_stop{false};
    // Mutable so the const request() can lock it.
    mutable std::mutex m_mutex;
    QByteArray m_request;
    std::thread m_thread;
};

// A sum such as "1.005" parses here, so rejecting a fraction of a kopeck is left to the driver
// method under test.
Currency money(const QString& text) { return Currency::parse(text).value(); }

// Content-Length is the body's byte count; a body of "{}" gives "Content-Length: 2".
QByteArray httpAnswer(const QByteArray& status, const QByteArray& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A final payment P1 in status 4. As a canned answer it matches a status request for P1, but it
// does not match a payment the driver is creating.
const QByteArray Payment = R"({"paymentId":"P1","clientPaymentId":"c","status":4,"final":true,"qr":"https://qr.vkkt.test/pay/P1"})";

} // namespace

class TstPayMan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Clears the provider before any test runs, so no driver object picks up a URL left over from
    // an earlier run.
    void initTestCase()
    {
        testenv::isolate();
        useProvider({});
    }

    // With automatic processing, each status request moves a payment one step; "refunds now"
    // settles refunds at once. paymentLife and cancel depend on both.
    void init()
    {
        useProvider({});
        console(QStringLiteral("pay auto on"));
        console(QStringLiteral("pay refunds now"));
    }

    // Created, paid as the processing moves it, refunded in part and then in whole; nothing past
    // what remains and nothing of a payment that is all refunded.
    void paymentLife()
    {
        Zelmor d;
        d.setSumm1(money(QStringLiteral("10.50")));
        // The amount is sent in kopecks: 10.50 becomes 1050, which the response checks below.
        QCOMPARE(d.PayManCreatePayData(), 0);
        const QString id = d.PayManServerPaymentID();
        QVERIFY(!id.isEmpty());
        QVERIFY(!d.PayManClientPaymentID().isEmpty());
        QVERIFY2(d.BarCode().startsWith(QStringLiteral("https://qr.vkkt.test/pay/") + id), qPrintable(d.BarCode()));
        QVERIFY(d.BarCode().endsWith(QStringLiteral("sum=10.50")));
        const QJsonObject response = QJsonDocument::fromJson(d.PayManProcessingResponse().toUtf8()).object();
        QCOMPARE(response.value(QStringLiteral("paymentId")).toString(), id);
        QCOMPARE(response.value(QStringLiteral("amount")).toInt(), 1050);

        // The first poll moves the payment to 3, which is not final; the second moves it to 4,
        // which is final.
        QCOMPARE(d.PayManGetPayStatus(), 0);
        QCOMPARE(d.PayManPayStatus(), 3);
        QCOMPARE(d.PayManIsStatusFinal(), false);
        QCOMPARE(d.PayManGetPayStatus(), 0);
        QCOMPARE(d.PayManPayStatus(), 4);
        QCOMPARE(d.PayManIsStatusFinal(), true);

        // A new driver object still knows which payment it made.
        Zelmor again;
        // No id is set on this object: it asks about the current payment kept in the settings.
        QCOMPARE(again.PayManGetPayStatus(), 0);
        QCOMPARE(again.PayManPayStatus(), 4);
        QVERIFY(again.PayManProcessingResponse().contains(id));

        // For each refund: the code it returns, and the status and finality that the next status
        // request reports.
        struct Refund {
            const char* sum;
            int rc, status;
            bool final;
        };
        // Paid 10.50: refunding 3.00 leaves 7.50 (status 7); 7.51 is more than that and is
        // refused, leaving status 7; 7.50 refunds the rest (status 8, final); after that even 0.01
        // is refused.
        const Refund refunds[] = {
            {"3.00", 0, 7, false},
            {"7.51", E_PAYREFUSED, 7, false}, // more than remains
            {"7.50", 0, 8, true},
            {"0.01", E_PAYREFUSED, 8, true},  // nothing remains
        };
        for (const Refund& r : refunds) {
            // A refund names its payment by the server id, so it is set again before each refund.
            d.setPayManServerPaymentID(id);
            d.setSumm1(money(QLatin1String(r.sum)));
            QCOMPARE(d.PayManRefund(), r.rc);
            QCOMPARE(d.PayManGetPayStatus(), 0);
            QCOMPARE(d.PayManPayStatus(), r.status);
            QCOMPARE(d.PayManIsStatusFinal(), r.final);
        }
        d.setSumm1(money(QStringLiteral("1")));
        QCOMPARE(d.PayManRefund(), E_PAYREFUSED);
        // The refusal text has to quote status 8.
        QVERIFY2(d.ResultCodeDescription().contains(QStringLiteral("статусе 8")), qPrintable(d.ResultCodeDescription()));
    }

    // Cancelled before it is paid, never after; a refused operation changes nothing.
    void cancel()
    {
        Zelmor d;
        d.setSumm1(money(QStringLiteral("5")));
        QCOMPARE(d.PayManCreatePayData(), 0);
        // An unpaid payment can be cancelled, and becomes final in status 6.
        QCOMPARE(d.PayManCancel(), 0);
        QCOMPARE(d.PayManPayStatus(), 6);
        QCOMPARE(d.PayManIsStatusFinal(), true);
        QCOMPARE(d.PayManCancel(), E_PAYREFUSED);
        // The refund names the cancelled payment explicitly, so its refusal comes from the
        // payment's state.
        d.setPayManServerPaymentID(d.PayManServerPaymentID());
        QCOMPARE(d.PayManRefund(), E_PAYREFUSED); // nothing was paid

        QCOMPARE(d.PayManCreatePayData(), 0);
        // The console marks the new payment as paid; its reply carries status 4.
        QCOMPARE(console(QStringLiteral("pay paid")).contains(QStringLiteral("статус 4")), true);
        QCOMPARE(d.PayManCancel(), E_PAYREFUSED);
        QCOMPARE(d.PayManGetPayStatus(), 0);
        QCOMPARE(d.PayManPayStatus(), 4);
    }

    // The static link: made, kept by SaveParams for the next driver object, used to create a
    // payment; a code the provider never gave is refused.
    void cashRegisterCode()
    {
        QString code;
        {
            Zelmor d;
            QCOMPARE(d.PayManCreateCashRegisterCode(), 0);
            code = d.PayManCashRegisterCode();
            QVERIFY(code.startsWith(QStringLiteral("https://qr.vkkt.test/c/")));
            // SaveParams stores the code so the object below can read it without being told.
            QCOMPARE(d.SaveParams(), 0);
        }
        Zelmor d;
        QCOMPARE(d.PayManCashRegisterCode(), code);
        d.setSumm1(money(QStringLiteral("1.99")));
        // Creating by link must leave BarCode alone, since the buyer already scans the static
        // code.
        d.setBarCode(QStringLiteral("untouched"));
        QCOMPARE(d.PayManCreatePayDataByCode(), 0);
        QVERIFY(!d.PayManServerPaymentID().isEmpty());
        QCOMPARE(d.BarCode(), QStringLiteral("untouched"));
        // A payment by link waits for the buyer first.
        console(QStringLiteral("pay auto off"));
        // With automatic processing turned off, a payment by link stays in status 1.
        QCOMPARE(d.PayManGetPayStatus(), 0);
        QCOMPARE(d.PayManPayStatus(), 1);

        // A code the provider never issued.
        d.setPayManCashRegisterCode(code + QStringLiteral("X"));
        QCOMPARE(d.PayManCreatePayDataByCode(), E_PAYREFUSED);
        QVERIFY(d.ResultCodeDescription().contains(QStringLiteral("кассовая ссылка не найдена")));
    }

    // What the driver refuses before asking anybody.
    void refusedBeforeAsking_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<int>("rc");
        QTest::newRow("zero amount") << "PayManCreatePayData" << "0" << int(E_BADPARAM);
        QTest::newRow("fraction of a kopeck") << "PayManCreatePayData" << "1.005" << int(E_BADPARAM);
        QTest::newRow("negative refund") << "PayManRefund" << "-1" << int(E_BADPARAM);
        // The link was cleared by the test, so there is nothing to pay by.
        QTest::newRow("no link") << "PayManCreatePayDataByCode" << "1" << int(E_BADPARAM);
        // Status and cancel use the current payment in the settings, which useProvider leaves
        // empty; the server id set on the object does not count for them.
        QTest::newRow("status, no payment") << "PayManGetPayStatus" << "1" << int(E_PAYNOPAYMENT);
        QTest::newRow("cancel, no payment") << "PayManCancel" << "1" << int(E_PAYNOPAYMENT);
    }
    void refusedBeforeAsking()
    {
        QFETCH(QString, method);
        QFETCH(QString, sum);
        QFETCH(int, rc);
        CannedProvider provider(httpAnswer("200 OK", Payment));
        useProvider(provider.url());
        Zelmor d;
        d.setPayManCashRegisterCode({});
        d.setPayManServerPaymentID(QStringLiteral("P1"));
        d.setSumm1(money(sum));
        QCOMPARE(d.invoke(method), rc);
        // The canned provider would have answered, but no bytes ever reached it.
        QVERIFY(provider.request().isEmpty());
    }

    // Down, silent or not what it should be: a clear code in bounded time.
    void providerDown()
    {
        // Binding and then closing leaves a port that nothing listens on, so connecting to it is
        // refused.
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
        const quint16 port = gone.serverPort();
        gone.close();
        useProvider(QStringLiteral("http://127.0.0.1:%1").arg(port), 3000, QStringLiteral("P1"));
        Zelmor d;
        QElapsedTimer t;
        t.start();
        QCOMPARE(d.PayManGetPayStatus(), E_PAYNOLINK);
        // The refusal comes back well before the 3000 ms timeout.
        QVERIFY(t.elapsed() < 2000);
        QVERIFY(d.ResultCodeDescription().startsWith(resultCodeDescription(E_PAYNOLINK)));

        useProvider(QStringLiteral("https://127.0.0.1:%1").arg(port), 3000, QStringLiteral("P1"));
        // The same address with an https scheme is rejected as a bad parameter.
        QCOMPARE(d.PayManGetPayStatus(), E_BADPARAM);
    }

    void providerSilent()
    {
        CannedProvider provider({}, true);
        // A 400 ms timeout against a provider that never answers.
        useProvider(provider.url(), 400, QStringLiteral("P1"));
        Zelmor d;
        QElapsedTimer t;
        t.start();
        QCOMPARE(d.PayManGetPayStatus(), E_PAYTIMEOUT);
        // The elapsed time tracks the configured 400 ms, not some fixed longer wait.
        QVERIFY2(t.elapsed() >= 350 && t.elapsed() < 1500, qPrintable(QString::number(t.elapsed())));
    }

    void garbageAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("rc");
        QTest::addColumn<int>("status");
        QTest::newRow("well formed") << httpAnswer("200 OK", Payment) << 0 << 4;
        // The first chunk size is hexadecimal "10", which is 16 bytes, matching Payment.left(16);
        // the second chunk holds the rest, and a zero-size chunk ends the body.
        QTest::newRow("chunked") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n" + Payment.left(16) + "\r\n"
                                               + QByteArray::number(Payment.size() - 16, 16) + "\r\n" + Payment.mid(16) + "\r\n0\r\n\r\n")
                                 << 0 << 4;
        // HTTP/1.0 with no length: the body runs until the provider closes.
        QTest::newRow("to the close") << QByteArray("HTTP/1.0 200 OK\r\n\r\n" + Payment) << 0 << 4;
        QTest::newRow("not http") << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << int(E_PAYBADANSWER) << 0;
        QTest::newRow("no header end") << QByteArray("HTTP/1.1 200 OK\r\n") << int(E_PAYBADANSWER) << 0;
        // Content-Length promises 500 bytes, but the connection closes after fewer.
        QTest::newRow("cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n" + Payment) << int(E_PAYBADANSWER) << 0;
        QTest::newRow("bad chunk") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n{}\r\n0\r\n\r\n") << int(E_PAYBADANSWER) << 0;
        QTest::newRow("two lengths") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}") << int(E_PAYBADANSWER) << 0;
        QTest::newRow("huge length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n{}") << int(E_PAYBADANSWER) << 0;
        QTest::newRow("not json") << httpAnswer("200 OK", "<html>hello</html>") << int(E_PAYBADANSWER) << 0;
        QTest::newRow("json array") << httpAnswer("200 OK", "[1,2]") << int(E_PAYBADANSWER) << 0;
        QTest::newRow("no status") << httpAnswer("200 OK", R"({"paymentId":"P1","final":true})") << int(E_PAYBADANSWER) << 0;
        // The status has to be a JSON integer and "final" has to be present; text, fractions or a
        // missing field are bad answers.
        QTest::newRow("status as text") << httpAnswer("200 OK", R"({"paymentId":"P1","status":"4","final":true})") << int(E_PAYBADANSWER) << 0;
        QTest::newRow("fractional status") << httpAnswer("200 OK", R"({"paymentId":"P1","status":4.5,"final":true})") << int(E_PAYBADANSWER) << 0;
        QTest::newRow("no final") << httpAnswer("200 OK", R"({"paymentId":"P1","status":4})") << int(E_PAYBADANSWER) << 0;
        QTest::newRow("id with a slash") << httpAnswer("200 OK", R"({"paymentId":"../x","status":4,"final":true})") << int(E_PAYBADANSWER) << 0;
        // A redirect is not followed.
        QTest::newRow("redirect") << httpAnswer("302 Found", "{}") << int(E_PAYBADANSWER) << 0;
        // A 4xx or 5xx answer is a refusal; when the body carries a message, the description ends
        // with it.
        QTest::newRow("refusal") << httpAnswer("409 Conflict", R"({"error":{"code":"X","message":"нельзя"}})") << int(E_PAYREFUSED) << 0;
        QTest::newRow("refusal, no words") << httpAnswer("500 Oops", "<<<") << int(E_PAYREFUSED) << 0;
    }
    void garbageAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, rc);
        QFETCH(int, status);
        CannedProvider provider(answer);
        useProvider(provider.url(), 2000, QStringLiteral("P1"));
        Zelmor d;
        // Starting from 0 shows that a failed answer leaves the status untouched, while a good one
        // sets it to 4.
        d.setPayManPayStatus(0);
        QCOMPARE(d.PayManGetPayStatus(), rc);
        // A status request is a GET on the path of the current payment from the settings.
        QVERIFY(provider.request().startsWith("GET /v1/payments/P1 HTTP/1.1\r\n"));
        QCOMPARE(d.PayManPayStatus(), status);
        if (rc == E_PAYREFUSED && answer.contains("нельзя"))
            QVERIFY(d.ResultCodeDescription().endsWith(QStringLiteral("нельзя")));
    }

    // An answer about another payment than the one asked for is no answer.
    void answerForAnotherPayment()
    {
        CannedProvider provider(httpAnswer("201 Created", Payment));
        useProvider(provider.url());
        Zelmor d;
        d.setSumm1(money(QStringLiteral("1")));
        d.setBarCode(QStringLiteral("before"));
        QCOMPARE(d.PayManCreatePayData(), E_PAYBADANSWER);
        // Neither BarCode nor the saved current payment takes anything from the rejected answer.
        QCOMPARE(d.BarCode(), QStringLiteral("before"));
        QCOMPARE(loadPayManSettings().currentPayment, QString());
        // The request body starts after the blank line; 1 rouble is sent as 100.
        const QJsonObject sent = QJsonDocument::fromJson(provider.request().mid(provider.request().indexOf("\r\n\r\n") + 4)).object();
        QCOMPARE(sent.value(QStringLiteral("amount")).toInt(), 100);
    }

    // An answer arriving piece by piece is whole only with its last byte.
    void framingIncremental()
    {
        const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n";
        for (const QByteArray& whole : {httpAnswer("200 OK", Payment), chunked}) {
            pay::HttpAnswer a;
            QString why;
            // Every prefix, the empty one included, is incomplete; only the full answer is
            // complete.
            for (qsizetype n = 0; n < whole.size(); ++n)
                QCOMPARE(pay::parseHttpAnswer(whole.left(n), false, a, why), pay::Framing::Incomplete);
            QCOMPARE(pay::parseHttpAnswer(whole, false, a, why), pay::Framing::Complete);
            QCOMPARE(a.status, 200);
        }
    }

    // A vkkt server's provider, moved on from its console: paid by hand, a refund that waits.
    void serverConsole()
    {
        QTemporaryDir dir;
        Server server;
        // "--pay-port 0" gives the server's provider a free port, which the server reports in
        // payUrl.
        QVERIFY(server.start(dir.path(), false, false, {QStringLiteral("--pay-port"), QStringLiteral("0")}));
        QVERIFY(server.payUrl.startsWith(QStringLiteral("http://127.0.0.1:")));
        // Sends one console line and returns the first reply line, giving up after 5 seconds.
        auto say = [&server](const QByteArray& line) {
            server.proc.readAllStandardOutput();
            server.proc.write(line + '\n');
            QByteArray reply;
            QElapsedTimer t;
            t.start();
            while (!reply.contains('\n') && t.elapsed() < 5000)
                if (server.proc.waitForReadyRead(100))
                    reply += server.proc.readAllStandardOutput();
            return QString::fromUtf8(reply).trimmed();
        };
        QCOMPARE(say("pay auto off"), QStringLiteral("ok"));
        // With refunds held, a refund waits in status 9 until a console step.
        QCOMPARE(say("pay refunds hold"), QStringLiteral("ok"));
        useProvider(server.payUrl);
        Zelmor d;
        d.setSumm1(money(QStringLiteral("20")));
        QCOMPARE(d.PayManCreatePayData(), 0);
        const QString id = d.PayManServerPaymentID();
        QCOMPARE(d.PayManGetPayStatus(), 0);
        QCOMPARE(d.PayManPayStatus(), 2); // nobody moved it
        QVERIFY(say("pay step").contains(QStringLiteral("статус 3")));
        QVERIFY(say("pay paid " + id.toLatin1()).contains(QStringLiteral("статус 4")));
        QCOMPARE(d.PayManGetPayStatus(), 0);
        QCOMPARE(d.PayManPayStatus(), 4);

        d.setPayManServerPaymentID(id);
        d.setSumm1(money(QStringLiteral("20")));
        // The full 20 is refunded, but it stays pending in status 9.
        QCOMPARE(d.PayManRefund(), 0);
        QCOMPARE(d.PayManPayStatus(), 9);
        QCOMPARE(d.PayManRefund(), E_PAYREFUSED); // one refund at a time
        // One step settles the refund: 20.00 returned, status 8.
        QVERIFY(say("pay step").contains(QStringLiteral("возвращено 20.00 статус 8")));
        QCOMPARE(d.PayManGetPayStatus(), 0);
        QCOMPARE(d.PayManPayStatus(), 8);
        QCOMPARE(d.PayManIsStatusFinal(), true);
        // A further console action on the finished payment is answered with a message, not "ok".
        QVERIFY(say("pay fail").startsWith(QStringLiteral("Платеж")));

        // The provider gone with its server: no hang, a clear code.
        server.stop();
        // Once the server has stopped, the request fails with a connection code instead of
        // hanging.
        QCOMPARE(d.PayManGetPayStatus(), E_PAYNOLINK);
    }
};

// Runs the tests under a core application with no GUI.
QTEST_GUILESS_MAIN(TstPayMan)
#include "tst_payman.moc"
