#pragma once
// "Тестовый чек": one sale receipt of the older commands with a number of sales and of free text
// lines after each, made with the port locked.
#include "shell/page.h"

class QSpinBox;

class TfmTestReceipt : public TPage {
    Q_OBJECT
public:
    explicit TfmTestReceipt(QWidget* parent = nullptr);

private:
    void TestReceipt();

    QSpinBox* seSaleCount;
    QSpinBox* seLineCount;
};
