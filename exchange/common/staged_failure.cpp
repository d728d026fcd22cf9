/*
 * Turns the error caught in the current catch block into the run's report. RaiseStaged stores the
 * stage-prefixed description as the per-thread last error, then raises it again with the closing
 * line. The connection overload first notes an ended transaction. RaiseTransferFailure rolls back,
 * then chooses between the run's duplicate text and a rethrow.
 */
#include "exchange/common/staged_failure.h"

#include <string>
#include <utility>

#include "core/error_handler.h"
#include "core/global_bl.h"
#include "platform/ado/provider_error.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

namespace {

[[noreturn]] void RaiseStaged(int32_t number, std::string_view stageText,
                              const std::string& description, std::string_view closing) {
    // The stored description has no closing line; only the raised one adds it after CR LF.
    SetLastError(number, std::string(stageText) + description);
    automation::RaiseError(number, LastErrorDescription() + "\r\n" + std::string(closing));
}

}  // namespace

void RaiseStagedFailure(std::string_view stageText, std::string_view closing) {
    const CaughtError error = CurrentError();
    RaiseStaged(error.number, stageText, error.description, closing);
}

void RaiseStagedFailure(std::string_view stageText, std::string_view closing,
                        ado::Connection& connection) {
    CaughtError error = CurrentError();
    RaiseStaged(error.number, stageText,
                NoteTransactionEnded(connection, std::move(error.description)), closing);
}

std::string NoteTransactionEnded(ado::Connection& connection, std::string description) {
    // The substring check keeps the note from appearing twice when the description already carries
    // it.
    if (connection.TransactionEnded() &&
        description.find(ado::texts::kTransactionEnded) == std::string::npos)
        description.append("\r\n").append(ado::texts::kTransactionEnded);
    return description;
}

void RaiseTransferFailure(ado::Connection& connection, std::string_view duplicateText) {
    CaughtError error = CurrentError();
    // The rollback comes first, so in both outcomes the file keeps none of the transfer's rows.
    RollbackQuietly(connection);
    if (error.description.find("duplicate values") != std::string::npos)
        automation::RaiseError(error.number, std::string(duplicateText));
    // The bare throw rethrows the original exception, which is why this must be called inside the
    // catch block.
    throw;
}

void RollbackQuietly(ado::Connection& connection) noexcept {
    try {
        connection.RollbackTrans();
    } catch (...) {
        // Nothing was left to roll back.
    }
}

}  // namespace tarvelin
