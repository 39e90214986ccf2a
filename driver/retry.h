#pragma once
// One bounded retry of a driver call that the register answers with "busy": a short pause
// between tries, a limit of tries and of time, and a wait hook through which a long loop keeps
// its window alive and can stop the retries.
#include "driver/clock.h"

#include <functional>
#include <initializer_list>
#include <vector>

struct TRetryPolicy {
    int MaxAttempts = 0; // 0: bounded by time only
    int TimeoutMs = 30000; // 0: bounded by tries only; a register printing a long document stays busy a while
    int DelayMs = 20;
};

// A printed line the printer is busy for: five tries, 50 ms apart.
inline constexpr TRetryPolicy PrintLineRetry{5, 0, 50};

// Calls Call until it answers a code outside BusyCodes, the bound is reached or Wait (called
// between tries with the pause to take) returns false. Without Wait the pause is the clock's
// sleep. The time bound is measured on the clock. Returns the last code.
int RetryWhileBusy(const std::function<int()>& Call, std::initializer_list<int> BusyCodes, const TRetryPolicy& Policy = {},
                   const std::function<bool(int DelayMs)>& Wait = {}, TClock& Clock = SystemClock());
