/*
 * Lets the user type a register's address and port, or pick one that announces itself over UDP,
 * and checks the link before going on. TTCPDeviceSearch feeds the list through Found and
 * Forgotten, and clicking a row fills the two edits. CheckConnection configures the driver for
 * TCP, asks for status, serial number and metrics, stores the name and serial in the controller,
 * and only then turns Next on. Next, Prev and Home disconnect the driver and stop the listener;
 * closing stops only the listener.
 */
#include "wizard/pages/tcpparams.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/shell/guard.h"
#include "wizard/shell/widgets.h"
#include "zelmor/zelmor.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int ItemRole = Qt::UserRole;
}

TfmTCPParams::TfmTCPParams(QWidget* parent) : TParamPage(QStringLiteral("Параметры подключения по TCP"), parent)
{
    setObjectName(QStringLiteral("fmTCPParams"));
    edtIP = new TIpEdit(this);
    edtIP->setObjectName(QStringLiteral("edtIP"));
    edtIP->setFixedWidth(150);
    // Overwritten in OnShow by the driver's TCP port.
    edtTCPPort = new QLineEdit(QStringLiteral("7779"), this);
    edtTCPPort->setObjectName(QStringLiteral("edtTCPPort"));
    // Allows up to five digits. The 1 to 65535 range is checked in CheckConnection, so 70000 gets
    // past the validator but not the check.
    edtTCPPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), edtTCPPort));
    edtTCPPort->setFixedWidth(80);
    btnCheck = new QPushButton(QStringLiteral("Проверить связь c ККТ"), this); // Latin "c", as in the original text
    btnCheck->setObjectName(QStringLiteral("btnCheck"));
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblUdp = new QLabel(QStringLiteral("Устройства в сети (поиск по UDP) :"), this);
    lblUdp->setObjectName(QStringLiteral("lblUdp"));
    lvDevices = new QTreeWidget(this);
    lvDevices->setObjectName(QStringLiteral("lvDevices"));
    lvDevices->setRootIsDecorated(false);
    lvDevices->setColumnCount(3);
    lvDevices->setHeaderLabels({QStringLiteral("Зав.Номер"), QStringLiteral("IP адрес"), QStringLiteral("Порт")});
    lvDevices->setColumnWidth(0, 150);
    lvDevices->setColumnWidth(1, 120);
    lvDevices->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    imgProgress = new TBusyIndicator(this);
    imgProgress->setObjectName(QStringLiteral("imgProgress"));
    FSearch = new TTCPDeviceSearch(this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("IP адрес:"), this), 0, 0);
    grid->addWidget(edtIP, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Порт:"), this), 1, 0);
    grid->addWidget(edtTCPPort, 1, 1);
    grid->addWidget(btnCheck, 2, 1);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 8);
    layout->addLayout(grid);
    layout->addWidget(lblInfo);
    layout->addWidget(lblUdp);
    layout->addWidget(lvDevices, 1);
    layout->addWidget(imgProgress);

    connect(btnCheck, &QPushButton::clicked, this, [this] { Guarded(this, [this] { CheckConnection(); }); });
    connect(FSearch, &TTCPDeviceSearch::Found, this, &TfmTCPParams::DeviceFound);
    connect(FSearch, &TTCPDeviceSearch::Forgotten, this, [this](const TTCPSearchItem* item) {
        // Walks backwards so that deleting a row does not shift the rows still to be visited.
        // Every row matching serial, address and port is removed.
        for (int i = lvDevices->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* row = lvDevices->topLevelItem(i);
            if (row->text(0) == item->Serial() && row->text(1) == item->IP() && row->text(2) == QString::number(item->Port()))
                delete row;
        }
    });
    connect(lvDevices, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Only fills the edits; Next stays off until a check succeeds.
        edtIP->setText(item->text(1));
        edtTCPPort->setText(item->text(2));
    });
}

TfmTCPParams::~TfmTCPParams() { FSearch->Stop(); }

void TfmTCPParams::OnShow()
{
    TController& c = Controller();
    // Next waits for a successful connection check.
    c.EnableNext(false);
    TDriver& d = Driver();
    // A fresh driver has no host name yet; its address is the better start.
    const QString host = d.ComputerName().trimmed();
    edtIP->setText(host.isEmpty() ? d.IPAddress() : host);
    edtTCPPort->setText(QString::number(d.TCPPort()));
    edtIP->setFocus();
    lblInfo->clear();
    lvDevices->clear();
    // Any earlier connection is dropped before a new check can be made.
    d.Disconnect();
    if (FSearch->Start()) {
        lblUdp->setText(QStringLiteral("Устройства в сети (поиск по UDP) :"));
        imgProgress->Start();
    } else {
        // The page stays usable: the address can still be typed in.
        lblUdp->setText(QStringLiteral("Поиск устройств по UDP недоступен: порт %1 занят (%2)")
                            .arg(TTCPDeviceSearch::DefaultPort)
                            .arg(FSearch->ErrorString()));
        imgProgress->Stop();
    }
}

void TfmTCPParams::DeviceFound(const TTCPSearchItem* item)
{
    // The columns are serial, address and port, the same three texts Forgotten compares.
    auto* row = new QTreeWidgetItem(lvDevices, {item->Serial(), item->IP(), QString::number(item->Port())});
    row->setTextAlignment(1, Qt::AlignCenter);
}

void TfmTCPParams::CheckConnection()
{
    TController& c = Controller();
    const auto address = edtIP->Address();
    // The edit gives no address when its text is not a valid one.
    if (!address)
        RaiseError(QStringLiteral("Некорректное значение в поле\n\"IP адрес\""));
    bool ok = false;
    const int port = edtTCPPort->text().trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        RaiseError(QStringLiteral("Некорректное значение в поле\n\"Порт\""));
    // The address the edit returned is written back, so the field shows what the driver is given.
    edtIP->setText(*address);
    // Disconnects when the check returns or refuses, so the link is not held open between checks.
    TDisconnectGuard disconnect;
    TDriver& d = Driver();
    d.setConnectionType(6);
    d.setProtocolType(0);
    d.setComputerName(*address);
    // The driver is given the address through the computer name set above, with UseIPAddress
    // turned off.
    d.setUseIPAddress(false);
    d.setTCPPort(port);
    d.setTCPConnectionTimeout(2000);
    lblInfo->setText(QStringLiteral("Подключение..."));
    // Repainted at once so the message appears before the blocking status call.
    lblInfo->repaint();
    // A nonzero status means no link. The page reports it and keeps Next off without raising an
    // error.
    if (d.GetECRStatus() != 0) {
        lblInfo->setText(QStringLiteral("Нет связи с устройством"));
        c.EnableNext(false);
        return;
    }
    Check(d.ReadSerialNumber());
    Check(d.GetDeviceMetrics()); // the model name comes with the metrics
    const QString name = d.UDescription().trimmed();
    const QString serial = d.SerialNumber().trimmed();
    lblInfo->setText(QStringLiteral("Найдено устройство %1, Зав. номер: %2\nДля продолжения нажмите \"Далее\"").arg(name, serial));
    // The controller gets the trimmed model name and serial, and only after that is Next turned
    // on.
    c.SetDevice(name, serial);
    c.EnableNext(true);
}

void TfmTCPParams::Leave()
{
    // Shared by Next, Prev and Home: it drops the link and stops the listener and the busy
    // indicator.
    DisconnectDriver();
    FSearch->Stop();
    imgProgress->Stop();
}

void TfmTCPParams::Next()
{
    Leave();
    Controller().GoOn(this);
}

void TfmTCPParams::Prev()
{
    Leave();
    // OnShow turned Next off; leaving backwards turns it on again.
    Controller().EnableNext(true);
}

void TfmTCPParams::Home() { Leave(); }

// Unlike Leave, this stops only the listener.
void TfmTCPParams::CloseEvent() { FSearch->Stop(); }
