/*
 * Edits the print-attribute mask kept in table 17, row 1, field 12, shown both as a read-only
 * number and as one check box per low bit. Read loads the field and sets the boxes. A click on a
 * box rebuilds the number from the boxes over FValue, the value last read or written. Write reads
 * the device again, lays the boxes' bits over what it finds, writes the result and shows it. Bits
 * from BitCount upward are never changed by this page: Mask always takes them from the value it is
 * given.
 */
#include "pages/receipt/printcheckattributeparams.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/operation.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace receiptform;

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// The table, row and field that Read and Write address; the edit's caption "Т17 П12" names the
// same place.
constexpr int Table = 17;
constexpr int Row = 1;
constexpr int Field = 12;
// The low BitCount bits set: with BitCount 19 these are bits 0..18, the bits that have a box.
constexpr quint64 ShownBits = (quint64(1) << TfmPrintCheckAttributeParams::BitCount) - 1;

// One caption per bit, in bit order. The array is sized by BitCount, so a longer list does not
// compile.
const char* const Captions[TfmPrintCheckAttributeParams::BitCount] = {
    QT_TRANSLATE_NOOP("brentatest", "(1048) Наименование пользователя"),
    QT_TRANSLATE_NOOP("brentatest", "(1009) Адрес расчетов"),
    QT_TRANSLATE_NOOP("brentatest", "(1178) Место расчетов"),
    QT_TRANSLATE_NOOP("brentatest", "(1117) Эл. почта отправителя"),
    QT_TRANSLATE_NOOP("brentatest", "(1008) Тел. или адр. покупателя"),
    QT_TRANSLATE_NOOP("brentatest", "(1212) Признак предмета расчета"),
    QT_TRANSLATE_NOOP("brentatest", "(1060) Не печатать сайт ФНС"),
    QT_TRANSLATE_NOOP("brentatest", " (1102, 1103, 1104, 1105, 1106, 1107) Не печатать налог на весь чек целиком"),
    QT_TRANSLATE_NOOP("brentatest", " (1199, 1200) Не печатать ставку и сумму НДС за предмет расчета"),
    QT_TRANSLATE_NOOP("brentatest", "(1227) Не печатать наименование покупателя"),
    QT_TRANSLATE_NOOP("brentatest",
                      " (1222, 1223, 1005, 1016, 1026, 1044, 1073, 1074, 1075) Не печатать признак и данные агента по предмету расчета"),
    QT_TRANSLATE_NOOP("brentatest", " (1224, 1171, 1225, 1226) Не печатать данные и ИНН поставщика"),
    QT_TRANSLATE_NOOP("brentatest", "(1229) Не печатать акциз"),
    QT_TRANSLATE_NOOP("brentatest", "(1230) Не печатать код страны происхождения"),
    QT_TRANSLATE_NOOP("brentatest", "(1038, 1042) Печатать номер смены и номер чека в смене"),
    QT_TRANSLATE_NOOP("brentatest", " (2106) Не печатать результат проверки КТ"),
    QT_TRANSLATE_NOOP("brentatest", "(1055) Печатать СНО на 6, 7 и 9 форматах чека"),
    QT_TRANSLATE_NOOP("brentatest", "(1208) (ФФД 1.2) Не печатать меру количества предмета расчета"),
    QT_TRANSLATE_NOOP("brentatest", "(1228) (ФФД 1.2) Печатать ИНН покупателя"),
};

// The tooltip of a bit's box. The ranges do not overlap, so their order does not matter. Bits 3
// and 14..18 fall through to an empty string and get no tooltip.
QString hint(int Bit)
{
    if (Bit <= 2)
        return tr_("Обязательно. Можно отключить, если печатается в шапке в таблице 4");
    if (Bit == 7)
        return tr_("Обязателен только при продажам юр лицам и ИП. Не обязателен при продаже физ лицам");
    if (Bit >= 9 && Bit <= 11)
        return tr_("Не обязателен на ФФД 1.05. Обязателен на ФФД 1.2.");
    if ((Bit >= 4 && Bit <= 6) || Bit == 8 || Bit == 12 || Bit == 13)
        return tr_("Не обязателен");
    return QString();
}

} // namespace

TfmPrintCheckAttributeParams::TfmPrintCheckAttributeParams(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmPrintCheckAttributeParams"));
    setWindowTitle(tr_("Печать реквизитов"));

    // Read-only because the number is always derived, either from the device or from the boxes.
    edtValue = edit(this, "edtValue", QStringLiteral("0"));
    edtValue->setReadOnly(true);
    auto* btnRead = button(this, "btnRead", tr_("Прочитать"), QStringLiteral("ReadTable"));
    // The hint names both calls because Write reads the field before it writes it.
    auto* btnWrite = button(this, "btnWrite", tr_("Записать"), QStringLiteral("ReadTable, WriteTable"));
    ConnectOperation(btnRead, this, [this] { Read(); });
    ConnectOperation(btnWrite, this, [this] { Write(); });

    edtValue->setMaximumWidth(120);
    auto* head = new QGridLayout;
    addRow(head, 0, tr_("Значение Т17 П12:"), edtValue);
    head->addWidget(btnRead, 0, 2);
    head->addWidget(btnWrite, 0, 3);
    head->setColumnStretch(4, 1);

    auto* boxes = new QVBoxLayout;
    boxes->setSpacing(1);
    for (int bit = 0; bit < BitCount; ++bit) {
        auto* c = new QCheckBox(tr_(Captions[bit]), this);
        c->setObjectName(QStringLiteral("chkBit%1").arg(bit));
        // Each box carries its bit number as the "tag" property.
        c->setProperty("tag", bit);
        c->setToolTip(hint(bit));
        // A user's click only: setting the boxes from a read value does not come here.
        connect(c, &QCheckBox::clicked, this, [this] { edtValue->setText(QString::number(Mask(FValue))); });
        FBoxes.append(c);
        boxes->addWidget(c);
    }

    auto* body = new QVBoxLayout;
    body->addLayout(head);
    body->addLayout(boxes);
    body->addStretch(1);
    setBody(this, body);
}

// Clears every bit that has a box, then sets those whose box is checked, so an unchecked box
// clears its bit. Bits without a box pass through from Value.
quint64 TfmPrintCheckAttributeParams::Mask(quint64 Value) const
{
    quint64 mask = Value & ~ShownBits;
    for (int bit = 0; bit < BitCount; ++bit)
        if (FBoxes[bit]->isChecked())
            mask |= quint64(1) << bit;
    return mask;
}

// setChecked does not emit clicked, so the edit keeps showing Value rather than a recomputed mask.
// High bits live only in FValue and in the edit.
void TfmPrintCheckAttributeParams::ShowBoxes(quint64 Value)
{
    FValue = Value;
    edtValue->setText(QString::number(Value));
    for (int bit = 0; bit < BitCount; ++bit)
        FBoxes[bit]->setChecked((Value >> bit) & 1u);
}

// The device value is taken as unsigned 64 bits, and ShowBoxes spreads it over the boxes.
void TfmPrintCheckAttributeParams::Read() { ShowBoxes(quint64(Driver().ReadTableInt(Table, Row, Field))); }

void TfmPrintCheckAttributeParams::Write()
{
    // The device's value as it is now: the bits this page has no box for are written back as
    // they were.
    TDriver& D = Driver();
    // Reading again here keeps any high bits changed on the device since the last Read; only bits
    // 0..18 come from the boxes.
    const quint64 value = Mask(quint64(D.ReadTableInt(Table, Row, Field)));
    D.WriteTableInt(Table, Row, Field, qint64(value));
    // FValue becomes the value just written, so later clicks build on it.
    ShowBoxes(value);
}
