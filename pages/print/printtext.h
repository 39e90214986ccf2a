#pragma once
// "Текст": strings in four styles, a memo printed line by line, a non-fiscal document.
#include "shell/page.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TfmPrintText : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintText(QWidget* parent = nullptr);

private:
    void SetStringParams(bool SlipCheck);
    void PrintMemo();

    QLineEdit* edtStringForPrinting;
    QSpinBox* seFontType;
    QCheckBox* chbUseReceiptRibbon;
    QCheckBox* chbUseJournalRibbon;
    QCheckBox* chbUseSlipDocument;
    QCheckBox* chbCarryStrings;
    QCheckBox* chbDelayedPrint;
    QCheckBox* chkUseSlipCheck;
    QPlainTextEdit* Memo;
    QLabel* lblLineCount;
    QPushButton* btnStop;
};
