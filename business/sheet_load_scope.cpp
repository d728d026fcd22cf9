/*
 * Keeps a per-thread chain of active sheet loads, each scope linking to the one it hides, so a
 * Null read error can name the innermost sheet.
 */
#include "business/sheet_load_scope.h"

#include <string>

#include "platform/automation/automation_error.h"

namespace tarvelin {

namespace {

// Innermost scope of this thread; null outside any load.
thread_local SheetLoadScope* current = nullptr;

}  // namespace

SheetLoadScope::SheetLoadScope(int32_t IdPacientFisa) : sheet_(IdPacientFisa), outer_(current) {
    current = this;
}

SheetLoadScope::~SheetLoadScope() {
    // Restores the hidden scope, so scopes must end in the reverse order of their creation.
    current = outer_;
}

void SheetLoadScope::NameNullColumn(std::string_view table, std::string_view column) {
    if (!current) return;
    automation::RaiseError(automation::errors::kInvalidUseOfNull,
                           "Invalid use of Null: " + std::string(table) + "." +
                               std::string(column) + ", IdPacientFisa " +
                               std::to_string(current->sheet_));
}

}  // namespace tarvelin
