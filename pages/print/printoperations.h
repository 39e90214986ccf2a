#pragma once
// "Операции": feed, the device's test run, cut, going on after the paper, the control ribbon.
#include "shell/page.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

class TfmPrintOperations : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintOperations(QWidget* parent = nullptr);

private:
    QCheckBox* chbUseReceiptRibbon;
    QCheckBox* chbUseJournalRibbon;
    QCheckBox* chbUseSlipDocument;
    QSpinBox* seStringQuantity;
    QSpinBox* sePeriod;
    QComboBox* cbCutType;
    QComboBox* cbJrnOperationType;
};
