#include "platform/ado/internal/rollback_undo.h"

#include <utility>

namespace ado {

bool RollbackUndo::Holds(const std::vector<Entry>& entries,
                         const std::weak_ptr<const void>& owner) {
    for (const Entry& e : entries)
        if (!e.owner.owner_before(owner) && !owner.owner_before(e.owner)) return true;
    return false;
}

bool RollbackUndo::Add(int32_t level, const std::weak_ptr<const void>& owner,
                       std::function<void()> restore) {
    if (level < 1 || owner.expired()) return false;
    if (levels_.size() < static_cast<size_t>(level)) levels_.resize(static_cast<size_t>(level));
    std::vector<Entry>& entries = levels_[static_cast<size_t>(level) - 1];
    if (Holds(entries, owner)) return false;
    entries.push_back({owner, std::move(restore)});
    return true;
}

void RollbackUndo::Committed(int32_t level) {
    if (level < 1 || levels_.size() < static_cast<size_t>(level)) return;
    std::vector<Entry> entries = std::move(levels_[static_cast<size_t>(level) - 1]);
    levels_.resize(static_cast<size_t>(level) - 1);
    if (level == 1) return;
    std::vector<Entry>& outer = levels_[static_cast<size_t>(level) - 2];
    for (Entry& e : entries)
        if (!e.owner.expired() && !Holds(outer, e.owner)) outer.push_back(std::move(e));
}

void RollbackUndo::RolledBack(int32_t level) {
    if (level < 1 || levels_.size() < static_cast<size_t>(level)) return;
    // Taken out first: a restore may begin work of its own on the connection.
    std::vector<std::vector<Entry>> undone(std::make_move_iterator(levels_.begin() + (level - 1)),
                                           std::make_move_iterator(levels_.end()));
    levels_.resize(static_cast<size_t>(level) - 1);
    for (auto l = undone.rbegin(); l != undone.rend(); ++l) {
        for (auto e = l->rbegin(); e != l->rend(); ++e) {
            const std::shared_ptr<const void> alive = e->owner.lock();
            if (!alive) continue;
            try {
                e->restore();
            } catch (...) {
            }
        }
    }
}

}  // namespace ado
