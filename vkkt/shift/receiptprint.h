#pragma once
// Receipts and cash documents on paper, as the register prints them: drawn from the FN's
// document, honouring the print mask of table 17 (field 12), with the receipt's QR code.
#include "vkkt/print/printout.h"
#include "protocol/currency.h"

#include <QByteArray>
#include <QString>

namespace vkkt {

struct Receipt;

struct PrintedDocument {
    PrintLines lines;
    QString qr; // the QR code's text, printed after the lines; empty: none
};

// The bits of the print mask (table 17, field 12). Most suppress an attribute; a few ask for one.
enum PrintMaskBit {
    MaskUser = 0, MaskAddress = 1, MaskPlace = 2, MaskSenderEmail = 3, MaskCustomerContact = 4, MaskItemSign = 5,
    MaskFnsSite = 6, MaskReceiptVat = 7, MaskItemVat = 8, MaskCustomerName = 9, MaskAgent = 10, MaskSupplier = 11,
    MaskExcise = 12, MaskCountry = 13, MaskShiftAndNumber = 14, MaskCheckResult = 15, MaskTaxSystem = 16,
    MaskMeasure = 17, MaskCustomerInn = 18,
};
// Whether the element with this tag is printed under the mask.
bool printedUnderMask(int tag, quint32 mask);
// A marked item's sign of its check (tag 2106): "[М+]" both the code and the goods' status
// checked and found right, "[М-]" either found wrong, "[М]" not checked (no answer, autonomous).
QString checkMark(int checkResult);

// documentTlv: the FN's document (empty on a register without an FN: the totals only).
PrintedDocument renderReceipt(Device& d, const QByteArray& documentTlv, const Receipt& r, const QString& text, zelmor::Currency change,
                              bool nds20);
PrintedDocument renderCashDocument(Device& d, bool in, int cashier, zelmor::Currency amount);
// Lines, the QR code as a picture, the cut (unless table 1 turns it off).
void emitDocument(Device& d, const PrintedDocument& doc);

} // namespace vkkt
