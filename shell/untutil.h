#pragma once
// Small conversion and validation routines shared by the test pages. Strings that carry bytes
// are QByteArray.
#include "driver/binutils.h"
#include "protocol/currency.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A field whose text cannot be used. The message names the field; the application's error box
// shows it.
class EFieldError : public std::runtime_error {
public:
    EFieldError(const QString& message, const QString& fieldName);
    QString message() const { return QString::fromUtf8(what()); }
    const QString& fieldName() const { return m_fieldName; }

private:
    QString m_fieldName;
};

// The largest amount a page may send: 2^40 / 100.
inline constexpr zelmor::Currency MaxSumm = zelmor::Currency::fromUnits(10995116277);

// An amount typed by the user: commas become points, blanks are removed, the rest is a decimal
// number; above MaxSumm is refused; rounded to 0.01 half away from zero. Any failure raises
// EFieldError "Некорректное значение в поле\n\"<FieldName>\"".
zelmor::Currency GetSumm(const QString& Text, const QString& FieldName);

// A number with a fraction typed into a field (a point or a comma before the fraction, blanks
// ignored); anything else raises EFieldError naming the field as GetSumm does.
double GetFloat(const QString& Text, const QString& FieldName);

// Text longer than 1024 characters raises EFieldError "Некорректное значение в поле
// \"<FieldName>\""; anything else is returned unchanged.
QString CheckIntStr(const QString& Text, const QString& FieldName);

// An edit's text as a number, as the pages read their fields. Anything else (an empty text too)
// raises std::runtime_error "\"<text>\" не является целым числом".
int StrToInt(const QString& Text);
// Unsigned, up to 64 bits: bit masks whose top bit must not turn the value negative.
quint64 StrToUInt64(const QString& Text);
// Signed, up to 64 bits.
qint64 StrToInt64(const QString& Text);
// A number with a fraction, the same whatever the system's locale: a point or a comma before
// the fraction. Anything else raises std::runtime_error "\"<text>\" не является числом".
double StrToFloat(const QString& Text);

// The text, or "не задан" ("не введен" for the serial number) when it is empty.
QString GetINN(const QString& Text);
QString GetRNM(const QString& Text);
QString GetSerialNumber(const QString& Text);

// "[да]" / "[нет]", translatable (context "brentatest").
QString BoolToYesNo(bool Value);

// Each byte as two upper-case hex digits; with AddBlanks a blank follows every byte, the last
// one included ("01 2F "). The one-argument form, without trailing blank, is BinUtils::StrToHex.
QString StrToHex(const QByteArray& S, bool AddBlanks);

// The one-byte port code of the device tables: high nibble -> bits 12-15, low nibble -> bits
// 0-3, bits 4-11 always 0000 0011 (0x12 <-> 0x1032). Encoding drops bits 4-11.
constexpr quint16 DecodeTCPPort(quint8 B)
{
    return quint16((quint16(B & 0xF0) << 8) | 0x0030 | (B & 0x0F));
}
constexpr quint8 EncodeTCPPort(quint16 Port)
{
    return quint8(((Port >> 8) & 0xF0) | (Port & 0x0F));
}

// Bit 0 is the least significant. The same function as BinUtils::TestBit, so code that uses
// both names sees no ambiguity.
using BinUtils::TestBit;
// BoolToYesNo of the bit.
QString GetBitStr(qint64 Value, int Bit);

// The whole file; empty for an empty file. A file that cannot be opened or read raises
// std::runtime_error naming the file and the reason.
QByteArray ReadFileData(const QString& FileName);
