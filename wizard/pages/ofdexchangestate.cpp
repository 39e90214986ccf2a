/*
 * Shows how many documents the register still holds unsent to the OFD, so the user can see whether
 * data goes out before moving on. UpdateState queries the register's exchange status each time the
 * page is shown and again whenever "Обновить состояние" is pressed, and puts one of two messages
 * in the label. "Далее" only hands the page back to the controller.
 */
#include "wizard/pages/ofdexchangestate.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/labeltext.h"
#include "wizard/shell/guard.h"
#include "zelmor/zelmor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmOFDExchangeState::TfmOFDExchangeState(QWidget* parent) : TParamPage(QStringLiteral("Проверка отправки данных в ОФД"), parent)
{
    setObjectName(QStringLiteral("fmOFDExchangeState"));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    btnRefresh = new QPushButton(QStringLiteral("Обновить состояние"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    PageButton(btnRefresh);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnRefresh);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 20);
    layout->addWidget(lblStatus);
    layout->addSpacing(20);
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(btnRefresh, &QPushButton::clicked, this, [this] { Guarded(this, [this] { UpdateState(); }); });
}

void TfmOFDExchangeState::UpdateState()
{
    // Cleared first, so if the status query fails the label stays empty instead of showing the
    // result of an earlier check.
    lblStatus->clear();
    TDisconnectGuard disconnect;
    TDriver& d = Driver();
    Check(d.FNGetInfoExchangeStatus());
    // Any count above zero gets the unsent message with the Internet hint; zero or less counts as
    // all documents sent.
    const int count = d.MessageCount();
    if (count > 0)
        lblStatus->setText(LabelText(QStringLiteral("Кол-во неотправленных документов в ОФД: %1\r\nПроверьте настройки соединения с Интернет").arg(count)));
    else
        lblStatus->setText(LabelText(QStringLiteral("Все документы успешно отправлены в ОФД\r\nНажмите \"Далее\"")));
}

void TfmOFDExchangeState::Next() { Controller().GoOn(this); }
