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
// While it is held, look-ups that only read (a doctor's specialty, asked by the setter of
// every sheet of a list) are answered once per key: nothing writes under a snapshot, so
// a second answer could not differ.
//
// Lives on the stack of one load, on the thread of its connection. Not copyable; no
// transaction may begin on the connection while it is held.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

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

    // The answer of look-up `kind` (a name of static storage) for `key`: remembered from an
    // earlier call under the innermost snapshot this thread holds, else `lookUp()` (and
    // remembered when a snapshot is held).
    static int32_t Remembered(std::string_view kind, int32_t key,
                              const std::function<int32_t()>& lookUp);

  private:
    std::shared_ptr<ado::Connection> connection_;
    bool began_ = false;
    bool pinned_ = false;  // the connection's schema, while the transaction is open
    ReadSnapshot* outer_ = nullptr;
    std::map<std::pair<std::string_view, int32_t>, int32_t> answers_;
};

}  // namespace tarvelin
