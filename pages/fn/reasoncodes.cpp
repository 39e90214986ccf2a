/*
 * Builds the reason-code dialog from ReasonCodeBits, one check box per entry, each carrying its
 * bit number in a "bit" property. SetCode, GetCode and Box all find a box's bit through that
 * property rather than by position.
 */
#include "pages/fn/reasoncodes.h"
#include "pages/fn/regcodes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

TfmReasonCodes::TfmReasonCodes(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("fmReasonCodes"));
    setWindowTitle(QCoreApplication::translate("brentatest", "Коды причин изменения сведений о ККТ"));
    setMinimumWidth(736);
    FScroll = new QScrollArea(this);
    FScroll->setObjectName(QStringLiteral("ScrollBox"));
    FScroll->setWidgetResizable(true);
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("pnlCodes"));
    auto* boxes = new QVBoxLayout(inner);
    int n = 0;
    for (const TRegCodeBit& b : ReasonCodeBits()) {
        auto* chk = new QCheckBox(b.CheckBox, inner);
        chk->setObjectName(QStringLiteral("chk%1").arg(n++));
        // Storing the bit rather than the index keeps the mapping right although the bits jump
        // from 21 to 31.
        chk->setProperty("bit", b.Bit);
        chk->setToolTip(b.CheckBox);
        boxes->addWidget(chk);
        FBoxes.append(chk);
    }
    boxes->addStretch();
    FScroll->setWidget(inner);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FScroll, 1);
    layout->addWidget(buttons);
    resize(760, 560);
}

QCheckBox* TfmReasonCodes::Box(int Bit) const
{
    for (QCheckBox* c : FBoxes)
        if (c->property("bit").toInt() == Bit)
            return c;
    return nullptr;
}

void TfmReasonCodes::SetCode(quint64 Value)
{
    for (QCheckBox* c : FBoxes)
        c->setChecked((Value >> c->property("bit").toInt()) & 1u);
}

quint64 TfmReasonCodes::GetCode() const
{
    quint64 code = 0;
    for (QCheckBox* c : FBoxes)
        if (c->isChecked())
            code |= quint64(1) << c->property("bit").toInt();
    return code;
}

void TfmReasonCodes::wheelEvent(QWheelEvent* e)
{
    // Shift turns the wheel sideways.
    QScrollBar* bar = (e->modifiers() & Qt::ShiftModifier) ? FScroll->horizontalScrollBar() : FScroll->verticalScrollBar();
    // Only the vertical wheel delta is used, also for the horizontal bar. A notch of 120 moves the
    // bar by 120 units, and turning the wheel up lowers the value.
    bar->setValue(bar->value() - e->angleDelta().y());
    e->accept();
}

namespace {
// A QPointer turns null when the dialog is destroyed, so fmReasonCodes then returns null.
QPointer<TfmReasonCodes> g_reasonCodes;
} // namespace

TfmReasonCodes* fmReasonCodes() { return g_reasonCodes; }
void SetReasonCodesDialog(TfmReasonCodes* dialog) { g_reasonCodes = dialog; }
