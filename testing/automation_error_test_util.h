// The automation error a call raises, for tests that expect one. Header-only: needs
// nothing but the platform's error type. Thread: the calling thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/automation/automation_error.h"

namespace test_support {

// The error number and description a call raises; {0, ""} when it raises nothing.
struct Raised {
    int32_t number = 0;
    std::string description;
};

template <class F>
Raised RaisedBy(F&& f) {
    try {
        f();
    } catch (const automation::AutomationError& e) {
        return {e.Number(), e.Description()};
    }
    return {};
}

// The error number a call raises; 0 when it raises nothing.
template <class F>
int32_t ErrorNumberOf(F&& f) {
    return RaisedBy(f).number;
}

}  // namespace test_support
