#pragma once
// "Завершение": the last page; forward goes back to the start.
#include "wizard/shell/parampage.h"

class TfmFinalMessage : public TParamPage {
    Q_OBJECT
public:
    explicit TfmFinalMessage(QWidget* parent = nullptr);
    void Next() override;
};
