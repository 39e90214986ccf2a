/*
 * Checks and extracts registration-data values. All but the two Require helpers are pure functions
 * of their input; those two put focus on the offending edit and then refuse through RaiseError.
 */
#include "wizard/pages/regdatarules.h"
#include "wizard/pages/labeltext.h"
#include "wizard/shell/guard.h"

#include <QLineEdit>
#include <QRegularExpression>

QString DefaultTaxOfficeURL() { return QStringLiteral("www.nalog.gov.ru"); }

bool IsSerialNumberSet(const QString& serial)
{
    // After trimming, any character other than '0' makes the number set: "0012" is set, while
    // "000" and "" are not.
    const QString s = serial.trimmed();
    for (QChar c : s)
        if (c != u'0')
            return true;
    return false;
}

QString ExtractSerialNumber(const QString& text)
{
    // Empty parts between two ";" count, blanks only separate.
    QStringList parts;
    for (const QString& piece : text.split(u';')) {
        const QStringList words = piece.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (words.isEmpty())
            parts << QString();
        else
            parts << words;
    }
    // Takes the third part when there are at least three: "x;y;123;z" gives "123", ";;123" gives
    // "123" because empty pieces count, and "a b;c" gives "c". A plain "123" has one part and
    // falls back to the trimmed text.
    return parts.size() > 2 ? parts.at(2) : text.trimmed();
}

bool IsValidFactoryNumber(const QString& number)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,20}$"));
    // Both tests must pass: "0" fails the second, and a 21-digit number fails the first.
    return digits.match(number).hasMatch() && IsSerialNumberSet(number);
}

bool SerialKeyAllowed(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u == u'\b' || u == u'-' || u == u';' || u == u'{' || u == u'|' || u == u'}' || u == u'~')
        return true;
    if ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
        return true;
    return u >= 127 && u <= 255;
}

bool FirmwareMayLackFFD12(const QString& softVersion)
{
    const QString v = softVersion.trimmed();
    if (v.startsWith(u'D'))
        return false;
    // Compares the trimmed text exactly: "D.1" and "C.4" give false, while "C.2" and "C.4.1" give
    // true.
    return v != u"C.4" && v != u"C.3" && v != u"E.3";
}

bool IsValidEmail(const QString& email)
{
    const QString e = email.trimmed();
    const qsizetype at = e.indexOf(u'@');
    // "a@b" passes (the "@" is at 1 of size 3), while "@b" and "a@" fail. Only the first "@" is
    // looked at.
    return at > 0 && at < e.size() - 1;
}

void RequireText(QLineEdit* edit, const QString& name)
{
    if (!edit->text().trimmed().isEmpty())
        return;
    edit->setFocus();
    RaiseError(QStringLiteral("Введите значение \"%1\"!").arg(name));
}

int RequirePort(QLineEdit* edit, const QString& name)
{
    bool ok = false;
    const int port = edit->text().trimmed().toInt(&ok);
    // The trimmed text must parse as an integer in range: "0", "65536" and "80a" are all refused.
    if (ok && port >= 1 && port <= 65535)
        return port;
    edit->setFocus();
    RaiseError(QStringLiteral("Некорректное значение в поле \"%1\"").arg(name));
}

