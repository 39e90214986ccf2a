#pragma once
// "Товары": the register's ware base: a ware read, updated and removed by its code, and its
// money registers for the open receipt and the shift.
#include "shell/memowriter.h"
#include "shell/page.h"

#include <QVector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

class TfmWares : public TPage {
    Q_OBJECT
public:
    explicit TfmWares(QWidget* parent = nullptr);

private:
    void ReadWare();
    void UpdateWare();
    void RemoveWare();
    void ReadRegisters();

    QSpinBox* edtWareCode;
    QLineEdit* edtPrice;
    QSpinBox* edtDepartment;
    QVector<QComboBox*> cbTaxes;
    QLineEdit* edtStringForPrinting;
    QPlainTextEdit* memOut;
    MemoWriter Memo;
};
