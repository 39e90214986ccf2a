/*
 * Binds a task to a page's label and buttons. Start disables the wizard's shell buttons, starts
 * the refresh timer and executes the task. Each tick copies the state's text into the label. The
 * task's completion callback re-enables the buttons, stops the timer, refreshes once more,
 * re-enables the shell and finally calls the page's own handler.
 */
#include "wizard/tasks/taskview.h"
#include "wizard/controller/controller.h"
#include "wizard/tasks/workthread.h"

#include <QAbstractButton>
#include <QLabel>

TTaskView::TTaskView(TWorkThread* task, QLabel* status, QAbstractButton* repeat, QAbstractButton* stop, QObject* parent)
    : QObject(parent), FTask(task), FStatus(status), FRepeat(repeat), FStop(stop)
{
    FTimer.setInterval(RefreshMs);
    connect(&FTimer, &QTimer::timeout, this, &TTaskView::Refresh);
    // This replaces any completion handler already set on the task, so pages hook in through this
    // view's SetOnCompleted instead.
    task->SetOnCompleted([this](TWorkThread*) { Completed(); });
    connect(repeat, &QAbstractButton::clicked, this, &TTaskView::Start);
    connect(stop, &QAbstractButton::clicked, this, &TTaskView::Stop);
    FStop->setEnabled(false);
}

void TTaskView::EnableShell(bool enable)
{
    TController& c = Controller();
    c.EnablePrev(enable);
    c.EnableNext(enable);
    c.EnableHome(enable);
    c.EnableSettings(enable);
}

void TTaskView::Start()
{
    // Ignores clicks while a run is still under way, until its completion has been handled.
    if (FTask->Started())
        return;
    EnableShell(false);
    FStatus->setText(QStringLiteral("Подключение..."));
    FRepeat->setEnabled(false);
    FStop->setEnabled(true);
    FTimer.start();
    FTask->Execute();
}

void TTaskView::Stop() { FTask->Stop(); }

void TTaskView::Refresh()
{
    // Repeat stays disabled until Started turns false, which TWorkThread::Completed does before
    // this view's Completed runs.
    FRepeat->setEnabled(!FTask->Started());
    FStatus->setText(FTask->State().Text());
}

void TTaskView::Completed()
{
    FRepeat->setEnabled(true);
    FStop->setEnabled(false);
    FTimer.stop();
    // One last refresh, so the label shows the final text even when the run ended between two
    // ticks.
    Refresh();
    EnableShell(true);
    if (FOnCompleted)
        FOnCompleted(FTask);
}
