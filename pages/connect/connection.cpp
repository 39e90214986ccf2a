/*
 * Builds the connection page. The port, baud rate, timeout, interface and TCP port fields are
 * copied into the driver's properties before Connect or SetExchangeParam. They are read back from
 * the driver when the page is shown, or after a successful GetExchangeParam. The TCP port is
 * edited as a one-byte code and shown decoded next to it. Driver actions run through
 * ConnectOperation or RunOperation and end in UpdatePage, which refreshes the connected box and
 * the real port; the three waits run through Wait. ReadFromDriver and UpdatePage return at once
 * while no driver exists, so showing the page never creates one.
 */
#include "pages/connect/connection.h"
#include "pages/connect/controls.h"
#include "driver/untdriver.h"
#include "shell/controlparams.h"
#include "shell/operation.h"
#include "shell/untutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

using namespace connectform;

// ReadFromDriver and GetExchangeParam clamp driver values to these counts before they select a
// list item.
constexpr int PortCount = 256;
// The interface number of the TCP item, the only one that enables the TCP port fields.
constexpr int TCPSocketInterface = 128;
constexpr int BaudRateCount = 10;

} // namespace

TfmConnection::TfmConnection(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmConnection"));
    setWindowTitle(tr_("Связь"));

    gbParams = named(new QGroupBox(tr_("Параметры"), this), "gbParams");
    cbCOMNumber = named(new QComboBox(gbParams), "cbCOMNumber", "ComNumber");
    // Item i stands for port i + 1: Connect sends the index plus one, and ReadFromDriver subtracts
    // one.
    AddComPorts(cbCOMNumber, PortCount);
    cbBaudRate = named(new QComboBox(gbParams), "cbBaudRate", "BaudRate");
    // The baud rate goes to the driver as the item's index, not as a speed in bits per second.
    AddBaudRates(cbBaudRate);
    seTimeout = named(new QSpinBox(gbParams), "seTimeout", "Timeout");
    seTimeout->setRange(0, MaxTimeoutMs);
    seTimeout->setSuffix(tr_(" мс"));
    cbPortNumber = named(new QComboBox(gbParams), "cbPortNumber", "PortNumber");
    // The number of each interface rides with its item.
    cbPortNumber->addItem(tr_("RS-232"), 0);
    cbPortNumber->addItem(tr_("Bluetooth"), 1);
    cbPortNumber->addItem(tr_("USB"), 2);
    cbPortNumber->addItem(tr_("WiFi"), 3);
    // SelectedInterface reads this item data, not the index, so TCP sends 128 to the driver
    // whatever the position of its item.
    cbPortNumber->addItem(tr_("TCP socket"), TCPSocketInterface);
    seTCPPortCode = named(new QSpinBox(gbParams), "seTCPPortCode", "TCPPort");
    // The spin box holds the one-byte code; Connect and SetExchangeParam decode it into the port
    // with DecodeTCPPort, and EncodeTCPPort turns the driver's port back into a code.
    seTCPPortCode->setRange(0, 255); // one byte
    edtTCPPortReal = named(new QLineEdit(gbParams), "edtTCPPortReal", "TCPPort");
    edtTCPPortReal->setReadOnly(true);
    chkConnected = named(new QCheckBox(tr_("Устройство подключено"), gbParams), "chkConnected", "Connected");
    chkConnected->setProperty("tag", SkipSettingsTag); // the link's state, never stored
    seConnectionTimeout = named(new QSpinBox(gbParams), "seConnectionTimeout", "ConnectionTimeout");
    seConnectionTimeout->setRange(0, MaxTimeoutMs);
    seConnectionTimeout->setSuffix(tr_(" мс"));

    // Each label is named and has its field as buddy, so the label's mnemonic moves the focus to
    // that field.
    auto label = [this](const QString& text, const char* name, QWidget* buddy) {
        auto* l = named(new QLabel(text, gbParams), name);
        l->setBuddy(buddy);
        return l;
    };
    auto button = [this](const QString& text, const char* name, const char* hint) {
        return named(new QPushButton(text, gbParams), name, hint);
    };
    auto* btnConnect = button(tr_("Установить связь"), "btnConnect", "Connect");
    auto* btnDisconnect = button(tr_("Разорвать связь"), "btnDisconnect", "Disconnect");
    auto* btnGetExchangeParam = button(tr_("Получить параметры"), "btnGetExchangeParam", "GetExchangeParam");
    auto* btnSetExchangeParam = button(tr_("Установить параметры"), "btnSetExchangeParam", "SetExchangeParam");
    auto* btnWaitConnection = button(tr_("Ожидать подключения"), "btnWaitConnection", "WaitConnection");
    auto* btnWaitForPrinting = button(tr_("Ожидать завершения печати"), "btnWaitForPrinting", "WaitForPrinting");
    auto* btnWaitForCheckClose = button(tr_("Ожидать закрытия чека"), "btnWaitForCheckClose", "WaitForCheckClose");

    auto* grid = new QGridLayout(gbParams);
    int row = 0;
    grid->addWidget(label(tr_("Порт:"), "lblCOMNumber", cbCOMNumber), row, 0);
    grid->addWidget(cbCOMNumber, row, 1);
    grid->addWidget(btnConnect, row++, 2);
    grid->addWidget(label(tr_("Скорость:"), "lblBaudRate", cbBaudRate), row, 0);
    grid->addWidget(cbBaudRate, row, 1);
    grid->addWidget(btnDisconnect, row++, 2);
    grid->addWidget(label(tr_("Таймаут:"), "lblTimeout", seTimeout), row, 0);
    grid->addWidget(seTimeout, row++, 1);
    grid->addWidget(label(tr_("Интерфейс:"), "lblPortNumber", cbPortNumber), row, 0);
    grid->addWidget(cbPortNumber, row, 1);
    grid->addWidget(btnGetExchangeParam, row++, 2);
    lblTCPPortCode = label(tr_("TCP порт (код):"), "lblTCPPortCode", seTCPPortCode);
    grid->addWidget(lblTCPPortCode, row, 0);
    grid->addWidget(seTCPPortCode, row, 1);
    grid->addWidget(btnSetExchangeParam, row++, 2);
    lblTCPPortReal = label(tr_("TCP порт:"), "lblTCPPortReal", edtTCPPortReal);
    grid->addWidget(lblTCPPortReal, row, 0);
    grid->addWidget(edtTCPPortReal, row++, 1);
    grid->addWidget(chkConnected, row++, 0, 1, 2);
    grid->addWidget(label(tr_("Таймаут ожидания:"), "lblConnectionTimeout", seConnectionTimeout), row, 0);
    grid->addWidget(seConnectionTimeout, row, 1);
    grid->addWidget(btnWaitConnection, row++, 2);
    grid->addWidget(btnWaitForPrinting, row++, 2);
    grid->addWidget(btnWaitForCheckClose, row++, 2);
    // Column 3 stays empty and takes the extra width, so the fields and buttons keep their size at
    // the left.
    grid->setColumnMinimumWidth(1, 160);
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbParams);
    layout->addStretch(1);

    // Changing the interface only enables or disables the TCP fields; nothing goes to the driver
    // until a button is used.
    connect(cbPortNumber, &QComboBox::currentIndexChanged, this, &TfmConnection::PortNumberChanged);
    ConnectOperation(btnConnect, this, [this] { Connect(); });
    ConnectOperation(btnDisconnect, this, [this] { Disconnect(); });
    ConnectOperation(btnGetExchangeParam, this, [this] { GetExchangeParam(); });
    ConnectOperation(btnSetExchangeParam, this, [this] { SetExchangeParam(); });
    // Only the user's click drives the driver; setting the box from the driver does not.
    connect(chkConnected, &QCheckBox::clicked, this, [this] {
        // By the time clicked fires, the box already shows the new state, and ConnectedClicked
        // sends that state to the driver.
        RunOperation(this, [this] { ConnectedClicked(); });
        Guarded(this, [this] { UpdatePage(); }); // also when the click was refused
    });
    // A wait may last up to a minute: it runs on a worker thread so the window stays alive.
    connect(btnWaitConnection, &QPushButton::clicked, this, [this] { Wait([] { return Driver().WaitConnection(); }); });
    // Each wait is a lambda around one driver method, and Wait runs it with the timeout from the
    // page.
    connect(btnWaitForPrinting, &QPushButton::clicked, this, [this] { Wait([] { return Driver().WaitForPrinting(); }); });
    connect(btnWaitForCheckClose, &QPushButton::clicked, this, [this] { Wait([] { return Driver().WaitForCheckClose(); }); });

    // Called once here so the TCP fields start out enabled or disabled to match the first item.
    PortNumberChanged();
}

void TfmConnection::Initialize()
{
    // currentIndexChanged fires only on a real change, so PortNumberChanged is also called
    // directly for the case where index 0 was already selected.
    cbPortNumber->setCurrentIndex(0);
    PortNumberChanged();
}

int TfmConnection::SelectedInterface() const
{
    // With no item selected the interface is 0, the same value as the RS-232 item.
    return cbPortNumber->currentIndex() >= 0 ? cbPortNumber->currentData().toInt() : 0;
}

void TfmConnection::PortNumberChanged()
{
    const bool tcp = SelectedInterface() == TCPSocketInterface;
    for (QWidget* w : {static_cast<QWidget*>(lblTCPPortCode), static_cast<QWidget*>(seTCPPortCode),
                       static_cast<QWidget*>(lblTCPPortReal), static_cast<QWidget*>(edtTCPPortReal)})
        w->setEnabled(tcp);
}

void TfmConnection::showEvent(QShowEvent* e)
{
    TPage::showEvent(e);
    // Only when the page itself becomes visible; a restored window is no new showing.
    if (!e->spontaneous())
        Guarded(this, [this] { ReadFromDriver(); });
}

void TfmConnection::ReadFromDriver()
{
    // Driver() would create the object, so existence is checked first and a page shown before any
    // connection reads nothing.
    if (!DriverExists())
        return;
    TDriver& d = Driver();
    // Driver values outside the lists select their nearest item, never none.
    seTimeout->setValue(d.Timeout());
    // For example, a driver baud rate of 12 selects item 9 and a negative one selects item 0.
    cbBaudRate->setCurrentIndex(qBound(0, d.BaudRate(), BaudRateCount - 1));
    // ComNumber 1 selects item 0; values of 0 or less also select item 0, and 300 selects item
    // 255.
    cbCOMNumber->setCurrentIndex(qBound(0, d.ComNumber() - 1, PortCount - 1));
    edtTCPPortReal->setText(QString::number(d.TCPPort()));
    // The driver's port is cut to 16 bits before it is encoded into the one-byte code.
    seTCPPortCode->setValue(EncodeTCPPort(quint16(d.TCPPort())));
    seConnectionTimeout->setValue(d.ConnectionTimeout());
}

void TfmConnection::UpdatePage()
{
    if (!DriverExists())
        return;
    TDriver& d = Driver();
    // setChecked does not emit clicked, so refreshing the box never calls ConnectedClicked again.
    chkConnected->setChecked(d.Connected());
    edtTCPPortReal->setText(QString::number(d.TCPPort()));
}

void TfmConnection::Connect()
{
    TDriver& d = Driver();
    // All fields are copied to the driver before Connect, and the COM number is sent as the item
    // index plus one.
    d.setComNumber(cbCOMNumber->currentIndex() + 1);
    d.setBaudRate(cbBaudRate->currentIndex());
    d.setTimeout(seTimeout->value());
    // The spin box range is 0..255, so the cast to one byte keeps its value.
    d.setTCPPort(DecodeTCPPort(quint8(seTCPPortCode->value())));
    d.Connect();
    UpdatePage();
}

void TfmConnection::Disconnect()
{
    Driver().Disconnect();
    UpdatePage();
}

void TfmConnection::GetExchangeParam()
{
    TDriver& d = Driver();
    d.setPortNumber(SelectedInterface());
    // Only a result of 0 overwrites the fields; on any other result they keep what the user
    // entered, and UpdatePage still runs.
    if (d.GetExchangeParam() == 0) {
        seTimeout->setValue(d.Timeout());
        cbBaudRate->setCurrentIndex(qBound(0, d.BaudRate(), BaudRateCount - 1));
        // Only the code is set here; the decoded port in edtTCPPortReal is refreshed by UpdatePage
        // below.
        seTCPPortCode->setValue(EncodeTCPPort(quint16(d.TCPPort())));
    }
    UpdatePage();
}

void TfmConnection::SetExchangeParam()
{
    TDriver& d = Driver();
    // Unlike Connect, this sends no COM number but does send the selected interface.
    d.setTimeout(seTimeout->value());
    d.setBaudRate(cbBaudRate->currentIndex());
    d.setTCPPort(DecodeTCPPort(quint8(seTCPPortCode->value())));
    d.setPortNumber(SelectedInterface());
    d.SetExchangeParam();
    UpdatePage();
}

void TfmConnection::ConnectedClicked()
{
    // isChecked already gives the state after the user's click.
    Driver().setConnected(chkConnected->isChecked());
    UpdatePage();
}

void TfmConnection::Wait(const std::function<int()>& Method)
{
    // The timeout is read here on the UI thread so that the worker function touches no widget.
    const int timeout = seConnectionTimeout->value();
    // The second function receives an error text, which is empty when there is none, and it
    // refreshes the page whether or not an error was shown.
    RunWorkerOperation(
        this,
        [timeout, Method] {
            // The connection timeout is set in the same worker call as the wait, just before it,
            // so the wait runs with the value read from the page.
            Driver().setConnectionTimeout(timeout);
            Method();
        },
        [this](const QString& error) {
            if (!error.isEmpty())
                ShowError(this, error);
            UpdatePage();
        });
}
