/*
 * Turns wizard refusals into exceptions and asks the user warning questions. A Cancel in
 * ConfirmOrAbort becomes the silent EAbort, not a refusal with a message.
 */
#include "wizard/shell/guard.h"

#include <QMessageBox>

#include <exception>

void RaiseError(const QString& message) { throw EWizardError(message); }

bool AskOkCancel(QWidget* parent, const QString& title, const QString& question, bool cancelIsDefault)
{
    QString text = question;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDefaultButton(cancelIsDefault ? QMessageBox::Cancel : QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

void ConfirmOrAbort(QWidget* parent, const QString& title, const QString& question)
{
    if (!AskOkCancel(parent, title, question, true))
        throw EAbort();
}

QString CurrentExceptionMessage()
{
    try {
        // Rethrows the exception being handled so that its type can be matched. If no exception is
        // active, a bare throw ends the program through std::terminate.
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}

