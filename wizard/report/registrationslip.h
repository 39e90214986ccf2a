#pragma once
// The registration report: what a registration will write (the confirmation page) and what the
// FN reports afterwards (the result page, printed on the register's tape).
#include "wizard/controller/regparams.h"
#include "wizard/report/slip.h"

// "ФФД 1.0 beta", "ФФД 1.0 new", "ФФД 1.05", "ФФД 1.1", "ФФД 1.2" for 0..4; others empty.
QString FFDText(int code);
// The old single re-registration reason, 1..4; others empty.
QString RegistrationReasonText(int code);
// "dd.MM.yyyy hh:mm:ss"; empty when invalid.
QString ReportDateTimeText(const QDateTime& value);

// Appends the report's lines to the builder: the document header when withHeader, then the
// register, the user, the format, the reasons, the OFD, tax systems, work modes and agent signs.
void BuildRegistrationSlip(TSlip& builder, const TRegParams& p, bool withHeader);
