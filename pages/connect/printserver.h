#pragma once
// "Сервер печати": the driver's remote mode and port locks, and throwing the driver object away.
#include "shell/page.h"

class QComboBox;
class QLineEdit;

class TfmPrintServer : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintServer(QWidget* parent = nullptr);
    void Initialize() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void DeleteDriver();

    QLineEdit* edtComputerName;
    QComboBox* cbCOMNumber;
};
