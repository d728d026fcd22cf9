// LifeCycle: the flags IsNew, IsDirty and IsDeleted of an editable object, changed only
// through its named transitions, so that every state an object can be in is one that a
// step of its life cycle leads to (the table in business_object.h). Business objects,
// report definitions and search lines each hold one; what an object tells others when a
// flag changes (events, its collection) is the object's own affair.
//
// A plain value: copying it is how a copy takes its original's flags and how a save that
// rolls back puts them back.
#pragma once

namespace tarvelin {

class LifeCycle {
  public:
    bool IsNew() const { return isNew_; }
    bool IsDirty() const { return isDirty_; }
    bool IsDeleted() const { return isDeleted_; }
    // A stored row stands behind the object: it was loaded, or a save wrote or kept its
    // row. Not for a blank object, one whose own save deleted its row, or a new one saved
    // while nothing was due: the next save after a change adds the row.
    bool RowStored() const { return rowStored_; }

    // New, clean, not deleted: a blank object (Clear).
    void MarkNew() { *this = LifeCycle{}; }
    // Stored, clean, not deleted (a load, a save). `rowWritten`: the row was read or
    // written now; a save that wrote nothing keeps what stood before, and one that was
    // marked deleted leaves no row behind.
    void MarkStored(bool rowWritten = true) {
        rowStored_ = !isDeleted_ && (rowWritten || rowStored_);
        isNew_ = isDirty_ = isDeleted_ = false;
    }
    // The transaction an object's saves wrote in rolled back after they returned
    // (save_undo.h): stored or new as `before` its first save there, its deletion mark and
    // edits since kept, dirty when it was before or when a write of its own row was lost.
    // `deleteLost`: the last write of its own row lost was its delete, which the object's
    // next save makes again (a stored one deletes its row again, a new one writes nothing).
    void RolledBack(const LifeCycle& before, bool writeLost, bool deleteLost) {
        isNew_ = before.isNew_;
        rowStored_ = before.rowStored_;
        isDeleted_ = isDeleted_ || before.isDeleted_ || deleteLost;
        isDirty_ = isDirty_ || before.isDirty_ || writeLost;
    }
    // A row's write that the rollback took away: an insert (new again, to be written), an
    // update (still to be written), a delete (the stored row is back, to be deleted again).
    void InsertLost() {
        isNew_ = isDirty_ = true;
        rowStored_ = false;
    }
    void UpdateLost() { isDirty_ = true; }
    void DeleteLost() {
        isNew_ = false;
        rowStored_ = isDeleted_ = isDirty_ = true;
    }
    // The deletion mark, set or taken away; the object decides whether that makes it dirty.
    void MarkDeleted(bool deleted) { isDeleted_ = deleted; }
    // The dirty flag; answers whether it changed.
    bool MarkDirty(bool dirty) {
        const bool changed = isDirty_ != dirty;
        isDirty_ = dirty;
        return changed;
    }

  private:
    bool isNew_ = true;
    bool isDirty_ = false;
    bool isDeleted_ = false;
    bool rowStored_ = false;
};

}  // namespace tarvelin
