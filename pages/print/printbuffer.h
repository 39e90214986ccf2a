#pragma once
// "Буфер": the register's print buffer, line by line in one of its three forms.
#include "shell/memowriter.h"
#include "shell/page.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TfmPrintBuffer : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintBuffer(QWidget* parent = nullptr);

private:
    void ReadLineCount();
    void ReadLine();
    void ReadAll();

    QPlainTextEdit* Memo;
    QSpinBox* seLineNumber;
    QComboBox* cbPrintBufferFormat;
    QPushButton* btnStop;
    MemoWriter FMemo;
};
