// RollbackUndo: the work of a connection's callers to undo when the transaction it was
// done in rolls back. A business object saved inside a caller's transaction changes its
// flags, identifiers and baseline as though its row were written for good; when that
// transaction is rolled back instead, the object must be put back as it was, or its next
// save would write over a row that another user has since been given under the same key.
//
// Entries are kept per transaction level (a savepoint is a level): an owner registers at
// most once a level, so the restore kept is the state before its first save at that level.
// Rolling a level back runs its restores, newest first; committing a savepoint hands them to
// the level around it (where an entry of the same owner is older and wins); committing the
// outermost level forgets them. Owners are held weakly: one that is gone is skipped.
//
// Cost: a registration and the hand-over of an entry look the owner up by its address
// instead of scanning the level, and the entries of owners that are gone are released by a
// sweep that runs when a level has doubled since the last one, so that a transaction of
// many saves costs the same per save at its end as at its start and holds memory only for
// owners still alive.
//
// Part of one connection, on its thread. A restore must not raise; one that does is
// ignored, so that the others still run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ado {

class RollbackUndo {
  public:
    // Registers the restore that `make` answers for `owner` at transaction level `level`
    // (>= 1), unless the owner has an entry there already (then `make` is not called);
    // answers whether it was kept.
    bool Add(int32_t level, const std::weak_ptr<const void>& owner,
             const std::function<std::function<void()>()>& make);
    // Level `level` committed: a savepoint's entries join the level around it, the
    // outermost level's are forgotten.
    void Committed(int32_t level);
    // Level `level` and every level inside it rolled back: their restores run, innermost
    // level first, newest first within a level.
    void RolledBack(int32_t level);

  private:
    struct Entry {
        std::weak_ptr<const void> owner;
        std::function<void()> restore;
    };
    class Level {
      public:
        // Whether the owner at `key` (its address) has a live entry.
        bool Holds(const void* key, const std::weak_ptr<const void>& owner) const;
        // Appends the entry unless its owner has a live one; answers whether it did.
        bool Add(const void* key, Entry entry);
        std::vector<Entry> Take();

      private:
        void Sweep();

        std::vector<Entry> entries_;                  // in registration order
        std::unordered_map<const void*, size_t> at_;  // owner's address: its entry
        size_t sweepAt_ = 64;
    };

    std::vector<Level> levels_;  // levels_[0] is level 1
};

}  // namespace ado
