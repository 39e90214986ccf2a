/*
 * Builds the "2D штрихкод" page, which prints two-dimensional codes by two routes. On the file
 * route OpenFile keeps the bytes in FData, and LoadData writes them into the register's data
 * blocks from block 0 and fills in the start block and data length. PrintFromFile then prints from
 * those blocks with Print2DBarcode, so LoadData has to run first for the blocks to hold this file.
 * On the string route PrintFromString sends the edit's text and prints with LoadAndPrint2DBarcode.
 * Both routes share SetBarcodeParams, and the labels of the five parameter boxes follow the kind
 * chosen in the type list.
 */
#include "pages/print/print2dbarcode.h"

#include "driver/untdriver.h"
#include "pages/print/barcodeform.h"
#include "pages/receipt/receiptform.h"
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

// Size of one data block: a 130-byte file goes as blocks 0, 1 and 2 of 64, 64 and 2 bytes.
constexpr int BlockBytes = 64;

// The labels of the five parameters by kind.
const char* const Pdf417Labels[5] = {QT_TRANSLATE_NOOP("brentatest", "Количество столбцов:"),
                                     QT_TRANSLATE_NOOP("brentatest", "Количество рядов:"), QT_TRANSLATE_NOOP("brentatest", "Ширина:"),
                                     QT_TRANSLATE_NOOP("brentatest", "Высота:"), QT_TRANSLATE_NOOP("brentatest", "Ур. коррекц. ошибок:")};
const char* const DataMatrixLabels[5] = {QT_TRANSLATE_NOOP("brentatest", "Схема кодирования:"), QT_TRANSLATE_NOOP("brentatest", "Поворот:"),
                                         QT_TRANSLATE_NOOP("brentatest", "Размер точки:"), QT_TRANSLATE_NOOP("brentatest", "Размер символа:"),
                                         QT_TRANSLATE_NOOP("brentatest", "Не используется")};
const char* const AztecLabels[5] = {QT_TRANSLATE_NOOP("brentatest", "Схема кодирования:"), QT_TRANSLATE_NOOP("brentatest", "Не используется"),
                                    QT_TRANSLATE_NOOP("brentatest", "Размер точки:"), QT_TRANSLATE_NOOP("brentatest", "Размер символа:"),
                                    QT_TRANSLATE_NOOP("brentatest", "Ур. коррекц. ошибок:")};
const char* const QrLabels[5] = {QT_TRANSLATE_NOOP("brentatest", "Версия, 0=авто:"), QT_TRANSLATE_NOOP("brentatest", "Маска, 0=авто:"),
                                 QT_TRANSLATE_NOOP("brentatest", "Размер точки, 3-8:"), QT_TRANSLATE_NOOP("brentatest", "Не используется"),
                                 QT_TRANSLATE_NOOP("brentatest", "Ур. коррекц. ошибок, 0-3:")};

// Codes 0, 1 and 2 have their own labels; every other code, QR (3) and "ЕГАИС" (131) among them,
// gets the QR labels.
const char* const* labelsOf(int Code)
{
    switch (Code) {
    case 0:
        return Pdf417Labels;
    case 1:
        return DataMatrixLabels;
    case 2:
        return AztecLabels;
    default:
        return QrLabels;
    }
}
} // namespace

Tfm2DBarcode::Tfm2DBarcode(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fm2DBarcode"));
    setWindowTitle(tr_("2D штрихкод"));

    cbBarcodeType = named(new QComboBox(this), "cbBarcodeType");
    // The item data is the code sent as BarcodeType. "ЕГАИС" carries 131 rather than its index 4,
    // so the page reads the type through currentData and never through currentIndex.
    cbBarcodeType->addItem(QStringLiteral("PDF 417"), 0);
    cbBarcodeType->addItem(QStringLiteral("DATAMATRIX"), 1);
    cbBarcodeType->addItem(QStringLiteral("AZTEC"), 2);
    cbBarcodeType->addItem(QStringLiteral("QR Code"), 3);
    cbBarcodeType->addItem(tr_("ЕГАИС"), 131);
    cbBarcodeType->setToolTip(QStringLiteral("BarcodeType"));
    seBarcodeDataLength = spinBox(this, "seBarcodeDataLength", 0, 65535, 0, "BarcodeDataLength");
    seStartBlockNumber = spinBox(this, "seStartBlockNumber", 0, 255, 0, "BarcodeStartBlockNumber");
    // Starting values of the five parameters in order; the third starts at 6 and the fifth at 2.
    const int defaults[5] = {0, 0, 6, 0, 2};
    for (int i = 0; i < 5; ++i) {
        // Builds the object names seBarcodeParameter1..5 and the hints BarcodeParameter1..5 from
        // the loop index.
        const QByteArray name = "seBarcodeParameter" + QByteArray::number(i + 1);
        const QByteArray hint = "BarcodeParameter" + QByteArray::number(i + 1);
        seBarcodeParameter[i] = spinBox(this, name.constData(), 0, 255, defaults[i], hint.constData());
        lblBarcodeParameter[i] = named(new QLabel(this), ("lblBarcodeParameter" + QByteArray::number(i + 1)).constData());
        // The buddy links each label's mnemonic to its spin box; the text comes later from
        // UpdateLabels.
        lblBarcodeParameter[i]->setBuddy(seBarcodeParameter[i]);
    }
    cbBarcodeAlignment = AlignmentCombo(this, false);
    chbCutPaper = checkBox(this, "chbCutPaper", tr_("Выполнять отрезку"), false);
    chbDelayedPrint = checkBox(this, "chbDelayedPrint", tr_("Отложенная печать"), false);
    chbDelayedPrint->setToolTip(QStringLiteral("DelayedPrint"));

    auto* grid = new QGridLayout;
    addRow(grid, 0, tr_("Тип штрихкода:"), cbBarcodeType);
    addRow(grid, 1, tr_("Длина данных:"), seBarcodeDataLength);
    addRow(grid, 2, tr_("Начальный блок:"), seStartBlockNumber);
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(lblBarcodeParameter[i], 3 + i, 0);
        grid->addWidget(seBarcodeParameter[i], 3 + i, 1);
    }
    addRow(grid, 8, tr_("Выравнивание:"), cbBarcodeAlignment);
    grid->addWidget(chbCutPaper, 9, 1);
    grid->addWidget(chbDelayedPrint, 10, 1);
    grid->setColumnStretch(1, 1);

    QGroupBox* fileGroup = FileGroup(this, edtFileStatus, [this](const QString& Path) { OpenFile(Path); });
    // The cast relies on FileGroup giving its group a QGridLayout; the two buttons go into it at
    // rows 1 and 2, column 0.
    auto* fg = static_cast<QGridLayout*>(fileGroup->layout());
    QPushButton* btnLoadData = button(this, "btnLoadData", tr_("Загрузить данные"), QStringLiteral("LoadBlockData"));
    QPushButton* btnPrintFromFile = button(this, "btnPrintFromFile", tr_("Распечатать ШК"), QStringLiteral("Print2DBarcode"));
    fg->addWidget(btnLoadData, 1, 0);
    fg->addWidget(btnPrintFromFile, 2, 0);

    auto* stringGroup = named(new QGroupBox(tr_("Строка"), this), "gbString");
    auto* sg = new QGridLayout(stringGroup);
    edtBarcode = edit(this, "edtBarcode", QString(), 0, QStringLiteral("BarCode"));
    QPushButton* btnPrintBarcode = button(this, "btnPrintBarcode", tr_("Распечатать ШК"), QStringLiteral("LoadAndPrint2DBarcode"));
    chbBarcodeBytes = checkBox(this, "chbBarcodeBytes", tr_("Строка как байты (кодировка ККТ)"), false);
    addRow(sg, 0, tr_("Штрихкод:"), edtBarcode);
    sg->addWidget(chbBarcodeBytes, 1, 1);
    sg->addWidget(btnPrintBarcode, 2, 1, Qt::AlignLeft);
    sg->setColumnStretch(1, 1);

    // The parameters on the left, the two sources of the data on the right: the page fits the
    // window's height.
    auto* sources = new QVBoxLayout;
    sources->addWidget(fileGroup);
    sources->addWidget(stringGroup);
    sources->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addLayout(grid, 1);
    row->addLayout(sources, 1);
    auto* body = new QVBoxLayout;
    body->addLayout(row);
    body->addStretch(1);
    setBody(this, body);
    // The labels are set once here because the change signal fires only on later selections.
    UpdateLabels();

    connect(cbBarcodeType, &QComboBox::currentIndexChanged, this, [this] { UpdateLabels(); });
    ConnectOperation(btnLoadData, this, [this] { LoadData(); });
    ConnectOperation(btnPrintFromFile, this, [this] { PrintFromFile(); });
    ConnectOperation(btnPrintBarcode, this, [this] { PrintFromString(); });
}

void Tfm2DBarcode::UpdatePage()
{
    UpdateLabels();
}

void Tfm2DBarcode::UpdateLabels()
{
    // For example, choosing "AZTEC" gives code 2 and the labels "Схема кодирования:", "Не
    // используется" and so on.
    const char* const* labels = labelsOf(cbBarcodeType->currentData().toInt());
    for (int i = 0; i < 5; ++i)
        lblBarcodeParameter[i]->setText(tr_(labels[i]));
}

void Tfm2DBarcode::OpenFile(const QString& Path)
{
    // Larger files would need block numbers the register does not have.
    FData = ReadBarcodeFile(Path, MaxBlockFileBytes);
    edtFileStatus->setText(OpenedText(FData.size()));
}

void Tfm2DBarcode::SetBarcodeParams()
{
    TDriver& D = Driver();
    D.setBarcodeType(cbBarcodeType->currentData().toInt());
    // LoadData resets this field to 0, so after a load the print starts from the first block
    // unless the user changes it.
    D.setBarcodeStartBlockNumber(seStartBlockNumber->value());
    D.setBarcodeParameter1(seBarcodeParameter[0]->value());
    D.setBarcodeParameter2(seBarcodeParameter[1]->value());
    D.setBarcodeParameter3(seBarcodeParameter[2]->value());
    D.setBarcodeParameter4(seBarcodeParameter[3]->value());
    D.setBarcodeParameter5(seBarcodeParameter[4]->value());
    D.setBarcodeAlignment(cbBarcodeAlignment->currentIndex());
    D.setDelayedPrint(chbDelayedPrint->isChecked());
}

void Tfm2DBarcode::LoadData()
{
    TDriver& D = Driver();
    // The product is taken in qsizetype to compare with FData.size(). An empty FData loads no
    // block at all, and 128 bytes load exactly blocks 0 and 1.
    for (int k = 0; qsizetype(k) * BlockBytes < FData.size(); ++k) {
        D.setBlockType(0);
        D.setBlockNumber(k);
        // mid returns fewer than 64 bytes for the last block when the size is not a multiple of
        // 64.
        D.setBlockDataHex(StrToHex(FData.mid(qsizetype(k) * BlockBytes, BlockBytes), true));
        Check(D.LoadBlockData());
    }
    // These two fields are what PrintFromFile sends next; setValue keeps the length within the
    // box's 0..65535 range.
    seStartBlockNumber->setValue(0);
    seBarcodeDataLength->setValue(int(FData.size()));
}

void Tfm2DBarcode::Cut()
{
    // Unlike on "Штрихкод", no pause surrounds this cut.
    if (chbCutPaper->isChecked())
        CutPaper(this);
}

void Tfm2DBarcode::PrintFromFile()
{
    TDriver& D = Driver();
    D.setBarcodeType(cbBarcodeType->currentData().toInt());
    // Only this route sends the data length, read from the box that LoadData filled.
    D.setBarcodeDataLength(seBarcodeDataLength->value());
    SetBarcodeParams();
    Check(D.Print2DBarcode());
    Cut();
}

// The result is not checked: the main window shows it.
void Tfm2DBarcode::PrintFromString()
{
    TDriver& D = Driver();
    // A QR code carries text as UTF-8 (the register marks it so), which every phone reads; the
    // register's own code page only when asked.
    if (cbBarcodeType->currentData().toInt() == 3 && !chbBarcodeBytes->isChecked())
        D.setBlockDataHex(StrToHex(edtBarcode->text().toUtf8(), true));
    else
        D.setBarCode(edtBarcode->text());
    // Runs after the data is set and also sends the start block, the alignment and the
    // delayed-print flag, which this route takes from the same form.
    SetBarcodeParams();
    D.LoadAndPrint2DBarcode();
    Cut();
}
