// The fast-payment methods: each is one request to the provider of the driver's settings (the
// embedded register's own provider when none is set).
#include "zelmor/payclient.h"
#include "zelmor/zelmor.h"
#include "protocol/paycodes.h"
#include "protocol/resultcodes.h"
#include "zelmor/driversettings.h"
#include "vkkt/payments/provider.h"

#include <QUrl>
#include <QUuid>

namespace zelmor {

using P = PropId;

namespace {

// Amounts go to the provider in kopecks.
bool kopecksOf(Currency sum, qint64& kopecks)
{
    // Only a positive raw value that is a whole multiple of 100 passes: raw 150000 gives 1500
    // kopecks, while raw 150050 or 0 is refused.
    const qint64 raw = sum.raw();
    if (raw <= 0 || raw % 100 != 0)
        return false;
    kopecks = raw / 100;
    return true;
}

} // namespace

// Every return goes through setResult, so ResultCode and its description always match the returned
// code.
int payManCall(Zelmor& z, MethodId id)
{
    auto store = [&z](PropId p, const QVariant& v) { z.setProperty(p, v); };
    // An empty description falls back to the standard text of the code.
    auto setResult = [&z](int code, const QString& description = {}) {
        z.setProperty(P::ResultCode, code);
        z.setProperty(P::ResultCodeDescription, description.isEmpty() ? resultCodeDescription(code) : description);
        return code;
    };
    PayManSettings settings = loadPayManSettings();
    QString base = settings.url.trimmed();
    // With no URL set, the embedded register's provider is used, but only when that register is
    // enabled. Its URL comes from the embedded data folder, and an empty URL means no link
    // (E_PAYNOLINK), reported with the provider's error text.
    if (base.isEmpty()) {
        if (!loadEmbeddedSettings().enabled)
            return setResult(E_BADPARAM, QStringLiteral("%1: не задан адрес сервиса оплаты").arg(resultCodeDescription(E_BADPARAM)));
        QString error;
        base = vkkt::payments::embeddedProviderUrl(embeddedDataPath(), &error);
        if (base.isEmpty())
            return setResult(E_PAYNOLINK, QStringLiteral("%1: %2").arg(resultCodeDescription(E_PAYNOLINK), error));
    }
    auto bad = [&setResult](const QString& why) { return setResult(E_BADPARAM, QStringLiteral("%1: %2").arg(resultCodeDescription(E_BADPARAM), why)); };
    auto amount = [&](qint64& kopecks) { return kopecksOf(z.Summ1(), kopecks); };
    // Percent-encoding keeps an ID a single path segment: "a/b" becomes "a%2Fb".
    auto pathId = [](const QString& paymentId) { return QString::fromLatin1(QUrl::toPercentEncoding(paymentId)); };

    QByteArray method = "POST";
    QString path;
    QJsonObject body;
    pay::Expect expect = pay::Expect::Payment;
    QString clientId;
    switch (id) {
    case MethodId::PayManCreatePayData:
    case MethodId::PayManCreatePayDataByCode: {
        qint64 kopecks = 0;
        if (!amount(kopecks))
            return bad(QStringLiteral("сумма платежа должна быть больше нуля, в копейках"));
        // A fresh UUID for each creation lets the answer be matched to this request further down.
        clientId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        body = {{QStringLiteral("amount"), kopecks}, {QStringLiteral("clientPaymentId"), clientId}};
        if (id == MethodId::PayManCreatePayDataByCode) {
            const QString code = z.PayManCashRegisterCode().trimmed();
            if (code.isEmpty())
                return bad(QStringLiteral("не задана кассовая ссылка"));
            body.insert(QStringLiteral("cashRegisterCode"), code);
        }
        path = QStringLiteral("/v1/payments");
        break;
    }
    case MethodId::PayManGetPayStatus:
    case MethodId::PayManCancel:
        // Status and cancel act on the payment last created, as kept in the settings; without one,
        // the result is E_PAYNOPAYMENT and no request is sent.
        if (settings.currentPayment.isEmpty())
            return setResult(E_PAYNOPAYMENT);
        path = QStringLiteral("/v1/payments/") + pathId(settings.currentPayment);
        // Cancel is a POST to .../cancel with an empty body; status is a GET.
        if (id == MethodId::PayManCancel)
            path += QStringLiteral("/cancel");
        else
            method = "GET";
        break;
    case MethodId::PayManRefund: {
        // A refund names its payment through the property rather than the saved current payment,
        // so an earlier payment can be refunded too.
        const QString paymentId = z.PayManServerPaymentID().trimmed();
        if (paymentId.isEmpty())
            return bad(QStringLiteral("не задан ID платежа на сервере"));
        qint64 kopecks = 0;
        if (!amount(kopecks))
            return bad(QStringLiteral("сумма возврата должна быть больше нуля, в копейках"));
        body = {{QStringLiteral("amount"), kopecks}};
        path = QStringLiteral("/v1/payments/") + pathId(paymentId) + QStringLiteral("/refunds");
        break;
    }
    case MethodId::PayManCreateCashRegisterCode:
        path = QStringLiteral("/v1/codes");
        // A POST with an empty body that expects a code back, not a payment.
        expect = pay::Expect::Code;
        break;
    default:
        return setResult(E_NOTSUPPORTED);
    }

    pay::HttpAnswer http;
    QString why;
    // Transport and framing failures return the request's own code with its reason, and nothing of
    // the answer is stored.
    const int rc = pay::request(base, method, path, body, settings.timeoutMs, http, why);
    if (rc != 0)
        return setResult(rc, QStringLiteral("%1: %2").arg(resultCodeDescription(rc), why));
    // The provider's own words, whatever they say.
    store(P::PayManProcessingResponse, QString::fromUtf8(http.body));
    pay::PayAnswer a;
    // The raw body is already stored at this point, so a refusal or a malformed answer still
    // leaves it readable.
    if (!pay::parsePayAnswer(http.status, http.body, expect, a, why))
        return setResult(E_PAYBADANSWER, QStringLiteral("%1: %2").arg(resultCodeDescription(E_PAYBADANSWER), why));
    if (a.refused)
        return setResult(E_PAYREFUSED, QStringLiteral("%1: %2").arg(resultCodeDescription(E_PAYREFUSED), a.message));
    // A code answer carries no payment status, so the status properties are left as they were.
    if (expect == pay::Expect::Code) {
        store(P::PayManCashRegisterCode, a.code);
        return setResult(0);
    }
    // clientId is set only by the two create methods, so only they replace the current payment.
    if (!clientId.isEmpty()) {
        // Only the payment asked for becomes the current one.
        if (!a.clientPaymentId.isEmpty() && a.clientPaymentId != clientId)
            return setResult(E_PAYBADANSWER, QStringLiteral("%1: ответ о чужом платеже").arg(resultCodeDescription(E_PAYBADANSWER)));
        // An answer without clientPaymentId is accepted; only a different one is refused.
        store(P::PayManServerPaymentID, a.paymentId);
        store(P::PayManClientPaymentID, clientId);
        // Only the QR method requires a QR code; the by-code variant accepts an answer without
        // one.
        if (id == MethodId::PayManCreatePayData) {
            if (a.qr.isEmpty())
                return setResult(E_PAYBADANSWER, QStringLiteral("%1: в ответе нет QR-кода").arg(resultCodeDescription(E_PAYBADANSWER)));
            store(P::BarCode, a.qr);
        }
        // Saving here lets later status and cancel calls address this payment.
        settings.currentPayment = a.paymentId;
        savePayManSettings(settings);
    }
    // Create, status, cancel and refund all reach this point and report the status and its
    // finality.
    store(P::PayManPayStatus, a.status);
    store(P::PayManIsStatusFinal, a.final);
    return setResult(0);
}

} // namespace zelmor
