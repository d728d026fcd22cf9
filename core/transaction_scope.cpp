#include "core/transaction_scope.h"

#include "core/global_bl.h"
#include "platform/ado/connection.h"

namespace tarvelin {

TransactionScope::TransactionScope(bool begin) : TransactionScope(SharedConnection(), begin) {}

TransactionScope::TransactionScope(std::shared_ptr<ado::Connection> connection, bool begin)
    : connection_(std::move(connection)) {
    if (!begin) return;
    connection_->BeginTrans();
    began_ = true;
}

TransactionScope::~TransactionScope() {
    Rollback();
}

void TransactionScope::Commit() {
    if (!began_) return;
    connection_->CommitTrans();
    began_ = false;
}

void TransactionScope::Rollback() noexcept {
    if (!began_) return;
    began_ = false;
    try {
        connection_->RollbackTrans();
    } catch (...) {
        // The connection may be gone already (closed under the operation); what it held
        // is rolled back, and its undo run, by its close.
    }
}

void TransactionScope::UndoOnRollback(const std::weak_ptr<const void>& owner,
                                      const std::function<std::function<void()>()>& restore) {
    if (!connection_ || connection_->TransactionLevel() == 0) return;
    connection_->UndoOnRollback(owner, restore);
}

}  // namespace tarvelin
