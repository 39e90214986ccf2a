#pragma once
// "Версия ФФД": the fiscal document format the registration will use.
#include "wizard/shell/parampage.h"

class QComboBox;

// Whether choosing format code on a device asks about its firmware: FFD 1.2 on a model that is
// not 152, without the flag-28 table layout, on firmware that probably cannot do it.
bool AskFirmwareForFFD(int code, int model, bool flag28, const QString& softVersion);

class TfmFFD : public TParamPage {
    Q_OBJECT
public:
    explicit TfmFFD(QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;

    static constexpr int FFD105 = 2;
    static constexpr int FFD12 = 4;

private:
    QComboBox* cbbFFD;
};
