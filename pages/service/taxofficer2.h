#pragma once
// "НИ 2": short reports over a range of shifts or dates, and the activations of the electronic
// control tape (ЭКЛЗ).
#include "shell/page.h"

class QDateEdit;
class QLineEdit;
class QSpinBox;

class TfmTaxOfficer2 : public TPage {
    Q_OBJECT
public:
    explicit TfmTaxOfficer2(QWidget* parent = nullptr);

private:
    void ShortReport(bool ByDates);
    void ReadActivation();

    QSpinBox* seFirstSessionNumber;
    QSpinBox* seLastSessionNumber;
    QDateEdit* dtpFirstSessionDate;
    QDateEdit* dtpLastSessionDate;
    QLineEdit* edtSessionNumber;
    QLineEdit* edtDate;
    QLineEdit* edtEKLZNumber;
    QLineEdit* edtSumm[4];
    QSpinBox* seRegistrationNumber;
};
