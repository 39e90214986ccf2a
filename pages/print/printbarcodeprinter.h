#pragma once
// "Штрихкод 2": the printer's own barcode command, and a sample of every kind it knows.
#include "shell/page.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

struct TBarcode {
    int Code;
    const char* Name;
};

struct TBarcodeParams {
    const char* Caption;
    const char* Data;
    int BarcodeType;
};

class TfmPrintBarcodePrinter : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintBarcodePrinter(QWidget* parent = nullptr);

    // The kinds in the order of the list, and the samples "Печатать все штрих-коды" prints.
    static const QList<TBarcode>& Barcodes();
    static const QList<TBarcodeParams>& Samples();

private:
    void PrintBarcode();
    void PrintAll();
    void SetCommonParams();
    void Cut();

    QLineEdit* edtBarcode;
    QSpinBox* seBarWidth;
    QSpinBox* seLineNumber;
    QSpinBox* seFontType;
    QSpinBox* seHRIPosition;
    QComboBox* cbBarcodeType;
    QCheckBox* chbCutPaper;
    QCheckBox* chbPrintMaxWidth;
};
