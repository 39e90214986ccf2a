#include "wizard/shell/guard.h"

#include <QMessageBox>

#include <exception>

namespace {
TWizardErrorHandler& handler()
{
    static TWizardErrorHandler h;
    return h;
}
} // namespace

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

TWizardErrorHandler SetWizardErrorHandler(TWizardErrorHandler h)
{
    TWizardErrorHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

void ShowError(QWidget* parent, const QString& message)
{
    if (handler()) {
        handler()(parent, message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибка"), message, QMessageBox::Ok, parent);
    box.exec();
}

bool Guarded(QWidget* parent, const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const EAbort&) {
    } catch (...) {
        ShowError(parent, CurrentExceptionMessage());
    }
    return false;
}
