#pragma once
// "Денежный ящик": opens a cash drawer by its number.
#include "shell/page.h"

class QSpinBox;

class TfmCashDrawer : public TPage {
    Q_OBJECT
public:
    explicit TfmCashDrawer(QWidget* parent = nullptr);

private:
    QSpinBox* seDrawer;
};
