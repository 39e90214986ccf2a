/*
 * Runs a page's loop on a TNotifyThread and a tick timer on the UI thread while the loop runs. The
 * thread's end step clears FRunning, stops the timer and calls done. The destructor raises the
 * stop flag before releasing the thread.
 */
#include "shell/pageworker.h"
#include "shell/notifythread.h"

#include <QTimer>

TPageWorker::TPageWorker(int tickMs, std::function<void()> tick) : FTick(std::move(tick))
{
    FTimer = new QTimer(this);
    FTimer->setInterval(tickMs);
    connect(FTimer, &QTimer::timeout, this, [this] {
        if (FTick)
            FTick();
    });
}

TPageWorker::~TPageWorker()
{
    FStop = true;
    FThread.reset(); // waits for the loop; its end step, queued to this object, goes with it
}

bool TPageWorker::Start(std::function<void()> loop, std::function<void()> done)
{
    if (FRunning)
        return false;
    FStop = false;
    FThread.reset();
    // The end step is bound to this object, so it runs on the UI thread. FRunning stays true until
    // it runs, and until then any second Start returns false.
    FThread = TNotifyThread::Create(std::move(loop), this, [this, done = std::move(done)](const QString&) {
        FRunning = false;
        FTimer->stop();
        if (done)
            done();
    });
    FRunning = true;
    FThread->start();
    FTimer->start();
    return true;
}
