#pragma once
// "Поиск устройства": the driver looks for a register on every port and speed.
#include "shell/page.h"

class QPlainTextEdit;

class TfmFindDevice : public TPage {
    Q_OBJECT
public:
    explicit TfmFindDevice(QWidget* parent = nullptr);

private:
    void FindDevice();
    QPlainTextEdit* FMemo;
};
