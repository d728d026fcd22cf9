// BusinessObject: what every editable object of the library shares, header (a record the
// front end edits in a form) or child row (one line of a grid): the flags IsNew, IsDirty
// and IsDeleted, the collection of broken rules (`Errors`) whose events become the
// object's `Valid` event, and the row interface `ModelLinie` over the object's controls.
// Rules never block anything: they only feed `Errors`, `IsValid` and `Valid`.
//
// The data of a class lives in its field layer (field_record.h), which implements the
// protected hooks below from the class's FieldTable; HeaderBase and RowBase add what a
// header and a row do differently (dirty marking, events, Save and Load).
//
// The life cycle (N IsNew, D IsDirty, X IsDeleted, S RowStored: a stored row stands
// behind the object; = as before; checked by business/life_cycle_test.cpp):
//
//   operation     before                after      remarks
//   Clear         any                   T F F F    every rule broken; no OnDirty
//   Load          any                   F F F T    nothing found, or a failure: as Clear
//   listed load   T F F F (just made)   F F F T    LoadList, LoadRelated
//   CopyMe        N D X S               N D X S    the copy; the original unchanged
//   Save          any                   F F F S'   S' T when it wrote or kept its row; F
//                                                  after its own delete, or when nothing
//                                                  of it was due and no row stood before
//   failed Save   N D X S (a write due) N D X S    with its transaction rolled back
//   rollback      any (saved in it)     N D' X' S  N, S as before its first save in the
//                                                  rolled-back transaction (a caller's,
//                                                  any level, the engine's); D', X' also
//                                                  when they were before; D' when a write
//                                                  of its row was lost, X' when the last
//                                                  one lost was its delete
//   never stored  N D T F               F F F F    a Save writes nothing of it or its
//                                                  rows; its collections emptied
//   Delete        N D X S               N T T S
//   UnDelete      N D X S               N T F S
//
// A save with rows due under an object that is not deleted and has no stored row (S F)
// writes the object's own row first, so no row goes under an owner without one; one that
// is deleted and has no stored row writes nothing at all. A save of an object with S T
// writes only into its own stored row (the class's OwnRowMatches): when that row is gone,
// it is refused with "Documentul nu mai exista in baza de date!", unless it deletes the
// object: then it deletes none of the object's rows (their keys may be another owner's by
// now), writes nothing and answers True, the object settled as never stored. A row with a
// parent is never written under a parent identifier below 1 ("Randul nu poate fi salvat:
// documentul parinte nu este salvat in baza de date!"). A row of a sheet object (a case
// sheet's row, a row of one of its visits, held by the front end or not) saved on its own,
// outside its owner's Save, writes only while the stamp it shares with that sheet object
// is set and the sheet still carries it (sheet_stamp.h); otherwise it writes nothing,
// whatever its own row holds: deleted, it answers True; else it is refused as a row
// without a parent while its parent identifier is below 1, and as one whose own row is
// gone otherwise. A row that no sheet object owns is saved as any other.
//
// A rollback of the transaction a save wrote in: while the save runs, the object goes back
// exactly as before it; after, what the database lost is put back over the object as it is
// then (save_undo.h). An object cleared or loaded with another document since holds
// another document, and the rollback leaves it alone.
//
// A row saved inside its case sheet's Save keeps its flags until the sheet, once
// committed, loads its rows again. Every change goes through the named transitions
// (MarkNew, MarkStored, MarkDeleted, MarkDirty); objects clear themselves once, when made.
//
// An object owns its BrokenRules (replaced whenever it clears itself). Objects are used on
// the thread that created them; events are raised synchronously on that thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "business/life_cycle.h"
#include "business/save_undo.h"
#include "core/broken_rules.h"
#include "platform/automation/event.h"
#include "platform/automation/variant.h"
#include "platform/lintemor/model_linie.h"

namespace ado {
class Recordset;
}

namespace tarvelin {

class OwnedCollections;
class RowBase;
class TransactionScope;

// What a case sheet tells the rows it saves (their change history): whether it is
// finalised and who saves it. Other owners tell nothing.
struct SaveContext {
    bool finalised = false;
    int32_t user = -1;
};

class BusinessObject : public automation::Object, public lintemor::ModelLinie {
  public:
    BusinessObject(const BusinessObject&) = delete;
    BusinessObject& operator=(const BusinessObject&) = delete;
    ~BusinessObject() override;

    // What the write path is about to do with the stored row.
    enum class RowWrite { Insert, Update, Delete };

    // Raised with False when a rule becomes broken, with True when the last one clears.
    automation::Event<bool> Valid;

    bool IsNew() const { return flags_.IsNew(); }
    bool IsDirty() const { return flags_.IsDirty(); }
    bool IsDeleted() const { return flags_.IsDeleted(); }
    bool IsValid() const;
    std::shared_ptr<BrokenRules> Errors() const {
        errorsShared_ = true;
        return rules_;
    }

    // Back to a new, blank object with every rule of the class broken.
    virtual void Clear() = 0;
    // Breaks (true) or clears (false) every rule of the object (and of its rows).
    virtual void ReSetBrokenRule(bool BrokenAll) = 0;
    // Marks the object (and its rows) for deletion at the next Save, or takes the mark
    // away; both leave the object dirty.
    virtual void Delete();
    virtual void UnDelete();

    // ModelLinie: the controls of the class, numbered from 1; the flags.
    std::string GetFieldName(int32_t field) override;
    int32_t GetFieldCount() override;
    void Delete(int32_t x) override;
    void UnDelete(int32_t x) override;
    bool IsDeleted() override { return flags_.IsDeleted(); }

    // The stored identifier (the table's AutoNumber; 0 while new).
    virtual int32_t Identifier() const = 0;

  protected:
    // Tests put objects in states of their life cycle directly (business/pattern_test_util.h);
    // a collection's slot makes a row's dirty change its owner's.
    friend struct PatternTestAccess;
    template <class>
    friend class ChildSlot;

    BusinessObject();

    // ---- The life cycle: the only writers of the flags ----
    // New, clean, not deleted (Clear).
    void MarkNew() { flags_.MarkNew(); }
    // Stored and clean, silently (a load, a save). `rowWritten` False: a save that wrote
    // nothing of the object's own row, which then stands only if it stood before
    // (StoredRowExpected).
    void MarkStored(bool rowWritten = true) { flags_.MarkStored(rowWritten); }
    // The deletion mark, set or taken away: an edit of the object (MarkDirty()).
    void MarkDeleted(bool deleted);
    // An edit of the object's own data (a let that changed a value, Delete, UnDelete):
    // dirty, its followers told. A class that tells its own edits apart from a dirty state
    // its rows or its caller set overrides it.
    virtual void MarkDirty() { MarkDirty(true, false); }
    // The dirty flag as such (the IsDirty let, a row's change reaching its owner); unless
    // quiet, DirtyMarked tells the followers.
    void MarkDirty(bool dirty, bool quiet);
    // What a header and a row tell when their dirty flag is marked: `changed` whether it
    // changed.
    virtual void DirtyMarked(bool dirty, bool changed) = 0;
    // The flags as they are, and putting them back: not a step of the life cycle but its
    // undoing, for a save that rolls back.
    const LifeCycle& Flags() const { return flags_; }
    void RestoreFlags(const LifeCycle& flags) { flags_ = flags; }
    // The copy takes this object's flags as they are, silently (CopyMe).
    void CopyFlagsTo(BusinessObject& copy) const { copy.flags_ = flags_; }

    // Replaces the rule collection; its events drive Valid from now on.
    void ReplaceErrors(std::shared_ptr<BrokenRules> rules);
    // Clear's new, empty rule collection. One that nobody else was ever given (not read
    // through Errors, not set from outside) is only emptied: no one could tell it apart
    // from a new one, and objects made by the thousand clear themselves when made.
    void RenewErrors();
    // A rule of the class: its text is of static storage (the class's rule texts), kept by
    // the rule collection without a copy.
    void RuleBroken(std::string_view rule, bool broken);
    void RuleBroken(std::string_view rule, size_t foldedHash, bool broken);

    // The one write path of a stored row, shared by headers and rows: the own row opened
    // and located; not found: nothing for a deleted object, the gone-row error for one
    // whose row is expected (StoredRowExpected), else the checks before an insert and a
    // new row with every column; found and deleted: the row deleted at once,
    // or (deleteLater) left current in the returned open recordset for the caller to
    // delete after the rows that depend on it; otherwise the columns that differ from the
    // object's baseline written. The change history (BeforeWriteColumns) comes before any
    // column. Answers the recordset when a delete is left to the caller, else nullptr.
    std::shared_ptr<ado::Recordset> WriteOwnRow(bool deleteLater, const SaveContext& context = {});

    // What one Save of an object owning rows (a header, a day-case visit) does.
    struct SaveSteps {
        bool ownRow;         // its own row is due: the class's checks, then the write
        bool rows;           // the owned rows are written after it
        bool transaction;    // a transaction of this save's own is begun and ended
        bool settle;         // after the commit: stored and clean, the rows loaded again
        bool alone = false;  // a row saved outside its owner's Save: its sheet checked
    };
    // The one Save of an owner: its checks (ownRow; also due when rows are due under an
    // owner that is neither deleted nor backed by a stored row), the transaction, a
    // snapshot that a rollback of the transaction it writes in (its own or the caller's)
    // puts back, its own row (a deleted one's row deleted after its rows, which may depend
    // on it; a deleted one whose row is gone ends there, writing nothing; with no own row
    // due, a gone stored row refuses the rows), the rows of every collection by position
    // (SaveRow, with `context`), the commit, then (settle) MarkStored and ReloadRows.
    // False when a row's save answered false (its transaction then rolled back). Database
    // errors leave with the class's messages.
    bool SaveWithRows(OwnedCollections& rows, const SaveSteps& steps, const SaveContext& context);
    // A stored object (not deleted) whose stored row is gone refuses to write anything
    // under it: raises 0x80040001 "Documentul nu mai exista in baza de date!".
    void CheckStoredRowExists();
    // Before a row saved on its own writes: false when its sheet stands (SheetGone);
    // otherwise it writes nothing: deleted, it answers true; else it raises the error of a
    // row without a parent while its parent identifier is below 1, the gone-row error
    // otherwise.
    bool WritesNothingUnderGoneSheet();
    // Whether the object is a row whose sheet stamp is empty, or names a case identifier
    // its sheet no longer carries (row_base.h); false for others.
    virtual bool SheetGone() { return false; }
    // The object put back should the transaction it is about to write in roll back, `tx`'s
    // or the caller's (save_undo.h); nothing outside a transaction, nor for a row its owner
    // saves (the owner's covers it). Inside a SaveRun only.
    void UndoOnRollback(TransactionScope& tx);
    // One save of the object: while it lives, a rollback puts the object back whole.
    class SaveRun {
      public:
        explicit SaveRun(BusinessObject& object) : object_(object) { object_.running_.reset(); }
        ~SaveRun();
        SaveRun(const SaveRun&) = delete;
        SaveRun& operator=(const SaveRun&) = delete;

      private:
        BusinessObject& object_;
    };
    // The object holds another document (Clear): a rollback of its earlier saves leaves it
    // alone.
    void ForgetUndo();
    // Around a load: the undo the object holds before it (HoldUndo), kept (KeepUndo) when
    // the load brought the same stored document back.
    struct HeldUndo {
        std::shared_ptr<const void> token;
        SaveUndoLog log;
        int32_t identifier = 0;
        bool stored = false;
    };
    HeldUndo HoldUndo() const { return {undoToken_, undoLog_, Identifier(), flags_.RowStored()}; }
    void KeepUndo(HeldUndo held);

    // ---- Particulars of the write path a class may state, in the order it meets them ----
    // Checks of a dirty object before anything is begun or written; raises to refuse.
    virtual void CheckBeforeSave() {}
    // Whether the own-row recordset holds this object's row (default: any row found).
    virtual bool LocateOwnRow(ado::Recordset& rs);
    // Whether the object's row must still be stored under the key it was loaded or last
    // saved with. A row another user removed (or an import replaced) is never added again
    // under a new identity; a new object, one saved while nothing of it was due, or one
    // saved after its own deleting Save, adds it.
    virtual bool StoredRowExpected() const { return flags_.RowStored(); }
    // Saves one owned row inside the owner's Save (default: the row's own SaveInOwner).
    virtual bool SaveRow(RowBase& row, const SaveContext& context);
    // After the commit of a settling save: the owned rows loaded again.
    virtual void ReloadRows() {}
    // A function that puts the object, its collections and their rows back as they are now.
    virtual std::function<void()> Snapshot() const = 0;
    // What of the class's own state a save changes beyond the identifier (a sheet's case
    // identifier), put back by a rollback after the save returned (save_undo.h).
    virtual std::function<void(bool ownRowLost)> StoredParticulars() const { return {}; }
    // The collections the object owns (a header's, a visit's); nullptr for none.
    virtual OwnedCollections* OwnedRows() { return nullptr; }
    // A check before a new row is added; raises to refuse.
    virtual void BeforeInsert() {}
    // The stored row of a deleted object, found, before it is deleted.
    virtual void BeforeDeleteOwnRow(ado::Recordset&) {}
    // The change history of a write, before any column is written (WillWrite tells which
    // fields an insert or update writes); `context` as the owner's Save passed it.
    virtual void BeforeWriteColumns(ado::Recordset&, RowWrite, const SaveContext&) {}

    // ---- The field layer (field_record.h) fills these in from the class's table ----
    virtual void ClearFields() = 0;
    virtual void ResetFieldRules(bool broken) = 0;
    virtual void SetIdentifier(int32_t value) = 0;
    // The own-row recordset of Save (keyset cursor, optimistic locking).
    virtual std::shared_ptr<ado::Recordset> OpenOwnRow() = 0;
    // Decides which columns the write of the current row of `rs` carries: every column
    // when inserting or when the object has no baseline, else those that differ from it.
    virtual void PlanColumns(ado::Recordset& rs, bool inserting) = 0;
    // Writes the planned columns into the current row of `rs` (a new row when inserting).
    virtual void WriteRow(ado::Recordset& rs, bool inserting) = 0;
    // Reads the stored identifier back after the row was written.
    virtual void ReadBack(ado::Recordset& rs) = 0;
    // The written values become the baseline (undone with the rest when the save rolls
    // back).
    virtual void RowWritten() = 0;
    // No baseline: the next save writes every column.
    virtual void DropBaseline() = 0;
    // The table of the object's own row.
    virtual std::string_view StoredTable() const = 0;
    // Whether the object is a row whose parent identifier is below 1.
    virtual bool ParentMissing() const { return false; }
    // Whether the sheet the object's parent leads to still carries the case identifier
    // `cazId` (the class's sheet check); true for a class that states none.
    virtual bool SheetCarries(const std::string& /*cazId*/) { return true; }
    // The class's message in place of a database error text, or the text unchanged.
    virtual std::string SaveMessage(const std::string& description) const = 0;
    // A function that puts the object's data and baseline back as they are now (a failed
    // Save).
    virtual std::function<void()> SnapshotFields() const = 0;
    virtual int32_t ControlCount() const = 0;
    virtual std::string_view ControlName(int32_t index) const = 0;  // 0-based
    // A property's value by its exact name; `found` false when there is none.
    virtual automation::Variant FieldByName(std::string_view name, bool& found) const = 0;
    // A data property's let by name (value converted to its type); false when the name is
    // no data property.
    virtual bool LetFieldByName(std::string_view name, const automation::Variant& value) = 0;
    // What a control shows and what writing it does (0-based).
    virtual automation::Variant Cell(int32_t index) const = 0;
    virtual void SetCell(int32_t index, const automation::Variant& value) = 0;

  private:
    // Records a write of the object's own row in what a rollback puts back.
    void RecordWrite(RowWrite write);
    // After a rollback of the transaction the object's saves wrote in (save_undo.h).
    void PutBack(const SaveUndo& undo);
    // The rows of `rows` and, below each row that owns rows, theirs.
    static void EachRow(OwnedCollections& rows, const std::function<void(BusinessObject&)>& f);

    LifeCycle flags_;
    // Held weakly by the connection's undo of a rolled-back transaction (made at the
    // object's first save inside one): it tells the connection whether the object lives
    // and still holds the document it saved.
    std::shared_ptr<const void> undoToken_;
    // The object's SaveUndos of the open transaction levels, and the one its running save
    // registered (its `whole` released when the save ends).
    SaveUndoLog undoLog_;
    std::weak_ptr<SaveUndo> running_;
    // Set while the object's owner saves it: its writes go to the owner's SaveUndos.
    SaveUndoLog* ownerLog_ = nullptr;
    std::shared_ptr<BrokenRules> rules_;
    mutable bool errorsShared_ = false;
    automation::Event<>::Subscription onBroken_;
    automation::Event<>::Subscription onNoBroken_;
};

}  // namespace tarvelin
