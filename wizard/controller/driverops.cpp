#include "wizard/controller/driverops.h"
#include "wizard/shell/guard.h"
#include "protocol/resultcodes.h"
#include "zelmor/zelmor.h"

#include <QMetaType>

namespace {

std::unique_ptr<zelmor::Zelmor>& driverSlot()
{
    static std::unique_ptr<zelmor::Zelmor> d;
    return d;
}

TDriverFactory& factory()
{
    static TDriverFactory f;
    return f;
}

TClock*& retryClock()
{
    static TClock* c = nullptr;
    return c;
}

TClock& RetryClockOrSystem() { return retryClock() ? *retryClock() : SystemClock(); }

bool isBusy(int code) { return code == zelmor::D_BUSYPRINTING || code == zelmor::D_BUSYBUFFER; }

} // namespace

void SetDriverFactory(TDriverFactory f) { factory() = std::move(f); }

void quillon::CreateDriver()
{
    if (driverSlot())
        return;
    std::unique_ptr<zelmor::Zelmor> d;
    try {
        d = factory() ? factory()() : std::make_unique<zelmor::Zelmor>();
    } catch (...) {
        RaiseError(QStringLiteral("Не удалось загрузить драйвер ФР: %1").arg(CurrentExceptionMessage()));
    }
    if (!d)
        RaiseError(QStringLiteral("Не удалось загрузить драйвер ФР"));
    d->setOFDExchangeSuspended(true);
    driverSlot() = std::move(d);
}

void quillon::FreeDriver() { driverSlot().reset(); }

zelmor::Zelmor* quillon::DriverOrNull() { return driverSlot().get(); }

zelmor::Zelmor& quillon::Driver()
{
    if (!driverSlot())
        RaiseError(QStringLiteral("Драйвер ФР не загружен"));
    return *driverSlot();
}

void DisconnectDriver()
{
    if (auto* d = DriverOrNull())
        d->Disconnect();
}

TDisconnectGuard::~TDisconnectGuard() { DisconnectDriver(); }

void Check(int code)
{
    if (code != 0)
        RaiseError(QStringLiteral("Ошибка %1, %2").arg(code).arg(Driver().ResultCodeDescription()));
}

int TableNumberOf(int table)
{
    int param = 0;
    switch (table) {
    case 18: param = 72; break;
    case 19: param = 73; break;
    case 24: param = 75; break;
    default: return table;
    }
    auto& d = Driver();
    d.setModelParamNumber(param);
    Check(d.ReadModelParamValue());
    return d.ModelParamValue().toInt();
}

namespace {
void select(zelmor::Zelmor& d, int table, int row, int field)
{
    d.setTableNumber(TableNumberOf(table));
    d.setRowNumber(row);
    d.setFieldNumber(field);
}
} // namespace

void WriteTableStr(int table, int row, int field, const QString& text)
{
    auto& d = Driver();
    select(d, table, row, field);
    d.setValueOfFieldString(text);
    Check(d.WriteTable());
}

void WriteTableInt(int table, int row, int field, qint64 value)
{
    auto& d = Driver();
    select(d, table, row, field);
    Check(d.GetFieldStruct());
    if (d.FieldType())
        d.setValueOfFieldString(QString::number(value));
    else
        d.setValueOfFieldInteger(value);
    Check(d.WriteTable());
}

void WriteTableInt1(int table, int field, qint64 value)
{
    auto& d = Driver();
    select(d, table, 1, field);
    d.setValueOfFieldInteger(value);
    Check(d.WriteTable());
}

QString ReadTableStr(int table, int row, int field)
{
    auto& d = Driver();
    select(d, table, row, field);
    Check(d.ReadTable());
    return d.ValueOfFieldString();
}

qint64 ReadTableInt(int table, int row, int field)
{
    auto& d = Driver();
    select(d, table, row, field);
    Check(d.ReadTable());
    return d.ValueOfFieldInteger();
}

QString TryReadTableStr(int table, int row, int field)
{
    auto& d = Driver();
    select(d, table, row, field);
    const int rc = d.ReadTable();
    if (rc == zelmor::D_NOTABLE)
        return {};
    Check(rc);
    return d.ValueOfFieldString();
}

qint64 TryReadTableInt(int table, int row, int field)
{
    auto& d = Driver();
    select(d, table, row, field);
    const int rc = d.ReadTable();
    if (rc == zelmor::D_NOTABLE)
        return 0;
    Check(rc);
    return d.ValueOfFieldInteger();
}

bool IsModelFlag28()
{
    auto& d = Driver();
    d.setModelParamNumber(28);
    // Without the parameter the value left from an earlier query must not decide.
    if (d.ReadModelParamValue() != 0)
        return false;
    const QVariant v = d.ModelParamValue();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    bool ok = false;
    return v.toLongLong(&ok) == 1 && ok;
}

bool UsesFlag28Layout()
{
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
        return int(ReadTableInt(10, 1, 4));
    return int(ReadTableInt(17, 1, 17));
}

void WriteFFDCode(int code)
{
    if (UsesFlag28Layout()) {
        WriteTableInt(10, 1, 29, code == 1 ? 0 : code);
        return;
    }
    WriteTableInt(17, 1, 17, code);
    if (code > 0)
        WriteTableInt(17, 1, 3, 2);
}

void SendTagStr(int tag, const QString& text)
{
    auto& d = Driver();
    d.setTagNumber(tag);
    d.setTagValueStr(text);
    d.setTagType(7);
    SendTagRetry();
}

void SendTagByte(int tag, int value)
{
    auto& d = Driver();
    d.setTagNumber(tag);
    d.setTagValueInt(value);
    d.setTagType(0);
    SendTagRetry();
}

void SetRetryClock(TClock* clock) { retryClock() = clock; }

int RetryWhileBusy(const std::function<int()>& call, TClock& clock, int boundMs)
{
    const qint64 start = clock.Ticks();
    int rc = call();
    while (isBusy(rc) && clock.Ticks() - start < boundMs) {
        clock.Sleep(RetryPauseMs);
        rc = call();
    }
    return rc;
}

void BeginRegistrationRetry()
{
    auto& d = Driver();
    Check(RetryWhileBusy([&] { return d.FNBeginRegistrationReport(); }, RetryClockOrSystem()));
}

void BuildRegistrationRetry()
{
    auto& d = Driver();
    Check(RetryWhileBusy([&] { return d.FNBuildRegistrationReport(); }, RetryClockOrSystem()));
}

void BuildReregistrationRetry()
{
    auto& d = Driver();
    Check(RetryWhileBusy([&] { return d.FNBuildReregistrationReport(); }, RetryClockOrSystem()));
}

void SendTagRetry()
{
    auto& d = Driver();
    Check(RetryWhileBusy([&] { return d.FNSendTag(); }, RetryClockOrSystem()));
}
