#pragma once
// Page 0 "Подключите устройство": creates the driver object and checks its version.
#include "wizard/shell/parampage.h"

class QLabel;

// At least 4.13.0.594, compared part by part.
bool DriverVersionSupported(int major, int minor, int release, int build);
QString MinDriverVersionText();

class TfmConnectDevice : public TParamPage {
    Q_OBJECT
public:
    explicit TfmConnectDevice(QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;

private:
    QLabel* lblInfo;
};
