#pragma once
// "Авторизация": the register's 16-byte authorization key written, rewritten or reset. The key
// typed is never kept in the settings, and leaves the screen once the register took it.
#include "shell/page.h"

class QLineEdit;
class TDriver;

class TfmAuthKey : public TPage {
    Q_OBJECT
public:
    explicit TfmAuthKey(QWidget* parent = nullptr);

private:
    void Write(int (TDriver::*Method)());

    QLineEdit* edtAuthKey;
};
