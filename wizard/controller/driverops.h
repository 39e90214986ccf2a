#pragma once
// The wizard's one driver object and the small driver operations every page uses. Driver
// errors become exceptions "Ошибка <code>, <description>".
#include "wizard/tasks/clock.h"

#include <QString>

#include <functional>
#include <memory>

namespace zelmor {
class Zelmor;
}

// Makes the driver object; throws (or returns null) when the driver cannot be loaded. Tests
// replace it; an empty factory restores the real one.
using TDriverFactory = std::function<std::unique_ptr<zelmor::Zelmor>()>;
void SetDriverFactory(TDriverFactory factory);

// The test bench's driver accessor has the same names: a namespace of their own lets both
// programs' pages live in one process.
namespace quillon {
// Creates the driver object when there is none and suspends its OFD exchange; raises when it
// cannot be created.
void CreateDriver();
void FreeDriver();
zelmor::Zelmor* DriverOrNull();
// The driver object; raises "Драйвер ФР не загружен" when there is none.
zelmor::Zelmor& Driver();
} // namespace quillon
using quillon::CreateDriver;
using quillon::Driver;
using quillon::DriverOrNull;
using quillon::FreeDriver;

// Non-zero: raises "Ошибка <code>, <ResultCodeDescription>".
void Check(int code);

// Logical tables 18, 19 and 24 live where model parameters 72, 73 and 75 say.
int TableNumberOf(int table);
void WriteTableStr(int table, int row, int field, const QString& text);
// Writes decimal text when the field is a string field.
void WriteTableInt(int table, int row, int field, qint64 value);
void WriteTableInt1(int table, int field, qint64 value);
QString ReadTableStr(int table, int row, int field);
qint64 ReadTableInt(int table, int row, int field);
// 93 (no such table or field on this model) gives "" / 0.
QString TryReadTableStr(int table, int row, int field);
qint64 TryReadTableInt(int table, int row, int field);

// Model parameter 28; a failed read means false.
bool IsModelFlag28();
bool UsesFlag28Layout();
bool IsModel19();
int ReadFFDCode();
void WriteFFDCode(int code);

void SendTagStr(int tag, const QString& text);
void SendTagByte(int tag, int value);

// Calls again while the device answers busy (80 or 75), pausing between the calls, for at most
// boundMs; returns the last code.
constexpr int RetryPauseMs = 50;
constexpr int RetryBoundMs = 30000;
int RetryWhileBusy(const std::function<int()>& call, TClock& clock = SystemClock(), int boundMs = RetryBoundMs);
// The clock the retrying wrappers use (tests).
void SetRetryClock(TClock* clock);

void BeginRegistrationRetry();
void BuildRegistrationRetry();
void BuildReregistrationRetry();
void SendTagRetry();

// Disconnects the wizard's driver object when the scope ends, also on an exception.
class TDisconnectGuard {
public:
    TDisconnectGuard() = default;
    ~TDisconnectGuard();
    TDisconnectGuard(const TDisconnectGuard&) = delete;
    TDisconnectGuard& operator=(const TDisconnectGuard&) = delete;
};
void DisconnectDriver(); // when there is a driver object
