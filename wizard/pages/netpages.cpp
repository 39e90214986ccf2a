/*
 * Holds the pages that pick how the register reaches the OFD, write its network settings and then
 * check the link. The link-type page sends the controller down the Ethernet, WiFi or RNDIS branch.
 * Each settings page fills its fields from the register's tables on show and, on forward,
 * validates every field before writing any table, then hands over to the controller and asks for a
 * reboot. Ethernet and RNDIS keep addresses as four numeric octet fields in table 16, and WiFi
 * keeps them as strings in table 22; all three share interface table 21. The check page owns a
 * background task and its view, and stops the task on close and on destruction.
 */
#include "wizard/pages/netpages.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/shell/guard.h"
#include "wizard/shell/widgets.h"
#include "wizard/tasks/checklantask.h"
#include "wizard/tasks/taskview.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

constexpr int NetTable = 16, IfaceTable = 21, WifiTable = 22;
// Table 16: the wired (or RNDIS) interface's address mode and its addresses, four octets each.
constexpr int ModeField = 1, IpField = 3, GatewayField = 7, MaskField = 11, DnsField = 15;

QString AddressFromTable(int first)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(Driver().ReadTableInt(NetTable, 1, first))
        .arg(Driver().ReadTableInt(NetTable, 1, first + 1))
        .arg(Driver().ReadTableInt(NetTable, 1, first + 2))
        .arg(Driver().ReadTableInt(NetTable, 1, first + 3));
}

// Writes the octets in order into four consecutive fields, mirroring AddressFromTable.
void WriteOctets(int first, const std::array<int, 4>& octets)
{
    for (int i = 0; i < 4; ++i)
        Driver().WriteTableNumber(NetTable, 1, first + i, octets[size_t(i)]);
}

// Tells the user the settings were written and asks for a reboot; kind names the link in the
// message.
void Written(QWidget* parent, const QString& kind)
{
    QMessageBox::information(parent, QStringLiteral("Информация"),
                             QStringLiteral("Настройки %1 успешно записаны.\nПерезагрузите устройство и нажмите \"ОК\"").arg(kind));
}

QFont ListFont(QWidget* w)
{
    QFont f = w->font();
    // Enlarges the list's font by a fifth.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    return f;
}

} // namespace

int PortFromField(const QString& text, const QString& fieldName)
{
    bool ok = false;
    // Surrounding spaces are trimmed away. The validator lets up to five digits through, so empty
    // text, 0 and 65536 to 99999 are caught here.
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        RaiseError(QStringLiteral("Некорректное значение в поле\n\"%1\"").arg(fieldName));
    return port;
}

std::array<int, 4> OctetsFromField(const QString& text, const QString& fieldName)
{
    // NormalizeIPv4 gives no value for text it rejects; otherwise the normalized text is split on
    // dots, and its first four parts become the octets.
    const auto address = NormalizeIPv4(text);
    if (!address)
        RaiseError(QStringLiteral("Некорректное значение в поле\n\"%1\"").arg(fieldName));
    const QStringList parts = address->split(u'.');
    return {parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()};
}

// ---- link type ----

TfmSelectNetType::TfmSelectNetType(QWidget* parent) : TParamPage(QStringLiteral("Выберите тип подключения к ОФД"), parent)
{
    setObjectName(QStringLiteral("fmSelectNetType"));
    lbNetType = new QListWidget(this);
    lbNetType->setObjectName(QStringLiteral("lbNetType"));
    // The row order is the branch order used in Next: 0 is Ethernet, 1 is WiFi, 2 is RNDIS.
    lbNetType->addItems({QStringLiteral("Ethernet"), QStringLiteral("WiFi"), QStringLiteral("RNDIS")});
    for (int i = 0; i < lbNetType->count(); ++i)
        lbNetType->item(i)->setTextAlignment(Qt::AlignCenter);
    lbNetType->setFont(ListFont(lbNetType));
    lbNetType->setFixedWidth(360);
    // The height fits all three rows plus the frame, so the list needs no scrolling.
    lbNetType->setFixedHeight(lbNetType->sizeHintForRow(0) * lbNetType->count() + 2 * lbNetType->frameWidth() + 4);
    // A double click works as pressing forward.
    connect(lbNetType, &QListWidget::itemDoubleClicked, this, [] { Controller().Next(); });
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(lbNetType, 0, Qt::AlignHCenter);
    layout->addStretch(2);
}

void TfmSelectNetType::OnShow()
{
    lbNetType->setCurrentRow(0);
    lbNetType->setFocus();
}

void TfmSelectNetType::Next()
{
    const int row = lbNetType->currentRow();
    // No current row means nothing was chosen.
    if (row < 0)
        RaiseError(QStringLiteral("Выберите тип подключения к ОФД"));
    TController& c = Controller();
    c.NetType = row;
    // Row 2 is RNDIS.
    c.IsRNDIS = row == 2;
    static const TBranch branches[] = {TBranch::Ethernet, TBranch::WiFi, TBranch::RNDIS};
    c.GoOn(this, branches[row]);
}

// ---- the settings pages ----

TNetParamsPage::TNetParamsPage(const QString& caption, const QString& hint, bool dhcpBox, bool wifi, QWidget* parent)
    : TParamPage(caption, parent)
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    int row = 0;
    // Each call puts a label and its field on the next grid row; address labels are kept so
    // EnableAddresses can switch them together with their fields.
    auto add = [&](const QString& text, QWidget* field, bool address) {
        auto* label = new QLabel(text, this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
        if (address)
            FAddressLabels << label;
    };
    // The WiFi name and password fields are created only on the WiFi page.
    if (wifi) {
        edtWiFiSSID = new QLineEdit(this);
        edtWiFiSSID->setObjectName(QStringLiteral("edtWiFiSSID"));
        edtWiFiPass = new QLineEdit(this);
        edtWiFiPass->setObjectName(QStringLiteral("edtWiFiPass"));
        add(QStringLiteral("Точка доступа WiFI:"), edtWiFiSSID, false);
        add(QStringLiteral("Пароль WiFi:"), edtWiFiPass, false);
    }
    // Only pages built with dhcpBox get the check box; clicking it switches the address fields on
    // or off.
    if (dhcpBox) {
        chkDHCP = new QCheckBox(QStringLiteral("Использовать DHCP"), this);
        chkDHCP->setObjectName(QStringLiteral("chkDHCP"));
        grid->addWidget(chkDHCP, row++, 1);
        connect(chkDHCP, &QCheckBox::clicked, this, [this] { EnableAddresses(); });
    }
    auto ip = [this](const char* name) {
        auto* e = new TIpEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setFixedWidth(160);
        return e;
    };
    ipStatic = ip("ipStatic");
    ipMask = ip("ipMask");
    ipGateway = ip("ipGateway");
    ipDNS = ip("ipDNS");
    add(QStringLiteral("IP адрес:"), ipStatic, true);
    add(QStringLiteral("Маска:"), ipMask, true);
    add(QStringLiteral("Шлюз:"), ipGateway, true);
    add(QStringLiteral("DNS:"), ipDNS, true);
    // The port field starts at 7779 until OnShow puts in the stored value.
    edtTCPPort = new QLineEdit(QStringLiteral("7779"), this);
    edtTCPPort->setObjectName(QStringLiteral("edtTCPPort"));
    // The validator admits from zero up to five digits; PortFromField checks the range.
    edtTCPPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), edtTCPPort));
    edtTCPPort->setFixedWidth(80);
    add(QStringLiteral("Порт:"), edtTCPPort, false);
    grid->setColumnStretch(2, 1);

    auto* info = new QLabel(hint, this);
    info->setObjectName(QStringLiteral("lblInfo"));
    info->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 20, 40, 16);
    layout->addLayout(grid);
    layout->addSpacing(16);
    layout->addWidget(info);
    layout->addStretch(1);
}

void TNetParamsPage::EnableAddresses()
{
    // Without a DHCP box, as on the RNDIS page, the address fields are always on; with one, they
    // are on only while it is unchecked.
    const bool on = !chkDHCP || !chkDHCP->isChecked();
    for (TIpEdit* e : {ipStatic, ipMask, ipGateway, ipDNS})
        SetFieldEnabled(e, on);
    for (QLabel* l : FAddressLabels)
        l->setEnabled(on);
}

TfmEthernetParams::TfmEthernetParams(QWidget* parent)
    : TNetParamsPage(QStringLiteral("Параметры Ethernet"), QStringLiteral("Введите настройки сети и нажмите \"Далее\""), true, false, parent)
{
    setObjectName(QStringLiteral("fmEthernetParams"));
}

void TfmEthernetParams::OnShow()
{
    TDisconnectGuard disconnect;
    TDriver& d = Driver();
    // Mode 0 in field 1 of table 16 means DHCP and 1 means static, as Next writes them.
    chkDHCP->setChecked(d.ReadTableInt(NetTable, 1, ModeField) == 0);
    // Called by hand because setChecked does not emit clicked.
    EnableAddresses();
    ipStatic->setText(AddressFromTable(IpField));
    ipGateway->setText(AddressFromTable(GatewayField));
    ipMask->setText(AddressFromTable(MaskField));
    ipDNS->setText(AddressFromTable(DnsField));
    edtTCPPort->setText(QString::number(d.ReadTableInt(IfaceTable, 1, 4)));
}

void TfmEthernetParams::Next()
{
    // Everything typed is checked before the first write: a bad field writes nothing.
    const bool dhcp = chkDHCP->isChecked();
    const int port = PortFromField(edtTCPPort->text());
    std::array<int, 4> ip{}, gateway{}, mask{}, dns{};
    // With DHCP the address fields are not read, and the zero arrays are not written either.
    if (!dhcp) {
        ip = OctetsFromField(ipStatic->text(), QStringLiteral("IP адрес"));
        mask = OctetsFromField(ipMask->text(), QStringLiteral("Маска"));
        gateway = OctetsFromField(ipGateway->text(), QStringLiteral("Шлюз"));
        dns = OctetsFromField(ipDNS->text(), QStringLiteral("DNS"));
    }
    TController& c = Controller();
    {
        TDisconnectGuard disconnect;
        TDriver& d = Driver();
        // Fields 3 and 6 of table 21 get 1 and 0 here; the WiFi page writes 1 to field 6, and the
        // RNDIS page writes 1 to field 9.
        d.WriteTableNumber(IfaceTable, 1, 3, 1);
        d.WriteTableNumber(IfaceTable, 1, 6, 0);
        if (dhcp) {
            d.WriteTableNumber(NetTable, 1, ModeField, 0);
            // In DHCP mode only the flag is stored; the controller's IP and port keep their
            // earlier values.
            c.DHCP = true;
        } else {
            d.WriteTableNumber(NetTable, 1, ModeField, 1);
            WriteOctets(IpField, ip);
            WriteOctets(GatewayField, gateway);
            WriteOctets(MaskField, mask);
            WriteOctets(DnsField, dns); // the DNS shown is the DNS written
            c.DHCP = false;
            // OctetsFromField has already accepted this text, so the normalized value is present.
            c.IP = *NormalizeIPv4(ipStatic->text());
            c.TCPPort = port;
        }
        // The port is written in both modes.
        d.WriteTableNumber(IfaceTable, 1, 4, port);
        d.WriteTableNumber(IfaceTable, 1, 9, 0);
    }
    c.GoOn(this);
    Written(this, QStringLiteral("Ethernet"));
}

TfmRNDISParams::TfmRNDISParams(QWidget* parent)
    : TNetParamsPage(QStringLiteral("Настройки подключения RNDIS"),
                     QStringLiteral("Введите настройки сети, подключите ККТ к ПК при помощи USB кабеля и нажмите \"Далее\""), false, false,
                     parent)
{
    setObjectName(QStringLiteral("fmRNDISParams"));
}

void TfmRNDISParams::OnShow()
{
    {
        TDisconnectGuard disconnect;
        // The RNDIS page has no DHCP box: its addresses are always shown and always written as
        // static.
        ipStatic->setText(AddressFromTable(IpField));
        ipGateway->setText(AddressFromTable(GatewayField));
        ipMask->setText(AddressFromTable(MaskField));
        ipDNS->setText(AddressFromTable(DnsField));
        edtTCPPort->setText(QString::number(Driver().ReadTableInt(IfaceTable, 1, 4)));
    }
    ipStatic->setFocus();
}

void TfmRNDISParams::Next()
{
    // All four addresses are required, since static mode is always written.
    const int port = PortFromField(edtTCPPort->text());
    const auto ip = OctetsFromField(ipStatic->text(), QStringLiteral("IP адрес"));
    const auto mask = OctetsFromField(ipMask->text(), QStringLiteral("Маска"));
    const auto gateway = OctetsFromField(ipGateway->text(), QStringLiteral("Шлюз"));
    const auto dns = OctetsFromField(ipDNS->text(), QStringLiteral("DNS"));
    TController& c = Controller();
    {
        TDisconnectGuard disconnect;
        TDriver& d = Driver();
        d.WriteTableNumber(IfaceTable, 1, 3, 1);
        d.WriteTableNumber(IfaceTable, 1, 6, 0);
        // Mode 1: static addresses.
        d.WriteTableNumber(NetTable, 1, ModeField, 1);
        WriteOctets(IpField, ip);
        WriteOctets(GatewayField, gateway);
        WriteOctets(MaskField, mask);
        WriteOctets(DnsField, dns);
        d.WriteTableNumber(IfaceTable, 1, 4, port);
        // Field 9 of table 21 is set to 1 only on this page.
        d.WriteTableNumber(IfaceTable, 1, 9, 1);
    }
    // Unlike the Ethernet page, the controller's IP and port are set after the guard ends.
    c.IP = *NormalizeIPv4(ipStatic->text());
    c.TCPPort = port;
    c.GoOn(this);
    Written(this, QStringLiteral("RNDIS"));
}

TfmWiFiParams::TfmWiFiParams(QWidget* parent)
    : TNetParamsPage(QStringLiteral("Настройки подключения WiFi"), QStringLiteral("Введите настройки сети и нажмите \"Далее\""), true, true, parent)
{
    setObjectName(QStringLiteral("fmWiFiParams"));
}

void TfmWiFiParams::OnShow()
{
    TDisconnectGuard disconnect;
    TDriver& d = Driver();
    // The WiFi name and password live in fields 7 and 8 of table 21, and the addresses as text in
    // table 22.
    edtWiFiSSID->setText(d.ReadTableStr(IfaceTable, 1, 7));
    edtWiFiPass->setText(d.ReadTableStr(IfaceTable, 1, 8));
    chkDHCP->setChecked(d.ReadTableInt(WifiTable, 1, 1) == 0);
    EnableAddresses();
    // Stored address strings are trimmed before display.
    ipStatic->setText(d.ReadTableStr(WifiTable, 1, 2).trimmed());
    ipMask->setText(d.ReadTableStr(WifiTable, 1, 3).trimmed());
    ipGateway->setText(d.ReadTableStr(WifiTable, 1, 4).trimmed());
    ipDNS->setText(d.ReadTableStr(WifiTable, 1, 5).trimmed());
    edtTCPPort->setText(QString::number(d.ReadTableInt(IfaceTable, 1, 4)));
}

void TfmWiFiParams::Next()
{
    const bool dhcp = chkDHCP->isChecked();
    const int port = PortFromField(edtTCPPort->text());
    QStringList addresses;
    if (!dhcp) {
        const QList<QPair<TIpEdit*, QString>> fields{{ipStatic, QStringLiteral("IP адрес")},
                                                     {ipMask, QStringLiteral("Маска")},
                                                     {ipGateway, QStringLiteral("Шлюз")},
                                                     {ipDNS, QStringLiteral("DNS")}};
        for (const auto& [edit, name] : fields) {
            // Called only for its check; what is kept and written is the normalized text.
            OctetsFromField(edit->text(), name);
            addresses << *NormalizeIPv4(edit->text());
        }
    }
    {
        TDisconnectGuard disconnect;
        TDriver& d = Driver();
        d.WriteTableNumber(IfaceTable, 1, 3, 1);
        // Field 6 of table 21 is 1 for WiFi and 0 on the other pages.
        d.WriteTableNumber(IfaceTable, 1, 6, 1);
        d.WriteTableStr(IfaceTable, 1, 7, edtWiFiSSID->text());
        d.WriteTableStr(IfaceTable, 1, 8, edtWiFiPass->text());
        if (dhcp) {
            d.WriteTableNumber(WifiTable, 1, 1, 0);
        } else {
            d.WriteTableNumber(WifiTable, 1, 1, 1);
            // Fields 2 to 5 take IP, mask, gateway and DNS, the same order in which OnShow reads
            // them.
            for (int i = 0; i < 4; ++i)
                d.WriteTableStr(WifiTable, 1, 2 + i, addresses.at(i));
        }
        d.WriteTableNumber(IfaceTable, 1, 9, 0);
        d.WriteTableNumber(IfaceTable, 1, 4, port);
    }
    Controller().GoOn(this);
    Written(this, QStringLiteral("WiFi"));
}

// ---- the check pages ----

TCheckLanPage::TCheckLanPage(const QString& caption, QWidget* parent) : TParamPage(caption, parent)
{
    lblStatus = new QLabel(QStringLiteral("Подключение..."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    lblStatus->setAlignment(Qt::AlignCenter);
    btnRepeat = new QPushButton(QStringLiteral("Повторить"), this);
    btnRepeat->setObjectName(QStringLiteral("btnRepeat"));
    btnStop = new QPushButton(QStringLiteral("Остановить"), this);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnRepeat);
    buttons->addWidget(btnStop);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 20);
    layout->addStretch(1);
    layout->addWidget(lblStatus);
    layout->addSpacing(20);
    layout->addLayout(buttons);
    layout->addStretch(2);
    // Creates the first task and view, so OnShow always has a view to start.
    SetClock(nullptr);
}

TCheckLanPage::~TCheckLanPage()
{
    // Waits for the task to stop before the page and its children are destroyed.
    if (FTask)
        FTask->StopAndWait();
}

void TCheckLanPage::SetClock(TClock* clock)
{
    // A started task keeps its clock: the swap is skipped while FTask reports Started.
    if (FTask && FTask->Started())
        return;
    // The view is deleted before the task it was built with.
    delete FView;
    delete FTask;
    FTask = new TCheckLANWorkTask(clock, this);
    FView = new TTaskView(FTask, lblStatus, btnRepeat, btnStop, this);
}

void TCheckLanPage::OnShow()
{
    lblStatus->setText(QStringLiteral("Проверка соединения..."));
    // Every show starts the check again through the view.
    FView->Start();
}

void TCheckLanPage::Next() { Controller().GoOn(this); }

void TCheckLanPage::CloseEvent()
{
    // Closing stops the check and waits for it, as the destructor does.
    if (FTask)
        FTask->StopAndWait();
}
