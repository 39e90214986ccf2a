/*
 * Asks for a first and last document number within the count the FN holds. Both spin boxes share
 * one test that the last is not below the first. While that test fails, steps on either box are
 * refused, and accept shows an error instead of closing. QuerySelectFNDocumentRange fills the
 * dialog from Last, runs it modally centred on the primary screen and copies both values back
 * whatever the answer.
 */
#include "pages/fn/selectfndocumentrange.h"

#include "shell/errorbox.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// An up-down whose arrow steps are refused while the range is inverted.
class TRangeSpinBox : public QSpinBox {
public:
    TRangeSpinBox(std::function<bool()> Valid, QWidget* parent) : QSpinBox(parent), FValid(std::move(Valid)) {}
    // Only steps (arrows, keys, wheel) pass through here; typed values are not held back. Once the
    // range is inverted by typing, neither box steps until it is typed back into order.
    void stepBy(int steps) override
    {
        if (FValid())
            QSpinBox::stepBy(steps);
    }

private:
    std::function<bool()> FValid;
};

} // namespace

TfmSelectFNDocumentRange::TfmSelectFNDocumentRange(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmSelectFNDocumentRange"));
    setWindowTitle(tr_("Выберите диапазон документов"));
    // The lambda reads both boxes through this, and it is first called on a step, after both are
    // built.
    auto valid = [this] { return udLastDocumentNumber->value() >= udFirstDocumentNumber->value(); };
    lblFNInfo = new QLabel(this);
    lblFNInfo->setObjectName(QStringLiteral("lblFNInfo"));
    udFirstDocumentNumber = new TRangeSpinBox(valid, this);
    udFirstDocumentNumber->setObjectName(QStringLiteral("udFirstDocumentNumber"));
    udLastDocumentNumber = new TRangeSpinBox(valid, this);
    udLastDocumentNumber->setObjectName(QStringLiteral("udLastDocumentNumber"));

    auto* range = new QHBoxLayout;
    range->addWidget(udFirstDocumentNumber, 1);
    range->addWidget(new QLabel(QStringLiteral("-"), this));
    range->addWidget(udLastDocumentNumber, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(tr_("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblFNInfo);
    layout->addWidget(new QLabel(tr_("Выберите диапазон документов:"), this));
    layout->addLayout(range);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

void TfmSelectFNDocumentRange::accept()
{
    if (udLastDocumentNumber->value() < udFirstDocumentNumber->value()) {
        ShowError(this, tr_("Номер последнего документа не может быть меньше номера первого документа"));
        return;
    }
    QDialog::accept();
}

bool QuerySelectFNDocumentRange(QWidget* parent, quint32& First, quint32& Last)
{
    TfmSelectFNDocumentRange dlg(parent);
    // Numbers beyond the spin box's range are shown at its top.
    const int last = int(qMin<quint32>(Last, quint32(std::numeric_limits<int>::max())));
    dlg.lblFNInfo->setText(tr_("В ФН доступно ") + QString::number(Last) + tr_(" документов"));
    dlg.udFirstDocumentNumber->setRange(1, last);
    dlg.udLastDocumentNumber->setRange(1, last);
    dlg.udFirstDocumentNumber->setValue(1);
    dlg.udLastDocumentNumber->setValue(last);
    if (QScreen* s = QGuiApplication::primaryScreen())
        dlg.move(s->availableGeometry().center() - dlg.rect().center());
    const bool ok = dlg.exec() == QDialog::Accepted;
    // Both values are read back even on cancel, so Last no longer holds the count afterwards.
    First = quint32(dlg.udFirstDocumentNumber->value());
    Last = quint32(dlg.udLastDocumentNumber->value());
    return ok;
}
