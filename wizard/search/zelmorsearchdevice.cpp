/*
 * Searches one COM port for a register on a TNotifyThread, trying each speed of FBaudrates in
 * order until one answers. Run writes the state, name, serial, tried speeds and found speed under
 * FLock, and each getter copies them under the same lock, so the page can poll from its own
 * thread. Search waits for an earlier run, clears the state and the cancel flag, then starts Run.
 * Stop only sets the flag, which Run checks before each speed and after each failure.
 */
#include "wizard/search/zelmorsearchdevice.h"
#include "driver/logfile.h"
#include "shell/notifythread.h"
#include "wizard/search/baudrate.h"
#include "wizard/shell/guard.h"
#include "protocol/resultcodes.h"

#include <QMutexLocker>

namespace {
const QString Cancelled = QStringLiteral("Поиск отменен");
const QString NotFound = QStringLiteral("Не найдено");
} // namespace

TZelmorSearchDevice::TZelmorSearchDevice()
    : FBaudrates{115200, 4800, 230400, 460800, 921600, 57600, 19200, 9600, 38400}, FDevice(std::make_unique<TZelmorDevice>())
{
    FDevice->setOFDExchangeSuspended(true);
    FParams.Timeout = 600;
}

TZelmorSearchDevice::~TZelmorSearchDevice()
{
    FCancel = true;
    // Cancelling first makes a running search give up at its next check instead of trying the
    // remaining speeds; the device is disconnected only once the thread no longer uses it.
    FThread.reset(); // waits
    FDevice->Disconnect();
}

void TZelmorSearchDevice::SetParams(const TSearchParamsRec& params)
{
    {
        QMutexLocker lock(&FLock);
        FParams = params;
    }
    FDevice->Disconnect();
    FDevice->setPortNumber(params.PortNumber);
    FDevice->setTimeout(params.Timeout);
    FDevice->setConnectionType(0);
    FDevice->setProtocolType(0);
}

TSearchParamsRec TZelmorSearchDevice::GetParams() const
{
    QMutexLocker lock(&FLock);
    return FParams;
}

TSearchState TZelmorSearchDevice::GetState() const
{
    QMutexLocker lock(&FLock);
    return FState;
}

QString TZelmorSearchDevice::GetName() const
{
    QMutexLocker lock(&FLock);
    return FName;
}

QString TZelmorSearchDevice::GetSerial() const
{
    QMutexLocker lock(&FLock);
    return FSerial;
}

QList<int> TZelmorSearchDevice::TriedBaudrates() const
{
    QMutexLocker lock(&FLock);
    return FTried;
}

void TZelmorSearchDevice::Added()
{
    QMutexLocker lock(&FLock);
    FState.Added = true;
}

void TZelmorSearchDevice::Stop() { FCancel = true; }

void TZelmorSearchDevice::Wait()
{
    if (FThread)
        FThread->wait();
}

void TZelmorSearchDevice::Search()
{
    FThread.reset(); // waits for the previous search
    // Reset here, on the caller's thread: a Stop right after Search is never lost.
    FCancel = false;
    {
        QMutexLocker lock(&FLock);
        FState = TSearchState();
        FTried.clear();
    }
    FThread = TNotifyThread::Create([this] { Run(); });
    FThread->start();
}

void TZelmorSearchDevice::SetText(const QString& text)
{
    QMutexLocker lock(&FLock);
    FState.Text = text;
}

void TZelmorSearchDevice::Run()
{
    TZelmorDevice& d = *FDevice;
    // The port is read once, so parameters set while a search runs do not change the port it
    // tries.
    const int port = GetParams().PortNumber;
    // It is not cleared between speeds: a busy port at 115200 followed by silence at every other
    // speed still ends with the busy error.
    QString lastError; // a failure worth showing instead of "Не найдено" (the port cannot be had)
    for (int i = 0; i < FBaudrates.size(); ++i) {
        const int rate = FBaudrates.at(i);
        const bool last = i == FBaudrates.size() - 1;
        try {
            if (FCancel)
                throw ESilentAbort(Cancelled);
            SetText(QStringLiteral("Поиск: %1").arg(rate));
            {
                QMutexLocker lock(&FLock);
                FTried.append(rate);
            }
            d.Disconnect();
            d.setConnectionType(0);
            d.setProtocolType(0);
            d.setComNumber(port);
            d.setTimeout(1000);
            d.setSearchTimeout(600);
            d.setMaxCommandSendCount(1);
            d.setMaxAnswerReadCount(1);
            d.setBaudRate(TZelmorBaudrate::BaudrateToCode(rate));

            // A failed lock goes through Check, which raises, so the outer handler disconnects and
            // moves on to the next speed.
            const int lockCode = d.LockPort();
            if (lockCode != 0) {
                lastError = QStringLiteral("%1, %2").arg(lockCode).arg(d.ResultCodeDescription());
                d.Check(lockCode);
            }
            int metrics = 0;
            QString metricsDescription;
            QString serial;
            QString description;
            int model = 0;
            try {
                metrics = d.GetDeviceMetrics();
                GlobalLogger().Debug(QStringLiteral("COM%1, %2: %3, %4").arg(port).arg(rate).arg(metrics).arg(d.ResultCodeDescription()));
                // A negative result means no register answered at this speed; only the busy-port
                // and open-port codes are remembered.
                if (metrics < 0) {
                    if (metrics == zelmor::E_PORTBUSY || metrics == zelmor::E_PORTOPEN)
                        lastError = QStringLiteral("%1, %2").arg(metrics).arg(d.ResultCodeDescription());
                    throw ESilentAbort(NotFound);
                }
                metricsDescription = d.ResultCodeDescription();
                model = d.UModel();
                description = d.UDescription().trimmed();
                // When reading the serial number fails, the error description takes the serial's
                // place.
                serial = d.ReadSerialNumber() == 0 ? d.SerialNumber() : d.ResultCodeDescription();
            } catch (...) {
                // The port lock is released on every way out of the probe before the exception
                // goes on.
                d.UnlockPort();
                throw;
            }
            d.UnlockPort();

            QString text = QStringLiteral("%1, COM%2, %3, ЗН: %4").arg(description).arg(port).arg(rate).arg(serial.trimmed());
            if (metrics > 0)
                text += QStringLiteral(": %1, %2").arg(metrics).arg(metricsDescription);
            {
                // All results change in one locked block, so a reader that sees Finished also
                // finds the name, serial and speed set.
                QMutexLocker lock(&FLock);
                FName = description;
                FSerial = serial.trimmed();
                FParams.Baudrate = rate;
                FState.DeviceID = model;
                FState.Text = text;
                FState.Succeded = true;
                FState.Finished = true;
            }
            d.Disconnect();
            return;
        } catch (...) {
            d.Disconnect();
            // Any other failure falls through to the next speed. The last speed or a cancel ends
            // the search without success, and a cancel takes precedence over the remembered error.
            if (last || FCancel) {
                QMutexLocker lock(&FLock);
                FState.Finished = true;
                FState.Succeded = false;
                FState.Text = FCancel ? Cancelled : lastError.isEmpty() ? NotFound : lastError;
                return;
            }
        }
    }
}
