#pragma once
// "Операции ФН": a receipt of the fiscal data formats 1.05-1.2 step by step: open, items with
// their attributes (and the agent page's data), the extended closing, cash in and out and the
// requests around a receipt.
#include "shell/memowriter.h"
#include "shell/page.h"

#include <QVector>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TDriver;

class TfmFNOperation : public TPage {
    Q_OBJECT
public:
    explicit TfmFNOperation(QWidget* parent = nullptr);

    void UpdatePage() override;

    // The receipt type of the open calls for the selected list item (0 sale, 2 sale return,
    // 1 purchase, 3 purchase return).
    static int OldCheckType(int Index);

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Clears the memo unless KeepMemo, then runs Body as one operation.
    void Run(const std::function<void()>& Body, bool KeepMemo = false);
    void OpenCheck(int (TDriver::*Method)());
    // Sets the item's properties; the quantity is read only while its field is in use.
    void SetItemProperties();
    void AddItemWithAgent();
    void CloseCheck();
    void GetNonClearableSumm();
    void CashInOut(bool Income);
    void AdminCancel();
    void ShowExPayments();
    void UpdateEnabled();

    QLineEdit* edtName;
    QLineEdit* edtPrice;
    QLineEdit* edtQuantity;
    QCheckBox* chkDivisionalQuantity;
    QLineEdit* edtNumerator;
    QLineEdit* edtDenominator;
    QCheckBox* chkSumm1EnabledPosition;
    QLineEdit* edtSumm1Position;
    QCheckBox* chbTaxValue;
    QLineEdit* edtTaxValue;
    QComboBox* cbPaymentTypeSign;
    QComboBox* cbPaymentItemSign;
    QComboBox* cbProductAssignedStatus;
    QComboBox* cbMeasureUnit;
    QComboBox* cbTax1;
    QComboBox* cbCheckType;
    QComboBox* cbDepartment;
    QLineEdit* edtStringForPrint;
    QLineEdit* edtSumm1;
    QLineEdit* edtSumm2;
    QLineEdit* edtSumm14;
    QLineEdit* edtSumm15;
    QLineEdit* edtSumm16;
    QVector<QLineEdit*> edtTaxValues; // 1..10 at 0..9
    QCheckBox* chkAddTaxes;
    QComboBox* cbTaxSystem;
    QLineEdit* edtRoundingSumm;
    QPlainTextEdit* memResult;
    MemoWriter Memo;
};
