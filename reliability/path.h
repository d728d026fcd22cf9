// Path: one kind of work that the reliability harness repeats in a child process and
// checks from outside: saving hospitals with their wards, creating database files, and
// (as they land) saving sheets, exporting, importing, grouping, taking over and
// summarising. A path is a table of three functions over numbered steps; the registry
// (paths.cpp) lists every path, and both the child program and the kill test find them
// there by name.
//
// A step is one unit that the system commits whole (one Save, one file): the child writes
// "begin N" before step N and "done N" once it has returned, so that after a kill the
// driver knows which steps were acknowledged and which one was in flight.
//
// Plain data; the functions run on the calling thread.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "reliability/workspace.h"

namespace reliability {

// What the driver knows after one or more kills: steps before `next` are either done
// (acknowledged) or uncertain (in flight at a kill); no step from `next` on has begun.
struct Progress {
    std::set<int64_t> done;
    std::set<int64_t> uncertain;
    int64_t next = 0;
};

struct Path {
    std::string name;
    // Runs once in the driver, after the workspace is made (may be empty).
    std::function<void(const Workspace&)> prepare;
    // Runs step n in the child, on this thread's logged-in shared connection; raises on
    // failure. Steps run in order from any n, after a kill from where the last one began.
    std::function<void(const Workspace&, int64_t n)> step;
    // Checks in the driver after a kill that every done step is wholly there, every
    // uncertain one wholly there or wholly absent, and nothing else; answers the
    // problems found (empty when all is well). The harness itself checks the database's
    // integrity and foreign keys and that no temporary file is left.
    std::function<std::vector<std::string>(const Workspace&, const Progress&)> check;
};

// Every registered path, in the order of the registry.
const std::vector<Path>& Paths();
// The path of that name; nullptr when none.
const Path* FindPath(const std::string& name);

// The paths, one per file, that the registry lists.
Path HospitalsPath();
Path CreationPath();
Path SummariesPath();
Path SheetsPath();
Path TakeOverPath();
Path JetConversionPath();
Path GroupingPath();
Path DaycasePath();
Path ExchangePath();
Path DaycaseExchangePath();

}  // namespace reliability
