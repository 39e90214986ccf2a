#pragma once
// The wizard's one driver object and the few driver operations of its own. Table, tag and model
// parameter helpers are the shared ones of TDriver; in the wizard their errors are exceptions
// "Ошибка <code>, <description>".
#include "driver/driverwrapper.h"
#include "driver/retry.h"

#include <functional>
#include <memory>

// The wizard's driver: the shared wrapper whose Check raises the wizard's error text.
class TWizardDriver : public TDriver {
public:
    // Non-zero: raises "Ошибка <code>, <ResultCodeDescription>".
    void Check(int Code) const override;
};

// Makes the driver object; throws (or returns null) when the driver cannot be loaded. Tests
// replace it; an empty factory restores the real one.
using TDriverFactory = std::function<std::unique_ptr<TWizardDriver>()>;
void SetDriverFactory(TDriverFactory factory);

// The test bench's driver accessor has the same names: a namespace of their own lets both
// programs' pages live in one process.
namespace quillon {
// Creates the driver object when there is none and suspends its OFD exchange; raises when it
// cannot be created.
void CreateDriver();
void FreeDriver();
TWizardDriver* DriverOrNull();
// The driver object; raises "Драйвер ФР не загружен" when there is none.
TWizardDriver& Driver();
} // namespace quillon
using quillon::CreateDriver;
using quillon::Driver;
using quillon::DriverOrNull;
using quillon::FreeDriver;

// Driver().Check(code); code 0 needs no driver object.
void Check(int code);

// Model parameter 28; a failed read means false.
bool IsModelFlag28();
bool UsesFlag28Layout();
bool IsModel19();
int ReadFFDCode();
void WriteFFDCode(int code);

// Sent with SendTagRetry.
void SendTagStr(int tag, const QString& text);
void SendTagByte(int tag, int value);

// The registration steps are called again while the device answers busy (80 or 75), 50 ms
// apart, for at most 30 s; then the last code goes to Check.
inline constexpr TRetryPolicy RegistrationRetry{0, 30000, 50};
// The clock those retries run on (tests); null: the system's.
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
