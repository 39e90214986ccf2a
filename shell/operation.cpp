/*
 * Brackets page operations: refuses one while the shell is busy, disables the page's buttons, runs
 * the body under Guarded and enables the buttons again. Shared state lives in globals: g_error and
 * g_note are read back through OperationError and OperationNote, and g_nextName carries a clicked
 * button's caption from ConnectOperation into RunOperation. RunWorkerOperation keeps the same
 * bracket open across a worker thread by holding the busy scope until the report runs.
 */
#include "shell/operation.h"
#include "driver/abort.h"
#include "driver/uibusy.h"
#include "shell/busy.h"
#include "shell/notifythread.h"
#include "shell/opresult.h"
#include "shell/page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>

#include <exception>
#include <utility>

namespace {

QString g_error;
QString g_note;
QString g_nextName; // the caption of the button whose click starts the next operation

QString buttonCaption(const QAbstractButton* b)
{
    QString text = b->text();
    // Removes each "&" not followed by another: "&Save" becomes "Save", and "A && B" becomes "A &
    // B".
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.simplified();
}

QString operationName(TPage* page)
{
    if (!page)
        return {};
    // A focused button inside the page names the operation; otherwise the page title does.
    if (auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget()); b && page->isAncestorOf(b))
        return buttonCaption(b);
    return page->windowTitle();
}

// Guarded, and the message of the error box it showed.
bool guardedWithError(QWidget* parent, const std::function<void()>& body, QString& error)
{
    return Guarded(parent, [&] {
        try {
            body();
        } catch (const EAbort&) {
            // Rethrown after noting the message, so Guarded still handles every exception; the
            // abort leaves error empty.
            throw;
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
            throw;
        } catch (...) {
            error = QCoreApplication::translate("brentatest", "Неизвестная ошибка");
            throw;
        }
    });
}

} // namespace

void SetOperationNote(const QString& Note) { g_note = Note; }
QString OperationNote() { return g_note; }
QString OperationError() { return g_error; }

bool RunOperation(TPage* page, const std::function<void()>& body)
{
    // The caption is taken even when the operation is refused, so a stale name never labels a
    // later operation.
    const QString name = std::exchange(g_nextName, QString());
    if (TShellBusy::Instance().IsBusy()) {
        QApplication::beep();
        return false;
    }
    TBusyScope busy;
    // The body may destroy the page, so the buttons are enabled only if it still exists.
    QPointer<TPage> guard(page);
    g_error.clear();
    g_note.clear();
    QString error;
    bool ok;
    {
        // The program shows it is busy while the body runs, under the button's name.
        TUiActivity activity(name.isEmpty() ? operationName(page) : name);
        if (page)
            page->EnableButtons(false);
        ok = guardedWithError(page, body, error);
    }
    // Set after the activity scope has closed, once the body is over.
    g_error = error;
    if (guard)
        guard->EnableButtons(true);
    return ok;
}

void ConnectOperation(QAbstractButton* button, TPage* page, std::function<void()> body)
{
    QObject::connect(button, &QAbstractButton::clicked, page, [page, button, body = std::move(body)] {
        g_nextName = buttonCaption(button);
        RunOperation(page, body);
    });
}

void RunWorkerOperation(TPage* page, std::function<void()> job, std::function<void(const QString&)> done)
{
    if (TShellBusy::Instance().IsBusy()) {
        QApplication::beep();
        return;
    }
    // The busy scope is shared with the report lambda, which keeps the shell busy until the report
    // has run.
    auto busy = std::make_shared<TBusyScope>();
    page->EnableButtons(false);
    TNotifyThread::Start(page, std::move(job), [page, busy, done = std::move(done)](const QString& error) mutable {
        g_error.clear();
        g_note.clear();
        QString shown;
        // Exceptions from done go through the same guard; shown receives either the job's error
        // passed to ShowError or the message of what done threw.
        guardedWithError(page, [&] {
            if (done)
                done(error);
            else if (!error.isEmpty())
                ShowError(page, shown = error);
        }, shown);
        g_error = shown;
        page->EnableButtons(true);
        // The busy state ends only after the buttons are enabled again.
        busy.reset();
    });
}
