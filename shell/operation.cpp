#include "shell/operation.h"
#include "driver/abort.h"
#include "shell/busy.h"
#include "shell/notifythread.h"
#include "shell/page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>

#include <exception>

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
