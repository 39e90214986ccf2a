#pragma once
// "PDF417": a PDF417 code of a file's bytes, printed in one command.
#include "shell/page.h"

#include <QByteArray>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

class TfmPDF417 : public TPage {
    Q_OBJECT
public:
    explicit TfmPDF417(QWidget* parent = nullptr);

    // Reads the file as "Открыть файл" does, without the dialog.
    void OpenFile(const QString& Path);

private:
    void Print();

    QByteArray FData;
    QComboBox* cbColumnCount;
    QSpinBox* seRowCount;
    QComboBox* cbModuleWidth;
    QComboBox* cbSymbolHeight;
    QSpinBox* seErrorCorrectionLevel;
    QComboBox* cbBarcodeAlignment;
    QCheckBox* chbCutPaper;
    QLineEdit* edtFileStatus;
};
