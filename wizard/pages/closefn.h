#pragma once
// "Закрытие архива ФН", second step: closes the FN's fiscal mode as the page comes on screen
// (only the forward step of the cashier page leads here) and tells how it went.
#include "wizard/shell/parampage.h"
#include "wizard/x5/x5files.h"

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
    // X5 mode: what the closing report file carries, collected right after the closing.
    TX5CloseFNRec FX5Params;
    QLabel* lblStatus;
    QWidget* pnlX5;
    QLineEdit* edtX5FactoryCode;
    QPushButton* btnSaveX5;
};
