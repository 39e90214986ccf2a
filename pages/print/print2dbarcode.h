#pragma once
// "2D штрихкод": two-dimensional codes from a file loaded into the register's data blocks, or
// from a string.
#include "shell/page.h"

#include <QByteArray>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class Tfm2DBarcode : public TPage {
    Q_OBJECT
public:
    explicit Tfm2DBarcode(QWidget* parent = nullptr);

    void UpdatePage() override;
    // Reads the file as "Открыть файл" does, without the dialog.
    void OpenFile(const QString& Path);

private:
    void UpdateLabels();
    void SetBarcodeParams();
    void LoadData();
    void PrintFromFile();
    void PrintFromString();
    void Cut();

    QByteArray FData;
    QComboBox* cbBarcodeType;
    QSpinBox* seBarcodeDataLength;
    QSpinBox* seStartBlockNumber;
    QSpinBox* seBarcodeParameter[5];
    QLabel* lblBarcodeParameter[5];
    QComboBox* cbBarcodeAlignment;
    QCheckBox* chbCutPaper;
    QCheckBox* chbDelayedPrint;
    QCheckBox* chbBarcodeBytes; // the string goes as the register's bytes, not as UTF-8 text
    QLineEdit* edtFileStatus;
    QLineEdit* edtBarcode;
};
