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

namespace taxofficer {
// The range fields both pages share: the pickers show today, the spins 1.
void CreateRangeFields(QWidget* Parent, QDateEdit*& FirstDate, QDateEdit*& LastDate, QSpinBox*& FirstNumber, QSpinBox*& LastNumber);
// The range the driver's last answer gave (FirstSessionNumber … LastSessionDate) into the fields.
void ShowRange(QDateEdit* FirstDate, QDateEdit* LastDate, QSpinBox* FirstNumber, QSpinBox* LastNumber);
// A result field, with the driver property it shows as its hint.
QLineEdit* ReadOnlyEdit(QWidget* Parent, const char* Name, const QString& Hint);
} // namespace taxofficer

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
