#pragma once
// "Фискализация ФН": the registration and re-registration reports, their results, the stored
// registration document and its tags.
#include "shell/memowriter.h"
#include "shell/page.h"

#include <QComboBox>
#include <QVector>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class TDigitEdit;
class TDriver;

// A list whose drop-down is as wide as its widest item: the texts are longer than the field.
class TWideDropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
};

class TfmFNFiscalization : public TPage {
    Q_OBJECT
public:
    explicit TfmFNFiscalization(QWidget* parent = nullptr);

    void UpdatePage() override;

    // The result block of both result requests, from the driver's properties; the OFD INN and
    // the extended modes as the request found them. Puts the values back into the fields.
    void ShowFiscalizationResult(const QString& Title, const QString& INNOFD, int WorkModeEx);

protected:
    void showEvent(QShowEvent* e) override;

private:
    using Call = int (TDriver::*)();

    // One operation of the page; the memo shows its first line afterwards.
    void Run(const std::function<void()>& Body);
    void BeginRegistrationReport();
    void BuildReport(bool Reregistration);
    void GetFiscalizationResult();
    void GetFiscalizationResultByNumber();
    void GetRegistrationDocument();
    void GetRegistrationTag();
    void EditReasonCodes();

    // False when the user chose not to go on.
    bool CheckAndQueryForOSU();
    // Raises the message when the INN's length does not fit its kind.
    void CheckINN() const;
    void WriteAutomatNumber();
    void WriteRegistrationTables();
    // The reason mask as the device field takes it: unsigned, 32 bits.
    quint32 ReasonCodeEx() const;
    int WorkModeExByte() const;
    // The report method with a time-out of at least 10 s; the old one is back afterwards.
    int CallReport(Call Method);

    void AddTaxSystem(int TaxType);
    void AddWorkMode(int WorkMode);
    void AddWorkModeEx(int WorkModeEx);

    void TaxClick();
    void WorkModeClick();
    // Clears the time zone, enables the automat number, sets the INN's typing limit.
    void UpdateForm();

    TWideDropDownComboBox* cbReportTypeInt;
    TDigitEdit* edtINN;
    QComboBox* cbINNType;
    QLineEdit* edtKKTRegistrationNumber;
    TWideDropDownComboBox* cbTimeZone;
    TDigitEdit* edtTaxType;
    QVector<QCheckBox*> chbTax;        // by bit; bit 3 has no box
    TDigitEdit* edtWorkMode;
    QVector<QCheckBox*> chbWorkMode;   // bits 0-7
    TDigitEdit* edtWorkModeEx;
    QVector<QCheckBox*> chkWorkModeEx; // bits 0-7
    QLineEdit* edtAutomatNumber;
    TWideDropDownComboBox* cbReasonCode;
    QLineEdit* edtReasonCodeEx;
    QLineEdit* edtRegistrationNumber;
    QLineEdit* edtTagNumber;
    QPlainTextEdit* FMemo;
    MemoWriter Memo;
};
