#pragma once
// "Изображение из файла": the driver reads the picture file itself, loads it into the graphics
// memory and says which lines it filled; the page prints that range.
#include "pages/print/printform.h"
#include "shell/page.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TfmPrintImage2 : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintImage2(QWidget* parent = nullptr);

    // What "Открыть" does once the dialog gave a path; false when the file is no picture.
    bool OpenImage(const QString& Path);

private:
    void LoadImage();

    QLineEdit* edtFileName;
    QCheckBox* chbCenterImage;
    QCheckBox* chbShowProgress;
    QSpinBox* seFirstLineNumber;
    QSpinBox* seLastLineNumber;
    printform::TDrawRibbons Ribbons;
    QLabel* Image;
};
