/*
 * Checks that the device answers over the network before set-up continues. Prepare runs on the
 * owner's thread and copies the RNDIS flag, address and port out of the controller. DoExecute then
 * runs on the worker: it either uses that copy or reads the device's own address and port from its
 * tables. When the first table read gives 0, it first waits for a status value of 10. It then
 * opens a fresh connection object to that address and turns a nonzero status result into an error.
 */
#include "wizard/tasks/checklantask.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/shell/guard.h"
#include "zelmor/zelmor.h"

#include <memory>

TCheckLANWorkTask::TCheckLANWorkTask(TClock* clock, QObject* parent) : TWorkThread(clock, parent) {}

void TCheckLANWorkTask::Prepare()
{
    // The worker must not read the controller while the pages change it.
    const TController& c = Controller();
    FIsRNDIS = c.IsRNDIS;
    FIP = c.IP;
    FPort = c.TCPPort;
}

void TCheckLANWorkTask::Cancel()
{
    State().MarkUserCancelled();
    TWorkThread::Cancel();
}

void TCheckLANWorkTask::DoExecute()
{
    TTaskState& state = State();
    QString address;
    int port = 0;
    {
        // The guard's scope is only this block, so it ends after the table reads and before the
        // separate TCP connection below is opened.
        TDisconnectGuard disconnect;
        TDriver& d = Driver();
        if (FIsRNDIS) {
            address = FIP;
            port = FPort;
        } else {
            if (d.ReadTableInt(16, 1, 1) == 0) {
                state.SetText(QStringLiteral("Ожидание получения IP адреса..."));
                const qint64 begin = Clock().Ticks();
                qint64 status = 0;
                // Each pass checks the stop flag, so a Stop ends the wait within one poll
                // interval. With the defaults of 60000 ms and 50 ms, that is at most about 1200
                // polls. Using qAbs also ends the wait if the ticks jump backwards by more than
                // the timeout.
                for (;;) {
                    status = d.ReadTableInt(16, 1, 2);
                    state.CheckStopFlag();
                    if (status == 10 || qAbs(Clock().Ticks() - begin) > DhcpTimeoutMs)
                        break;
                    Clock().Sleep(DhcpPollMs);
                }
                if (status != 10)
                    RaiseError(QStringLiteral("Не удается получить IP по DHCP %1").arg(status));
            }
            state.StepProgress(1);
            address = QStringLiteral("%1.%2.%3.%4")
                          .arg(d.ReadTableInt(16, 1, 3))
                          .arg(d.ReadTableInt(16, 1, 4))
                          .arg(d.ReadTableInt(16, 1, 5))
                          .arg(d.ReadTableInt(16, 1, 6));
            port = int(d.ReadTableInt(21, 1, 4));
        }
        state.SetText(QStringLiteral("Подключение по сети... %1: %2").arg(address).arg(port));
    }

    auto tcp = std::make_unique<zelmor::Zelmor>();
    tcp->setConnectionType(6);
    tcp->setUseIPAddress(false); // the address goes in ComputerName
    tcp->setComputerName(address);
    tcp->setTCPPort(port);
    tcp->setTCPConnectionTimeout(TcpConnectionTimeoutMs);
    // The result code and its description are both read before Disconnect and reset, so the error
    // text below is still available after the object is gone.
    const int rc = tcp->GetECRStatus();
    const QString description = tcp->ResultCodeDescription();
    tcp->Disconnect();
    tcp.reset();
    if (rc != 0)
        RaiseError(QStringLiteral("Ошибка подключения к : %1:%2, %3 \nПроверьте настройки сети").arg(address).arg(port).arg(description));
    state.StepProgress(1);
    state.SetSuccessText(QStringLiteral("Связь успешно установлена: %1:%2\nНажмите \"Далее\"").arg(address).arg(port));
    state.Success();
}
