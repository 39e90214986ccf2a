#pragma once
// Checks of a taxpayer number (INN) and a register's registration number (RNM) by their
// control digits; shared by the wizard, the test bench and the register's FN.
#include <QByteArray>
#include <QString>

enum class TInnCheck {
    Valid,
    Invalid,   // wrong length or wrong control digits
    NotDigits, // a character that is not a decimal digit
};

// 10 digits (a legal entity) or 12 (a person), each with its control digits.
TInnCheck CheckINN(QStringView INN);
bool IsValidINN(QStringView INN);

// CRC-16/CCITT-FALSE (polynomial 0x1021, start 0xFFFF, no reflection, no final XOR).
quint16 Crc16CcittFalse(const QByteArray& Data);
// The RNM for a number of up to 10 digits, the INN and the factory number: the number padded to
// 10 digits, then the CRC of number, INN and factory number padded to 10, 12 and 20, as 6
// decimal digits. Parts longer than their width are kept whole.
QString MakeRNM(QStringView Number, QStringView INN, QStringView Serial);
// The same with every part cut to its width when it is longer.
QString GenerateRNM(QStringView Number, QStringView INN, QStringView Serial);
// All three are trimmed first.
bool IsValidRNM(QStringView RNM, QStringView INN, QStringView Serial);
