#pragma once
// "Проверка отправки данных в ОФД": how many documents still wait for the OFD.
#include "wizard/shell/parampage.h"

class QLabel;
class QPushButton;

class TfmOFDExchangeState : public TParamPage {
    Q_OBJECT
public:
    explicit TfmOFDExchangeState(QWidget* parent = nullptr);
    void OnShow() override { UpdateState(); }
    void Next() override;
    void UpdateState();

private:
    QLabel* lblStatus;
    QPushButton* btnRefresh;
};
