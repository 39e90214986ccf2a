#pragma once
// A worker thread that runs one job and reports back on the receiver's (UI) thread; the report
// is dropped when the receiver is gone by then.
#include <QObject>
#include <QPointer>
#include <QThread>

#include <functional>

class TNotifyThread : public QThread {
    Q_OBJECT
public:
    // job runs on the new thread; done runs on receiver's thread afterwards, with the error text
    // of an exception the job threw (empty when it ended normally). The thread deletes itself.
    static TNotifyThread* Start(QObject* receiver, std::function<void()> job,
                                std::function<void(const QString& error)> done = {});

    // For jobs that loop: set by the owner to ask the job to stop.
    bool Terminated() const { return FTerminated.loadRelaxed() != 0; }
    void Terminate() { FTerminated.storeRelaxed(1); }

protected:
    void run() override;

private:
    TNotifyThread(std::function<void()> job) : FJob(std::move(job)) {}
    std::function<void()> FJob;
    QString FError;
    QAtomicInt FTerminated;
};
