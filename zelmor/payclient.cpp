/*
 * Sends one HTTP/1.1 request to a payment service over a plain TCP socket within a single deadline
 * and turns the JSON answer into a payment result. request() builds the request text by hand with
 * Connection: close and writes it. After each read it passes everything received so far to
 * parseHttpAnswer(), which answers Complete, Incomplete or Bad; a chunked body goes through
 * chunked() the same way. parsePayAnswer() then takes the finished status and body: 4xx and 5xx
 * become a refusal, and a 2xx must carry either a code or a payment with its id, status and final
 * flag.
 */
#include "zelmor/sysmessages.h"
#include "zelmor/payclient.h"
#include "protocol/paycodes.h"
#include "protocol/resultcodes.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTcpSocket>
#include <QUrl>

namespace zelmor::pay {

namespace {

constexpr qsizetype MaxIdLength = 256;
constexpr qsizetype MaxTextLength = 4096;

// A hex chunk size with nothing but hex digits (extensions after ';' are dropped); -1 when bad.
qint64 chunkSize(QByteArray line)
{
    if (const qsizetype semi = line.indexOf(';'); semi >= 0)
        line.truncate(semi);
    line = line.trimmed();
    // At most eight hex digits, so the size is at most 0xFFFFFFFF and the qint64 cannot overflow;
    // "1a;ext" becomes "1a", which gives 26.
    if (line.isEmpty() || line.size() > 8)
        return -1;
    qint64 n = 0;
    for (char c : line) {
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0)
            return -1;
        n = n * 16 + d;
    }
    return n;
}

Framing chunked(const QByteArray& raw, qsizetype at, bool closed, QByteArray& body, QString& why)
{
    // Once the connection has closed, data that is still missing can never come, so a short answer
    // is Bad rather than Incomplete; why is set up front so every such return carries its text.
    const Framing more = closed ? Framing::Bad : Framing::Incomplete;
    if (closed)
        why = QStringLiteral("ответ оборван");
    for (;;) {
        const qsizetype eol = raw.indexOf("\r\n", at);
        if (eol < 0)
            return more;
        const qint64 n = chunkSize(raw.mid(at, eol - at));
        if (n < 0) {
            why = QStringLiteral("неверный размер части ответа");
            return Framing::Bad;
        }
        // The cap is checked before any bytes are copied, so a huge declared chunk is refused at
        // once.
        if (body.size() + n > MaxAnswerSize) {
            why = QStringLiteral("ответ больше %1 байт").arg(MaxAnswerSize);
            return Framing::Bad;
        }
        at = eol + 2;
        // A zero size marks the last chunk; trailer lines are skipped unread until the empty line
        // that ends the answer.
        if (n == 0) {
            // Trailers up to an empty line.
            for (;;) {
                const qsizetype end = raw.indexOf("\r\n", at);
                if (end < 0)
                    return more;
                if (end == at)
                    return Framing::Complete;
                at = end + 2;
            }
        }
        // The chunk's n bytes and the CRLF after them must all be present. For
        // "5\r\nhello\r\n0\r\n\r\n": n=5 and at=3; 15 ≥ 10, so body is "hello" and at=10. The next
        // size is 0, at=13, the empty line is found at 13, and the result is Complete.
        if (raw.size() < at + n + 2)
            return more;
        if (raw.mid(at + n, 2) != "\r\n") {
            why = QStringLiteral("часть ответа не заканчивается CRLF");
            return Framing::Bad;
        }
        body += raw.mid(at, n);
        at += n + 2;
    }
}

} // namespace

Framing parseHttpAnswer(const QByteArray& raw, bool closed, HttpAnswer& out, QString& why)
{
    // Each call reparses everything received from the start, so out is cleared first.
    out = {};
    if (raw.size() > MaxAnswerSize) {
        why = QStringLiteral("ответ больше %1 байт").arg(MaxAnswerSize);
        return Framing::Bad;
    }
    const qsizetype headEnd = raw.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        why = QStringLiteral("ответ оборван");
        return closed ? Framing::Bad : Framing::Incomplete;
    }
    // Splitting on '\n' and trimming each line drops the '\r' of CRLF; the first line is the
    // status line.
    const QList<QByteArray> lines = raw.left(headEnd).split('\n');
    // "HTTP/1.1 200 OK"
    const QByteArray statusLine = lines.first().trimmed();
    const QList<QByteArray> words = statusLine.split(' ');
    bool ok = false;
    // The status word must be exactly three digits, so "HTTP/1.1 200 OK" gives 200. The 200–599
    // check below turns a 1xx interim answer into Bad.
    const int status = words.size() >= 2 && words[1].size() == 3 ? words[1].toInt(&ok) : 0;
    if (!statusLine.startsWith("HTTP/1.") || !ok || status < 200 || status > 599) {
        why = QStringLiteral("не HTTP-ответ: \"%1\"").arg(QString::fromLatin1(statusLine.left(60)));
        return Framing::Bad;
    }
    qint64 length = -1;
    bool isChunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Every header line needs a name before its colon; a folded or empty line fails the whole
        // answer.
        if (colon <= 0) {
            why = QStringLiteral("неверный заголовок ответа");
            return Framing::Bad;
        }
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            // Ten digits at most, so the value fits qint64; a repeated Content-Length must agree
            // with the first.
            bool digits = !value.isEmpty() && value.size() <= 10;
            for (char c : value)
                digits = digits && c >= '0' && c <= '9';
            const qint64 n = digits ? value.toLongLong() : -1;
            if (n < 0 || (length >= 0 && n != length)) {
                why = QStringLiteral("неверная длина ответа");
                return Framing::Bad;
            }
            length = n;
        } else if (name == "transfer-encoding") {
            // Only "chunked" is understood; any other coding is Bad.
            isChunked = value.toLower() == "chunked";
            if (!isChunked) {
                why = QStringLiteral("неизвестное кодирование ответа: %1").arg(QString::fromLatin1(value.left(40)));
                return Framing::Bad;
            }
        }
    }
    out.status = status;
    const qsizetype at = headEnd + 4;
    // Chunked framing wins over a Content-Length given alongside it.
    if (isChunked)
        return chunked(raw, at, closed, out.body, why);
    if (length > MaxAnswerSize) {
        why = QStringLiteral("ответ больше %1 байт").arg(MaxAnswerSize);
        return Framing::Bad;
    }
    if (length >= 0) {
        if (raw.size() - at < length) {
            why = QStringLiteral("ответ оборван");
            return closed ? Framing::Bad : Framing::Incomplete;
        }
        out.body = raw.mid(at, length);
        return Framing::Complete;
    }
    // No length: the body ends with the connection.
    out.body = raw.mid(at);
    return closed ? Framing::Complete : Framing::Incomplete;
}

bool parsePayAnswer(int http, const QByteArray& body, Expect expect, PayAnswer& out, QString& why)
{
    out = {};
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &pe);
    const bool isObject = pe.error == QJsonParseError::NoError && doc.isObject();
    // A refusal needs no valid JSON. The message comes from {"error":{"message":...}} when that is
    // a non-empty string.
    if (http >= 400) {
        // A refusal: its message when the provider gave one, the HTTP status otherwise.
        out.refused = true;
        const QJsonValue message = isObject ? doc.object().value(QStringLiteral("error")).toObject().value(QStringLiteral("message")) : QJsonValue();
        out.message = message.isString() && !message.toString().isEmpty() ? message.toString().left(MaxTextLength)
                                                                          : QStringLiteral("HTTP %1").arg(http);
        return true;
    }
    // parseHttpAnswer already refuses codes below 200, so in practice only 3xx lands here.
    if (http < 200 || http > 299) {
        why = QStringLiteral("HTTP %1").arg(http);
        return false;
    }
    if (!isObject) {
        why = QStringLiteral("ответ - не объект JSON");
        return false;
    }
    const QJsonObject o = doc.object();
    // An absent optional field passes and leaves its target empty. A present field must be a
    // non-empty string of at most max characters, required or not.
    auto text = [&](const char* key, qsizetype max, bool required, QString& to) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() && !required)
            return true;
        if (!v.isString() || v.toString().isEmpty() || v.toString().size() > max) {
            why = QStringLiteral("в ответе нет поля \"%1\" или оно неверно").arg(QLatin1String(key));
            return false;
        }
        to = v.toString();
        return true;
    };
    // A code answer needs only "code"; payment fields are not read.
    if (expect == Expect::Code)
        return text("code", MaxTextLength, true, out.code);
    if (!text("paymentId", MaxIdLength, true, out.paymentId) || !text("clientPaymentId", MaxIdLength, false, out.clientPaymentId)
        || !text("qr", MaxTextLength, false, out.qr))
        return false;
    // Ids go into the provider's paths: no control characters, no path separators.
    for (QChar c : out.paymentId)
        if (c.unicode() < 0x20 || c == u'/' || c == u'?' || c == u'#') {
            why = QStringLiteral("недопустимый ID платежа в ответе");
            return false;
        }
    const QJsonValue status = o.value(QStringLiteral("status"));
    const double s = status.toDouble(-1);
    // The status must be a JSON number that is whole and between 0 and 1000: 3 passes, 2.5 and "3"
    // fail.
    if (!status.isDouble() || s != double(int(s)) || s < 0 || s > 1000) {
        why = QStringLiteral("в ответе нет статуса платежа или он неверен");
        return false;
    }
    out.status = int(s);
    const QJsonValue final = o.value(QStringLiteral("final"));
    if (!final.isBool()) {
        why = QStringLiteral("в ответе нет признака окончательного статуса");
        return false;
    }
    out.final = final.toBool();
    return true;
}

int request(const QString& baseUrl, const QByteArray& method, const QString& path, const QJsonObject& body, int timeoutMs,
            HttpAnswer& answer, QString& why)
{
    const QUrl url(baseUrl.trimmed(), QUrl::StrictMode);
    // Only plain http is accepted; port(80) supplies 80 when the URL names no port.
    if (!url.isValid() || url.scheme() != u"http" || url.host().isEmpty() || url.port(80) < 1) {
        why = QStringLiteral("адрес сервиса оплаты должен иметь вид http://узел:порт, а не \"%1\"").arg(baseUrl);
        return E_BADPARAM;
    }
    // One deadline covers connecting, writing and reading. It is at least 1 ms, because a negative
    // time would make QDeadlineTimer wait forever.
    const QDeadlineTimer deadline(qMax(1, timeoutMs));
    QString prefix = url.path();
    while (prefix.endsWith(u'/'))
        prefix.chop(1);
    // A GET with an empty body sends nothing after the head. Any other method always sends JSON,
    // at least "{}", with its Content-Length.
    const QByteArray payload = body.isEmpty() && method == "GET" ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
    // Names go to the Host header in ACE form; an IPv6 literal gets brackets.
    QByteArray host = QUrl::toAce(url.host());
    if (url.host().contains(u':'))
        host = '[' + url.host().toLatin1() + ']';
    QByteArray req = method + ' ' + (prefix + path).toUtf8() + " HTTP/1.1\r\n";
    req += "Host: " + host + ':' + QByteArray::number(url.port(80)) + "\r\n";
    req += "Accept: application/json\r\nConnection: close\r\n";
    if (!payload.isEmpty() || method != "GET")
        req += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(payload.size()) + "\r\n";
    req += "\r\n" + payload;

    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port(80)));
    auto failed = [&](const QString& doing) {
        if (deadline.hasExpired() || socket.error() == QAbstractSocket::SocketTimeoutError) {
            why = QStringLiteral("%1: нет ответа за %2 мс").arg(doing).arg(timeoutMs);
            return int(E_PAYTIMEOUT);
        }
        why = QStringLiteral("%1: %2").arg(doing, russianSystemMessage(socket.errorString()));
        return int(E_PAYNOLINK);
    };
    if (!socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))))
        return failed(QStringLiteral("%1:%2").arg(url.host()).arg(url.port(80)));
    socket.write(req);
    QByteArray raw;
    for (;;) {
        if (socket.bytesToWrite() > 0 && !socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
            return failed(QStringLiteral("запрос"));
        // Closed is judged before readAll: the stream counts as ended only when the socket is
        // disconnected and nothing is buffered, so the bytes read here are the last ones.
        const bool closed = socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0;
        raw += socket.readAll();
        // The whole buffer is reparsed on every pass; answer and why always reflect the latest
        // call.
        const Framing f = parseHttpAnswer(raw, closed, answer, why);
        if (f == Framing::Complete)
            return 0;
        if (f == Framing::Bad)
            return E_PAYBADANSWER;
        if (deadline.hasExpired()) {
            why = QStringLiteral("ответ не пришел целиком за %1 мс").arg(timeoutMs);
            return E_PAYTIMEOUT;
        }
        // The loop waits only when nothing is buffered and the socket is still connected. If the
        // wait ends because the peer closed, the next pass parses with closed set, which ends a
        // length-less body or reports a cut-off answer.
        if (socket.bytesAvailable() == 0 && socket.state() == QAbstractSocket::ConnectedState
            && !socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            if (socket.error() != QAbstractSocket::RemoteHostClosedError && socket.state() == QAbstractSocket::ConnectedState) {
                if (deadline.hasExpired() || socket.error() == QAbstractSocket::SocketTimeoutError) {
                    why = QStringLiteral("ответ не пришел целиком за %1 мс").arg(timeoutMs);
                    return E_PAYTIMEOUT;
                }
                return failed(QStringLiteral("ответ"));
            }
        }
    }
}

} // namespace zelmor::pay
