#pragma once
// "Тип налогообложения и режим работы ККТ": tax systems, work modes, extended work modes, agent
// signs, automat number, time zone and the reasons of a re-registration.
#include "wizard/shell/parampage.h"

#include <QVector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TfmReasonCodes;

class TfmWorkMode : public TParamPage {
    Q_OBJECT
public:
    explicit TfmWorkMode(QWidget* parent = nullptr);

    void OnShow() override;
    void Next() override;

    // "Выбрать коды...".
    void ChooseReasonCodes();
    // The page's one reason-code dialog, made with the page and kept for the whole run.
    TfmReasonCodes* ReasonCodesDialog() const { return FReasonCodes; }

    // The row of cbTimeZone that means "no zone".
    static constexpr int NoTimeZoneRow = 11;

private:
    // The automat number can be typed only in automatic mode; a change of mode also drops the
    // time-zone choice.
    void AutomatRefresh();
    // Ticked boxes that are enabled; a disabled box's bit is never stored.
    static quint8 Bits(const QVector<QCheckBox*>& boxes);
    static void SetBits(const QVector<QCheckBox*>& boxes, int value, int firstBit = 0, int lastBit = 7);
    // edtReasonCodes as an unsigned 32-bit number; an empty field is 0.
    quint32 ReasonCodes() const;
    bool UsesOSU() const;

    QVector<QCheckBox*> chkTax;        // by bit; bit 3 has no box
    QVector<QCheckBox*> chkWorkMode;   // bits 0-7
    QVector<QCheckBox*> chkWorkModeEx; // bits 0-7
    QVector<QCheckBox*> chkAgent;      // bits 0-6
    QLabel* lblAgent;
    QLineEdit* edtAutomatNumber;
    QComboBox* cbTimeZone;
    QLabel* lblReasonCode;
    QComboBox* cbReasonCode;
    QLabel* lblReasonCodes;
    QLineEdit* edtReasonCodes;
    QPushButton* btnReasonCodes;
    TfmReasonCodes* FReasonCodes;
};
