#pragma once
// "НИ": the tax inspector's functions of a register with a fiscal memory: fiscalization, its
// parameters, the ranges of dates and shifts, fiscal reports by dates or shifts.
#include "shell/page.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;
class TDigitEdit;

// Asks before the tax inspector's password goes to the register, unless the driver knows it was
// entered already (Password equal to EnteredTaxPassword); a wrong one blocks the register. With
// OnlyWithLock the question is asked only on models that block. No ends the operation silently.
void ConfirmNI(QWidget* Parent, bool OnlyWithLock);

class TfmTaxOfficer : public TPage {
    Q_OBJECT
public:
    explicit TfmTaxOfficer(QWidget* parent = nullptr);

private:
    void Fiscalization();
    void GetFiscalizationParameters();
    void GetRange();
    void ReportForDates();
    void ReportForSessions();
    void ShowRange();

    TDigitEdit* edtNewPasswordTI;
    TDigitEdit* edtRNM;
    TDigitEdit* edtINN;
    QLineEdit* edtFreeRegistration;
    QLineEdit* edtSessionNumber;
    QLineEdit* edtDate;
    QSpinBox* seRegistrationNumber;
    QDateEdit* dtpFirstSessionDate;
    QDateEdit* dtpLastSessionDate;
    QSpinBox* seFirstSessionNumber;
    QSpinBox* seLastSessionNumber;
    QComboBox* cbReportType;
};
