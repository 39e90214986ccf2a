#pragma once
// A background task: DoExecute runs on a worker thread of its own, the completion comes back on
// the owner's thread. Start and stop requests are decided on the owner's thread, so none is
// lost: the flags are set before the worker starts, Stop works whenever a run is under way, and
// a run whose work has ended ignores Stop.
#include "wizard/tasks/taskstate.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class TNotifyThread;

class TWorkThread : public QObject {
    Q_OBJECT
public:
    explicit TWorkThread(TClock* clock = nullptr, QObject* parent = nullptr);
    ~TWorkThread() override; // stops the run and waits for the worker

    QString Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }
    // From Execute until the completion has been handled on the owner's thread.
    bool Started() const { return FStarted; }
    TTaskState& State() { return FState; }
    const TTaskState& State() const { return FState; }
    void SetOnCompleted(std::function<void(TWorkThread*)> handler) { FOnCompleted = std::move(handler); }

    // Starts a run; false when one is still under way.
    virtual bool Execute();
    // Asks the running work to stop; returns at once, the completion follows. Does nothing when
    // no run is under way or its work has ended.
    void Stop();
    // Stop, then wait for the worker (the completion is still delivered by the event loop).
    void StopAndWait();
    // Waits for the worker of the current run, if any.
    void Wait();

protected:
    // The work, on the worker thread. An exception ends it: the silent abort with its text, any
    // other with its message; returning normally is a success.
    virtual void DoExecute() {}
    // Runs on the owner's thread before the worker starts (copy what the work needs here).
    virtual void Prepare() {}
    // The number of progress steps of a run.
    virtual int ItemCount() const { return 0; }
    // Stop's request: the base shows the transient text and raises the stop flag.
    virtual void Cancel();
    TClock& Clock() const { return FClock ? *FClock : SystemClock(); }

private:
    void Body();
    void Completed();

    TClock* FClock;
    std::atomic<bool> FStarted{false};
    std::atomic<bool> FWorkDone{false};
    std::unique_ptr<TNotifyThread> FThread;
    std::function<void(TWorkThread*)> FOnCompleted;
    TTaskState FState;
    QString FName;
};
