#pragma once
// The texts of the marking-code values the FN reports: kinds of codes, the local and online
// check results, the marking-work status and the notification exchange.
#include <QString>
#include <QStringList>

QString MarkingTypeexToStr(int Value);
QString MarkingTypeToStr(int MarkingType, int MarkingTypeEx);
QString MarkingTypeToStr2(int Value);
QString CheckItemLocalErrorToStr(int Value);
// One or two lines, each two blanks and a quoted text; CR LF between them.
QString CheckItemLocalResultToStr(int Value);
QString KMServerErrorCodeToStr(int Value);
// Five lines, one per bit 0..4.
QString KMServerCheckingStatusToStr(int Value);
QString ReasonErrorToStr(int Value);
QString MCCheckStatusToStr(int Value);
QString MCNotificationStatusToStr(int Value);
QString MCStorageSizeToStr(int Value);
QString MessageStateToStr(int Value);

class TDriver;
// The lines of the state of the notification exchange, from FNGetKMServerExchangeStatus's outputs.
QStringList KMServerExchangeStatusLines(TDriver& D);
