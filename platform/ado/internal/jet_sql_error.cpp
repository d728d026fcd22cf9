/*
 * Raises Jet's own error descriptions as automation errors numbered kProviderError; the
 * missing-operator form wraps the offending expression text in single quotes.
 */
#include "platform/ado/internal/jet_sql_error.h"

#include "platform/automation/automation_error.h"

namespace ado::jet_sql {

void RaiseJetError(std::string description) {
    automation::RaiseError(automation::errors::kProviderError, description);
}

void RaiseMissingOperator(std::string_view expression) {
    RaiseJetError("Syntax error (missing operator) in query expression '" +
                  std::string(expression) + "'.");
}

}  // namespace ado::jet_sql
