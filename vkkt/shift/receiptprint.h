#pragma once
// Receipts and cash documents on paper, as the register prints them, honouring the print mask
// of table 17 (field 12). A receipt prints as it is made: its head with the first item, each item
// when the next operation comes (its elements are bound to it until then), the end from the
// FN's document with the receipt's QR code.
#include "vkkt/print/printout.h"
#include "protocol/currency.h"

#include <QByteArray>
#include <QString>

#include <array>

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

// The head of a receipt: the document's header and the kind of calculation (0..3).
PrintLines renderReceiptHead(Device& d, bool correction, int kind, const QString& cashier, quint32 documentNumber);
// One item (tag 1059 with its elements): quantity × price = its sum before the discount and
// charge given to it, those, the signs, the VAT, the elements bound to it.
PrintLines renderReceiptItem(Device& d, const QByteArray& itemTlv, zelmor::Currency discount, zelmor::Currency charge, bool nds20);
// What the receipt as a whole took off or put on at its close.
struct ReceiptAdjustments {
    zelmor::Currency discount, rounding, charge;
};
// The end of a receipt: its text, the adjustments, the total, payments, VAT by rate, the
// document's own attributes, the register's and the FN's numbers, the QR code.
// documentTlv: the FN's document (empty on a register without an FN: the totals only).
PrintedDocument renderReceiptTail(Device& d, const QByteArray& documentTlv, const Receipt& r, const QString& text, zelmor::Currency change,
                                  bool nds20, const ReceiptAdjustments& adjustments = {});
// The whole receipt at once (the one-step correction, the register without an FN).
PrintedDocument renderReceipt(Device& d, const QByteArray& documentTlv, const Receipt& r, const QString& text, zelmor::Currency change,
                              bool nds20);
// A receipt of the FN's archive printed again, from its document alone.
PrintedDocument renderReceiptCopy(Device& d, const QByteArray& documentTlv);
PrintedDocument renderCashDocument(Device& d, bool in, int cashier, zelmor::Currency amount);
// Lines, the QR code as a picture, the cut (unless table 1 turns it off).
void emitDocument(Device& d, const PrintedDocument& doc);

} // namespace vkkt
