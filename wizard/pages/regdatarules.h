#pragma once
// The rules of the registration data pages that need no window: the factory number as typed or
// scanned, the firmware question of FFD 1.2, the e-mail test, required fields and questions.
#include <QString>

class QLineEdit;
class QWidget;

// The address of the tax service's web site shown and compared on the OFD page.
QString DefaultTaxOfficeURL();

// A factory number is set unless it is empty or made of "0" only.
bool IsSerialNumberSet(const QString& serial);
// Scanner text "a;b;NUMBER;..." gives its third part, anything else the whole text. The parts
// break at ";" and at blanks.
QString ExtractSerialNumber(const QString& text);
// What may be written as a factory number: 1 to 20 digits, not only zeros.
bool IsValidFactoryNumber(const QString& number);
constexpr int FactoryNumberMaxLength = 20;
// The characters the factory-number edit lets through (a scanner sends more than digits).
bool SerialKeyAllowed(QChar ch);

// FFD 1.2 on firmware that probably cannot do it: not "D…", not "C.4", "C.3" or "E.3".
bool FirmwareMayLackFFD12(const QString& softVersion);

// The first "@" stands after the first character and is not the last one.
bool IsValidEmail(const QString& email);

// Refuses with "Введите значение "<name>"!" when the edit holds nothing but blanks, and puts
// the caret there.
void RequireText(QLineEdit* edit, const QString& name);
// Refuses with "Некорректное значение в поле "<name>"" unless the edit holds a port 1…65535.
int RequirePort(QLineEdit* edit, const QString& name);

