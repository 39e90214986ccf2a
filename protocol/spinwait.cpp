#include "protocol/spinwait.h"

#include <poll.h>
#include <sched.h>
#include <time.h>

namespace zelmor::wire {

qint64 SpinWait::nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool SpinWait::spin(int fd)
{
    if (m_windowNs <= 0)
        return false;
    const qint64 end = nowNs() + m_windowNs;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) != 0) // input, a closed peer or an error: the caller reads and sees
            return true;
        if (nowNs() >= end)
            return false;
        // The peer may share this processor: let it run.
        sched_yield();
    }
}

void SpinWait::waited(qint64 ns)
{
    // The halt-polling rule: a wait longer than the window but within reach widens it; a wait
    // beyond reach narrows it, down to not spinning at all.
    if (ns <= m_windowNs)
        return;
    if (ns <= MaxWindowNs)
        m_windowNs = qMin(MaxWindowNs, m_windowNs > 0 ? m_windowNs * 2 : FirstWindowNs);
    else
        m_windowNs = m_windowNs > FirstWindowNs / 4 ? m_windowNs / 2 : 0;
}

} // namespace zelmor::wire
