// The rows an import takes from an exchange file, read whole: the selected sheets as
// value rows, and child rows grouped by case identifier, compared as the file compares it
// (ignoring the case of ASCII letters; a Null identifier matches nothing).
//
// Depends on the platform layer alone (the file readers' fuzzers build it). Use on one
// thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/connection.h"
#include "platform/automation/variant.h"

namespace tarvelin {

using FileRow = std::vector<automation::Variant>;
// Child rows by case identifier, each group in the file's row order.
using CaseGroups = std::map<std::string, std::vector<FileRow>>;

// Every row of the Jet query `sql` (with bound `params`), each value copied.
std::vector<FileRow> ReadFileRows(const std::shared_ptr<ado::Connection>& source,
                                  const std::string& sql,
                                  const std::vector<automation::Variant>& params);
// The rows of `sql`, grouped by their first column, the case identifier.
CaseGroups ReadCaseGroups(const std::shared_ptr<ado::Connection>& source, const std::string& sql,
                          const std::vector<automation::Variant>& params);
// The rows of case `CazID`; none for a Null or unknown one.
const std::vector<FileRow>& RowsOfCase(const CaseGroups& groups, const automation::Variant& CazID);

// "a.C1, a.C2, ..." for the sheet columns of a reader.
std::string SheetSelectList(const std::vector<std::string_view>& columns);
// The value of `column` in a sheet row read with `columns`; raises 3265 for another name.
const automation::Variant& SheetColumnValue(const std::vector<std::string_view>& columns,
                                            const FileRow& row, std::string_view column);

}  // namespace tarvelin
