#pragma once
// "Линия": a dot line from hex data, and a black line.
#include "shell/page.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

class TfmPrintLine : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintLine(QWidget* parent = nullptr);

private:
    void PrintBlackLine();

    QLineEdit* edtLineData;
    QSpinBox* seLineNumber;
    QCheckBox* chbLineSwapBytes;
    QCheckBox* chbUseReceiptRibbon;
    QCheckBox* chbUseJournalRibbon;
    QCheckBox* chbUseSlipDocument;
    QCheckBox* chbDelayedPrint;
    QCheckBox* chbUseSlipCheck;
    QSpinBox* seLineCount;
    QSpinBox* seByteCount;
};
