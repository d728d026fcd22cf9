// The errors of the data layer: ADO's own numbers and texts for misuse of a connection
// or recordset, and the mapping of every SQLite failure to an AutomationError numbered
// kProviderError with a Jet-like description (the texts the system searches for, such as
// "duplicate values" and "cannot be deleted", are Jet's sentences). A message raised by
// a trigger with RAISE(ABORT, ...) passes through unchanged: the schema uses those for
// Jet's texts. Thread-safe: pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;

namespace ado {

namespace errors {
inline constexpr int32_t kInvalidArgument = 3001;  // arguments of the wrong type or range
inline constexpr int32_t kNoCurrentRecord = 3021;  // BOF or EOF, or the record was deleted
inline constexpr int32_t kNotAllowed = 3219;       // operation not allowed in this context
inline constexpr int32_t kNotSupported = 3251;     // e.g. writing a read-only recordset
inline constexpr int32_t kItemNotFound = 3265;     // no field or property of that name
inline constexpr int32_t kObjectClosed = 3704;
inline constexpr int32_t kObjectOpen = 3705;
inline constexpr int32_t kInvalidConnection = 3709;  // no usable connection
}  // namespace errors

namespace texts {
inline constexpr std::string_view kDuplicateValues =
    "The changes you requested to the table were not successful because they would create "
    "duplicate values in the index, primary key, or relationship. Change the data in the "
    "field or fields that contain duplicate data, remove the index, or redefine the index to "
    "permit duplicate entries and try again.";
inline constexpr std::string_view kBadAccount = "Not a valid account name or password.";
inline constexpr std::string_view kWorkgroupMissing =
    "The workgroup information file is missing or opened exclusively by another user.";
inline constexpr std::string_view kRowNotFound =
    "Row cannot be located for updating. Some values may have been changed since it was last "
    "read.";
inline constexpr std::string_view kNoTransaction =
    "You tried to commit or rollback a transaction without first beginning a transaction.";
inline constexpr std::string_view kTransactionEnded =
    "The transaction was ended by the database after an earlier error. Roll it back before "
    "going on.";
inline constexpr std::string_view kTransactionLevelsOwn =
    "The transaction and its levels are the connection's own: begin, commit and roll them "
    "back with BeginTrans, CommitTrans and RollbackTrans.";
inline constexpr std::string_view kInsideReadStep =
    "This runs inside a step of a recordset that reads its rows as it moves (a function its "
    "query calls): until that step returns, nothing may write, begin or end a transaction, "
    "attach or detach a file, close the connection, or move or close that recordset, for the "
    "recordset cannot read the rest of its rows from inside its own step.";
}  // namespace texts

// "The record cannot be deleted or changed because table '<T>' includes related records."
std::string CannotDeleteText(std::string_view table);
// "Could not find file '<path>'."
std::string FileNotFoundText(std::string_view path);
// "Unrecognized database format '<path>'."
std::string NotADatabaseText(std::string_view path);

// The standard ADO text of one of ado::errors.
std::string AdoText(int32_t number);
// Raises an ADO error with its standard text.
[[noreturn]] void RaiseAdoError(int32_t number);

// The Jet-like description of the failure `rc` on `db`; `sql` is the statement that
// failed (used to name the table of a refused relationship), may be empty.
std::string SqliteDescription(sqlite3* db, int rc, std::string_view sql = {});
// Raises AutomationError(kProviderError, SqliteDescription(db, rc, sql)).
[[noreturn]] void RaiseSqliteError(sqlite3* db, int rc, std::string_view sql = {});

}  // namespace ado
