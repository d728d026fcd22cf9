// DataComboList: the list of the grid's DataCombo editor, read once per binding and kept
// without a connection: the names of the query's fields and its rows. The first field is
// the bound identifier, the second the text shown.
// Open runs a query on an SQLite database named by a connection string ("Data Source=
// path;..." or a bare path), read-only; the database is closed before it returns. A
// missing database, a failed query or fewer than two fields raise AutomationError.
// A value type once read; any thread.
#pragma once

#include <string>
#include <vector>

#include "platform/automation/variant.h"

namespace quillet {

struct DataComboList {
    std::vector<std::string> fields;
    std::vector<std::vector<automation::Variant>> rows;

    static DataComboList Open(const std::string& query, const std::string& connection);
};

}  // namespace quillet
