#pragma once
// "Принтер IBM": the long and the short status of an IBM-protocol printer, decoded byte by byte.
#include "shell/page.h"

class QPlainTextEdit;

class TfmIBMPrinter : public TPage {
    Q_OBJECT
public:
    explicit TfmIBMPrinter(QWidget* parent = nullptr);

private:
    void LongRequest();
    void ShortRequest();
    QPlainTextEdit* FMemo;
};
