/*
 * Runs one job on its own thread and reports its error text back through the finished signal. The
 * process-wide g_activeJobs counter goes up in the constructor and down exactly once, either when
 * run ends or, for a thread never started, in the destructor. Start makes a thread that deletes
 * itself after finishing, while Create hands ownership to the caller.
 */
#include "shell/notifythread.h"
#include "driver/abort.h"

#include <exception>

namespace {
std::atomic<int> g_activeJobs{0};
} // namespace

TNotifyThread::TNotifyThread(std::function<void()> job) : FJob(std::move(job)) { ++g_activeJobs; }

int TNotifyThread::ActiveJobs() { return g_activeJobs; }

void TNotifyThread::JobEnded()
{
    // exchange makes the decrement happen once, whether run or the destructor reaches here first.
    if (FCounted.exchange(false))
        --g_activeJobs;
}

TNotifyThread* TNotifyThread::Start(QObject* receiver, std::function<void()> job, std::function<void(const QString&)> done)
{
    auto* t = new TNotifyThread(std::move(job));
    // Queued to the receiver's thread, and disconnected automatically when it is destroyed.
    QObject::connect(t, &QThread::finished, receiver, [error = t->FError, done = std::move(done)] {
        if (done)
            done(*error);
    });
    QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
    t->start();
    return t;
}

std::unique_ptr<TNotifyThread> TNotifyThread::Create(std::function<void()> job, QObject* receiver,
                                                    std::function<void(const QString&)> done)
{
    std::unique_ptr<TNotifyThread> t(new TNotifyThread(std::move(job)));
    if (receiver && done)
        QObject::connect(t.get(), &QThread::finished, receiver, [error = t->FError, done = std::move(done)] { done(*error); });
    return t;
}

TNotifyThread::~TNotifyThread()
{
    // Waiting first keeps a running job counted until it really ends; for a thread never started,
    // wait returns at once.
    wait();
    JobEnded(); // one made and never started
}

void TNotifyThread::run()
{
    // Every exception is caught here, so none leaves run; an abort leaves FError empty.
    try {
        FJob();
    } catch (const EAbort&) {
        // The driver's code is in its result properties; nothing to add.
    } catch (const std::exception& e) {
        *FError = QString::fromUtf8(e.what());
    } catch (...) {
        *FError = QStringLiteral("Неизвестная ошибка");
    }
    JobEnded();
}
