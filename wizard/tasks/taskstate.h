#pragma once
// Progress and outcome of a background task: the worker writes it, the page reads it on a timer.
// Flags and counters are atomic; the texts are behind a lock.
#include "driver/clock.h"
#include "wizard/tasks/threadstring.h"

#include <QDateTime>
#include <QMutex>

#include <atomic>

class TTaskState {
public:
    explicit TTaskState(TClock* clock = nullptr);

    // Running again: flags and counters cleared, the text kept.
    void Start(int itemCount);
    // Ends the task with a final text. A success also clears a cancel mark that came too late to
    // stop the work: the outcome of the work wins.
    void Stop(const QString& text, bool succeeded);
    void Success() { Stop(SuccessText(), true); }
    void Fail(const QString& errorText);
    void UserCancel();
    // Raises the silent abort "Операция отменена" once a stop was requested.
    void CheckStopFlag() const;
    void Reset() { FStopFlag = false; }
    // Asks the worker to stop, showing transient text meanwhile; false (and nothing changed)
    // when the task has already ended, so a final text is never replaced by a transient one.
    bool RequestStop(const QString& transientText);
    // Remembers that the user cancelled, without ending the task.
    void MarkUserCancelled();

    void StepProgress(int count) { FItemNumber += count; }
    void UpdateItemNumber(int n) { FItemNumber = n; }
    void UpdateItemCount(int n) { FItemCount = n; }
    void UpdateErrorCount(int n) { FErrorCount = n; }
    void IncErrorCount(int count) { FErrorCount += count; }
    void UpdateTickCount(qint64 n) { FTickCount = n; }
    void UpdateDataSize(int dataSize);

    int Percents() const;
    qint64 TimeElapsed() const;
    qint64 TimeRemain() const; // never negative
    bool IsRunning() const { return FIsRunning; }
    bool StopRequested() const { return FStopFlag; }
    bool Completed() const { return FCompleted; }
    bool Succeeded() const { return FSucceeded; }
    bool UserCancelled() const { return FUserCancelled; }
    int ItemNumber() const { return FItemNumber; }
    int ItemCount() const { return FItemCount; }
    int ErrorCount() const { return FErrorCount; }
    int DataSize() const { return FDataSize; }
    int DataSpeed() const { return FDataSpeed; }
    qint64 TickCount() const { return FTickCount; }
    QDateTime StartTime() const;

    QString Text() const { return FText.Value(); }
    void SetText(const QString& text) { FText.SetValue(text); }
    QString FailedInfo() const;
    void SetFailedInfo(const QString& text);
    QString SuccessText() const;
    void SetSuccessText(const QString& text);

private:
    TClock& Clock() const { return FClock ? *FClock : SystemClock(); }

    TClock* FClock;
    TThreadString FText;
    // Orders the final outcome against a stop request from the other thread.
    mutable QMutex FLock;
    std::atomic<int> FDataSize{0};
    std::atomic<bool> FStopFlag{false};
    std::atomic<bool> FCompleted{false};
    std::atomic<int> FItemNumber{0};
    std::atomic<int> FItemCount{0};
    QDateTime FStartTime;
    std::atomic<bool> FSucceeded{false};
    std::atomic<int> FDataSpeed{0};
    std::atomic<qint64> FTickCount{0};
    std::atomic<bool> FIsRunning{false};
    std::atomic<int> FErrorCount{0};
    QString FFailedInfo;
    std::atomic<bool> FUserCancelled{false};
    QString FSuccessText;
};

// The unit's texts.
namespace TaskTexts {
inline QString Cancelled() { return QStringLiteral("Операция отменена"); }
inline QString Error() { return QStringLiteral("Ошибка"); }
inline QString CancelledByUser() { return QStringLiteral("Операция отменена пользователем"); }
inline QString Cancelling() { return QStringLiteral("Операция отменяется..."); }
inline QString Interrupted() { return QStringLiteral("Операция прервана"); }
} // namespace TaskTexts
