#pragma once
// The silent abort: ends the current operation without a message box. The page framework
// catches it; the result line already shows the driver's code and description.
#include <exception>

struct EAbort : std::exception {
    const char* what() const noexcept override { return "Operation aborted"; }
};
