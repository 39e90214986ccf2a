#pragma once
// X5 mode: the register's parameters saved for the chain, the chain's registration data file
// read, the cashier and format chosen; and the report files of the run and of an FN closing.
#include "wizard/shell/parampage.h"
#include "wizard/x5/x5files.h"

class QComboBox;
class QLabel;
class QLineEdit;

// The chain's fixed sender of receipts, proposed on the registration page.
QString X5SenderEmail();

// "Сохранить параметры ФР (X5)"
class TfmKKTParamsX5 : public TParamPage {
    Q_OBJECT
public:
    explicit TfmKKTParamsX5(QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;

private:
    QLineEdit* edtFactoryCode;
    QLineEdit* edtAutomatNumber;
    QComboBox* cbbModelFN;
};

// "Открыть файл с параметрами (X5)"
class TfmOpenRegParamsX5 : public TParamPage {
    Q_OBJECT
public:
    explicit TfmOpenRegParamsX5(QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// "Параметры регистрации (X5)"
class TfmRegParamsX5 : public TParamPage {
    Q_OBJECT
public:
    explicit TfmRegParamsX5(QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;

private:
    QLineEdit* edtCashierName;
    QLineEdit* edtCashierPosition;
    QLineEdit* edtCashierINN;
    QLineEdit* edtFNSSite;
    QLineEdit* edtSenderEmail;
    QComboBox* cbbFFD;
    QLabel* lblReasonCode;
    QComboBox* cbbReasonCode;
};
