#pragma once
// "Регистрация (устаревш.)": the older operation-by-operation receipt commands, one button each:
// items, storno, discounts and charges, cash in and out, and the four ways to close.
#include "shell/page.h"

#include <QVector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDriver;

class TfmReceipt : public TPage {
    Q_OBJECT
public:
    explicit TfmReceipt(QWidget* parent = nullptr);

    // A model whose parameter 31 is 3 names storno a correction.
    void UpdatePage() override;

private:
    // The item's fields into the driver, in the order the register's old software set them.
    void SetParams();
    void ItemOperation(int (TDriver::*Method)());
    void CashOperation(int (TDriver::*Method)());
    void CancelOperation(int (TDriver::*Method)());
    void ExcisableOperation();
    void SetCloseSumms(bool Extended);
    void CloseCheck(int (TDriver::*Method)(), bool Kpk);
    void CloseCheckEx();
    void CloseCheckBel();
    void ShowCloseResult(int Code, bool Kpk);
    void ShowExPayments();
    void UpdateNumber();

    QComboBox* cbCheckType;
    QSpinBox* seDepartment;
    QLineEdit* edtQuantity;
    QLineEdit* edtPrice;
    QLineEdit* edtName;
    QVector<QComboBox*> cbTaxes;     // 1..4 at 0..3
    QVector<QLineEdit*> edtSumms;    // 1..4 at 0..3
    QLineEdit* edtDiscountOnCheck;
    QLineEdit* edtStringForPrint;
    QLineEdit* edtCheckSubTotal;
    QLineEdit* edtChange;
    QLineEdit* edtKPKStr;
    QCheckBox* cbUseWareCode;
    QSpinBox* edtWareCode;
    QComboBox* cbOperationType;
    QSpinBox* seExciseCode;
    QLineEdit* edtBarcode;
    QLineEdit* edtDiscountValue;
    QLineEdit* edtChargeValue;
    QComboBox* cbNumber;
    QSpinBox* seNumber;
    QPushButton* btnStorno;
    QPushButton* btnStornoCharge;
    QPushButton* btnStornoDiscount;
    QPushButton* btnCancelCheck;
};
