/*
 * Sends one fiscal tag through the driver, and the chosen tag type decides which value fields
 * count. UpdateEnabled turns the value widgets on or off from the type's Uses flags.
 * UpdateDrvObject then copies the number, the type and only the enabled fields into the driver
 * before FNSendTag or FNSendTagOperation. The enabled state therefore also records what will be
 * sent, so it is refreshed on every type change, on show and in UpdatePage. GetTagDescription
 * works the other way, loading the type, length and description the driver reports for the number.
 */
#include "pages/receipt/fntag.h"

#include "driver/binutils.h"
#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/operation.h"
#include "shell/untutil.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <stdexcept>

using namespace receiptform;

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// The value fields a tag type uses.
enum Uses { UseInt = 1, UseStr = 2, UseFVLN = 4, UseBin = 8, UseLength = 16, UseDateTime = 32 };

struct TypeItem {
    const char* caption;
    int code;
    int uses;
};

// Codes are not in numeric order and 4 and 10 are absent, so the combo box stores each code as
// item data, and lookups go by data, never by list index. STLV and ByteArray enable no field, so
// only the number and type go out for them.
const TypeItem TypeItems[] = {
    {QT_TRANSLATE_NOOP("brentatest", "0. Тип Byte"), 0, UseInt},
    {QT_TRANSLATE_NOOP("brentatest", "1. Тип Uint16"), 1, UseInt},
    {QT_TRANSLATE_NOOP("brentatest", "2. Тип UInt32"), 2, UseInt},
    {QT_TRANSLATE_NOOP("brentatest", "3. Тип VLN"), 3, UseBin | UseLength},
    {QT_TRANSLATE_NOOP("brentatest", "11. Тип FVLN"), 11, UseFVLN | UseLength},
    {QT_TRANSLATE_NOOP("brentatest", "5. Тип \"битовое поле\""), 5, UseBin | UseLength},
    {QT_TRANSLATE_NOOP("brentatest", "6. Тип UnixTime\""), 6, UseDateTime},
    {QT_TRANSLATE_NOOP("brentatest", "7. Тип \"строка\""), 7, UseStr},
    {QT_TRANSLATE_NOOP("brentatest", "8. Тип STLV"), 8, 0},
    {QT_TRANSLATE_NOOP("brentatest", "9. Тип ByteArray"), 9, 0},
};

// Linear search by code; it returns nullptr for a code that is not in the list.
const TypeItem* typeItem(int Code)
{
    for (const TypeItem& t : TypeItems)
        if (t.code == Code)
            return &t;
    return nullptr;
}

} // namespace

TfmFNTag::TfmFNTag(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFNTag"));
    setWindowTitle(tr_("Теги ОФД"));

    edtTagNumber = edit(this, "edtTagNumber", QStringLiteral("0"), 0, QStringLiteral("TagNumber"));
    cbTagType = named(new QComboBox(this), "cbTagType");
    cbTagType->setToolTip(QStringLiteral("TagType"));
    for (const TypeItem& t : TypeItems)
        cbTagType->addItem(tr_(t.caption), t.code);
    // A type is chosen from the start: the page never sends a tag without one unasked.
    cbTagType->setCurrentIndex(0);
    edtTagValueInt = edit(this, "edtTagValueInt", QStringLiteral("0"), 0, QStringLiteral("TagValueInt"));
    edtTagValueStr = edit(this, "edtTagValueStr", QString(), 0, QStringLiteral("TagValueStr"));
    edtTagVAlueFVLN = edit(this, "edtTagVAlueFVLN", QStringLiteral("0"), 0, QStringLiteral("TagValueFVLND"));
    edtTagValueBin = edit(this, "edtTagValueBin", QStringLiteral("0"), 0, QStringLiteral("TagValueBin"));
    edtTagValueLength = edit(this, "edtTagValueLength", QStringLiteral("0"), 0, QStringLiteral("TagValueLength"));
    dtPickerDate = named(new QDateEdit(QDate(2017, 1, 1), this), "dtPickerDate");
    dtPickerDate->setCalendarPopup(true);
    dtPickerDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtPickerTime = named(new QTimeEdit(QTime(12, 0, 0), this), "dtPickerTime");
    dtPickerTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    edtTagDescription = edit(this, "edtTagDescription", QString(), 0, QStringLiteral("TagDescription"));
    edtTagDescription->setReadOnly(true);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    int row = 0;
    addRow(grid, row++, tr_("Номер тега:"), edtTagNumber);
    addRow(grid, row++, tr_("Тип тега:"), cbTagType);
    addRow(grid, row++, tr_("Значение тега целое:"), edtTagValueInt);
    addRow(grid, row++, tr_("Значение тега строка:"), edtTagValueStr);
    addRow(grid, row++, tr_("Значение тега FVLN:"), edtTagVAlueFVLN);
    addRow(grid, row++, tr_("Значение тега BIN:"), edtTagValueBin);
    addRow(grid, row++, tr_("Длина значения тега, байт:"), edtTagValueLength);
    auto* dateTime = new QWidget(this);
    auto* dt = new QHBoxLayout(dateTime);
    dt->setContentsMargins(0, 0, 0, 0);
    dt->addWidget(dtPickerDate, 1);
    dt->addWidget(dtPickerTime, 1);
    addRow(grid, row++, tr_("Значение тега дата и время:"), dateTime);
    addRow(grid, row++, tr_("Описание:"), edtTagDescription);
    grid->setColumnStretch(1, 1);

    auto* btnSendTag = button(this, "btnSendTag", tr_("Отправить тег"), QStringLiteral("FNSendTag"));
    auto* btnSendTagOperation =
        button(this, "btnSendTagOperation", tr_("Отпр. тег привязанный к операции"), QStringLiteral("FNSendTagOperation"));
    auto* btnGetTagDescription =
        button(this, "btnGetTagDescription", tr_("Получить описание тега"), QStringLiteral("FNGetTagDescription"));
    auto* btnCurrentDateTime = button(this, "btnCurrentDateTime", tr_("Текущие дата и время"), QString());
    // Both sends copy the form into the driver first. UpdateDrvObject can throw before the driver
    // call is reached.
    ConnectOperation(btnSendTag, this, [this] {
        UpdateDrvObject();
        Driver().FNSendTag();
    });
    ConnectOperation(btnSendTagOperation, this, [this] {
        UpdateDrvObject();
        Driver().FNSendTagOperation();
    });
    ConnectOperation(btnGetTagDescription, this, [this] { GetTagDescription(); });
    // Only fills the pickers from the clock; no driver call is made, so a plain connect is used.
    connect(btnCurrentDateTime, &QPushButton::clicked, this, [this] {
        const QDateTime now = QDateTime::currentDateTime();
        dtPickerDate->setDate(now.date());
        dtPickerTime->setTime(now.time());
    });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnSendTag);
    buttons->addWidget(btnSendTagOperation);
    buttons->addWidget(btnGetTagDescription);
    buttons->addWidget(btnCurrentDateTime);
    buttons->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addLayout(buttons);
    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addStretch(1);
    setBody(this, body);

    connect(cbTagType, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabled(); });
    // Runs once after construction so the fields match type 0 (Byte: integer field only) before
    // any change.
    UpdateEnabled();
}

void TfmFNTag::UpdatePage() { UpdateEnabled(); }

void TfmFNTag::showEvent(QShowEvent* e)
{
    TPage::showEvent(e);
    UpdateEnabled();
}

void TfmFNTag::UpdateEnabled()
{
    // No selection or an unknown code leaves uses at 0 and disables every value field. For
    // example, code 3 (VLN) gives UseBin | UseLength, which enables only the binary and length
    // fields.
    const TypeItem* t = cbTagType->currentIndex() >= 0 ? typeItem(cbTagType->currentData().toInt()) : nullptr;
    const int uses = t ? t->uses : 0;
    edtTagValueInt->setEnabled(uses & UseInt);
    edtTagValueStr->setEnabled(uses & UseStr);
    edtTagVAlueFVLN->setEnabled(uses & UseFVLN);
    edtTagValueBin->setEnabled(uses & UseBin);
    edtTagValueLength->setEnabled(uses & UseLength);
    // Date and time share the UseDateTime flag, so they are always on or off together;
    // UpdateDrvObject relies on this when it checks only the date picker.
    dtPickerDate->setEnabled(uses & UseDateTime);
    dtPickerTime->setEnabled(uses & UseDateTime);
}

void TfmFNTag::UpdateDrvObject()
{
    // A type the driver reported but the list lacks leaves no item chosen: which value would
    // go out is then anybody's guess, so nothing does.
    if (cbTagType->currentIndex() < 0)
        throw std::runtime_error(tr_("Не выбран тип тега. Выберите тип тега в списке.").toStdString());
    TDriver& D = Driver();
    D.setTagNumber(StrToInt(edtTagNumber->text()));
    D.setTagType(cbTagType->currentData().toInt());
    if (edtTagValueInt->isEnabled())
        D.setTagValueInt(StrToInt64(edtTagValueInt->text()));
    if (edtTagValueStr->isEnabled())
        D.setTagValueStr(edtTagValueStr->text());
    if (edtTagVAlueFVLN->isEnabled())
        D.setTagValueFVLND(StrToFloat(edtTagVAlueFVLN->text()));
    // The length field is read here as the size for IntToBin. Every type with UseBin also has
    // UseLength, so that field is enabled whenever this branch runs.
    if (edtTagValueBin->isEnabled())
        D.setTagValueBin(BinUtils::IntToBin(StrToInt64(edtTagValueBin->text()), StrToInt(edtTagValueLength->text())));
    if (dtPickerDate->isEnabled())
        D.setTagValueDateTime(QDateTime(dtPickerDate->date(), QTime(dtPickerTime->time().hour(), dtPickerTime->time().minute(),
                                                                   dtPickerTime->time().second())));
    // The length is set after the value, and only for the VLN, FVLN and bit-field types.
    if (edtTagValueLength->isEnabled())
        D.setTagValueLength(StrToInt(edtTagValueLength->text()));
}

// Needs only the tag number. The driver's answer then overwrites the type, length and description
// on the form.
void TfmFNTag::GetTagDescription()
{
    TDriver& D = Driver();
    D.setTagNumber(StrToInt(edtTagNumber->text()));
    Check(D.FNGetTagDescription());
    // findData gives -1 for a type code the list lacks, which leaves no item chosen; UpdateEnabled
    // then disables every value field.
    cbTagType->setCurrentIndex(cbTagType->findData(D.TagType()));
    UpdateEnabled();
    edtTagValueLength->setText(QString::number(D.TagValueLength()));
    edtTagDescription->setText(D.TagDescription());
    // Moves the cursor to the start so a long description shows from its beginning.
    edtTagDescription->setCursorPosition(0);
}
