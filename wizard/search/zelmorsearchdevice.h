#pragma once
// The search on one port with a driver object of its own: each speed of the list in turn until
// the register answers the metrics request. A negative code (no answer) fails the speed; a
// positive one is the register's own error, so it is found with that error shown.
#include "wizard/search/searchdeviceintf.h"
#include "wizard/search/zelmordevice.h"

#include <QMutex>

#include <atomic>
#include <memory>

class TNotifyThread;

class TZelmorSearchDevice : public ISearchDevice {
public:
    TZelmorSearchDevice();
    ~TZelmorSearchDevice() override; // waits for the worker

    void Search() override;
    void Stop() override;
    void Added() override;
    QString GetName() const override;
    QString GetSerial() const override;
    TSearchState GetState() const override;
    TSearchParamsRec GetParams() const override;
    void SetParams(const TSearchParamsRec& params) override;
    QList<int> GetBaudrates() const override { return FBaudrates; }
    // Waits for the worker of the current search, if any.
    void Wait();
    // The speeds tried by the last search, in order.
    QList<int> TriedBaudrates() const;

private:
    void Run();
    void SetText(const QString& text);

    QList<int> FBaudrates;
    std::unique_ptr<TZelmorDevice> FDevice;
    mutable QMutex FLock; // the state, params, name and serial: the worker writes, the page reads
    TSearchParamsRec FParams;
    TSearchState FState;
    QString FName;
    QString FSerial;
    QList<int> FTried;
    std::unique_ptr<TNotifyThread> FThread;
    std::atomic<bool> FCancel{false};
};
