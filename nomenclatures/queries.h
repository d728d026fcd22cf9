// The recordsets that the nomenclature and business-object classes open on this thread's
// shared connection, and the combo-list string that every `GetListaCombo` member answers:
// per row, in query order, the first column as text, "&", the second column (a Null as
// empty text), "|" (also after the last row); the empty string when there is no row.
// Nothing is escaped: an "&" or "|" inside a text is written as it is.
//
// Recordsets are returned open; the caller closes them (or lets them go). Thread: the
// calling thread, on its own shared connection.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/recordset.h"
#include "platform/automation/variant.h"

namespace tarvelin {

// Forward-only, read-only: loads, lists and lookups.
std::shared_ptr<ado::Recordset> OpenReadOnly(std::string_view jetSql,
                                             const std::vector<automation::Variant>& params = {});
// Keyset cursor, optimistic locking: the own row of a Save.
std::shared_ptr<ado::Recordset> OpenForUpdate(std::string_view jetSql,
                                              const std::vector<automation::Variant>& params = {});

// The combo-list string of a two-column query (the recordset's own conversion, in one
// call). A failing query raises the data layer's error unchanged.
std::string ComboList(std::string_view jetSql, const std::vector<automation::Variant>& params = {});

}  // namespace tarvelin
