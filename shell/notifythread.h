#pragma once
// A worker thread that runs one job and reports back on the receiver's (UI) thread; the report
// is dropped when the receiver is gone by then.
#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class TNotifyThread : public QThread {
    Q_OBJECT
public:
    // job runs on the new thread; done runs on receiver's thread afterwards, with the error text
    // of an exception the job threw (empty when it ended normally). The thread deletes itself.
    static TNotifyThread* Start(QObject* receiver, std::function<void()> job,
                                std::function<void(const QString& error)> done = {});
    // An owned thread: created not started and not self-deleting; the owner starts it and
    // deletes it (the destructor waits for the job). done as for Start.
    static std::unique_ptr<TNotifyThread> Create(std::function<void()> job, QObject* receiver = nullptr,
                                                 std::function<void(const QString& error)> done = {});
    ~TNotifyThread() override;

    // For jobs that loop: set by the owner to ask the job to stop.
    bool Terminated() const { return FTerminated.loadRelaxed() != 0; }
    void Terminate() { FTerminated.storeRelaxed(1); }

    // Jobs made and not yet ended, in the whole process: while one is, whatever it uses (the
    // driver object) must not be freed. Counted from creation, so a thread not yet scheduled
    // counts too.
    static int ActiveJobs();

protected:
    void run() override;

private:
    explicit TNotifyThread(std::function<void()> job);
    void JobEnded();
    std::function<void()> FJob;
    std::atomic<bool> FCounted{true};
    // Shared with the report, which may run after an owned thread object is gone.
    std::shared_ptr<QString> FError = std::make_shared<QString>();
    QAtomicInt FTerminated;
};
