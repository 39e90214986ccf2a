/*
 * Keeps the wizard's one driver object in a slot that is built on first use and reports driver
 * failure codes as raised errors. It reads and writes the FFD code in whichever table layout model
 * parameter 28 selects, and repeats registration steps and tag sends while the device is busy. The
 * retry clock is a raw pointer that is stored but not owned, so a clock passed to SetRetryClock
 * must outlive the retries that use it.
 */
#include "wizard/controller/driverops.h"
#include "driver/driverslot.h"
#include "protocol/resultcodes.h"
#include "wizard/shell/guard.h"

#include <QMetaType>

namespace {

TDriverSlot<TWizardDriver>& slot()
{
    static TDriverSlot<TWizardDriver> s;
    return s;
}

TClock*& retryClock()
{
    static TClock* c = nullptr;
    return c;
}

int RetryBusy(const std::function<int()>& call)
{
    // A null retry clock falls back to the system clock on every call, so SetRetryClock(nullptr)
    // restores the default.
    return RetryWhileBusy(call, {zelmor::D_BUSYPRINTING, zelmor::D_BUSYBUFFER}, RegistrationRetry, {},
                          retryClock() ? *retryClock() : SystemClock());
}

} // namespace

void TWizardDriver::Check(int Code) const
{
    if (Code != 0)
        RaiseError(QStringLiteral("Ошибка %1, %2").arg(Code).arg(ResultCodeDescription()));
}

void SetDriverFactory(TDriverFactory f) { slot().SetFactory(std::move(f)); }

void quillon::CreateDriver()
{
    TWizardDriver* d = nullptr;
    try {
        // The callback suspends OFD exchange on the new object. A thrown exception becomes the
        // wizard's error with its message, and a null result becomes the plain error below.
        d = slot().Make([](TWizardDriver& made) { made.setOFDExchangeSuspended(true); });
    } catch (...) {
        RaiseError(QStringLiteral("Не удалось загрузить драйвер ФР: %1").arg(CurrentExceptionMessage()));
    }
    if (!d)
        RaiseError(QStringLiteral("Не удалось загрузить драйвер ФР"));
}

void quillon::FreeDriver() { slot().Free(); }

TWizardDriver* quillon::DriverOrNull() { return slot().Get(); }

TWizardDriver& quillon::Driver()
{
    TWizardDriver* d = slot().Get();
    if (!d)
        RaiseError(QStringLiteral("Драйвер ФР не загружен"));
    return *d;
}

void DisconnectDriver()
{
    if (auto* d = DriverOrNull())
        d->Disconnect();
}

TDisconnectGuard::~TDisconnectGuard() { DisconnectDriver(); }

void Check(int code)
{
    // Code 0 returns before Driver() is called, so success never raises, even when no driver
    // object exists.
    if (code != 0)
        Driver().Check(code);
}

bool IsModelFlag28()
{
    auto& d = Driver();
    d.setModelParamNumber(28);
    // Without the parameter the value left from an earlier query must not decide.
    if (d.ReadModelParamValue() != 0)
        return false;
    const QVariant v = d.ModelParamValue();
    // A bool value is used as is. Any other value must convert to exactly 1, so 1 or "1" give
    // true, while 2 or an unconvertible value give false.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    bool ok = false;
    return v.toLongLong(&ok) == 1 && ok;
}

bool UsesFlag28Layout()
{
    // Device metrics are refreshed first; a failure there raises before the flag is read.
    Check(Driver().GetDeviceMetrics());
    return IsModelFlag28();
}

bool IsModel19()
{
    auto& d = Driver();
    Check(d.GetDeviceMetrics());
    return d.UModel() == 19;
}

int ReadFFDCode()
{
    if (UsesFlag28Layout())
        return int(Driver().ReadTableInt(10, 1, 4));
    return int(Driver().ReadTableInt(17, 1, 17));
}

void WriteFFDCode(int code)
{
    auto& d = Driver();
    if (UsesFlag28Layout()) {
        // In this layout code 1 is stored as 0 and other codes are stored unchanged: 1 writes 0, 4
        // writes 4.
        d.WriteTableNumber(10, 1, 29, code == 1 ? 0 : code);
        return;
    }
    d.WriteTableNumber(17, 1, 17, code);
    // The other layout also sets field 3 of the same row to 2 for any positive code.
    if (code > 0)
        d.WriteTableNumber(17, 1, 3, 2);
}

void SendTagStr(int tag, const QString& text)
{
    auto& d = Driver();
    d.SetTag(tag, TDriver::TagTypeString);
    d.setTagValueStr(text);
    SendTagRetry();
}

void SendTagByte(int tag, int value)
{
    auto& d = Driver();
    d.SetTag(tag, TDriver::TagTypeByte);
    d.setTagValueInt(value);
    SendTagRetry();
}

void SetRetryClock(TClock* clock) { retryClock() = clock; }

void BeginRegistrationRetry()
{
    auto& d = Driver();
    Check(RetryBusy([&] { return d.FNBeginRegistrationReport(); }));
}

void BuildRegistrationRetry()
{
    auto& d = Driver();
    Check(RetryBusy([&] { return d.FNBuildRegistrationReport(); }));
}

void BuildReregistrationRetry()
{
    auto& d = Driver();
    Check(RetryBusy([&] { return d.FNBuildReregistrationReport(); }));
}

void SendTagRetry()
{
    auto& d = Driver();
    Check(RetryBusy([&] { return d.FNSendTag(); }));
}
