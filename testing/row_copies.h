// Many rows in a test database at once, for tests whose point needs volume (the engine
// writing pages before a commit): copies of one row made by a single statement.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ado/connection.h"

namespace test_support {

// Adds `count` copies of the row of `table` whose `key` is 1, keyed 2 to count + 1. Each
// of `overrides` gives a column and the SQL expression of its value instead, over `i`,
// the copy's key (e.g. {"CazID", "'{C' || i || '}'"}).
void AddCopiesOfFirstRow(ado::Connection& connection, const std::string& table,
                         const std::string& key, int count,
                         const std::vector<std::pair<std::string, std::string>>& overrides);

}  // namespace test_support
