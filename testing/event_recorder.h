// Recorder<T>: a subscriber that records every value an event raises, in order.
// Header-only; use on the event's thread.
#pragma once

#include <vector>

namespace test_support {

template <class T>
struct Recorder {
    std::vector<T> seen;
    void operator()(T value) { seen.push_back(value); }
};

}  // namespace test_support
