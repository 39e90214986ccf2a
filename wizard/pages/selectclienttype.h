#pragma once
// "Выберите тип работы" (the taxpayer kind): a legal entity or an individual entrepreneur.
#include "wizard/shell/parampage.h"

class QListWidget;

class TfmSelectClientType : public TParamPage {
    Q_OBJECT
public:
    explicit TfmSelectClientType(QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;

private:
    QListWidget* lbClientType;
};
