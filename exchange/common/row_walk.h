// Walking the rows of an exchange file that one run wrote. A transfer appends rows, whose
// keys grow: the rows of a run are those above the highest key before it (HighestKey),
// and a pass such as an encryption treats only them, so an earlier run's rows in the same
// file are left as they were.
//
// Works on the connection it is given, on the calling thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/automation/variant.h"

namespace tarvelin {

// The highest `key` of `table` on `connection`; 0 when the table is empty.
int64_t HighestKey(ado::Connection& connection, std::string_view table, std::string_view key);

// Calls `visit` on each row of the Jet query `sql` (with bound `params`), read whole
// before the first call, so that `visit` may rewrite the rows it is shown.
void ForEachRow(const std::shared_ptr<ado::Connection>& connection, const std::string& sql,
                const std::vector<automation::Variant>& params,
                const std::function<void(ado::Recordset&)>& visit);

}  // namespace tarvelin
