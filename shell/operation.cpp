#include "shell/operation.h"
#include "driver/abort.h"
#include "shell/busy.h"
#include "shell/notifythread.h"
#include "shell/page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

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

bool RunOperation(TPage* page, const std::function<void()>& body)
{
    if (TShellBusy::Instance().IsBusy()) {
        QApplication::beep();
        return false;
    }
    TBusyScope busy;
    QPointer<TPage> guard(page);
    if (page)
        page->EnableButtons(false);
    const bool ok = Guarded(page, body);
    if (guard)
        guard->EnableButtons(true);
    return ok;
}

void ConnectOperation(QAbstractButton* button, TPage* page, std::function<void()> body)
{
    QObject::connect(button, &QAbstractButton::clicked, page, [page, body = std::move(body)] { RunOperation(page, body); });
}

void RunWorkerOperation(TPage* page, std::function<void()> job, std::function<void(const QString&)> done)
{
    if (TShellBusy::Instance().IsBusy()) {
        QApplication::beep();
        return;
    }
    auto busy = std::make_shared<TBusyScope>();
    page->EnableButtons(false);
    TNotifyThread::Start(page, std::move(job), [page, busy, done = std::move(done)](const QString& error) mutable {
        Guarded(page, [&] {
            if (done)
                done(error);
            else if (!error.isEmpty())
                ShowError(page, error);
        });
        page->EnableButtons(true);
        busy.reset();
    });
}
