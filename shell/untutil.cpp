/*
 * Turns field texts into amounts, integers and floating-point numbers, and formats small values
 * for the memos. A refused text raises EFieldError when a field is named and std::runtime_error
 * otherwise. GetSumm removes blanks and turns commas into points, checks the form with
 * isPlainDecimal, cuts the text to four decimals, parses it and rounds it to one kopeck with
 * BinUtils::ExRound. GetFloat strips blanks, hands the text to StrToFloat and replaces its error
 * with the field's. ReadFileData reads a whole file or raises an error that names it.
 */
#include "shell/untutil.h"
#include "driver/sysmessage.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <cmath>

EFieldError::EFieldError(const QString& message, const QString& fieldName)
    : std::runtime_error(message.toStdString()), m_fieldName(fieldName)
{
}

namespace {

QString invalidFieldText()
{
    return QCoreApplication::translate("brentatest", "Некорректное значение в поле");
}

// [+-] digits [. digits], at least one digit, ASCII digits only.
bool isPlainDecimal(QStringView t)
{
    // Examples: "-12.50", ".5" and "5." pass, since one digit is enough. ".", "1.2.3", "1e3" and
    // an empty text fail.
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    bool point = false;
    bool digit = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c == u'.') {
            if (point)
                return false;
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            digit = true;
        } else {
            return false;
        }
    }
    return digit;
}

} // namespace

zelmor::Currency GetSumm(const QString& Text, const QString& FieldName)
{
    const auto fail = [&] {
        // The lambda builds the error without throwing it, so each refusal throws a new
        // EFieldError with the field's name on a line of its own.
        return EFieldError(invalidFieldText() + u'\n' + u'"' + FieldName + u'"', FieldName);
    };
    QString t;
    t.reserve(Text.size());
    // Example: "1 234,567" becomes "1234.567".
    for (QChar c : Text) {
        if (c.isSpace())
            continue; // thousands separators, including no-break spaces
        t += c == u',' ? QChar(u'.') : c;
    }
    if (!isPlainDecimal(t))
        throw fail();
    // Digits past the fourth decimal are dropped: truncating there never changes a rounding
    // to 0.01, because the half-way point 0.005 is itself a four-decimal value.
    const qsizetype point = t.indexOf(u'.');
    // Example: "12.34567" has five decimals and becomes "12.3456". That still rounds to 12.35, as
    // the full text would.
    if (point >= 0 && t.size() - point - 1 > 4)
        t.truncate(point + 5);
    const std::optional<zelmor::Currency> value = zelmor::Currency::parse(t);
    // A text that parse cannot read, or a value above MaxSumm, gets the same error. Only the upper
    // bound is checked here.
    if (!value || *value > MaxSumm)
        throw fail();
    return BinUtils::ExRound(*value, zelmor::Currency::fromKopecks(1));
}

QString CheckIntStr(const QString& Text, const QString& FieldName)
{
    // Only the length is checked; the characters are left to the caller's conversion. The field
    // name follows a blank here, not a line break as in GetSumm.
    if (Text.size() > 1024)
        throw EFieldError(invalidFieldText() + u' ' + u'"' + FieldName + u'"', FieldName);
    return Text;
}

namespace {
std::runtime_error notAnInteger(const QString& Text)
{
    // The message quotes at most the first 64 characters of the text as given, before any
    // trimming.
    return std::runtime_error(QCoreApplication::translate("brentatest", "\"%1\" не является целым числом").arg(Text.left(64)).toStdString());
}
} // namespace

int StrToInt(const QString& Text)
{
    bool ok = false;
    // Blanks at the ends are trimmed first. A value outside int range fails the conversion and is
    // refused like any other text.
    const int value = Text.trimmed().toInt(&ok);
    if (!ok)
        throw notAnInteger(Text);
    return value;
}

quint64 StrToUInt64(const QString& Text)
{
    const QString t = Text.trimmed();
    bool ok = false;
    // A minus sign makes no unsigned number, whatever the conversion would make of it.
    const quint64 value = t.startsWith(u'-') ? 0 : t.toULongLong(&ok);
    if (!ok)
        throw notAnInteger(Text);
    return value;
}

qint64 StrToInt64(const QString& Text)
{
    bool ok = false;
    const qint64 value = Text.trimmed().toLongLong(&ok);
    if (!ok)
        throw notAnInteger(Text);
    return value;
}

double GetFloat(const QString& Text, const QString& FieldName)
{
    QString t = Text;
    // Only blanks and no-break spaces are removed inside the text. StrToFloat trims other
    // whitespace, but only at the ends.
    t.remove(u' ');
    t.remove(QChar(0x00A0));
    try {
        return StrToFloat(t);
    } catch (const std::runtime_error&) {
        throw EFieldError(invalidFieldText() + u'\n' + u'"' + FieldName + u'"', FieldName);
    }
}

double StrToFloat(const QString& Text)
{
    QString t = Text.trimmed();
    // The C locale reads only a point, so "1,5" gives 1.5 whatever the system locale. "1,234.5"
    // becomes "1.234.5" and is refused.
    t.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    // A result that is not finite is refused even when the conversion reported success.
    if (!ok || !std::isfinite(value))
        throw std::runtime_error(
            QCoreApplication::translate("brentatest", "\"%1\" не является числом").arg(Text.left(64)).toStdString());
    return value;
}

QString GetINN(const QString& Text)
{
    return Text.isEmpty() ? QCoreApplication::translate("brentatest", "не задан") : Text;
}

QString GetRNM(const QString& Text)
{
    return Text.isEmpty() ? QCoreApplication::translate("brentatest", "не задан") : Text;
}

QString GetSerialNumber(const QString& Text)
{
    return Text.isEmpty() ? QCoreApplication::translate("brentatest", "не введен") : Text;
}

QString BoolToYesNo(bool Value)
{
    return Value ? QCoreApplication::translate("brentatest", "[да]")
                 : QCoreApplication::translate("brentatest", "[нет]");
}

QString StrToHex(const QByteArray& S, bool AddBlanks)
{
    if (!AddBlanks)
        return QString::fromLatin1(S.toHex()).toUpper();
    QString out;
    out.reserve(S.size() * 3);
    for (char b : S) {
        // The cast to quint8 keeps a byte above 0x7F from turning negative, so 0xAF gives "AF".
        out += QString::number(quint8(b), 16).rightJustified(2, u'0').toUpper();
        out += u' ';
    }
    return out;
}

QString GetBitStr(qint64 Value, int Bit)
{
    return BoolToYesNo(TestBit(Value, Bit));
}

QByteArray ReadFileData(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QCoreApplication::translate("brentatest", "Не удалось открыть файл \"%1\": %2")
                                     .arg(FileName, SystemMessage(file.errorString()))
                                     .toStdString());
    QByteArray data = file.readAll();
    // readAll reports no failure of its own, so the file's error state is checked after it.
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(QCoreApplication::translate("brentatest", "Не удалось прочитать файл \"%1\": %2")
                                     .arg(FileName, SystemMessage(file.errorString()))
                                     .toStdString());
    return data;
}
