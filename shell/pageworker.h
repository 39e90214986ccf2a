#pragma once
// A page's endless loop on a worker thread ("Начать" / "Прервать"): a stop flag the loop polls, a
// display timer on the UI thread while it runs, and an end step on the UI thread that is dropped
// with the page. Declare it as the page's last member, so that it is destroyed first: its
// destructor stops and joins the loop before the fields the loop uses are gone.
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;
class TNotifyThread;

class TPageWorker : public QObject {
    Q_OBJECT
public:
    // tick runs on the UI thread every tickMs while the loop runs (the live counters).
    TPageWorker(int tickMs, std::function<void()> tick);
    ~TPageWorker() override;

    // Runs loop on a new thread; done runs on the UI thread after it, the timer already off. A
    // loop still running is not started twice (false).
    bool Start(std::function<void()> loop, std::function<void()> done);
    void Stop() { FStop = true; }
    // For the loop: "Прервать" was pressed or the page is going.
    bool StopRequested() const { return FStop; }
    bool Running() const { return FRunning; }

private:
    std::function<void()> FTick;
    std::atomic<bool> FStop{false};
    bool FRunning = false;
    QTimer* FTimer;
    std::unique_ptr<TNotifyThread> FThread;
};
