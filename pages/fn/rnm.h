#pragma once
// "РНМ": the registration number of a register from its ordinal number, the user's INN and its
// factory number; the factory number can be read from the register.
#include "shell/page.h"

class QLineEdit;

class TfmRNM : public TPage {
    Q_OBJECT
public:
    explicit TfmRNM(QWidget* parent = nullptr);

private:
    QLineEdit* edtINN;
    QLineEdit* edtSerial;
    QLineEdit* edtNumber;
    QLineEdit* edtRNM;
};
