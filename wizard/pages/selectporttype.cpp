/*
 * Lets the user pick a serial or TCP connection and enter the system administrator password.
 * OnShow loads the password from the driver. Next writes it back to the driver as both the
 * administrator password and the current password, then sends the controller down the Serial or
 * TCP branch.
 */
#include "wizard/pages/selectporttype.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/shell/guard.h"
#include "zelmor/zelmor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>

TfmSelectPortType::TfmSelectPortType(QWidget* parent) : TParamPage(QStringLiteral("Выберите тип подключения к ККТ"), parent)
{
    setObjectName(QStringLiteral("fmSelectPortType"));
    lbPortType = new QListWidget(this);
    lbPortType->setObjectName(QStringLiteral("lbPortType"));
    lbPortType->addItems({QStringLiteral("COM-порт"), QStringLiteral("TCP (Ethernet, WiFi, RNDIS)")});
    lbPortType->setFixedSize(300, 60);
    QFont f = lbPortType->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    lbPortType->setFont(f);
    for (int i = 0; i < lbPortType->count(); ++i)
        lbPortType->item(i)->setTextAlignment(Qt::AlignCenter);
    connect(lbPortType, &QListWidget::itemDoubleClicked, this, [] { Controller().Next(); });

    auto* label = new QLabel(QStringLiteral("Пароль системного администратора:"), this);
    label->setObjectName(QStringLiteral("lblSysAdminPassword"));
    edtSysAdminPassword = new QLineEdit(this);
    edtSysAdminPassword->setObjectName(QStringLiteral("edtSysAdminPassword"));
    // Digits only; nine of them always fit the driver's number.
    edtSysAdminPassword->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edtSysAdminPassword));
    edtSysAdminPassword->setFixedWidth(100);

    auto* password = new QHBoxLayout;
    password->addStretch(1);
    password->addWidget(label);
    password->addSpacing(10);
    password->addWidget(edtSysAdminPassword);
    password->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(lbPortType, 0, Qt::AlignHCenter);
    layout->addSpacing(30);
    layout->addLayout(password);
    layout->addStretch(2);
}

void TfmSelectPortType::OnShow()
{
    lbPortType->setCurrentRow(0);
    lbPortType->setFocus();
    // Shows the driver's current value, so leaving the field unchanged keeps it.
    edtSysAdminPassword->setText(QString::number(Driver().SysAdminPassword()));
}

void TfmSelectPortType::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double-click anywhere on the page background also goes forward, like one on a list row;
    // the base handler runs first.
    TParamPage::mouseDoubleClickEvent(event);
    Controller().Next();
}

void TfmSelectPortType::Next()
{
    const int row = lbPortType->currentRow();
    if (row < 0)
        RaiseError(QStringLiteral("Выберите тип подключения"));
    bool ok = false;
    // An empty field fails the parse and is refused.
    const int password = edtSysAdminPassword->text().trimmed().toInt(&ok);
    if (!ok || password < 0)
        RaiseError(QStringLiteral("Некорректное значение в поле\n\"Пароль системного администратора\""));
    TDriver& d = Driver();
    d.setSysAdminPassword(password);
    // The operating password becomes the value just stored: typing 30 makes both passwords 30.
    d.setPassword(d.SysAdminPassword());
    TController& c = Controller();
    c.IsComConnection = row == 0;
    // Row 0 means the serial port: IsComConnection is set and the Serial branch follows. Row 1
    // leads to the TCP branch.
    c.GoOn(this, row == 0 ? TBranch::Serial : TBranch::TCP);
}
