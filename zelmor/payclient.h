#pragma once
// The driver's client of a fast-payment provider: one HTTP/1.1 request with a JSON body per
// operation, answered with JSON. The answer is outside input: its framing and its JSON are
// checked before anything of it reaches a property.
#include "protocol/drivertable.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace zelmor {

class Zelmor;

// The fast-payment provider and what the driver keeps of its work with it (in the driver's
// settings file).
struct PayManSettings {
    QString url;              // "http://host:port"; empty: the embedded register's own provider
    int timeoutMs = 10000;    // one request, from connecting to the last byte of the answer
    QString cashRegisterCode; // the static link, kept by SaveParams
    QString currentPayment;   // the provider's ID of the last payment created
};
PayManSettings loadPayManSettings();
void savePayManSettings(const PayManSettings& s);

// One PayMan… method of the driver: the request its properties make, the answer into its
// properties and result.
int payManCall(Zelmor& driver, MethodId id);

} // namespace zelmor

namespace zelmor::pay {

// The largest answer taken, headers and body together.
constexpr qsizetype MaxAnswerSize = 1 << 20;

struct HttpAnswer {
    int status = 0;
    QByteArray body;
};

enum class Framing { Incomplete, Complete, Bad };

// The HTTP answer in raw as received so far; closed: the provider has closed the connection
// (nothing more will come). Bad with why for anything that is not a whole HTTP/1.x answer.
Framing parseHttpAnswer(const QByteArray& raw, bool closed, HttpAnswer& out, QString& why);

// What an operation expects back.
enum class Expect { Payment, Code };

struct PayAnswer {
    bool refused = false; // the provider said no; message says why
    QString message;
    QString paymentId, clientPaymentId, qr, code;
    int status = 0;
    bool final = false;
};

// The JSON of an answer with its HTTP status: a refusal (4xx, 5xx) or what was expected; false
// with why when it is neither.
bool parsePayAnswer(int http, const QByteArray& body, Expect expect, PayAnswer& out, QString& why);

// One request to the provider at baseUrl ("http://host:port[/prefix]"). 0 with the answer, or
// E_BADPARAM, E_PAYNOLINK, E_PAYTIMEOUT, E_PAYBADANSWER with why. Never waits past timeoutMs.
int request(const QString& baseUrl, const QByteArray& method, const QString& path, const QJsonObject& body, int timeoutMs,
            HttpAnswer& answer, QString& why);

} // namespace zelmor::pay
