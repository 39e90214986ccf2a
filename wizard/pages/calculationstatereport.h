#pragma once
// "Отчет о текущем состоянии расчетов": the forward step prints the FN's calculation-state report.
#include "wizard/shell/parampage.h"

class QLabel;

class TfmCalculationStateReport : public TParamPage {
    Q_OBJECT
public:
    explicit TfmCalculationStateReport(QWidget* parent = nullptr);
    void Next() override;

private:
    QLabel* lblInfo;
};
