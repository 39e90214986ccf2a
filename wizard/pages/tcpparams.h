#pragma once
// "Параметры подключения по TCP": address and port typed in or picked from the registers that
// announce themselves over UDP, and a connection check.
#include "wizard/search/tcpdevicesearch.h"
#include "wizard/shell/parampage.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TBusyIndicator;
class TIpEdit;

class TfmTCPParams : public TParamPage {
    Q_OBJECT
public:
    explicit TfmTCPParams(QWidget* parent = nullptr);
    ~TfmTCPParams() override;

    void OnShow() override;
    void Next() override;
    void Prev() override;
    void Home() override;
    void CloseEvent() override;

    // "Проверить связь c ККТ".
    void CheckConnection();
    TTCPDeviceSearch* Listener() const { return FSearch; }

private:
    void Leave();
    void DeviceFound(const TTCPSearchItem* item);

    TIpEdit* edtIP;
    QLineEdit* edtTCPPort;
    QPushButton* btnCheck;
    QLabel* lblInfo;
    QLabel* lblUdp;
    QTreeWidget* lvDevices;
    TBusyIndicator* imgProgress;
    TTCPDeviceSearch* FSearch;
};
