// The per-thread module state of the business-object library: each thread that uses it
// has its own shared connection, last error and registry of live row collections, as
// each apartment had its own module variables. Filled and used by the core services.
#pragma once

#include <cstddef>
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
    // Identities of the live row collections, kept sorted for bisection. A removed one
    // stays in place, marked in LiveObjectsRemoved, until the registry is next read: a list
    // destroyed at once removes thousands in a row, each of which would move the rest.
    std::vector<std::intptr_t> LiveObjects;
    std::vector<bool> LiveObjectsRemoved;  // empty, or one mark per identity
    size_t LiveObjectsRemovedCount = 0;
};

// This thread's state, created on first use.
ThreadState& CurrentThreadState();

}  // namespace com
