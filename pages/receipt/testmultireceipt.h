#pragma once
// "Тестовые чеки": the load generator's page. Its fields make the run's parameters; while it runs
// the page shows the shifts and receipts done and the time taken, and "Прервать" stops it.
#include "pages/receipt/receiptgenerator.h"
#include "shell/page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmTestMultiReceipt : public TPage {
    Q_OBJECT
public:
    explicit TfmTestMultiReceipt(QWidget* parent = nullptr);

    // Elapsed time and counters (nothing before the first run), and the enabling rules.
    void UpdatePage() override;
    void EnableButtons(bool Value) override;

    // The run's parameters from the fields; a field that does not parse raises its error.
    TTestReceiptParams ReadParams() const;
    const TReceiptTestState& State() const { return FState; }
    // The random generator's seed of the next run (the clock's when not set).
    void SetSeed(quint32 Seed) { FSeed = Seed; FSeedSet = true; }

private:
    void Start();
    void UpdateEnabled();

    QComboBox* cbReceiptType;
    QComboBox* cbReceipTypeApplyType;
    QComboBox* cbDepartment;
    QComboBox* cbDepartmentApplyType;
    QLineEdit* edtQuantity;
    QCheckBox* chkRandomQuantity;
    QLineEdit* edtPrice;
    QCheckBox* chkRandomPrice;
    QSpinBox* seOperationCount;
    QCheckBox* chkRandomOperationCount;
    QSpinBox* seReceiptCount;
    QCheckBox* chkRandomReceiptCount;
    QCheckBox* chkCloseDay;
    QSpinBox* seDayCount;
    QCheckBox* chkUnlimitedDayCount;
    QComboBox* cbPaymentType;
    QComboBox* cbPaymentApplyType;
    QComboBox* cbSNO;
    QComboBox* cbSNOApplyType;
    QLineEdit* edtPositionName;
    QCheckBox* chkPositionAddNumber;
    QComboBox* cbTax;
    QComboBox* cbTaxApplyType;
    QComboBox* cbItemType;
    QComboBox* cbItemTypeApplyType;
    QComboBox* cbItemSign;
    QComboBox* cbItemSignApplyType;
    QCheckBox* chkRequestDocStatus;
    QLineEdit* edtDayCount;
    QLineEdit* edtRecCount;
    QLineEdit* edtElapsed;
    QPushButton* btnStart;
    QPushButton* btnStop;

    TReceiptTestState FState;
    bool FRunning = false;
    quint32 FSeed = 0;
    bool FSeedSet = false;
};
