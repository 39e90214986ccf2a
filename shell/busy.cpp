/*
 * Holds the shell-wide busy depth and stop flag, the responsive loop helpers that poll them, and
 * the stop-button bracket. TBusyScope objects nest, and only the outermost entry and exit emit
 * BusyChanged.
 */
#include "shell/busy.h"
#include "driver/uibusy.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

TShellBusy& TShellBusy::Instance()
{
    static TShellBusy busy;
    return busy;
}

void TShellBusy::Enter()
{
    // The stop flag is cleared on the first entry and again at the last exit, so a stop request
    // never carries over into the next operation.
    if (FDepth++ == 0) {
        FStop = false;
        Q_EMIT BusyChanged(true);
    }
}

void TShellBusy::Leave()
{
    if (--FDepth == 0) {
        FStop = false;
        Q_EMIT BusyChanged(false);
    }
}

TLongLoop::TLongLoop() = default;
TLongLoop::~TLongLoop() = default;

bool TLongLoop::Step()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !TShellBusy::Instance().StopRequested();
}

TStopButtonScope::TStopButtonScope(QAbstractButton* Button, bool EnableNow) : FButton(Button)
{
    // The one button that takes clicks while the program is busy.
    TUiBusy::SetStopButton(Button);
    if (EnableNow)
        Enable();
}

TStopButtonScope::~TStopButtonScope() { FButton->setEnabled(false); }

void TStopButtonScope::Enable() { FButton->setEnabled(true); }

bool WaitResponsive(int DelayMs)
{
    // A negative delay becomes zero, and the do-while still runs once, so pending events are
    // processed and a stop request is seen even without a pause.
    QDeadlineTimer deadline(qMax(0, DelayMs));
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (TShellBusy::Instance().StopRequested())
            return false;
        if (!deadline.hasExpired())
            QThread::msleep(unsigned(qMin<qint64>(5, deadline.remainingTime())));
    } while (!deadline.hasExpired());
    return !TShellBusy::Instance().StopRequested();
}
