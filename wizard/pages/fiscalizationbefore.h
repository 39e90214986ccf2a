#pragma once
// "Регистрация ККТ": shows what the registration or re-registration will write; its forward
// step writes the tables and makes the report in the FN.
#include "wizard/controller/regparams.h"
#include "wizard/report/slip.h"
#include "wizard/shell/parampage.h"

class QLabel;
class QPlainTextEdit;

// Writes the registration data into the register's tables and makes the registration or
// re-registration report. A failure once the FN document is open cancels it; the tables keep
// what was written.
void PerformRegistration(const TRegParams& p);

class TfmFiscalizationBefore : public TParamPage {
    Q_OBJECT
public:
    explicit TfmFiscalizationBefore(QWidget* parent = nullptr);
    void OnShow() override;
    // Registers once per pass: back from the result page and forward again shows the same
    // result instead of making another report.
    void Next() override;

    // The result page's back step: the pass goes on.
    void ResumePass() { FResumePass = true; }
    // The FN document this pass made; 0 before.
    quint32 PassDocument() const { return FPassDocument; }
    const TSlip& Slip() const { return FSlip; }

private:
    bool PassAlreadyRegistered();

    TSlip FSlip{80};
    QLabel* lblHeading;
    QLabel* lblDone;
    QPlainTextEdit* memInfo;
    quint32 FPassDocument = 0;
    QString FPassFNSerial;
    bool FResumePass = false;
};
