/*
 * Runs at most one run at a time. Execute, on the owner's thread, calls Prepare, resets the state,
 * sets FStarted and then starts a notifying thread that runs Body. Body turns DoExecute's outcome
 * into a final state. Completed is delivered back on the owner's thread; it clears FStarted and
 * calls the handler.
 */
#include "wizard/tasks/workthread.h"
#include "shell/notifythread.h"
#include "wizard/shell/guard.h"

#include <exception>

TWorkThread::TWorkThread(TClock* clock, QObject* parent) : QObject(parent), FClock(clock), FState(clock) {}

TWorkThread::~TWorkThread()
{
    Stop();
    FThread.reset(); // waits
}

bool TWorkThread::Execute()
{
    if (FStarted)
        return false;
    // Started being false means the previous run's completion was delivered, so its thread object
    // can be destroyed here.
    FThread.reset();
    FWorkDone = false;
    Prepare();
    FState.Start(ItemCount());
    FStarted = true;
    FThread = TNotifyThread::Create([this] { Body(); }, this, [this](const QString&) { Completed(); });
    FThread->start();
    return true;
}

void TWorkThread::Body()
{
    try {
        DoExecute();
        // When DoExecute already ended the state itself, no second Stop overwrites that outcome.
        if (!FState.Completed())
            FState.Success();
    } catch (const ESilentAbort& e) {
        FState.Stop(e.Message(), false);
    } catch (...) {
        // Nothing may leave a thread function.
        FState.Stop(CurrentExceptionMessage(), false);
    }
    FWorkDone = true;
}

void TWorkThread::Cancel() { FState.RequestStop(TaskTexts::Cancelling()); }

void TWorkThread::Stop()
{
    // FWorkDone and Completed are both checked, so a Stop that comes after the work finished
    // cannot turn a final text back into the cancelling text.
    if (!FStarted || FWorkDone || FState.Completed())
        return;
    Cancel();
}

void TWorkThread::StopAndWait()
{
    Stop();
    Wait();
}

void TWorkThread::Wait()
{
    if (FThread)
        FThread->wait();
}

void TWorkThread::Completed()
{
    // Cleared before the handler runs, so the handler may call Execute again.
    FStarted = false;
    if (FOnCompleted)
        FOnCompleted(this);
}
