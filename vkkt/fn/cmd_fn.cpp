// The FN commands: status queries, the open document, registrations, closing the fiscal mode,
// the calculation-state report, the archive, and the update of the marking-code check keys.
#include "vkkt/core/commands.h"
#include "vkkt/fn/fn.h"
#include "vkkt/fn/marking.h"
#include "vkkt/ofd/ofd.h"
#include "vkkt/service/peripherals.h"
#include "vkkt/print/printout.h"
#include "vkkt/shift/receipt.h"
#include "vkkt/shift/receiptprint.h"
#include "vkkt/shift/shift.h"
#include "vkkt/fn/tagrules.h"
#include "protocol/resultcodes.h"

#include <cmath>

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {

// The title a document of this type prints under.
QString copyTitle(int type)
{
    // Only the document types named here get their own title; anything else, receipts and
    // correction receipts included, falls through to the generic title below. FNPrintDocument
    // sends receipts and correction receipts to renderReceiptCopy instead.
    switch (type) {
    case ffd::DocRegistration: return QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ");
    case ffd::DocOpenShift: return QStringLiteral("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ");
    case ffd::DocBso: return QStringLiteral("БЛАНК СТРОГОЙ ОТЧЕТНОСТИ");
    case ffd::DocCloseShift: return QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ");
    case ffd::DocCloseFN: return QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ ФН");
    case ffd::DocOperatorConfirmation: return QStringLiteral("ПОДТВЕРЖДЕНИЕ ОПЕРАТОРА");
    case ffd::DocReregistration: return QStringLiteral("ОТЧЕТ ОБ ИЗМ. ПАРАМЕТРОВ РЕГИСТРАЦИИ");
    case ffd::DocCalculationState: return QStringLiteral("ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ");
    case ffd::DocCorrectionBso: return QStringLiteral("БСО КОРРЕКЦИИ");
    }
    return QStringLiteral("ФИСКАЛЬНЫЙ ДОКУМЕНТ");
}

// A document number as the FN numbers them; 0 (none) for anything outside 32 bits.
quint32 documentNumber(const Context& c)
{
    // The value is read as 64 bits so that out-of-range input can be recognised rather than
    // wrapped. For example, 4294967296 or -5 gives 0, while 4294967295 passes through unchanged.
    const qint64 n = c.in.toInt64(P::DocumentNumber);
    return n >= 1 && n <= 0xFFFFFFFFLL ? quint32(n) : 0;
}

// Raw command: update of the marking-code check keys; the answer byte says how it went.
constexpr std::uint16_t KeyUpdateCommand = 0xFEE1;
// These two answer bytes are distinct from a successful update, whose answer byte is the number of
// keys brought (KeysPerUpdate, 2).
constexpr int KeysNoServer = 0xFF;
constexpr int KeysNotNeeded = 0xFE;
// Keys an update brings.
constexpr int KeysPerUpdate = 2;
// Table 19: the key-update server.
constexpr int KeyServerField = 8;

// Registration, re-registration and closing the FN want the shift closed and no receipt open.
int registerModeCheck(Device& d)
{
    // Only the low nibble of the mode byte is compared, so a mode of 0x18 also counts as an open
    // receipt (8).
    const int mode = d.state().mode & 0x0F;
    // An open shift is checked first, so when a shift and a receipt are both open the caller gets
    // D_SHIFTOPEN.
    if (d.state().sessionOpen)
        return D_SHIFTOPEN;
    if (mode == 8)
        return D_RECEIPTOPEN;
    return 0;
}

// The by-number query passes false, so FiscalSignAsString is filled only by
// FNGetFiscalizationResult. leftJustified is used without truncation: a 10-digit INN gets two
// trailing blanks, and a value longer than the width is passed on whole.
void putFiscalizationResult(Context& c, const FnRegistration& r, bool withSignText)
{
    // The FN keeps INN and RNM at their full widths, padded with blanks.
    c.out.set(P::INN, r.inn.leftJustified(12, u' '));
    c.out.set(P::INNOFD, r.innOfd);
    c.out.set(P::KKTRegistrationNumber, r.rnm.leftJustified(20, u' '));
    c.out.set(P::TaxType, r.taxType);
    c.out.set(P::WorkMode, r.workMode);
    c.out.set(P::WorkModeEx, qint64(r.workModeEx));
    c.out.set(P::Date, dateOnly(r.time));
    c.out.set(P::Time, timeOnly(r.time));
    c.out.set(P::RegistrationReasonCode, qint64(r.reasonCode));
    c.out.set(P::RegistrationReasonCodeEx, qint64(r.reasonCodeEx));
    c.out.set(P::DocumentNumber, qint64(r.document));
    c.out.set(P::FiscalSign, qint64(r.fiscalSign));
    if (withSignText)
        c.out.set(P::FiscalSignAsString, QString::number(r.fiscalSign));
}

RegistrationData registrationData(const Context& c)
{
    RegistrationData r;
    r.inn = c.in.toString(P::INN);
    r.rnm = c.in.toString(P::KKTRegistrationNumber);
    r.taxType = c.in.toInt(P::TaxType);
    r.workMode = c.in.toInt(P::WorkMode);
    const qint64 reason = c.in.toInt64(P::RegistrationReasonCode);
    // A reason outside one byte becomes -1, which buildRegistration rejects for a re-registration
    // with D_BADPARAM. A plain registration never reads the code.
    r.reasonCode = reason >= 0 && reason <= 255 ? int(reason) : -1;
    // The cashier comes from the operator who sent the command, not from any property.
    r.cashier = c.operatorNumber;
    return r;
}

} // namespace

// Fills only the number and fiscal sign. Callers that also want the sign as text set it
// themselves, as FNCloseFiscalMode does.
void putStamp(Context& c, const FnStamp& s)
{
    c.out.set(P::DocumentNumber, qint64(s.number));
    c.out.set(P::FiscalSign, qint64(s.fiscalSign));
}

// Every command added through `add` below goes through this wrapper. The capability check comes
// first, so an unsupported model answers without any OFD exchange. Otherwise the exchange runs
// before each handler, so the handler sees whatever that exchange changed. The lambda holds the
// device by reference, so the device must outlive its commands.
Handler fnOnly(Device& d, Handler h)
{
    // A register with fiscal memory instead of an FN has no FN commands.
    return [&d, h = std::move(h)](Context& c) {
        if (!d.modelProfile().capFN)
            return int(D_NOTSUPPORTED);
        d.module<OfdModel>()->exchange();
        return h(c);
    };
}

void registerFnCommands(Device& d)
{
    // The storage module is owned by the device. Every handler below captures this reference to
    // it.
    auto& fn = d.addModule(std::make_unique<FiscalStorage>(d));
    // Only the raw key-update command at the end bypasses this wrapper. That is why it repeats the
    // capFN check itself and runs no exchange.
    const auto add = [&](MethodId m, Access a, Handler h) { d.addCommand(m, a, fnOnly(d, std::move(h))); };

    // ---- queries ----
    add(MethodId::FNGetStatus, Access::Operator, [&fn](Context& c) {
        c.out.set(P::FNLifeState, fn.lifeState());
        c.out.set(P::FNCurrentDocument, fn.openDocument());
        c.out.set(P::FNDocumentData, fn.documentData() ? 1 : 0);
        c.out.set(P::FNSessionState, fn.sessionOpen() ? 1 : 0);
        c.out.set(P::FNWarningFlags, fn.warningFlags());
        const QDateTime t = fn.lastDocumentTime();
        c.out.set(P::Date, dateOnly(t));
        c.out.set(P::Time, timeOnly(t));
        c.out.set(P::SerialNumber, fn.serial());
        c.out.set(P::DocumentNumber, qint64(fn.lastDocumentNumber()));
        return 0;
    });
    add(MethodId::FNGetSerial, Access::Operator, [&fn](Context& c) {
        c.out.set(P::SerialNumber, fn.serial());
        return 0;
    });
    add(MethodId::FNGetExpirationTime, Access::Operator, [&fn](Context& c) {
        c.out.set(P::Date, fn.expiry());
        c.out.set(P::FreeRegistration, fn.registrationsLeft());
        c.out.set(P::RegistrationNumber, fn.registrationsDone());
        return 0;
    });
    add(MethodId::FNGetVersion, Access::Operator, [&fn](Context& c) {
        c.out.set(P::FNSoftVersion, fn.softVersion());
        // FNSoftType is 0 for an FN built for debugging and 1 otherwise.
        c.out.set(P::FNSoftType, fn.debug() ? 0 : 1);
        return 0;
    });
    add(MethodId::FNGetImplementation, Access::Operator, [&fn](Context& c) {
        c.out.set(P::FNImplementation, fn.implementation());
        return 0;
    });
    add(MethodId::FNGetDocumentSize, Access::Operator, [&d, &fn](Context& c) {
        c.out.set(P::DocumentSize, fn.pendingSize());
        // The sale notification next in line for the goods-tracking server (the current one of
        // the exchange status); 0 when none waits.
        const SaleNotification* next = nullptr;
        // The order matters: the store first follows the FN's state, then exchanges, then reports
        // its first notification. With no marking store, or with old firmware, NotificationSize
        // stays 0.
        if (MarkingStore* m = d.module<MarkingStore>(); m && !fn.oldFirmware) {
            m->followFn();
            m->exchange();
            next = m->first();
        }
        // The size reported is the byte length of the pending notification.
        c.out.set(P::NotificationSize, next ? int(next->bytes.size()) : 0);
        return 0;
    });
    add(MethodId::FNGetOSUSupportStatus, Access::Operator, [&fn](Context& c) {
        if (fn.oldFirmware)
            return int(D_NOTSUPPORTED);
        c.out.set(P::FNOSUSupportStatus, fn.osuStatus);
        return 0;
    });
    add(MethodId::FNGetFreeMemoryResource, Access::Operator, [&fn](Context& c) {
        c.out.set(P::FN5YearResource, qint64(fn.fiveYearResource()));
        c.out.set(P::FN30DayResource, qint64(fn.thirtyDayResourceKb()));
        c.out.set(P::FNMarkingFillPercentage, fn.markingFillPercentage());
        return 0;
    });
    // The registers that count what the FN counts take the FN's totals (after a general reset,
    // say, that cleared them). Not while a receipt is open: its sums are in neither yet.
    add(MethodId::FNCountersSync, Access::Operator, [&d, &fn](Context&) {
        // Counter sync is refused outright on old firmware, and also while a receipt is open (low
        // nibble 8). Otherwise the shift registers take the FN's totals, when a ShiftModel is
        // present. The device is marked dirty either way.
        if (fn.oldFirmware)
            return int(D_NOTSUPPORTED);
        if ((d.state().mode & 0x0F) == 8)
            return int(D_RECEIPTOPEN);
        if (ShiftModel* s = d.module<ShiftModel>())
            s->takeFnTotals(fn.totalCounters());
        d.markDirty();
        return 0;
    });
    add(MethodId::FNGetCurrentSessionParams, Access::Operator, [&fn](Context& c) {
        // Before the first registration the FN is neither fiscal nor closed, so there are no shift
        // parameters to give.
        if (!fn.fiscal() && !fn.closed())
            return int(FnWrongState);
        c.out.set(P::SessionNumber, fn.sessionNumber());
        c.out.set(P::FNSessionState, fn.sessionOpen() ? 1 : 0);
        c.out.set(P::ReceiptNumber, fn.receiptNumber());
        return 0;
    });
    // The exchange with the OFD: vkkt/ofd.

    // ---- the open document ----
    add(MethodId::FNBeginOpenSession, Access::Operator, [&fn](Context&) { return fn.begin(OpenShift); });
    add(MethodId::FNBeginCloseSession, Access::Operator, [&fn](Context&) { return fn.begin(OpenCloseShift); });
    add(MethodId::FNBeginCalculationStateReport, Access::Operator, [&fn](Context&) { return fn.begin(OpenCalculation); });
    add(MethodId::FNBeginCloseFiscalMode, Access::Admin, [&fn](Context&) { return fn.begin(OpenCloseFiscal); });
    add(MethodId::FNBeginRegistrationReport, Access::Admin, [&fn](Context& c) {
        // 0 opens a registration, 1 a re-registration for a replaced FN, and 2 a plain
        // re-registration. Any other value is refused without touching the FN. Which of these is
        // allowed depends on the life state that begin() checks.
        switch (c.in.toInt(P::ReportTypeInt)) {
        case 0:
            return fn.begin(OpenRegistration);
        case 1:
            return fn.begin(OpenReregReplace);
        case 2:
            return fn.begin(OpenRereg);
        default:
            return int(D_BADPARAM);
        }
    });
    // A receipt being made ends with its document.
    add(MethodId::FNCancelDocument, Access::Operator, [&d, &fn](Context&) {
        // While the receipt engine has a receipt open, cancelling goes through it so that the
        // receipt and the FN document end together. Otherwise the FN simply drops its open
        // document and pending TLV, answering 0 even when nothing was open.
        if (ReceiptEngine* e = d.module<ReceiptEngine>(); e && e->isOpen())
            return e->cancel();
        return fn.cancelDocument();
    });
    add(MethodId::FNSendTLV, Access::Operator, [&fn](Context& c) { return fn.addTlv(c.in.toBytes(P::TLVData)); });
    add(MethodId::FNSendTag, Access::Operator, [&fn](Context& c) {
        // The wrong-state answer comes before the tag is built from the properties, so a missing
        // open document is reported ahead of any property error.
        if (fn.openDocument() == OpenNone)
            return int(FnWrongState);
        int error = 0;
        const QByteArray tlv = tagFromProperties(c.in, error);
        // An empty result means tagFromProperties rejected the properties, and `error` holds its
        // reason.
        return tlv.isEmpty() ? error : fn.addTlv(tlv);
    });
    add(MethodId::FNResetState, Access::Admin, [&d, &fn](Context& c) {
        // The reset is refused while a shift is open. resetState then accepts only a debug FN and
        // request type 0, keeping the serial but dropping documents and registrations.
        if (d.state().sessionOpen)
            return int(D_SHIFTOPEN);
        return fn.resetState(c.in.toInt(P::RequestType));
    });

    // ---- documents ----
    add(MethodId::FNBuildRegistrationReport, Access::Admin, whenPrinterReady(d, [&d, &fn](Context& c) {
        // The register-mode check runs before any FN state check, so an open shift or receipt is
        // reported in the register's own codes.
        if (const int rc = registerModeCheck(d))
            return rc;
        FnStamp s;
        const int rc = fn.registerKkt(registrationData(c), s);
        // The stamp is copied out only on success; on failure the output properties are left
        // untouched.
        if (rc == 0)
            putStamp(c, s);
        return rc;
    }));
    add(MethodId::FNBuildReregistrationReport, Access::Admin, whenPrinterReady(d, [&d, &fn](Context& c) {
        if (const int rc = registerModeCheck(d))
            return rc;
        FnStamp s;
        const int rc = fn.reregisterKkt(registrationData(c), s);
        if (rc == 0)
            putStamp(c, s);
        return rc;
    }));
    add(MethodId::FNCloseFiscalMode, Access::Admin, whenPrinterReady(d, [&d, &fn](Context& c) {
        if (const int rc = registerModeCheck(d))
            return rc;
        FnStamp s;
        const int rc = fn.closeFiscalMode(s, c.operatorNumber);
        if (rc == 0) {
            putStamp(c, s);
            // Of the document commands, only closing the fiscal mode also returns the fiscal sign
            // as a string.
            c.out.set(P::FiscalSignAsString, QString::number(s.fiscalSign));
        }
        return rc;
    }));
    add(MethodId::FNBuildCalculationStateReport, Access::Operator, whenPrinterReady(d, [&d, &fn](Context& c) {
        // A calculation-state report may be made during a shift, unlike registration, but not
        // while a receipt is open.
        if ((d.state().mode & 0x0F) == 8)
            return int(D_RECEIPTOPEN);
        FnStamp s;
        int unconfirmed = 0;
        QDateTime first;
        const int rc = fn.calculationState(s, unconfirmed, first);
        if (rc != 0)
            return rc;
        // The shift model records the report only after the FN has archived it.
        d.module<ShiftModel>()->addCalculationStateReport();
        putStamp(c, s);
        c.out.set(P::DocumentCount, qint64(unconfirmed));
        // When every document is confirmed there is no first unconfirmed one: the time is invalid,
        // and an empty date and time are returned.
        c.out.set(P::Date, dateOnly(first));
        c.out.set(P::Time, timeOnly(first));
        return 0;
    }));

    add(MethodId::FNGetFiscalizationResult, Access::Operator, [&fn](Context& c) {
        if (fn.registrations().isEmpty())
            return int(FnWrongState);
        putFiscalizationResult(c, fn.registrations().last(), true);
        return 0;
    });
    add(MethodId::FNGetFiscalizationResultByNumber, Access::Operator, [&fn](Context& c) {
        // Registrations are numbered from 1. Zero, a negative number or a number past the last one
        // gives FnNoData.
        const FnRegistration* r = fn.registration(c.in.toInt(P::RegistrationNumber));
        if (!r)
            return int(FnNoData);
        putFiscalizationResult(c, *r, false);
        return 0;
    });

    add(MethodId::FNFindDocument, Access::Operator, [&fn](Context& c) {
        const FnDocument* doc = fn.document(documentNumber(c));
        // readError tells a document that does not exist (FnNoData) from one whose line fails its
        // check. The latter gives FnFailure and also logs a warning naming the file.
        if (!doc)
            return fn.readError(documentNumber(c));
        c.out.set(P::DocumentType, doc->type);
        c.out.set(P::OFDTicketReceived, fn.confirmed(*doc));
        c.out.set(P::Date, dateOnly(doc->time));
        c.out.set(P::Time, timeOnly(doc->time));
        c.out.set(P::DocumentNumber, qint64(doc->number));
        c.out.set(P::FiscalSign, qint64(doc->fiscalSign));
        c.out.set(P::FiscalSignAsString, QString::number(doc->fiscalSign));
        switch (doc->type) {
        case ffd::DocRegistration:
        case ffd::DocReregistration:
            if (const FnRegistration* r = fn.registration(doc->registration)) {
                c.out.set(P::INN, r->inn.leftJustified(12, u' '));
                c.out.set(P::INNOFD, r->innOfd);
                c.out.set(P::KKTRegistrationNumber, r->rnm.leftJustified(20, u' '));
                c.out.set(P::TaxType, r->taxType);
                c.out.set(P::WorkMode, r->workMode);
                c.out.set(P::WorkModeEx, qint64(r->workModeEx));
                // A first registration carries no reason, so the reason codes are set only for a
                // re-registration.
                if (doc->type == ffd::DocReregistration) {
                    c.out.set(P::RegistrationReasonCode, qint64(r->reasonCode));
                    c.out.set(P::RegistrationReasonCodeEx, qint64(r->reasonCodeEx));
                }
            }
            break;
        case ffd::DocOpenShift:
        case ffd::DocCloseShift:
            c.out.set(P::SessionNumber, doc->session);
            break;
        case ffd::DocReceipt:
        case ffd::DocBso:
        case ffd::DocCorrectionReceipt:
        case ffd::DocCorrectionBso:
            c.out.set(P::OperationType, doc->operationType);
            c.out.setCurrency(P::Summ1, doc->total);
            c.out.set(P::SessionNumber, doc->session);
            break;
        case ffd::DocCloseFN:
            // A closing report is reported against the latest registration's INN and RNM. The
            // document itself does not record which registration it closed.
            if (!fn.registrations().isEmpty()) {
                c.out.set(P::INN, fn.registrations().last().inn.leftJustified(12, u' '));
                c.out.set(P::KKTRegistrationNumber, fn.registrations().last().rnm.leftJustified(20, u' '));
            }
            break;
        case ffd::DocCalculationState:
            // Tag 1097 is the unconfirmed-document count calculationState wrote. Tag 1098 is
            // present only when some document was unconfirmed, so Date2 and Time2 may be absent.
            if (const auto items = ffd::parse(doc->tlv)) {
                if (const ffd::Tlv* n = ffd::find(*items, 1097))
                    c.out.set(P::DocumentCount, qint64(ffd::toUInt(*n)));
                if (const ffd::Tlv* t = ffd::find(*items, 1098)) {
                    const QDateTime first = ffd::toDateTime(*t);
                    c.out.set(P::Date2, dateOnly(first));
                    c.out.set(P::Time2, timeOnly(first));
                }
            }
            break;
        default:
            break;
        }
        return 0;
    });
    // The archive unloading: the register checks that the FN's archive is there and each
    // document asked for is in it; the driver reads the documents themselves.
    add(MethodId::FNBeginReadArchive, Access::Operator, [&fn](Context&) { return fn.lastDocumentNumber() ? 0 : int(FnNoData); });
    add(MethodId::FNReadArchiveItem, Access::Operator, [&fn](Context& c) {
        return fn.document(documentNumber(c)) ? 0 : fn.readError(documentNumber(c));
    });
    add(MethodId::FNReadFiscalBarcode, Access::Operator, [&fn](Context& c) {
        const FnDocument* doc = fn.document(documentNumber(c));
        if (!doc)
            return fn.readError(documentNumber(c));
        // Only receipt() sets an operation type (1..4), so any other document keeps 0 and has no
        // QR code.
        if (doc->operationType == 0)
            return int(D_BADPARAM); // only receipts carry a QR code
        c.out.set(P::BarCode, fn.fiscalBarcode(*doc));
        return 0;
    });
    // The document number asked for: a registration's by its number, or the document number.
    const auto requested = [&fn](const Context& c) -> quint32 {
        // With request type 1 the number names a registration, mapped to its document; an unknown
        // registration gives 0. For example, registration 2 whose document is 57 yields 57.
        if (c.in.toInt(P::RequestDocumentType) == 1) {
            const FnRegistration* r = fn.registration(c.in.toInt(P::RegistrationNumber));
            return r ? r->document : 0;
        }
        return documentNumber(c);
    };
    add(MethodId::FNGetDocumentAsString, Access::Operator, [&fn, requested](Context& c) {
        const quint32 number = requested(c);
        const FnDocument* doc = fn.document(number);
        if (!doc)
            return fn.readError(number);
        c.out.set(P::StringForPrinting, ffd::documentText(doc->tlv, c.in.toBool(P::ShowTagNumber)));
        return 0;
    });
    // A document of the archive printed again as its copy: a receipt as a receipt, any other
    // with its elements; its text as the text request gives it.
    add(MethodId::FNPrintDocument, Access::Operator, whenPrinterReady(d, [&d, &fn, requested](Context& c) {
        const quint32 number = requested(c);
        const FnDocument* doc = fn.document(number);
        if (!doc)
            return fn.readError(number);
        if ((d.state().mode & 0x0F) == 8)
            return int(D_RECEIPTOPEN);
        PrintedDocument copy;
        // Receipts and correction receipts are rebuilt as receipts. Every other type, forms of
        // strict reporting included, prints its stored tags under copyTitle with the cashier name
        // from tag 1021.
        if (doc->type == ffd::DocReceipt || doc->type == ffd::DocCorrectionReceipt) {
            copy = renderReceiptCopy(d, doc->tlv);
        } else {
            const auto items = ffd::parse(doc->tlv);
            // If the TLV does not parse or holds no top-level element, the copy prints without a
            // cashier name.
            const ffd::Tlv* cashier = items && !items->isEmpty() ? ffd::find(items->first().children, 1021) : nullptr;
            copy.lines = fn.documentLines(*doc, copyTitle(doc->type), cashier ? ffd::toString(*cashier).trimmed() : QString());
        }
        Printout mark(d);
        mark.center(QStringLiteral("КОПИЯ"), mark.font(20));
        // The "КОПИЯ" mark is put in front, so it heads the printed copy above the document's own
        // header.
        copy.lines = mark.lines + copy.lines;
        emitDocument(d, copy);
        c.out.set(P::StringForPrinting, ffd::documentText(doc->tlv, c.in.toBool(P::ShowTagNumber)));
        return 0;
    }));
    add(MethodId::FNRequestFiscalDocumentTLV, Access::Operator, [&fn](Context& c) {
        int type = 0, length = 0;
        // The request also resets the element-by-element read to the start of this document. The
        // length excludes the document's 4-byte tag-and-length header.
        const int rc = fn.requestDocumentTlv(documentNumber(c), type, length);
        if (rc == 0) {
            c.out.set(P::DocumentType, type);
            c.out.set(P::DataLength, length);
        }
        return rc;
    });
    add(MethodId::FNReadFiscalDocumentTLV, Access::Operator, [&fn](Context& c) {
        QByteArray element;
        // Each call returns the next element of the document. Asking for a different number
        // restarts at its first element. Past the end the call gives FnNoData, and the next read
        // starts over.
        const int rc = fn.readDocumentTlv(documentNumber(c), element);
        if (rc == 0)
            c.out.set(P::TLVData, element);
        return rc;
    });
    add(MethodId::FNRequestRegistrationTLV, Access::Operator, [&fn](Context& c) {
        const FnRegistration* r = fn.registration(c.in.toInt(P::RegistrationNumber));
        const FnDocument* doc = r ? fn.document(r->document) : nullptr;
        if (!doc)
            return r ? fn.readError(r->document) : int(FnNoData);
        const auto items = ffd::parse(doc->tlv);
        const ffd::Tlv* t = items ? ffd::find(*items, c.in.toInt(P::TagNumber)) : nullptr;
        if (!t)
            return int(FnNoData);
        // The element found is encoded again as its tag and value, not passed on as the stored
        // bytes.
        c.out.set(P::TLVData, ffd::TlvWriter().bytes(t->tag, t->value).data());
        return 0;
    });

    // ---- keys for checking marking codes ----
    d.addRawCommand(KeyUpdateCommand, Access::Admin, whenPrinterReady(d, [&d, &fn](Context& c) {
        // This raw command is not wrapped by fnOnly, so it checks the FN capability and firmware
        // itself.
        if (!d.modelProfile().capFN || fn.oldFirmware)
            return int(D_NOTSUPPORTED);
        Peripherals* p = d.module<Peripherals>();
        Printout out(d);
        printHeader(d, out, QStringLiteral("ОБНОВЛЕНИЕ КЛЮЧЕЙ ПРОВЕРКИ КМ"), countDocument(d), c.operatorNumber);
        const int f = out.font(21);
        int answer;
        // With field 8 of table 19 empty there is no key server to reach, whatever the key status
        // says.
        if (tableText(d, 19, 1, KeyServerField).isEmpty()) {
            answer = KeysNoServer;
            p->keysResult = KeysNoServer;
            out.center(QStringLiteral("НЕТ СВЯЗИ С СЕРВЕРОМ ОКП"), f);
        } else if (p->keysStatus & 0x03) {
            answer = KeysPerUpdate;
            p->keysResult = 0;
            p->keysStatus = KeysPerUpdate << 2;
            out.pair(QStringLiteral("ОБНОВЛЕНО КЛЮЧЕЙ"), QString::number(KeysPerUpdate), f);
        } else {
            answer = KeysNotNeeded;
            p->keysResult = KeysNotNeeded;
            out.center(QStringLiteral("КЛЮЧИ НЕ ТРЕБУЮТ ОБНОВЛЕНИЯ"), f);
        }
        printFooter(d, out);
        printLines(d, out.lines);
        // The command itself always reports success; the outcome is carried in the single answer
        // byte, which is 2, 0xFE or 0xFF.
        c.rawAnswer = QByteArray(1, char(answer));
        return 0;
    }));
}

} // namespace vkkt
