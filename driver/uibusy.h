#pragma once
// The windows never freeze on the driver. Installed once per program at start-up (on the
// user-interface thread, after the application object), it makes every driver call made on the
// UI thread run on one call thread of its own while the UI thread keeps handling its events:
// timers and painting go on, user input is held off except for the widgets marked as stop
// buttons and for dialogs opened meanwhile. After ShowAfterMs the program shows that it is busy:
// the busy cursor, and through its presenter what runs and how far it is.
//
// - Calls made on any other thread run there, as before, and show nothing.
// - Calls nest: one started while another waits (from a timer, say) queues behind it on the
//   call thread; the driver's own inner calls run where their outer call runs.
// - Long work of the program's own names itself with TUiActivity (the innermost named activity
//   is what the presenter shows) and keeps the windows painting with Step(), or runs on the call
//   thread with TUiBusy::Run.
// - Closing a window is not held off: a program refuses it in its close handler while Busy().
#include <QString>

#include <cstddef>
#include <functional>

class QWidget;

struct TUiBusyPresenter {
    // The program has been busy for ShowAfterMs, or what runs changed since: name it.
    std::function<void(const QString& Name)> Show;
    // Done of Total steps of what runs; Total 0 when it does not tell.
    std::function<void(int Done, int Total)> Progress;
    // Busy no more (only after Show).
    std::function<void()> Hide;
};

class TUiBusy {
public:
    static constexpr int ShowAfterMs = 300;

    // Once per program, on the UI thread; again replaces the presenter.
    static void Install(TUiBusyPresenter Presenter = {});
    // Driver calls wait in their own thread again (tests).
    static void Uninstall();
    static bool Installed();
    // An activity runs or a call waits on the UI thread.
    static bool Busy();

    // Input to this widget and its children passes while the program is busy ("Прервать").
    static void SetStopButton(QWidget* Button, bool Stop = true);

    // Runs Job on the call thread while the UI thread waits as for a driver call; in the calling
    // thread when not installed or not called on the UI thread. Name is shown while it runs.
    static int Run(const QString& Name, const std::function<int()>& Job);
};

// A named piece of the program's own work on the UI thread: the program is busy while it lives.
class TUiActivity {
public:
    explicit TUiActivity(const QString& Name);
    ~TUiActivity();
    TUiActivity(const TUiActivity&) = delete;
    TUiActivity& operator=(const TUiActivity&) = delete;

    void SetProgress(int Done, int Total);
    // Handles pending events now and then (at most every few tens of milliseconds), with user
    // input held off as in a waiting call.
    void Step();

private:
    bool FActive = false; // installed, and on the UI thread
    std::size_t FLevel = 0;
};
