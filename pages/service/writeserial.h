#pragma once
// "Программирование": the factory number, the decimal point and the service centre's password.
#include "shell/page.h"

class QComboBox;
class QLineEdit;

class TfmWriteSerial : public TPage {
    Q_OBJECT
public:
    explicit TfmWriteSerial(QWidget* parent = nullptr);

private:
    QLineEdit* edtSerialNumber;
    QComboBox* cbPointPosition;
    QLineEdit* edtSCPassword;
    QLineEdit* edtNewSCPassword;
};
