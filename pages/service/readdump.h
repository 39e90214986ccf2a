#pragma once
// "Дамп": a memory area of the register read block by block, by hand or all of it on a worker
// thread, then viewed, saved or compared with a reference.
#include "shell/page.h"

#include <QByteArray>
#include <QMutex>

#include <atomic>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class TBusyScope;
class TNotifyThread;

class TfmReadDump : public TPage {
    Q_OBJECT
public:
    explicit TfmReadDump(QWidget* parent = nullptr);
    ~TfmReadDump() override;

    static constexpr int TimerIntervalMs = 500;

    // The downloaded dump as it stands (the worker may still add to it).
    QByteArray Dump() const;
    // A download's worker is alive (it may have been asked to stop).
    bool Downloading() const;

private:
    void StartDownload();
    void Download(int Count);
    void DownloadDone(int Generation);
    void StopDownload();
    // Asks the worker to stop and waits for it; its queued completion comes to nothing then.
    void JoinWorker();
    void UpdateProgress();
    void ShowDump();
    void SaveDump();
    // A button of the page: the worker is joined before the operation.
    void Operation(QPushButton* Button, std::function<void()> Body);

    // Shared with the worker: the dump under the lock, the rest atomic.
    mutable QMutex FLock;
    QByteArray FDump;
    int FLastCode = 0;
    QString FLastDescription;
    std::atomic<int> FReceived{0};
    std::atomic<bool> FStopFlag{false};

    int FCount = 0; // the blocks the register announced
    int FGeneration = 0;
    bool FRunning = false;
    std::unique_ptr<TNotifyThread> FThread;
    std::unique_ptr<TBusyScope> FBusy;

    QComboBox* cbDeviceCode;
    QLineEdit* edtBlockCount;
    QLineEdit* edtBlockNumber;
    QPlainTextEdit* Memo;
    QPushButton* btnLoad;
    QPushButton* btnStop;
    QProgressBar* ProgressBar;
    QLabel* lblReceived;
    QTimer* FTimer;
};
