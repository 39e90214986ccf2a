#pragma once
// "Штрихкод": linear and two-dimensional codes drawn by the register as graphics or as dot
// lines, and EAN-13.
#include "shell/page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

class TfmPrintBarcode : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintBarcode(QWidget* parent = nullptr);

private:
    void PrintGraph();
    void PrintLine();
    void PrintEAN13();
    void Cut();

    QLineEdit* edtBarcode;
    QComboBox* cbBarcodeType;
    QSpinBox* seBarWidth;
    QSpinBox* seLineNumber;
    QSpinBox* seFirstLineNumber;
    QComboBox* cbBarcodeAlignment;
    QComboBox* cbPrintBarcodeText;
    QCheckBox* chbLineSwapBytes;
    QCheckBox* chbCutPaper;
    QCheckBox* chbPrintMaxWidth;
};
