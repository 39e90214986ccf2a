#pragma once
// The network reachability check of the OFD set-up branch: waits for the device's DHCP address
// (Ethernet) or takes the typed one (RNDIS), then opens a TCP connection of its own to it.
#include "wizard/tasks/workthread.h"

class TCheckLANWorkTask : public TWorkThread {
    Q_OBJECT
public:
    explicit TCheckLANWorkTask(TClock* clock = nullptr, QObject* parent = nullptr);

    int DhcpTimeoutMs = 60000;
    int DhcpPollMs = 50;
    int TcpConnectionTimeoutMs = 10000;

protected:
    void Prepare() override;
    int ItemCount() const override { return 2; }
    void DoExecute() override;
    void Cancel() override;

private:
    bool FIsRNDIS = false;
    QString FIP;
    int FPort = 0;
};
