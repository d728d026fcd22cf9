// How the exchange runs report a failure: the stage the run had reached is named before
// the failure's own description and a closing line ("nothing will be exported/imported")
// follows it; a transfer refused by a unique index of the file gets its run's own text.
// Shared by the exports and imports of both sheet kinds; the texts stay with each run.
//
// Call the Raise functions inside a catch block only (they take the error in flight).
// Runs on the calling thread; LastErrorNumber/LastErrorDescription are per thread.
#pragma once

#include <string_view>

#include "platform/ado/connection.h"

namespace tarvelin {

inline constexpr std::string_view kNothingExported = "Nu se va exporta nimic.";
inline constexpr std::string_view kNothingImported = "Nu se va importa nimic.";

// Keeps the error in flight in LastErrorNumber and, with `stageText` directly before its
// description, in LastErrorDescription; raises the same number with that description,
// CR LF and `closing`.
[[noreturn]] void RaiseStagedFailure(std::string_view stageText, std::string_view closing);

// Rolls back the transfer transaction on `connection`. A row refused by a unique index of
// the file (a description holding "duplicate values") raises the same number with
// `duplicateText`; any other failure passes on unchanged.
[[noreturn]] void RaiseTransferFailure(ado::Connection& connection, std::string_view duplicateText);

// Rolls back the transaction on `connection`; a transaction that the engine already ended
// leaves nothing to roll back.
void RollbackQuietly(ado::Connection& connection) noexcept;

// A run inside a caller's transaction that the database ends (ado::Connection) stops at
// once: nothing it wrote in that transaction stays, so it commits nothing more, reports no
// success, and leaves the caller's levels to the caller's RollbackTrans. The failure it
// stops with says so: `description`, followed by CR LF and the ended-transaction text when
// the transaction open on `connection` is ended and the description does not hold that
// text yet.
std::string NoteTransactionEnded(ado::Connection& connection, std::string description);
// RaiseStagedFailure, the error's description noted as above.
[[noreturn]] void RaiseStagedFailure(std::string_view stageText, std::string_view closing,
                                     ado::Connection& connection);

}  // namespace tarvelin
