#pragma once
// "Реквизиты": one numbered attribute, or every number with a blank.
#include "shell/page.h"

class QPlainTextEdit;
class QSpinBox;

class TfmPrintAttribute : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintAttribute(QWidget* parent = nullptr);

private:
    QSpinBox* seAttributeNumber;
    QPlainTextEdit* memAttribute;
};
