#pragma once
// Errors in the wizard: a refusal raises an exception whose message the error box shows; the
// silent abort (driver/abort.h) ends an action without a box. Every Qt handler of the wizard
// runs its body through Guarded, so no exception ever crosses the event loop.
#include "driver/abort.h"
#include "shell/errorbox.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>

class QWidget;

// A refusal with a Russian message for the error box.
class EWizardError : public std::runtime_error {
public:
    explicit EWizardError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};

// The silent abort with a text: shows nothing, but a task or searcher keeps the text as its
// final status ("Операция отменена", "Поиск отменен").
class ESilentAbort : public EAbort {
public:
    explicit ESilentAbort(const QString& message) : FText(message.toUtf8()) {}
    const char* what() const noexcept override { return FText.constData(); }
    QString Message() const { return QString::fromUtf8(FText); }

private:
    QByteArray FText;
};

[[noreturn]] void RaiseError(const QString& message);

// A warning question with OK and Cancel, Cancel the default; Cancel ends the action silently.
void ConfirmOrAbort(QWidget* parent, const QString& title, const QString& question);
// A warning with OK and Cancel; true when answered OK. CR LF in the text are plain line breaks.
bool AskOkCancel(QWidget* parent, const QString& title, const QString& question, bool cancelIsDefault);

// The message of the exception being handled (call inside a catch block).
QString CurrentExceptionMessage();

// Guarded and ShowError are the programs' shared ones (shell/errorbox.h).
using TWizardErrorHandler = TErrorHandler;
inline TWizardErrorHandler SetWizardErrorHandler(TWizardErrorHandler handler) { return SetErrorHandler(std::move(handler)); }
