/*
 * Holds the one driver in a function-local slot that makes it on demand. Driver() wraps every
 * creation failure, including a slot that returns null, in one error carrying a Russian prefix.
 */
#include "driver/untdriver.h"
#include "driver/driverslot.h"

#include <stdexcept>

namespace {
TDriverSlot<TDriver>& slot()
{
    static TDriverSlot<TDriver> s;
    return s;
}
} // namespace

TDriver& Driver()
{
    try {
        // A null object from Make is thrown as an error too, so the catch below gives it the same
        // prefix as a failing factory.
        if (TDriver* d = slot().Make())
            return *d;
        throw std::runtime_error("нет объекта");
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Ошибка создания объекта драйвера: ") + e.what());
    }
}

bool DriverExists() { return slot().Get() != nullptr; }

void FreeDriver() { slot().Free(); }

DriverFactory SetDriverFactory(DriverFactory Factory) { return slot().SetFactory(std::move(Factory)); }
