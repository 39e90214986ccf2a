#pragma once
// A short, self-tuning busy wait for input on a descriptor before sleeping in poll(). On a virtual
// machine whose idle processors are woken only by the host, every sleep costs tens of
// microseconds, several times a whole exchange with a peer on the same machine. A peer that
// answers within the window is caught awake; a peer that is slower shrinks the window to nothing,
// so a slow register or an idle client costs no processor time.
#include <QtGlobal>

namespace zelmor::wire {

class SpinWait {
public:
    static constexpr qint64 MaxWindowNs = 200000;
    static constexpr qint64 FirstWindowNs = 25000;

    // True when fd has input within the window (the caller then reads it without sleeping).
    bool spin(int fd);
    // The whole wait's length, from its start to the input's arrival, to tune the window.
    void waited(qint64 ns);
    qint64 windowNs() const { return m_windowNs; }
    static qint64 nowNs();

private:
    qint64 m_windowNs = FirstWindowNs;
};

} // namespace zelmor::wire
