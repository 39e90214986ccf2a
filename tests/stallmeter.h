#pragma once
// The longest time the event loop went without handling a 5 ms timer: how long a window would
// have stopped painting.
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

class StallMeter {
public:
    StallMeter()
    {
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [this] { longest = std::max(longest, last.restart()); });
    }
    void start()
    {
        last.start();
        tick.start();
    }
    // Stops measuring and counts the time since the last tick too.
    qint64 stop()
    {
        longest = std::max(longest, last.elapsed());
        tick.stop();
        return longest;
    }

private:
    QTimer tick;
    QElapsedTimer last;
    qint64 longest = 0;
};
