/*
 * Edits a bit mask held in row 1 of table 17, field 28, with one check box per bit listed in Bits.
 * Each box keeps its bit number in the "tag" property, which Read, Mask and the click handler use
 * to find it. Read stores the device value in FValue and sets the boxes from it. A click
 * recomputes Mask into the read-only field, and Write sends Mask to the table, so nothing reaches
 * the device until Write.
 */
#include "pages/fn/minimizeef.h"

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

constexpr int Table = 17, Field = 28;

struct Bit {
    int bit;
    const char* caption;
    const char* hint;
};

const char* const Optional = QT_TRANSLATE_NOOP("brentatest", "Необязательный в электронной форме");

// Bits 6 to 9 and any bit above 12 have no box; Mask carries them over from the last value read,
// so Write leaves them as they were.
const Bit Bits[] = {
    {0, QT_TRANSLATE_NOOP("brentatest", "Не формировать тег 1048  \"Наименование пользователя\""), Optional},
    {1, QT_TRANSLATE_NOOP("brentatest", "Не формировать тег 1018 \"ИНН пользователя\""), Optional},
    {2, QT_TRANSLATE_NOOP("brentatest", "Не формировать тег 1009 \"Адрес расчетов\""), Optional},
    {3, QT_TRANSLATE_NOOP("brentatest", "Не формировать тег 1187 \"Место расчетов\""), Optional},
    {4, QT_TRANSLATE_NOOP("brentatest", "Не формировать тег 1200 \"Сумма НДС за предмет расчета\""), Optional},
    {5, QT_TRANSLATE_NOOP("brentatest", "Не формировать автоматически тег 1212 \"Признак предмета расчета\" (только для ФФД 1.05)"),
     QT_TRANSLATE_NOOP("brentatest", "Необязательный")},
    {10, QT_TRANSLATE_NOOP("brentatest", "Не формировать тег 1199 \"Ставка НДС\""), Optional},
    {11, QT_TRANSLATE_NOOP("brentatest", "Не формировать тег 1060 \"Адрес сайта ФНС\""), Optional},
    {12, QT_TRANSLATE_NOOP("brentatest", "Формировать тег 1200 \"Сумма НДС за предмет расчета\""),
     QT_TRANSLATE_NOOP("brentatest", "Обязательный в электронной форме при ставках НДС, отличных от 0%")},
};
} // namespace

TfmMinimizeEF::TfmMinimizeEF(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmMinimizeEF"));
    setWindowTitle(tr_("Минимизация ЭФ"));

    edtValue = edit(this, "edtValue", QStringLiteral("0"));
    edtValue->setReadOnly(true);
    auto* grid = new QGridLayout;
    addRow(grid, 0, tr_("Значение Т17 П28:"), edtValue);
    grid->setColumnStretch(1, 1);

    auto* boxes = new QVBoxLayout;
    boxes->setSpacing(2);
    for (const Bit& b : Bits) {
        auto* box = new QCheckBox(tr_(b.caption), this);
        box->setObjectName(QStringLiteral("chkBit%1").arg(b.bit));
        box->setProperty("tag", b.bit);
        box->setToolTip(tr_(b.hint));
        connect(box, &QCheckBox::clicked, this, [this] { edtValue->setText(QString::number(Mask())); });
        FBoxes.append(box);
        boxes->addWidget(box);
    }

    auto* btnRead = button(this, "btnRead", tr_("Прочитать"), QStringLiteral("ReadTable"));
    auto* btnWrite = button(this, "btnWrite", tr_("Записать"), QStringLiteral("WriteTable"));
    ConnectOperation(btnRead, this, [this] {
        FValue = Driver().ReadTableInt(Table, 1, Field);
        edtValue->setText(QString::number(FValue));
        for (QCheckBox* box : FBoxes) {
            // The boxes match FValue after a read, so Mask returns FValue until a box is clicked.
            const QSignalBlocker quiet(box);
            box->setChecked((FValue >> box->property("tag").toInt()) & 1);
        }
    });
    ConnectOperation(btnWrite, this, [this] { Driver().WriteTableInt(Table, 1, Field, Mask()); });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnRead);
    buttons->addWidget(btnWrite);
    buttons->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    left->addLayout(boxes);
    left->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(buttons);
    setBody(this, top);
}

// Starts from the last value read and forces each box's bit on or off. Example: FValue 1153 (bits
// 0, 7 and 10) with the boxes for bits 0 and 1 checked and the rest clear gives 1 | 2 | 128 = 131;
// bit 7 survives because no box owns it.
qint64 TfmMinimizeEF::Mask() const
{
    qint64 mask = FValue;
    for (const QCheckBox* box : FBoxes) {
        const qint64 bit = qint64(1) << box->property("tag").toInt();
        mask = box->isChecked() ? mask | bit : mask & ~bit;
    }
    return mask;
}
