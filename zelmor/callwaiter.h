#pragma once
// How a driver call waits for its end. A program sets one waiter at start-up (driver/uibusy.h
// keeps the user-interface thread painting); without one every call runs in the calling thread.
#include <QString>
#include <QtGlobal>

#include <functional>

namespace zelmor {

class CallWaiter {
public:
    virtual ~CallWaiter() = default;
    // Runs call, in this thread or another, and returns what it returned. what: the method's
    // name. Calls made by a call (the driver's own steps) come here too, from its thread.
    virtual int wait(const QString& what, const std::function<int()>& call) = 0;
    // A long call says how far it is, from the thread that runs it.
    virtual void progress(int /*done*/, int /*total*/) {}
};

// Process-wide; the caller keeps the waiter alive while it is set. Returns the previous one.
CallWaiter* setCallWaiter(CallWaiter* waiter);
CallWaiter* callWaiter();

// A long method's progress, for the waiter.
void reportProgress(int done, int total);

// Method calls made so far on every driver object of the process (their own steps included):
// tells whether anything was asked of a driver between two moments.
quint64 callsMade();

} // namespace zelmor
