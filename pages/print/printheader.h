#pragma once
// "Клише": the document title with its through number, the cliché, the trailer, the document end.
#include "shell/page.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

class TfmPrintHeader : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintHeader(QWidget* parent = nullptr);

private:
    void PrintDocumentTitle();
    void PrintDocumentTitle2();

    QLineEdit* edtDocumentName;
    QSpinBox* seDocumentNumber;
    QLineEdit* edtOpenDocumentNumber;
    QCheckBox* chkFinishDocumentMode;
};
