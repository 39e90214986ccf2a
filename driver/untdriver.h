#pragma once
// The test bench's driver: one process-wide TDriver behind Driver().
#include "driver/driverwrapper.h"

#include <functional>
#include <memory>

// The process-wide driver, created on first use (from any thread, once). A failing creation
// throws std::runtime_error "Ошибка создания объекта драйвера: <message>" and leaves no object,
// so the next call tries again.
TDriver& Driver();
bool DriverExists();
// Frees the object; the next Driver() call creates a new one.
void FreeDriver();

// How Driver() makes the object; an empty function restores the default. Returns the previous one.
using DriverFactory = std::function<std::unique_ptr<TDriver>()>;
DriverFactory SetDriverFactory(DriverFactory Factory);
