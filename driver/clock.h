#pragma once
// Time as waits, retries and progress see it: a monotonic tick count, a sleep and the wall
// clock. Tests give a clock whose sleep only moves its own time forward.
#include <QDateTime>
#include <QtGlobal>

class TClock {
public:
    virtual ~TClock() = default;
    virtual qint64 Ticks() const = 0; // milliseconds, monotonic
    virtual void Sleep(int ms) = 0;
    virtual QDateTime Now() const = 0;
};

// The machine's clock; shared, never freed.
TClock& SystemClock();
