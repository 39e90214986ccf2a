/*
 * Offers the two taxpayer kinds in a centred list and records the choice in the controller's Yur
 * flag before going on.
 */
#include "wizard/pages/selectclienttype.h"
#include "wizard/controller/controller.h"
#include "wizard/shell/guard.h"

#include <QListWidget>
#include <QVBoxLayout>

TfmSelectClientType::TfmSelectClientType(QWidget* parent) : TParamPage(QStringLiteral("Выберите тип работы"), parent)
{
    setObjectName(QStringLiteral("fmSelectClientType"));
    lbClientType = new QListWidget(this);
    lbClientType->setObjectName(QStringLiteral("lbClientType"));
    lbClientType->addItems({QStringLiteral("Юридическое лицо"), QStringLiteral("Индивидуальный предприниматель")});
    lbClientType->setFixedWidth(360);
    QFont f = lbClientType->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    lbClientType->setFont(f);
    // The height is two rows plus both frame edges and a small margin, so both entries show with
    // no empty tail.
    lbClientType->setFixedHeight(lbClientType->sizeHintForRow(0) * lbClientType->count() + 2 * lbClientType->frameWidth() + 4);
    connect(lbClientType, &QListWidget::itemDoubleClicked, this, [] { Controller().Next(); });

    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(lbClientType, 0, Qt::AlignHCenter);
    layout->addStretch(2);
}

void TfmSelectClientType::OnShow()
{
    // The first row is preselected on every show.
    lbClientType->setCurrentRow(0);
    lbClientType->setFocus();
}

void TfmSelectClientType::Next()
{
    const int row = lbClientType->currentRow();
    if (row < 0)
        RaiseError(QStringLiteral("Выберите тип налогоплательщика"));
    TController& c = Controller();
    // Row 0 sets Yur and row 1 clears it, so the order of the list items decides the flag.
    c.Yur = row == 0;
    c.GoOn(this);
}
