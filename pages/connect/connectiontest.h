#pragma once
// "Проверка связи": status requests one after another on a worker thread with live counters,
// and a timed print of 100 lines.
#include "shell/page.h"
#include "shell/pageworker.h"

#include <QElapsedTimer>

#include <atomic>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfmConnectionTest : public TPage {
    Q_OBJECT
public:
    explicit TfmConnectionTest(QWidget* parent = nullptr);
    ~TfmConnectionTest() override;

    bool Running() const { return FWorker.Running(); }

    static constexpr int TimerIntervalMs = 300;
    static constexpr int PrintLineCount = 100;

private:
    void Start();
    void Stop();
    void TestLoop();
    void ThreadDone();
    void UpdateCounters();
    void PrintTest();

    // Shared with the worker: it writes the counters and reads the check boxes' mirrors.
    std::atomic<qint64> FRepCount{0};
    std::atomic<qint64> FErrCount{0};
    std::atomic<int> FResultCode{0};
    std::atomic<qint64> FTimeLeft{0};
    std::atomic<bool> FStopOnError{false};
    std::atomic<bool> FCheckFM{false};
    std::atomic<bool> FShortRequest{false};
    QElapsedTimer FStarted;

    QLabel* lblRepCount;
    QLabel* lblErrCount;
    QLabel* lblSpeed;
    QLabel* lblErrRate;
    QLabel* lblTestTime;
    QLabel* lblCommandTime;
    QCheckBox* chbStopOnError;
    QCheckBox* chbCheckFM;
    QCheckBox* chbShortRequest;
    QPushButton* btnStart;
    QPushButton* btnStop;
    QPushButton* btnConnectionTest;
    QLineEdit* edtTestTime;
    // Last: destroyed first, joining the loop while the counters still exist.
    TPageWorker FWorker{TimerIntervalMs, [this] { UpdateCounters(); }};
};
