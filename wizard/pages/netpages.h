#pragma once
// The register's own link to the OFD: the link type, the Ethernet, RNDIS and WiFi settings
// written into tables 16, 21 and 22, and the checks that the register answers on the network
// after its restart.
#include "wizard/shell/parampage.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TIpEdit;
class TCheckLANWorkTask;
class TTaskView;
class TClock;

// The port typed in a field: 1..65535, or the field message.
int PortFromField(const QString& text, const QString& fieldName = QStringLiteral("Порт"));
// The four numbers of a typed address, or the field message.
std::array<int, 4> OctetsFromField(const QString& text, const QString& fieldName);

class TfmSelectNetType : public TParamPage {
    Q_OBJECT
public:
    explicit TfmSelectNetType(QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;

private:
    QListWidget* lbNetType;
};

// The address part the three settings pages share: IP address, mask, gateway, DNS and port.
class TNetParamsPage : public TParamPage {
    Q_OBJECT
public:
    TNetParamsPage(const QString& caption, const QString& hint, bool dhcpBox, bool wifi, QWidget* parent = nullptr);

protected:
    void EnableAddresses();
    QCheckBox* chkDHCP = nullptr;
    QLineEdit* edtWiFiSSID = nullptr;
    QLineEdit* edtWiFiPass = nullptr;
    TIpEdit* ipStatic;
    TIpEdit* ipMask;
    TIpEdit* ipGateway;
    TIpEdit* ipDNS;
    QLineEdit* edtTCPPort;
    QList<QLabel*> FAddressLabels;
};

class TfmEthernetParams : public TNetParamsPage {
    Q_OBJECT
public:
    explicit TfmEthernetParams(QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;
};

class TfmRNDISParams : public TNetParamsPage {
    Q_OBJECT
public:
    explicit TfmRNDISParams(QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;
};

class TfmWiFiParams : public TNetParamsPage {
    Q_OBJECT
public:
    explicit TfmWiFiParams(QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;
};

// Runs the network check as it comes on screen; "Далее" leads to the OFD exchange check.
class TCheckLanPage : public TParamPage {
    Q_OBJECT
public:
    TCheckLanPage(const QString& caption, QWidget* parent = nullptr);
    ~TCheckLanPage() override;
    void OnShow() override;
    void Next() override;
    void CloseEvent() override;
    TCheckLANWorkTask* Task() const { return FTask; }
    // Tests give the task a clock of their own.
    void SetClock(TClock* clock);

private:
    QLabel* lblStatus;
    QPushButton* btnRepeat;
    QPushButton* btnStop;
    TCheckLANWorkTask* FTask = nullptr;
    TTaskView* FView = nullptr;
};

class TfmCheckEthernet : public TCheckLanPage {
    Q_OBJECT
public:
    explicit TfmCheckEthernet(QWidget* parent = nullptr) : TCheckLanPage(QStringLiteral("Проверка связи по Ethernet"), parent) {}
};

class TfmCheckRNDIS : public TCheckLanPage {
    Q_OBJECT
public:
    explicit TfmCheckRNDIS(QWidget* parent = nullptr) : TCheckLanPage(QStringLiteral("Проверка связи по RNDIS"), parent) {}
};
