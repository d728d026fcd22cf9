// SaveUndo: what a rollback of the transaction an object was saved in puts back of it.
//
// An object's save (a header with its rows, a row saved on its own) registers one SaveUndo
// with the connection before its first write at a transaction level. While that save runs,
// a rollback (of its own transaction, or the engine's after a failed statement) puts the
// object back exactly as it was before the save (`whole`). Once the save has returned, the
// object is the front end's again: a rollback then puts back only what the database lost,
// over the object as it is by then, so the user's edits since are kept:
// - the object's own stored state as before its first save in the transaction: new or
//   stored, its identifier and the class's stored particulars (a sheet's case identifier),
//   dirty when it was, or when a write of its row was lost; no baseline, so that its next
//   save writes every column; deleted when the last write of its row lost was its delete,
//   as the rows that save deleted come back deleted;
// - each current row whose insert was lost: new again (identifier 0, dirty); each whose
//   update was lost: dirty, no baseline;
// - each row a save deleted: back, marked deleted, appended to its collection (keyed as
//   `Add` keys a row), so that the next save deletes it again.
// Every save of the object and of its rows in the transaction records what it wrote into
// the object's SaveUndos (SaveUndoLog), so that rows are matched by their table and
// identifier: a save of a sheet replaces every row object when it loads them again.
//
// An object cleared, or loaded with another document, after its save holds another
// document: it gives up its SaveUndos (the connection holds their owner weakly), and the
// rollback leaves it as it is. Loading the same document again keeps them.
//
// Used on the thread of the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "business/life_cycle.h"

namespace tarvelin {

class RowBase;

struct SaveUndo {
    // The object exactly as before the save that registered this; held only while that save
    // runs.
    std::function<void()> whole;

    // Before the object's first save in the transaction level.
    LifeCycle flags;
    int32_t identifier = 0;
    // The class's own stored state put back; told whether a write of the object's row was lost.
    std::function<void(bool ownRowLost)> particulars;

    // What the saves wrote since; whether the last write of the object's own row was its
    // delete.
    bool ownRowWritten = false;
    bool ownRowDeleted = false;
    using RowKey = std::pair<std::string_view, int32_t>;  // table, identifier
    std::set<RowKey> inserted, updated;
    struct Removed {
        std::string_view ownerTable;  // the row's owner when it was taken out
        int32_t ownerId;
        size_t slot;  // of the owner's collections
        std::shared_ptr<RowBase> row;
    };
    std::vector<Removed> removed;  // rows a save deleted and took out, in that order
};

// The SaveUndos of one object in the transaction levels open now: what its saves write is
// recorded into each.
class SaveUndoLog {
  public:
    void Track(const std::shared_ptr<SaveUndo>& undo);
    void OwnRowWritten(bool deleted);
    void RowWritten(std::string_view table, int32_t identifier, bool inserted);
    void RowRemoved(std::string_view ownerTable, int32_t ownerId, size_t slot,
                    const std::shared_ptr<RowBase>& row);
    void Forget() { undos_.clear(); }

  private:
    template <class F>
    void Each(F&& f);

    std::vector<std::weak_ptr<SaveUndo>> undos_;
};

}  // namespace tarvelin
