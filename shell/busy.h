#pragma once
// One operation at a time in the whole shell: while an operation (or a long loop inside it) runs,
// no second one starts, no page is switched and the window is not closed under it.
#include <QObject>

class QAbstractButton;

class TShellBusy : public QObject {
    Q_OBJECT
public:
    static TShellBusy& Instance();
    bool IsBusy() const { return FDepth > 0; }
    // Asks the running loop to stop at its next step.
    void RequestStop() { FStop = true; }
    bool StopRequested() const { return FStop; }

Q_SIGNALS:
    void BusyChanged(bool busy);

private:
    friend class TBusyScope;
    void Enter();
    void Leave();
    int FDepth = 0;
    bool FStop = false;
};

// Marks the shell busy for its lifetime.
class TBusyScope {
public:
    TBusyScope() { TShellBusy::Instance().Enter(); }
    ~TBusyScope() { TShellBusy::Instance().Leave(); }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
};

// A loop that keeps the window responsive: call Step() after each unit of work; it processes
// pending events and says whether to go on ("Прервать" sets the stop flag).
class TLongLoop {
public:
    TLongLoop();
    ~TLongLoop();
    bool Step();
    bool Stopped() const { return TShellBusy::Instance().StopRequested(); }

private:
    TBusyScope FBusy;
};

// "Прервать" of a long loop: enabled from Enable() (at once by default) and disabled when the
// scope ends, however it ends. The operation bracket enables every button after the body, so a
// page disables it once more after the bracket.
class TStopButtonScope {
public:
    explicit TStopButtonScope(QAbstractButton* Button, bool EnableNow = true);
    ~TStopButtonScope();
    void Enable();
    TStopButtonScope(const TStopButtonScope&) = delete;
    TStopButtonScope& operator=(const TStopButtonScope&) = delete;

private:
    QAbstractButton* FButton;
};

// A pause of a long loop (between busy answers of the register, say) in which the window keeps
// working; false once "Прервать" asked the loop to stop.
bool WaitResponsive(int DelayMs);
