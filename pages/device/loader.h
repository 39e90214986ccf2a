#pragma once
// "Загрузчик": the version of the register's boot loader.
#include "shell/page.h"

class QLineEdit;

class TfmLoader : public TPage {
    Q_OBJECT
public:
    explicit TfmLoader(QWidget* parent = nullptr);

private:
    QLineEdit* edtLoaderVersion;
};
