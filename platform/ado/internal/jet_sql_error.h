// How the translator reports a statement it cannot read: an AutomationError numbered
// kProviderError with Jet's own description ("Syntax error in FROM clause.").
// Thread-safe: pure functions.
#pragma once

#include <string>
#include <string_view>

namespace ado::jet_sql {

[[noreturn]] void RaiseJetError(std::string description);

// "Syntax error (missing operator) in query expression '<expression>'."
[[noreturn]] void RaiseMissingOperator(std::string_view expression);

}  // namespace ado::jet_sql
