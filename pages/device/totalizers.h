#pragma once
// "Регистры": one operation, cash or extended cash register by its number.
#include "shell/page.h"

class QLineEdit;
class TDriver;
class QSpinBox;

class TfmTotalizers : public TPage {
    Q_OBJECT
public:
    explicit TfmTotalizers(QWidget* parent = nullptr);

private:
    // Runs the read; on failure both fields are cleared.
    void Read(int (TDriver::*Method)(), bool Operation, bool Extended);

    QSpinBox* seRegisterNumber;
    QLineEdit* edtRegName;
    QLineEdit* edtRegContent;
};
