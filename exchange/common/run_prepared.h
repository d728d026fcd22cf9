// Runs a prepared statement with its values to the end (an INSERT, UPDATE or DELETE of
// an exchange run that repeats it per row). The statement is reset first, since a failed
// step leaves it unreset, and again after.
//
// On the statement's connection's thread.
#pragma once

#include <vector>

#include "platform/ado/statement.h"
#include "platform/automation/variant.h"

namespace tarvelin {

void RunPrepared(ado::Statement& statement, const std::vector<automation::Variant>& values);

}  // namespace tarvelin
