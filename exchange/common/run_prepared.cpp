/*
 * Executes a prepared statement once per call, stepping through and discarding any rows it yields.
 */
#include "exchange/common/run_prepared.h"

namespace tarvelin {

void RunPrepared(ado::Statement& statement, const std::vector<automation::Variant>& values) {
    statement.Reset();
    statement.BindAll(values);
    while (statement.Step()) {
    }
    statement.Reset();
}

}  // namespace tarvelin
