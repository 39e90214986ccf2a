/*
 * A marking page that sends the item code data of the current item in one FNSendItemCodeData call.
 * The marking type comes from the Types table, whose codes the combo holds as item data.
 * UpdateType shows the chosen type's hint and enables the GTIN edit only for the Data Matrix type.
 * It runs when the type changes, when the page is shown and when UpdatePage is called. The memo's
 * text is sent either as typed or as hex, and the driver property it goes into depends on the
 * type.
 */
#include "pages/receipt/fnktn.h"

#include "driver/binutils.h"
#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "protocol/codepages.h"
#include "shell/operation.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace receiptform;

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

constexpr int DataMatrix = 17485;

// One marking type: the combo caption, the code passed to setMarkingType, and the hint shown above
// the memo.
struct TypeItem {
    const char* caption;
    int code;
    const char* hint;
};

// UpdateType indexes this table by the combo's current index, so the combo must be filled from it
// in this order.
const TypeItem Types[] = {
    {QT_TRANSLATE_NOOP("brentatest", "Нераспознанный код (0)"), 0,
     QT_TRANSLATE_NOOP("brentatest", "Массив информации шк товара. Длина до 30 байт")},
    {QT_TRANSLATE_NOOP("brentatest", "Код EAN-8, UPC-E (17672)"), 17672,
     QT_TRANSLATE_NOOP("brentatest", "Код товара в кодировке EAN-8 в формате ASCII. 8 цифр")},
    {QT_TRANSLATE_NOOP("brentatest", "Код EAN-13, UPC-A (17677)"), 17677,
     QT_TRANSLATE_NOOP("brentatest", "Код товара в кодировке EAN-13 в формате ASCII. 13 цифр")},
    {QT_TRANSLATE_NOOP("brentatest", "Код ITF-14 (18702)"), 18702,
     QT_TRANSLATE_NOOP("brentatest", "Код товара в кодировке ITF-14 в формате ASCII. 14 цифр")},
    {QT_TRANSLATE_NOOP("brentatest", "Код GS1 Data Matrix (17485)"), DataMatrix, QT_TRANSLATE_NOOP("brentatest", "Серийный номер (и GTIN)")},
    {QT_TRANSLATE_NOOP("brentatest", "Код мехового изделия (21062)"), 21062,
     QT_TRANSLATE_NOOP("brentatest", "Код мехового изделия. 20 символов (СС-ЦЦЦЦЦЦ-СССССССССС)")},
    {QT_TRANSLATE_NOOP("brentatest", "Код EGAIS 2.0 PDF14 (50452)"), 50452,
     QT_TRANSLATE_NOOP("brentatest", "Код EGAIS 2.0 в кодировке ASCII. 23 символа (с 9 по 31 из 68)")},
    {QT_TRANSLATE_NOOP("brentatest", "Код EGAIS 3.0 Data Matrix (50462)"), 50462,
     QT_TRANSLATE_NOOP("brentatest", "Код EGAIS 3.0 в кодировке ASCII. Первые 14 символов из 150")},
};

} // namespace

TfmFNKTN::TfmFNKTN(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFNKTN"));
    setWindowTitle(tr_("КТ"));

    cbMarkingType = named(new QComboBox(this), "cbMarkingType");
    cbMarkingType->setToolTip(QStringLiteral("MarkingType"));
    for (const TypeItem& t : Types)
        cbMarkingType->addItem(tr_(t.caption), t.code);
    cbMarkingType->setCurrentIndex(0);
    edtGTIN = edit(this, "edtGTIN", QString(), 0, QStringLiteral("GTIN"));
    memBarcode = named(new QPlainTextEdit(this), "memBarcode");
    keepMemoLines(memBarcode, 3);
    lblBarcodeHint = named(new QLabel(this), "lblBarcodeHint");
    lblBarcodeHint->setWordWrap(true);
    rbASCII = named(new QRadioButton(tr_("Интерпретировать как ASCII"), this), "rbASCII");
    rbHEX = named(new QRadioButton(tr_("Интерпретировать как HEX"), this), "rbHEX");
    rbASCII->setChecked(true);
    // The group keeps exactly one of ASCII and HEX ticked, which is how SendItemCodeData can treat
    // "not HEX" as ASCII.
    auto* group = new QButtonGroup(this);
    group->addButton(rbASCII);
    group->addButton(rbHEX);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    addRow(grid, 0, tr_("Тип маркировки:"), cbMarkingType);
    addRow(grid, 1, tr_("GTIN:"), edtGTIN);
    grid->setColumnStretch(1, 1);

    auto* body = new QVBoxLayout;
    body->addLayout(grid);
    body->addWidget(new QLabel(tr_("Код товара"), this));
    body->addWidget(lblBarcodeHint);
    body->addWidget(memBarcode);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(rbASCII);
    kinds->addWidget(rbHEX);
    kinds->addStretch(1);
    body->addLayout(kinds);
    auto* btnSend = button(this, "btnFNSendItemCodeData", tr_("Передать КТ"), QStringLiteral("FNSendItemCodeData"));
    ConnectOperation(btnSend, this, [this] { SendItemCodeData(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSend);
    buttons->addStretch(1);
    body->addLayout(buttons);
    body->addStretch(1);
    setBody(this, body);

    connect(cbMarkingType, &QComboBox::currentIndexChanged, this, [this] { UpdateType(); });
    UpdateType();
}

void TfmFNKTN::UpdatePage() { UpdateType(); }

void TfmFNKTN::showEvent(QShowEvent* e)
{
    TPage::showEvent(e);
    UpdateType();
}

void TfmFNKTN::UpdateType()
{
    const int i = cbMarkingType->currentIndex();
    // Index -1 (an empty combo) or any index outside the table gives an empty hint instead of
    // reading past Types.
    lblBarcodeHint->setText(i >= 0 && i < int(std::size(Types)) ? tr_(Types[i].hint) : QString());
    // Disabled, the edit takes the button face's colour.
    edtGTIN->setEnabled(cbMarkingType->currentData().toInt() == DataMatrix);
}

void TfmFNKTN::SendItemCodeData()
{
    TDriver& D = Driver();
    // Line breaks are dropped, so a code typed over several lines is sent as one string:
    // "0104\r\n6070" gives "01046070".
    const QString text = memBarcode->toPlainText().remove(u'\r').remove(u'\n');
    D.setMarkingType(cbMarkingType->currentData().toInt());
    // The branch is chosen by the marking type just set. Data Matrix fills SerialNumber and GTIN,
    // and every other type sends the memo as the barcode, in hex or as typed.
    if (D.MarkingType() == DataMatrix) {
        // The serial number travels in SerialNumber; the register's own serial is not touched.
        D.setSerialNumber(rbHEX->isChecked() ? Cp1251ToUnicode(BinUtils::HexToStr(text)) : text);
        D.setGTIN(edtGTIN->text());
    } else if (rbHEX->isChecked()) {
        // A non-Data-Matrix code in HEX mode is handed to the driver still as hex text, through
        // BarcodeHex.
        D.setBarcodeHex(text);
    } else {
        D.setBarCode(text);
    }
    D.FNSendItemCodeData();
}
