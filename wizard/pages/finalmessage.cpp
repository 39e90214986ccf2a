/*
 * Shows the wizard's closing message; its forward step hands the page to the controller, which
 * decides where to go next.
 */
#include "wizard/pages/finalmessage.h"
#include "wizard/controller/controller.h"
#include "wizard/pages/labeltext.h"

#include <QLabel>
#include <QVBoxLayout>

TfmFinalMessage::TfmFinalMessage(QWidget* parent) : TParamPage(QStringLiteral("Завершение"), parent)
{
    setObjectName(QStringLiteral("fmFinalMessage"));
    // LabelText turns the CR LF into LF so that the label breaks the line there.
    auto* info = new QLabel(LabelText(QStringLiteral("Все шаги выполнены. \r\nНажмите \"Далее\" для возврата в начало")), this);
    info->setObjectName(QStringLiteral("lblInfo"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 20);
    layout->addWidget(info);
    layout->addStretch(1);
}

void TfmFinalMessage::Next() { Controller().GoOn(this); }
