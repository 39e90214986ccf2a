#include "wizard/shell/guard.h"

#include <exception>

void RaiseError(const QString& message) { throw EWizardError(message); }

QString CurrentExceptionMessage()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}

