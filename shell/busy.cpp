#include "shell/busy.h"

#include <QCoreApplication>

TShellBusy& TShellBusy::Instance()
{
    static TShellBusy busy;
    return busy;
}

void TShellBusy::Enter()
{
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
