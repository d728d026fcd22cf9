// The per-thread module state of the business-object library: each thread that uses it
// has its own shared connection, last error and registry of live row collections, as
// each apartment had its own module variables. Filled and used by the core services.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ado {
class Connection;
}

namespace com {

struct ThreadState {
    std::shared_ptr<ado::Connection> SharedConnection;
    int32_t LastErrorNumber = 0;
    std::string LastErrorDescription;
    // Identities of the live row collections, kept sorted for bisection.
    std::vector<std::intptr_t> LiveObjects;
};

// This thread's state, created on first use.
ThreadState& CurrentThreadState();

}  // namespace com
