#pragma once
// "Настройки места установки ККТ": the user, the operator, where the register takes payments,
// the sender's e-mail and the cashier's INN.
#include "wizard/shell/parampage.h"

class QLineEdit;

class TfmUserParams : public TParamPage {
    Q_OBJECT
public:
    explicit TfmUserParams(QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;

private:
    QLineEdit* edtUser;
    QLineEdit* edtOperator;
    QLineEdit* edtAddress;
    QLineEdit* edtPaymentPlace;
    QLineEdit* edtSenderEmail;
    QLineEdit* edtCashierINN;
};
