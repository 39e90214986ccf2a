#pragma once
// The registration vocabulary: tax systems, work modes, extended work modes, reasons for changing
// the registration data, the old single reason code and the time zones of the place of settlement.
// Shared by the test bench's FN pages and the wizard.
#include <QString>
#include <QStringList>
#include <QVector>

struct TRegCodeBit {
    int Bit;
    QString CheckBox; // caption on the fiscalization page; empty: no check box
    QString Text;     // label in results
};

QVector<TRegCodeBit> TaxSystemBits();
QVector<TRegCodeBit> WorkModeBits();
QVector<TRegCodeBit> WorkModeExBits();
// The agent sign, bits 0-6: CheckBox is the test bench's caption, Text the wizard's caption and
// the report's label.
QVector<TRegCodeBit> AgentBits();
// Bits 0-21 and 31; the dialog's caption is "<bit + 1>. <text>".
QVector<TRegCodeBit> ReasonCodeBits();
// Bits of the reason mask that mean something: 0-21 and 31.
constexpr quint64 ReasonCodeMask = 0x803FFFFFull;

// The old single re-registration reason.
QString ReasonCodeToStr(int Code);

constexpr int TimeZoneCount = 11;
// Item i stands for zone i + 1, the value written to the device.
QString TimeZoneCaption(int Item);
// The hint of an item: its heading and the federal subjects of the zone; the "choose" text for -1.
QString TimeZoneHint(int Item);

// The questions before a report that uses one of the modes needing ОСУ (work-mode bits 6 and 7,
// extended bit 7): the firmware has no ОСУ query, or the FN has no ОСУ. Lines end with "\n".
QString OSUFirmwareQuestion();
QString OSUNotSupportedQuestion();
