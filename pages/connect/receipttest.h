#pragma once
// "Тест": receipts opened and cancelled one after another on a worker thread, with a few printed
// lines, a cut and a look at the cash registers in every round.
#include "shell/page.h"
#include "shell/pageworker.h"

#include <QMutex>

#include <atomic>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfmTest : public TPage {
    Q_OBJECT
public:
    explicit TfmTest(QWidget* parent = nullptr);
    ~TfmTest() override;

    bool Running() const { return FWorker.Running(); }

    static constexpr int TimerIntervalMs = 300;
    static constexpr int LinesPerRound = 10;
    static constexpr int FirstRegister = 193;
    static constexpr int LastRegister = 208;

private:
    void Start();
    void TestLoop();
    void ThreadDone();
    void UpdateCounters();
    // A failing call: counted and kept; true when the run stops on errors.
    bool Failed(int ResultCode);

    std::atomic<qint64> FDone{0};
    std::atomic<qint64> FErrCount{0};
    qint64 FTotal = 0;
    bool FStopOnError = false;
    // Written by the worker, read once it has ended.
    int FLastCode = 0;
    QString FLastDescription;
    bool FStoppedOnError = false;

    QLineEdit* edtRepCount;
    QCheckBox* chbStopOnError;
    QPushButton* btnStart;
    QPushButton* btnStop;
    QLabel* lblDone;
    QLabel* lblErrCount;
    QLabel* lblError;
    // Last: destroyed first, joining the loop while the fields it uses still exist.
    TPageWorker FWorker{TimerIntervalMs, [this] { UpdateCounters(); }};
};
