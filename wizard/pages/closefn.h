#pragma once
// "Закрытие архива ФН", second step: closes the FN's fiscal mode as the page comes on screen
// (only the forward step of the cashier page leads here) and tells how it went.
#include "wizard/shell/parampage.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TfmCloseFN : public TParamPage {
    Q_OBJECT
public:
    explicit TfmCloseFN(QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;
    void SaveX5();

private:
    void ShowClosed();

    // The FN this page closed: shown again, it is not closed a second time.
    QString FClosedFNSerial;
    QLabel* lblStatus;
    QWidget* pnlX5;
    QLineEdit* edtX5FactoryCode;
    QPushButton* btnSaveX5;
};
