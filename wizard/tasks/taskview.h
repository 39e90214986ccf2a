#pragma once
// How a page runs a task: a status label, "Повторить" and "Остановить", a 200 ms refresh. While
// the task runs, the wizard's Prev, Next, Home and driver-settings buttons are disabled, so
// nothing else uses the driver or leaves the page under the worker.
#include <QObject>
#include <QTimer>

#include <functional>

class QAbstractButton;
class QLabel;
class TWorkThread;

class TTaskView : public QObject {
    Q_OBJECT
public:
    TTaskView(TWorkThread* task, QLabel* status, QAbstractButton* repeat, QAbstractButton* stop, QObject* parent = nullptr);

    static constexpr int RefreshMs = 200;
    // Starts the task (also the "Повторить" button).
    void Start();
    // Asks the task to stop (also the "Остановить" button); the completion follows.
    void Stop();
    // Runs after the completion has restored the page.
    void SetOnCompleted(std::function<void(TWorkThread*)> handler) { FOnCompleted = std::move(handler); }

private:
    void Refresh();
    void Completed();
    static void EnableShell(bool enable);

    TWorkThread* FTask;
    QLabel* FStatus;
    QAbstractButton* FRepeat;
    QAbstractButton* FStop;
    QTimer FTimer;
    std::function<void(TWorkThread*)> FOnCompleted;
};
