#pragma once
// "Чек коррекции (ФФД 1.05)": a correction receipt of format 1.05 in one step, with or without
// its basis document, or with the old single-sum call.
#include "shell/memowriter.h"
#include "shell/page.h"

#include <QVector>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

class TfmFNOperation2 : public TPage {
    Q_OBJECT
public:
    explicit TfmFNOperation2(QWidget* parent = nullptr);

private:
    // The memo is cleared, then the body runs as one operation.
    void Run(const std::function<void()>& Body);
    void Begin();
    void SendBasis();
    void Build2();
    void Build1();
    void AddResult();
    int CalculationSign() const;

    QComboBox* cbCorrectionType;
    QComboBox* cbCalculationSign;
    QComboBox* cbTaxSystem;
    QVector<QLineEdit*> edtSumm; // by sum number; 13-16 have none
    QCheckBox* chkAddTaxes;
    QLineEdit* edtDocNumber;
    QDateEdit* dtpDate;
    QPlainTextEdit* FMemo;
    MemoWriter Memo;
};
