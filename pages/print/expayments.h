#pragma once
// Amounts of the payment kinds beyond the first few, kept between restarts.
#include "protocol/currency.h"

#include <QDialog>
#include <QVector>

class QLineEdit;

class TExPaymentsDialog : public QDialog {
    Q_OBJECT
public:
    // Kinds first..last ("Сумма n:" → Summn), stored under formName.
    TExPaymentsDialog(const QString& formName, int first, int last, QWidget* parent = nullptr);
    ~TExPaymentsDialog() override;

    int First() const { return FFirst; }
    int Last() const { return FLast; }
    // The amount of payment kind n as last parsed (0 outside first..last).
    zelmor::Currency Summ(int n) const;
    QLineEdit* Edit(int n) const;

    // Parses every edit in order; each amount is stored as soon as it parses, and the first
    // failure throws the field error naming "Summn".
    void UpdateValues();

    void accept() override;

private:
    int FFirst, FLast;
    QVector<QLineEdit*> FEdits;
    QVector<zelmor::Currency> FSumms;
};

// Kinds 3 to 13 for the FN receipt page.
class TfmExPayments : public TExPaymentsDialog {
    Q_OBJECT
public:
    explicit TfmExPayments(QWidget* parent = nullptr);
};

// Kinds 5 to 16 for the legacy receipt page.
class TfmExPayments2 : public TExPaymentsDialog {
    Q_OBJECT
public:
    explicit TfmExPayments2(QWidget* parent = nullptr);
};

// The dialogs live for the whole process; the program creates them at start.
TfmExPayments* fmExPayments();
TfmExPayments2* fmExPayments2();
void SetExPaymentsDialogs(TfmExPayments* a, TfmExPayments2* b);
