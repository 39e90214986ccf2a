#pragma once
#include <QStringList>
#include <QTextStream>

namespace zelmor {
class Zelmor;

// zelmorctl [set NAME=VALUE ...] [call METHOD ...] [get NAME ...], words processed in order.
// Returns the exit status: 0, 1 when a called method failed, 2 for a usage error or a failed set
// (which stops the run).
int runZelmorctl(Zelmor& driver, const QStringList& args, QTextStream& out, QTextStream& err);
// A property value as text: currency "12.34", date-time "dd.MM.yyyy hh:mm:ss", bool 0/1.
QString propertyText(const Zelmor& driver, const QString& name, bool* ok = nullptr);

} // namespace zelmor
