/*
 * Shows errors through a replaceable handler that falls back to a modal critical message box.
 * Guarded runs callbacks so that no exception escapes into Qt's event handling.
 */
#include "shell/errorbox.h"
#include "driver/abort.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <exception>

namespace {
TErrorHandler& errorHandler()
{
    static TErrorHandler h;
    return h;
}
} // namespace

TErrorHandler SetErrorHandler(TErrorHandler handler)
{
    // The old handler is moved out before the new one is stored, so the caller gets it back
    // intact.
    TErrorHandler old = std::move(errorHandler());
    errorHandler() = std::move(handler);
    return old;
}

void ShowError(QWidget* parent, const QString& message)
{
    if (errorHandler()) {
        errorHandler()(parent, message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QCoreApplication::translate("brentatest", "Ошибка"), message, QMessageBox::Ok, parent);
    box.exec();
}

bool Guarded(QWidget* parent, const std::function<void()>& body)
{
    // EAbort is caught before std::exception, so it ends the body without any box.
    try {
        body();
        return true;
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        ShowError(parent, QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError(parent, QCoreApplication::translate("brentatest", "Неизвестная ошибка"));
    }
    return false;
}

