// TransactionScope: the transaction half of the handler convention that every operation
// writing through the shared connection follows. It begins a transaction only when asked
// (an operation that owns its transaction, or a business object whose caller passed
// bolStartTran = True), commits on Commit(), and rolls back what it began and did not
// commit when it is destroyed, so that an error unwinding out of the operation leaves
// nothing of it in the database. A scope that was not asked to begin does nothing: the
// work then runs inside the caller's transaction, which the caller ends.
//
// An object that changes its own state as it writes (flags, identifiers, a baseline)
// registers how to put that state back (UndoOnRollback); whichever transaction it wrote in,
// this scope's or the caller's, rolling it back puts the object back, however the rollback
// comes: this scope's, the caller's RollbackTrans at any level, the engine's (where the
// failing statement returns), or a Close. After the engine's, the scope's rollback closes
// its level without an error, and the caller's own RollbackTrans closes the caller's.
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
    // When a transaction is open (this scope's or the caller's): registers with the
    // connection the function that `restore` makes, to run if that transaction rolls back;
    // it puts an object back as it is before its first write in the transaction. `restore`
    // is called only when the owner has no entry at the level yet (a later call for the
    // same owner in the same transaction keeps the first). `owner` is held weakly
    // (ado::Connection::UndoOnRollback).
    void UndoOnRollback(const std::weak_ptr<const void>& owner,
                        const std::function<std::function<void()>()>& restore);

  private:
    std::shared_ptr<ado::Connection> connection_;
    bool began_ = false;
};

}  // namespace tarvelin
