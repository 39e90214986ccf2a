/*
 * Builds the "PDF417" page, which prints a PDF417 code of a file's bytes with one
 * LoadAndPrint2DBarcode call. Opening a file through the file group or through OpenFile stores its
 * bytes in FData and shows the byte count. Print then copies the five barcode parameters and the
 * alignment from the form into the driver, sends FData as hex with barcode type 0, and cuts when
 * "Выполнять отрезку" is checked. FData stays empty until a file is opened, and Print sends
 * whatever it holds.
 */
#include "pages/print/pdf417.h"

#include "driver/untdriver.h"
#include "pages/print/barcodeform.h"
#include "pages/receipt/receiptform.h"
#include "shell/controlparams.h"
#include "shell/operation.h"
#include "shell/untutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace receiptform;
using namespace barcodeform;

namespace {
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }


// "2" … "8", "3" chosen.
QComboBox* twoToEight(QWidget* Parent, const char* Name, const char* Hint)
{
    // Item i holds the number i + 2, so Print turns the index back into the value by adding 2.
    auto* c = named(new QComboBox(Parent), Name);
    for (int i = 2; i <= 8; ++i)
        c->addItem(QString::number(i));
    // Index 1 is the item "3".
    c->setCurrentIndex(1);
    c->setProperty(DefaultIndexProperty, 1); // the main window starts its combo boxes from this
    c->setToolTip(QString::fromLatin1(Hint));
    return c;
}
} // namespace

TfmPDF417::TfmPDF417(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmPDF417"));
    setWindowTitle(QStringLiteral("PDF417"));

    auto* heading = named(new QLabel(tr_("Печать штрих-кода PDF417 на принтере VKP80"), this), "lblHeading");
    cbColumnCount = named(new QComboBox(this), "cbColumnCount");
    // Index 0 is autoselect and index n holds n, so the current index is itself the column count
    // sent as BarcodeParameter1; for example "12" sits at index 12.
    cbColumnCount->addItem(tr_("0, autoselect"));
    for (int i = 1; i <= 30; ++i)
        cbColumnCount->addItem(QString::number(i));
    cbColumnCount->setToolTip(QStringLiteral("BarcodeParameter1"));
    seRowCount = spinBox(this, "seRowCount", 0, 255, 0, "BarcodeParameter2");
    cbModuleWidth = twoToEight(this, "cbModuleWidth", "BarcodeParameter3");
    cbSymbolHeight = twoToEight(this, "cbSymbolHeight", "BarcodeParameter4");
    seErrorCorrectionLevel = spinBox(this, "seErrorCorrectionLevel", 0, 255, 0, "BarcodeParameter5");
    cbBarcodeAlignment = AlignmentCombo(this, false);
    chbCutPaper = checkBox(this, "chbCutPaper", tr_("Выполнять отрезку"), true);

    auto* grid = new QGridLayout;
    addRow(grid, 0, tr_("Количество колонок, 0..30:"), cbColumnCount);
    addRow(grid, 1, tr_("Количество рядов, 0, 3..90:"), seRowCount);
    addRow(grid, 2, tr_("Ширина модуля, 2..8:"), cbModuleWidth);
    addRow(grid, 3, tr_("Высота символа, 2..8:"), cbSymbolHeight);
    addRow(grid, 4, tr_("Уровень коррекции ошибок:"), seErrorCorrectionLevel);
    addRow(grid, 5, tr_("Выравнивание:"), cbBarcodeAlignment);
    grid->addWidget(chbCutPaper, 6, 1);
    grid->setColumnStretch(1, 1);

    // Nothing else on this page gives edtFileStatus a widget, so OpenFile depends on FileGroup
    // having filled it; the callback hands the chosen path to OpenFile.
    QGroupBox* fileGroup = FileGroup(this, edtFileStatus, [this](const QString& Path) { OpenFile(Path); });

    QPushButton* btnPrint = button(this, "btnPrint", tr_("Напечатать"), QStringLiteral("LoadAndPrint2DBarcode"));
    QPushButton* btnCutPaper = button(this, "btnCutPaper", tr_("Выполнить отрезку"), QStringLiteral("CutCheck"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnCutPaper);
    buttons->addStretch(1);

    auto* body = new QVBoxLayout;
    body->addWidget(heading);
    body->addLayout(grid);
    body->addWidget(fileGroup);
    body->addLayout(buttons);
    body->addStretch(1);
    setBody(this, body);

    ConnectOperation(btnPrint, this, [this] { Print(); });
    // This button cuts whatever the state of the "Выполнять отрезку" checkbox, which governs only
    // the cut after printing.
    ConnectOperation(btnCutPaper, this, [this] { CutPaper(this); });
}

void TfmPDF417::OpenFile(const QString& Path)
{
    // The whole file goes as hex in one command: as much as the data blocks hold at most.
    FData = ReadBarcodeFile(Path, MaxBlockFileBytes);
    edtFileStatus->setText(OpenedText(FData.size()));
}

void TfmPDF417::Print()
{
    TDriver& D = Driver();
    // Type 0 is PDF417, the same code that "PDF 417" carries on the "2D штрихкод" page.
    D.setBarcodeType(0);
    D.setBlockDataHex(StrToHex(FData, true));
    D.setBarcodeParameter1(cbColumnCount->currentIndex());
    D.setBarcodeParameter2(seRowCount->value());
    // Undoes the index offset of the 2..8 lists: the default index 1 is sent as 3.
    D.setBarcodeParameter3(cbModuleWidth->currentIndex() + 2);
    D.setBarcodeParameter4(cbSymbolHeight->currentIndex() + 2);
    D.setBarcodeParameter5(seErrorCorrectionLevel->value());
    D.setBarcodeAlignment(cbBarcodeAlignment->currentIndex());
    Check(D.LoadAndPrint2DBarcode());
    // The cut comes only after the print command's result has gone through Check.
    if (chbCutPaper->isChecked())
        CutPaper(this);
}
