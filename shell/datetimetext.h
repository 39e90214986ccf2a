#pragma once
// Date and time as the pages show them. An invalid value gives an empty text.
#include <QDateTime>
#include <QString>

// "dd.MM.yyyy"
QString DateText(const QDateTime& Value);
// "hh:mm:ss"
QString TimeText(const QDateTime& Value);
// The driver's Date property carries only a date and its Time property only a time of day (on
// 30.12.1899): the date of the one and the time of the other, "dd.MM.yyyy hh:mm:ss". Empty when
// either is invalid.
QString DateTimeText(const QDateTime& Date, const QDateTime& Time);
