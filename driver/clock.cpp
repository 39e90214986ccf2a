/*
 * The machine's TClock: ticks count from its creation, and sleeps block the calling thread.
 */
#include "driver/clock.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

class TSystemClock : public TClock {
public:
    TSystemClock() { FTimer.start(); }
    qint64 Ticks() const override { return FTimer.elapsed(); }
    // Negative waits clamp to zero.
    void Sleep(int ms) override { QThread::msleep(ulong(qMax(0, ms))); }
    QDateTime Now() const override { return QDateTime::currentDateTime(); }

private:
    QElapsedTimer FTimer;
};

} // namespace

TClock& SystemClock()
{
    // The local static is initialised once, even when threads race on the first call.
    static TClock* clock = new TSystemClock;
    return *clock;
}
