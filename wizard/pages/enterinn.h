#pragma once
// "Введите ИНН и РНМ ККТ": the taxpayer number and the register's registration number, each
// checked by its control digits; a re-registration without a new FN shows the device's ones.
#include "wizard/shell/parampage.h"

class QLabel;
class TDigitEdit;

class TfmINN : public TParamPage {
    Q_OBJECT
public:
    explicit TfmINN(QWidget* parent = nullptr);

    void OnShow() override;
    void Next() override;

    // A legal entity's INN has 10 digits, a person's 12.
    static constexpr int INNLengthYur = 10;
    static constexpr int INNLengthPerson = 12;
    static constexpr int RNMLength = 20;

private:
    TDigitEdit* edtINN;
    TDigitEdit* edtRNM;
    QLabel* lblInfo;
};
