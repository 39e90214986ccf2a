#pragma once
// "Закрытие архива ФН", first step: the name and position of the cashier who closes the archive.
#include "wizard/shell/parampage.h"

class QLineEdit;

class TfmBeforeCloseFN : public TParamPage {
    Q_OBJECT
public:
    explicit TfmBeforeCloseFN(QWidget* parent = nullptr);
    void Next() override;

private:
    QLineEdit* edtCashier;
};
