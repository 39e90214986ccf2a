#pragma once
// "Перезагрузка": restarts the register.
#include "shell/page.h"

class TfmReboot : public TPage {
    Q_OBJECT
public:
    explicit TfmReboot(QWidget* parent = nullptr);
};
