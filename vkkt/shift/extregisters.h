#pragma once
// The extended cash registers (4096..4522): the shift's sums by department and payment type,
// the FN's counters of the shift and since the FN was new, and the shift's cash operations.
// Some of them hold a count, not an amount (a whole number of units).
#include "protocol/currency.h"

#include <QString>

namespace vkkt {

class ShiftModel;
struct FnCounters;

constexpr int FirstExtendedRegister = 4096;
constexpr int LastExtendedRegister = 4522;

bool isExtendedRegister(int n);
// Registers that hold a count.
bool isCountRegister(int n);
QString extendedRegisterName(int n);
// shift and total are the FN's counters (none without an FN: those registers read 0).
zelmor::Currency extendedRegister(int n, const ShiftModel& s, const FnCounters* shift, const FnCounters* total);

} // namespace vkkt
