// DataComboList: the list of the grid's DataCombo editor, read once per binding and kept
// without a connection: the names of the query's fields and its rows. The first field is
// the bound identifier, the second the text shown.
// Open runs a Jet SQL query on the database of a Jet connection string (the data layer's
// connection: Data Source, accounts, workgroup file) and closes that connection before
// it returns. A database that cannot be opened, a failed query or fewer than two fields
// raise AutomationError.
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
