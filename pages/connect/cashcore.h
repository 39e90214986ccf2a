#pragma once
// "CashCore": the description of one error code of the cash-handling core.
#include "shell/page.h"

class QLineEdit;
class QSpinBox;

class TfmCashCore : public TPage {
    Q_OBJECT
public:
    explicit TfmCashCore(QWidget* parent = nullptr);

private:
    QSpinBox* seErrorCode;
    QLineEdit* edtDescription;
};
