// ReadSnapshot: one consistent read of the application database across several queries.
// A business object's load reads its own row, then each collection and related row by
// a statement of its own; under a snapshot they all see one committed state, never a
// header from one save and its rows from another.
//
// It begins a deferred read transaction on this thread's shared connection (no write
// lock is taken, and the connection's transaction level, as BeginTrans counts it, does
// not change); the first query fixes the state read. Inside a transaction that the
// caller holds it does nothing: the queries read within that transaction. A connection
// that is not open is left alone, so the first query raises its usual error. End, or
// the destructor (also while an error unwinds), ends the snapshot; ending never raises.
//
// Lives on the stack of one load, on the thread of its connection. Not copyable; no
// transaction may begin on the connection while it is held.
#pragma once

#include <memory>

namespace ado {
class Connection;
}

namespace tarvelin {

class ReadSnapshot {
  public:
    ReadSnapshot();
    ~ReadSnapshot();

    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

    // Whether this snapshot began a read transaction that is still open.
    bool Began() const { return began_; }
    void End() noexcept;

  private:
    std::shared_ptr<ado::Connection> connection_;
    bool began_ = false;
};

}  // namespace tarvelin
