/*
 * Turns QDateTime values into the pages' fixed date and time texts; an invalid input always gives
 * an empty string.
 */
#include "shell/datetimetext.h"

QString DateText(const QDateTime& Value)
{
    return Value.isValid() ? Value.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString TimeText(const QDateTime& Value)
{
    return Value.isValid() ? Value.time().toString(QStringLiteral("hh:mm:ss")) : QString();
}

QString DateTimeText(const QDateTime& Date, const QDateTime& Time)
{
    if (!Date.isValid() || !Time.isValid())
        return {};
    return DateText(Date) + u' ' + TimeText(Time);
}
