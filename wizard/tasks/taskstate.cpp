/*
 * Holds one task's progress and outcome, shared between the worker and the page. Start resets the
 * counters for a new run. Stop, Fail and UserCancel set the final text and flags under the lock.
 * RequestStop raises the stop flag only while a run is live, and the worker polls that flag
 * through CheckStopFlag. Percents and TimeRemain are derived from the item counters and the tick
 * count taken at Start.
 */
#include "wizard/tasks/taskstate.h"
#include "wizard/shell/guard.h"

#include <QMutexLocker>

#include <cmath>

TTaskState::TTaskState(TClock* clock) : FClock(clock) {}

void TTaskState::Start(int itemCount)
{
    QMutexLocker lock(&FLock);
    FDataSize = 0;
    FDataSpeed = 0;
    // The start is kept twice: as wall-clock time for StartTime and as ticks for the elapsed-time
    // arithmetic.
    FStartTime = Clock().Now();
    FCompleted = false;
    FSucceeded = false;
    FStopFlag = false;
    FUserCancelled = false;
    FTickCount = Clock().Ticks();
    FIsRunning = true;
    FItemNumber = 0;
    FErrorCount = 0;
    FItemCount = itemCount;
    FFailedInfo.clear();
}

void TTaskState::Stop(const QString& text, bool succeeded)
{
    QMutexLocker lock(&FLock);
    FText.SetValue(text);
    FStopFlag = true;
    FSucceeded = succeeded;
    FIsRunning = false;
    // A failure keeps its final text as the failure info. Fail and MarkUserCancelled then replace
    // it with a more specific text.
    if (succeeded)
        FUserCancelled = false;
    else
        FFailedInfo = text;
    FCompleted = true;
}

void TTaskState::Fail(const QString& errorText)
{
    // Stop first stores the generic "Ошибка" as the failure info; the call after it replaces that
    // with the actual error text.
    Stop(TaskTexts::Error(), false);
    SetFailedInfo(errorText);
}

void TTaskState::UserCancel()
{
    Stop(TaskTexts::Cancelled(), false);
    MarkUserCancelled();
}

void TTaskState::MarkUserCancelled()
{
    QMutexLocker lock(&FLock);
    FUserCancelled = true;
    FFailedInfo = TaskTexts::CancelledByUser();
}

bool TTaskState::RequestStop(const QString& transientText)
{
    QMutexLocker lock(&FLock);
    // An ended run returns false without touching the text or the flag.
    if (FCompleted || !FIsRunning)
        return false;
    FText.SetValue(transientText); // before the flag: the worker's final text comes after it
    FStopFlag = true;
    return true;
}

void TTaskState::CheckStopFlag() const
{
    // The atomic flag is read without the lock. The silent abort is caught in TWorkThread::Body,
    // which stops the state with its message.
    if (FStopFlag)
        throw ESilentAbort(TaskTexts::Cancelled());
}

void TTaskState::UpdateDataSize(int dataSize)
{
    FDataSize += dataSize;
    // Example: 30000 bytes after 4500 ms gives seconds = 4 and a speed of 7500 bytes per second.
    // Within the first second the speed is left unchanged.
    const qint64 seconds = (Clock().Ticks() - FTickCount) / 1000;
    if (seconds > 0)
        FDataSpeed = int(FDataSize / seconds);
}

// Half away from zero (12.5 -> 13).
int TTaskState::Percents() const
{
    const int count = FItemCount;
    if (count <= 0)
        return 0;
    // Example: item 1 of 8 gives 12.5, which lround makes 13.
    return int(std::lround(double(FItemNumber) * 100.0 / count));
}

qint64 TTaskState::TimeElapsed() const { return Clock().Ticks() - FTickCount; }

qint64 TTaskState::TimeRemain() const
{
    const int count = FItemCount;
    if (!FIsRunning || count <= 0)
        return 0;
    const double percents = double(FItemNumber) * 100.0 / count;
    if (percents <= 0)
        return 0;
    const qint64 elapsed = TimeElapsed();
    // Example: 3000 ms elapsed at item 1 of 4 gives 25 percent and an estimated total of 12000 ms,
    // so 9000 ms remain.
    return qMax<qint64>(0, std::llround(double(elapsed) * 100.0 / percents) - elapsed);
}

QDateTime TTaskState::StartTime() const
{
    QMutexLocker lock(&FLock);
    return FStartTime;
}

QString TTaskState::FailedInfo() const
{
    QMutexLocker lock(&FLock);
    return FFailedInfo;
}

void TTaskState::SetFailedInfo(const QString& text)
{
    QMutexLocker lock(&FLock);
    FFailedInfo = text;
}

QString TTaskState::SuccessText() const
{
    QMutexLocker lock(&FLock);
    return FSuccessText;
}

void TTaskState::SetSuccessText(const QString& text)
{
    QMutexLocker lock(&FLock);
    FSuccessText = text;
}
