#pragma once
// "Презентер": the receipt presenter's commands (issue, hold, issue held; the shutter) and its
// two paper sensors.
#include "shell/page.h"

class QPlainTextEdit;

class TfmPresenter : public TPage {
    Q_OBJECT
public:
    explicit TfmPresenter(QWidget* parent = nullptr);

private:
    void ReadStatus();
    QPlainTextEdit* FMemo;
};
