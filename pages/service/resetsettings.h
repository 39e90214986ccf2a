#pragma once
// "Обнуление": general reset, technological reset and EEPROM initialisation, each one call.
#include "shell/page.h"

class TfmResetSettings : public TPage {
    Q_OBJECT
public:
    explicit TfmResetSettings(QWidget* parent = nullptr);
};
