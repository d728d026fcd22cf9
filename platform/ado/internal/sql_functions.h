// The SQLite functions that the translated Jet SQL calls, with Jet's rules:
//   jet_cstr, jet_clng, jet_cint, jet_val       conversions (CLng and CInt round half to
//                                              even and refuse text that is no number)
//   jet_left, jet_right, jet_mid, jet_len,      text functions; lengths and positions count
//   jet_ucase, jet_lcase, jet_trim, jet_ltrim,  characters
//   jet_rtrim
//   jet_format                                  Basic's Format (automation/format.h)
//   jet_year, jet_month, jet_day, jet_datediff, dates as automation dates (REAL)
//   jet_dateadd, jet_dateserial, jet_cdate,
//   jet_now, jet_date
//   jet_concat(a, b, ...)                       the & operator: Null is "", numbers print as
//                                              Basic prints them
//   jet_add(a, b)                               the + operator when the operands' types are
//                                              known only from their values
//   jet_intdiv, jet_mod, jet_pow                the \, Mod and ^ operators
//   jet_like(value, pattern)                    Jet's LIKE: * ? # [list] [!list], ignoring case
//   jet_single(value)                           an aggregate that raises "At most one record
//                                              can be returned by this subquery." on a second
//                                              row (the value of a scalar subquery)
// Null in gives Null out, except for jet_concat. A failure ends the statement with Jet's
// text: "Data type mismatch in criteria expression." for text that is no number or date,
// "Overflow", "Invalid use of Null", "Division by zero", "Invalid pattern string.".
// Registered per connection; the functions keep no state between calls, except that
// jet_now and jet_date read the clock (automation/ole_date.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/automation/variant.h"

struct sqlite3;

namespace ado::jet_sql {

void RegisterSqlFunctions(sqlite3* db);

// Registers a caller's scalar function on `db` (see Connection::RegisterFunction): direct
// calls only, owned by the connection until it closes.
using ScalarFunction =
    std::function<automation::Variant(const std::vector<automation::Variant>& arguments)>;
void RegisterScalarFunction(sqlite3* db, const std::string& name, int arguments,
                            ScalarFunction function);

}  // namespace ado::jet_sql
