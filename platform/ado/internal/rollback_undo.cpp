/*
 * Keeps one restore per live owner at each transaction level, found by the owner's address, and
 * runs, hands over or drops those restores as levels end. Add calls `make` only when the owner has
 * no live entry at that level. Committed moves a savepoint's entries into the level around it,
 * where an older entry of the same owner is kept. RolledBack takes out the level and every level
 * inside it before running their restores in reverse.
 */
#include "platform/ado/internal/rollback_undo.h"

#include <algorithm>
#include <utility>

namespace ado {

namespace {

// The owner's address while it lives (the key of its entry); nullptr once it is gone.
const void* KeyOf(const std::weak_ptr<const void>& owner) {
    // An expired owner gives nullptr, so a gone owner never has a key.
    return owner.lock().get();
}

bool SameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    // Compares control blocks, not addresses, so a new object at a reused address counts as a
    // different owner.
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

bool RollbackUndo::Level::Holds(const void* key, const std::weak_ptr<const void>& owner) const {
    const auto at = at_.find(key);
    if (at == at_.end()) return false;
    const Entry& e = entries_[at->second];
    // An owner gone since may have left its address to a new one.
    return !e.owner.expired() && SameOwner(e.owner, owner);
}

bool RollbackUndo::Level::Add(const void* key, Entry entry) {
    if (Holds(key, entry.owner)) return false;
    const auto at = at_.find(key);
    // A gone owner's entry under the address: released now, its slot swept later.
    if (at != at_.end()) entries_[at->second] = Entry{};
    // The sweep runs before the index is taken, so the new entry's index is right in the compacted
    // vector.
    if (entries_.size() >= sweepAt_) Sweep();
    at_[key] = entries_.size();
    entries_.push_back(std::move(entry));
    return true;
}

void RollbackUndo::Level::Sweep() {
    std::vector<Entry> live;
    live.reserve(entries_.size());
    at_.clear();
    for (Entry& e : entries_) {
        const void* key = KeyOf(e.owner);
        if (!key) continue;
        at_[key] = live.size();
        live.push_back(std::move(e));
    }
    entries_ = std::move(live);
    // The next sweep waits for the level to double, with 64 as the floor: 40 live entries after a
    // sweep set the next one at 80.
    sweepAt_ = std::max<size_t>(64, 2 * entries_.size());
}

std::vector<RollbackUndo::Entry> RollbackUndo::Level::Take() {
    at_.clear();
    sweepAt_ = 64;
    return std::exchange(entries_, {});
}

bool RollbackUndo::Add(int32_t level, const std::weak_ptr<const void>& owner,
                       const std::function<std::function<void()>()>& make) {
    const void* key = KeyOf(owner);
    if (level < 1 || !key) return false;
    if (levels_.size() < static_cast<size_t>(level)) levels_.resize(static_cast<size_t>(level));
    Level& at = levels_[static_cast<size_t>(level) - 1];
    // Holds is checked first so that `make` never runs for an owner already registered.
    return !at.Holds(key, owner) && at.Add(key, {owner, make()});
}

void RollbackUndo::Committed(int32_t level) {
    if (level < 1 || levels_.size() < static_cast<size_t>(level)) return;
    std::vector<Entry> entries = levels_[static_cast<size_t>(level) - 1].Take();
    levels_.resize(static_cast<size_t>(level) - 1);
    if (level == 1) return;
    Level& outer = levels_[static_cast<size_t>(level) - 2];
    // When the outer level already holds this owner, its older restore wins and this entry is
    // dropped.
    for (Entry& e : entries)
        if (const void* key = KeyOf(e.owner)) outer.Add(key, std::move(e));
}

void RollbackUndo::RolledBack(int32_t level) {
    if (level < 1 || levels_.size() < static_cast<size_t>(level)) return;
    // Taken out first: a restore may begin work of its own on the connection.
    std::vector<std::vector<Entry>> undone;
    for (size_t l = static_cast<size_t>(level) - 1; l < levels_.size(); ++l)
        undone.push_back(levels_[l].Take());
    levels_.resize(static_cast<size_t>(level) - 1);
    for (auto l = undone.rbegin(); l != undone.rend(); ++l) {
        for (auto e = l->rbegin(); e != l->rend(); ++e) {
            const std::shared_ptr<const void> alive = e->owner.lock();
            // Restores of owners that are gone, and empty restores, are skipped.
            if (!alive || !e->restore) continue;
            try {
                e->restore();
            } catch (...) {
            }
        }
    }
}

}  // namespace ado
