/*
 * Builds the "Штрихкод" page with three print buttons. PrintGraph and PrintLine copy the barcode
 * text, type, width, height, alignment and text position from the form into the driver with the
 * receipt ribbon selected, then issue PrintBarcodeGraph or PrintBarcodeLine. PrintEAN13 sends only
 * the text, with PrintBarCode. Each can then print at full width when "Печатать максимальную
 * ширину" is checked, and each ends in Cut, which cuts only when "Выполнять отрезку" is checked.
 * The type is sent as the list index, so "7. ITF14" goes as 7.
 */
#include "pages/print/printbarcode.h"

#include "driver/untdriver.h"
#include "pages/print/barcodeform.h"
#include "pages/receipt/receiptform.h"
#include "shell/operation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace receiptform;
using namespace barcodeform;

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }
} // namespace

TfmPrintBarcode::TfmPrintBarcode(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmPrintBarcode"));
    setWindowTitle(tr_("Штрихкод"));

    edtBarcode = edit(this, "edtBarcode", QStringLiteral("12345678901234567890"), 4096, QStringLiteral("BarCode"));
    cbBarcodeType = named(new QComboBox(this), "cbBarcodeType");
    // The order of these items is the code sent, so the number at the start of each text must
    // equal its index.
    cbBarcodeType->addItems({tr_("0. Code128A (только линии)"), tr_("1. Code128B (только линии)"), tr_("2. Code128C (только линии)"),
                             tr_("3. QR Code (только графика)"), tr_("4. Code128 auto"), tr_("5. Code39"), tr_("6. Code93"),
                             tr_("7. ITF14"), tr_("8. UPCA"), tr_("9. UPCE"), tr_("10. PDF417 (только графика)"),
                             tr_("11. AZTEC (только графика)"), tr_("12. ITF 2 of 5 Interleaved")});
    cbBarcodeType->setToolTip(QStringLiteral("BarcodeType"));
    seBarWidth = spinBox(this, "seBarWidth", 0, 255, 2, "BarWidth");
    // This value goes as LineNumber, the height that the form labels "Высота штрихкода, точек";
    // the default is 100.
    seLineNumber = spinBox(this, "seLineNumber", 0, 1199, 100, "LineNumber");
    seFirstLineNumber = spinBox(this, "seFirstLineNumber", 0, 1199, 1, "FirstLineNumber");
    cbBarcodeAlignment = AlignmentCombo(this, true);
    cbPrintBarcodeText = named(new QComboBox(this), "cbPrintBarcodeText");
    cbPrintBarcodeText->addItems({tr_("не печатать"), tr_("под штрихкодом"), tr_("над штрихкодом"), tr_("под и над штрихкодом")});
    cbPrintBarcodeText->setToolTip(QStringLiteral("PrintBarcodeText"));
    chbLineSwapBytes = checkBox(this, "chbLineSwapBytes", tr_("Переворачивать байты"), false);
    chbLineSwapBytes->setToolTip(QStringLiteral("LineSwapBytes"));
    chbCutPaper = checkBox(this, "chbCutPaper", tr_("Выполнять отрезку"), true);
    chbPrintMaxWidth = checkBox(this, "chbPrintMaxWidth", tr_("Печатать максимальную ширину"), false);

    auto* grid = new QGridLayout;
    addRow(grid, 0, tr_("Данные штрихкода:"), edtBarcode);
    addRow(grid, 1, tr_("Тип штрихкода:"), cbBarcodeType);
    addRow(grid, 2, tr_("Ширина штриха, точек:"), seBarWidth);
    addRow(grid, 3, tr_("Высота штрихкода, точек:"), seLineNumber);
    addRow(grid, 4, tr_("Номер первой линии:"), seFirstLineNumber);
    addRow(grid, 5, tr_("Выравнивание:"), cbBarcodeAlignment);
    addRow(grid, 6, tr_("Печать текста:"), cbPrintBarcodeText);
    grid->addWidget(chbLineSwapBytes, 7, 1);
    grid->addWidget(chbCutPaper, 8, 1);
    grid->addWidget(chbPrintMaxWidth, 9, 1);
    grid->setColumnStretch(1, 1);

    QPushButton* btnPrintBarcodeGraph = button(this, "btnPrintBarcodeGraph", tr_("Печать штрихкода графикой"), QStringLiteral("PrintBarcodeGraph"));
    QPushButton* btnPrintBarcodeLine = button(this, "btnPrintBarcodeLine", tr_("Печать штрихкода линией"), QStringLiteral("PrintBarcodeLine"));
    QPushButton* btnPrintBarcodeEAN13 = button(this, "btnPrintBarcodeEAN13", tr_("Печать штрихкода (EAN13)"), QStringLiteral("PrintBarCode"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnPrintBarcodeGraph);
    buttons->addWidget(btnPrintBarcodeLine);
    buttons->addWidget(btnPrintBarcodeEAN13);
    buttons->addStretch(1);

    auto* row = new QHBoxLayout;
    row->addLayout(grid, 1);
    row->addLayout(buttons);
    auto* body = new QVBoxLayout;
    body->addLayout(row);
    body->addStretch(1);
    setBody(this, body);

    ConnectOperation(btnPrintBarcodeGraph, this, [this] { PrintGraph(); });
    ConnectOperation(btnPrintBarcodeLine, this, [this] { PrintLine(); });
    ConnectOperation(btnPrintBarcodeEAN13, this, [this] { PrintEAN13(); });
}

void TfmPrintBarcode::Cut()
{
    if (!chbCutPaper->isChecked())
        return;
    // The cut has a Pause(100) on each side; the Cut of "Штрихкод 2" pauses only after.
    Pause(100);
    CutPaper(this);
    Pause(100);
}

void TfmPrintBarcode::PrintGraph()
{
    TDriver& D = Driver();
    // Both the graphics print and the line print select the receipt ribbon; PrintEAN13 does not
    // set it.
    D.setUseReceiptRibbon(true);
    D.setLineNumber(seLineNumber->value());
    // Only the graphics print sends the first line number.
    D.setFirstLineNumber(seFirstLineNumber->value());
    D.setBarCode(edtBarcode->text());
    D.setBarcodeType(cbBarcodeType->currentIndex());
    D.setBarWidth(seBarWidth->value());
    D.setBarcodeAlignment(cbBarcodeAlignment->currentIndex());
    D.setPrintBarcodeText(cbPrintBarcodeText->currentIndex());
    Check(D.PrintBarcodeGraph());
    // Here the pause comes before the full-width graphics; PrintLine and PrintEAN13 pause after
    // their full-width line instead.
    if (chbPrintMaxWidth->isChecked()) {
        Pause(100);
        PrintFullWidthGraphics(this);
    }
    Cut();
}

void TfmPrintBarcode::PrintLine()
{
    TDriver& D = Driver();
    D.setUseReceiptRibbon(true);
    D.setLineNumber(seLineNumber->value());
    D.setBarCode(edtBarcode->text());
    D.setBarcodeType(cbBarcodeType->currentIndex());
    D.setBarWidth(seBarWidth->value());
    D.setBarcodeAlignment(cbBarcodeAlignment->currentIndex());
    D.setPrintBarcodeText(cbPrintBarcodeText->currentIndex());
    // Only the line print sends the byte swap flag.
    D.setLineSwapBytes(chbLineSwapBytes->isChecked());
    Check(D.PrintBarcodeLine());
    if (chbPrintMaxWidth->isChecked()) {
        PrintFullWidthLine(this);
        Pause(100);
    }
    Cut();
}

void TfmPrintBarcode::PrintEAN13()
{
    TDriver& D = Driver();
    // Only the text is sent; the type, width, height, alignment and text position on the form do
    // not reach this command.
    D.setBarCode(edtBarcode->text());
    Check(D.PrintBarCode());
    if (chbPrintMaxWidth->isChecked()) {
        PrintFullWidthLine(this);
        Pause(100);
    }
    // The cut follows the full-width line, so both land on the same piece of paper.
    Cut();
}
