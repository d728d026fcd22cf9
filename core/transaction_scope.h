// TransactionScope: the transaction half of the handler convention that every operation
// writing through the shared connection follows. It begins a transaction only when asked
// (an operation that owns its transaction, or a business object whose caller passed
// bolStartTran = True), commits on Commit(), and rolls back what it began and did not
// commit when it is destroyed, so that an error unwinding out of the operation leaves
// nothing of it in the database. A scope that was not asked to begin does nothing: the
// work then runs inside the caller's transaction, which the caller ends.
//
// Lives on the stack of one operation, on the thread of its connection. Not copyable.
#pragma once

#include <functional>
#include <memory>

namespace ado {
class Connection;
}

namespace tarvelin {

class TransactionScope {
  public:
    // Begins a transaction on this thread's shared connection when `begin` is true; the
    // connection's error (an unopened connection, say) leaves the constructor.
    explicit TransactionScope(bool begin);
    TransactionScope(std::shared_ptr<ado::Connection> connection, bool begin);
    ~TransactionScope();

    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    // Whether this scope began a transaction that is still open.
    bool Began() const { return began_; }
    // Commits the transaction this scope began (nothing when it began none).
    void Commit();
    // Rolls back now what this scope began (nothing when it began none); never raises.
    void Rollback() noexcept;
    // Runs after a rollback of this scope's transaction (explicit or on destruction), so
    // that an object can restore the state it had before the operation.
    void OnRollback(std::function<void()> restore) { onRollback_ = std::move(restore); }

  private:
    std::shared_ptr<ado::Connection> connection_;
    bool began_ = false;
    std::function<void()> onRollback_;
};

}  // namespace tarvelin
