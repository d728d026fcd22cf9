/*
 * Records each write made by an object's saves into every SaveUndo still alive for it. The log
 * holds the undos weakly, so the undo of a level that has ended drops out by itself.
 */
#include "business/save_undo.h"

namespace tarvelin {

template <class F>
void SaveUndoLog::Each(F&& f) {
    for (const std::weak_ptr<SaveUndo>& u : undos_)
        if (const std::shared_ptr<SaveUndo> undo = u.lock()) f(*undo);
}

void SaveUndoLog::Track(const std::shared_ptr<SaveUndo>& undo) {
    // The undos of levels that have ended since are gone.
    std::erase_if(undos_, [](const std::weak_ptr<SaveUndo>& u) { return u.expired(); });
    undos_.push_back(undo);
}

void SaveUndoLog::OwnRowWritten(bool deleted) {
    Each([deleted](SaveUndo& u) {
        u.ownRowWritten = true;
        // Each call overwrites this flag, so it reflects only the latest write of the own row.
        u.ownRowDeleted = deleted;
    });
}

void SaveUndoLog::RowWritten(std::string_view table, int32_t identifier, bool inserted) {
    Each([&](SaveUndo& u) { (inserted ? u.inserted : u.updated).emplace(table, identifier); });
}

void SaveUndoLog::RowRemoved(std::string_view ownerTable, int32_t ownerId, size_t slot,
                             const std::shared_ptr<RowBase>& row) {
    Each([&](SaveUndo& u) { u.removed.push_back({ownerTable, ownerId, slot, row}); });
}

}  // namespace tarvelin
