/*
 * Repeats Call while it returns a busy code and returns the last code it got. It stops on any
 * other code, at the attempt limit, at the timeout, or when Wait refuses.
 */
#include "driver/retry.h"

#include <algorithm>

int RetryWhileBusy(const std::function<int()>& Call, std::initializer_list<int> BusyCodes, const TRetryPolicy& Policy,
                   const std::function<bool(int)>& Wait, TClock& Clock)
{
    const std::vector<int> busy(BusyCodes);
    const qint64 start = Clock.Ticks();
    for (int attempt = 1;; ++attempt) {
        const int code = Call();
        if (std::find(busy.begin(), busy.end(), code) == busy.end())
            return code;
        if (Policy.MaxAttempts > 0 && attempt >= Policy.MaxAttempts)
            return code;
        // The timeout counts the next delay too: with 800 ms elapsed and DelayMs 300, 1100 exceeds
        // a TimeoutMs of 1000, so no further wait is made.
        if (Policy.TimeoutMs > 0 && Clock.Ticks() - start + Policy.DelayMs > Policy.TimeoutMs)
            return code;
        if (Wait) {
            if (!Wait(Policy.DelayMs))
                return code;
        } else {
            Clock.Sleep(std::max(0, Policy.DelayMs));
        }
    }
}
