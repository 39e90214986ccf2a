/*
 * Builds the "Штрихкод 2" page, where the printer itself renders barcodes through
 * PrintBarcodeUsingPrinter. Two static tables drive it: Barcodes fills the type list with each
 * code as item data, and Samples lists the caption, data and type that PrintAll prints.
 * SetCommonParams sends the height, bar width, HRI position and font. PrintBarcode adds the chosen
 * type and text, and PrintAll prints, for each sample, a dashed line, the caption and the barcode.
 * Both end with Cut and then, when checked, a full-width line.
 */
#include "pages/print/printbarcodeprinter.h"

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

const QList<TBarcode>& TfmPrintBarcodePrinter::Barcodes()
{
    // Built once on the first call and shared afterwards. The codes skip 9, 18 and 19, so a list
    // index cannot serve as the code, and the combo stores each code as item data.
    static const QList<TBarcode> list = {
        {0, "UPC-A"},  {1, "UPC-E"},   {2, "EAN13 (JAN)"}, {3, "EAN8 (JAN)"}, {4, "CODE39"},
        {5, "ITF"},    {6, "CODABAR"}, {7, "CODE93"},      {8, "CODE128"},    {10, "PDF417"},
        {11, "GS1 Omnidirectional"},   {12, "GS1 Truncated"}, {13, "GS1 Limited"}, {14, "GS1 Expanded"},
        {15, "GS1 Stacked"},           {16, "GS1 Stacked Omnidirectional"}, {17, "GS1 Expanded Stacked"},
        {20, "CODE32"},
    };
    return list;
}

const QList<TBarcodeParams>& TfmPrintBarcodePrinter::Samples()
{
    // CODE32 (20) appears in Barcodes but has no sample, so PrintAll prints 17 codes. The EAN8
    // sample has 7 digits, and the CODABAR one wraps its digits in A and D.
    static const QList<TBarcodeParams> list = {
        {"UPC-A: ", "123456789012", 0},
        {"UPC-E: ", "123456789012", 1},
        {"EAN13: ", "123456789012", 2},
        {"EAN8: ", "1234567", 3},
        {"CODE39: ", "123456789012", 4},
        {"ITF25: ", "123456789012", 5},
        {"CODABAR: ", "A123456789012D", 6},
        {"CODE93: ", "123456789012", 7},
        {"CODE128: ", "123456789012", 8},
        {"PDF417: ", "123456789012", 10},
        {"GS1 DataBar Omnidirectional: ", "1234567890123", 11},
        {"GS1 DataBar Truncated: ", "1234567890123", 12},
        {"GS1 DataBar Limited: ", "1234567890123", 13},
        {"GS1 DataBar Expanded: ", "123456789012", 14},
        {"GS1 DataBar Stacked: ", "1234567890123", 15},
        {"GS1 DataBar Stacked Omnidirectional: ", "1234567890123", 16},
        {"GS1 DataBar Expanded Stacked: ", "123456789012", 17},
    };
    return list;
}

TfmPrintBarcodePrinter::TfmPrintBarcodePrinter(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmPrintBarcodePrinter"));
    setWindowTitle(tr_("Штрихкод 2"));

    edtBarcode = edit(this, "edtBarcode", QStringLiteral("12345678901234567890"), 0, QStringLiteral("BarCode"));
    seBarWidth = spinBox(this, "seBarWidth", 0, 255, 2, "BarWidth");
    seLineNumber = spinBox(this, "seLineNumber", 0, 1199, 100, "LineNumber");
    seFontType = spinBox(this, "seFontType", 0, 255, 0, "FontType");
    seHRIPosition = spinBox(this, "seHRIPosition", 0, 255, 0, "HRIPosition");
    cbBarcodeType = named(new QComboBox(this), "cbBarcodeType");
    for (const TBarcode& b : Barcodes())
        cbBarcodeType->addItem(QString::fromLatin1(b.Name), b.Code);
    cbBarcodeType->setToolTip(QStringLiteral("BarcodeType"));
    chbCutPaper = checkBox(this, "chbCutPaper", tr_("Выполнять отрезку"), true);
    // Checked by default here, whereas "Штрихкод" starts with it off.
    chbPrintMaxWidth = checkBox(this, "chbPrintMaxWidth", tr_("Печатать максимальную ширину"), true);

    auto* grid = new QGridLayout;
    addRow(grid, 0, tr_("Данные штрихкода:"), edtBarcode);
    addRow(grid, 1, tr_("Тип штрихкода:"), cbBarcodeType);
    addRow(grid, 2, tr_("Ширина штриха, точек:"), seBarWidth);
    addRow(grid, 3, tr_("Высота штрихкода, точек:"), seLineNumber);
    addRow(grid, 4, tr_("Шрифт HRI"), seFontType);
    addRow(grid, 5, tr_("Позиция HRI:"), seHRIPosition);
    grid->addWidget(chbCutPaper, 6, 1);
    grid->addWidget(chbPrintMaxWidth, 7, 1);
    grid->setColumnStretch(1, 1);

    QPushButton* btnPrintBarcode =
        button(this, "btnPrintBarcode", tr_("Печать штрихкода средствами принтера"), QStringLiteral("PrintBarcodeUsingPrinter"));
    // Both buttons carry the same hint because each one ends in PrintBarcodeUsingPrinter.
    QPushButton* btnPrintAll = button(this, "btnPrintAllBarcodes", tr_("Печатать все штрих-коды"), QStringLiteral("PrintBarcodeUsingPrinter"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnPrintBarcode);
    buttons->addWidget(btnPrintAll);
    buttons->addStretch(1);

    auto* row = new QHBoxLayout;
    row->addLayout(grid, 1);
    row->addLayout(buttons);
    auto* body = new QVBoxLayout;
    body->addLayout(row);
    body->addStretch(1);
    setBody(this, body);

    ConnectOperation(btnPrintBarcode, this, [this] { PrintBarcode(); });
    ConnectOperation(btnPrintAll, this, [this] { PrintAll(); });
}

void TfmPrintBarcodePrinter::SetCommonParams()
{
    TDriver& D = Driver();
    D.setLineNumber(seLineNumber->value());
    D.setBarWidth(seBarWidth->value());
    D.setHRIPosition(seHRIPosition->value());
    D.setFontType(seFontType->value());
}

// Only one pause, after the cut; "Штрихкод" pauses on both sides.
void TfmPrintBarcodePrinter::Cut()
{
    if (!chbCutPaper->isChecked())
        return;
    CutPaper(this);
    Pause(100);
}

// The full-width line comes after the cut here, unlike on "Штрихкод": it lands at the top of the
// next piece of paper. The page has always worked so.
void TfmPrintBarcodePrinter::PrintBarcode()
{
    TDriver& D = Driver();
    SetCommonParams();
    // currentData, not currentIndex: because of the gap after 8, "PDF417" at index 9 goes as 10.
    D.setBarcodeType(cbBarcodeType->currentData().toInt());
    D.setBarCode(edtBarcode->text());
    Check(D.PrintBarcodeUsingPrinter());
    Cut();
    if (chbPrintMaxWidth->isChecked())
        PrintFullWidthLine(this);
}

void TfmPrintBarcodePrinter::PrintAll()
{
    TDriver& D = Driver();
    // Sent once, before the loop; inside it only the printed string, the type and the text change.
    SetCommonParams();
    for (const TBarcodeParams& s : Samples()) {
        // 35 dashes separate one sample from the next.
        D.setStringForPrinting(QString(35, u'-'));
        Check(D.PrintString());
        D.setStringForPrinting(QString::fromLatin1(s.Caption));
        Check(D.PrintString());
        D.setBarcodeType(s.BarcodeType);
        D.setBarCode(QString::fromLatin1(s.Data));
        // Each sample's result goes through Check on its own; the loop makes three print calls per
        // sample.
        Check(D.PrintBarcodeUsingPrinter());
    }
    // One cut after all the samples, not one per sample.
    Cut();
    if (chbPrintMaxWidth->isChecked())
        PrintFullWidthLine(this);
}
