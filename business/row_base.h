// RowBase: a child row of the business-object pattern, one line of a grid that its header
// owns (an installation ward of a hospital, a login of a user). Beside the flags and
// rules of every business object it has its key in its collection (`Cheie`) and the
// address of that collection, held as a number without a reference: a row reaches its
// collection only while the collection is alive in this thread's live-object registry,
// and then tells it when its dirty flag changes (the row-to-collection protocol).
//
// The row interface addresses a row by field number only: each control of the class
// shows a property (plain) or a selection ("identifier|display text").
//
// A row of a case sheet shares the stamp of the sheet object it was loaded or added under
// (sheet_stamp.h), given by its collection; saved on its own, it writes only while that
// stamp is set and its sheet still carries it under its parent.
//
// A row is owned by its collection (and by whoever else holds it); it never owns the
// collection. Used on the thread that created it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "business/business_object.h"
#include "business/sheet_stamp.h"

namespace tarvelin {

class RowCollectionBase;

class RowBase : public BusinessObject {
  public:
    using BusinessObject::Errors;
    // Replaces the rule collection; the new one drives Valid from then on.
    void Errors(std::shared_ptr<BrokenRules> value) { ReplaceErrors(std::move(value)); }

    const std::string& Cheie() const { return cheie_; }
    void Cheie(std::string value) { cheie_ = std::move(value); }

    // Cheie "", new and clean, blank fields, a new rule collection with every rule broken.
    // The collection address is kept.
    void Clear() override;
    void ReSetBrokenRule(bool BrokenAll) override;

    // Writes the row when it is dirty (inserts, updates or deletes its stored row) and
    // makes it stored and clean; true. With bolStartTran the row runs in a transaction of
    // its own; a database error is raised with the class's messages.
    virtual bool Save(bool bolStartTran = true);

    // Whether a Save would write anything: the row is dirty or marked for deletion (or,
    // for a row owning rows, one of those is).
    virtual bool NeedsSave() const { return IsDirty() || BusinessObject::IsDeleted(); }

    // ModelLinie: by field number only.
    void SetData(int32_t field, const automation::Variant& value, bool flag) override;
    void SetDataByName(const std::string& name, const automation::Variant& value,
                       bool flag) override;
    automation::Variant GetData(int32_t field) override;
    automation::Variant GetDataByName(const std::string& name) override;

  protected:
    // The pattern's classes reach a row's internals: its collection (the address, the
    // snapshot of a rolled-back Save), its owner's collections (the parent identifier,
    // the copy), tests (business/pattern_test_util.h).
    template <class>
    friend class RowCollection;
    friend class RowCollectionBase;
    friend class OwnedCollections;
    friend class BusinessObject;  // its owner's Save (SaveInOwner)
    friend struct PatternTestAccess;

    RowBase() = default;

    // The header's identifier, set before the header saves a dirty row.
    virtual void SetParentIdentifier(int32_t value) = 0;
    // An independent copy (CopyMe of the class), for the owner's CopyMe.
    virtual std::shared_ptr<RowBase> CopyRow() const = 0;
    // A function that puts the row's data, flags and key back as they are now (and, for
    // a row owning rows, its collections).
    std::function<void()> Snapshot() const override;
    // Saves the row inside its owner's Save, in the owner's transaction (default: Save).
    virtual bool SaveInOwner(const SaveContext&) { return Save(false); }

    // The row written (inserted, updated or deleted at once) in a transaction of its own
    // when asked, with the class's messages; flags untouched. For rows whose Save keeps
    // its flags (the sheets' rows, which their sheet reloads). `alone`: saved on its own,
    // outside its owner's Save, so its sheet is checked first (SheetGone).
    void SaveOwnRow(bool bolStartTran, const SaveContext& context = {}, bool alone = false);

    // The row belongs to the sheet of `stamp` (its collection's); a row owning rows passes
    // it on to them.
    virtual void SheetStamped(std::shared_ptr<const SheetStamp> stamp) {
        sheet_ = std::move(stamp);
    }
    const std::shared_ptr<const SheetStamp>& Sheet() const { return sheet_; }
    // The copy guards the same stored row: it takes the row's stamp.
    void CopyStampTo(RowBase& copy) const { copy.sheet_ = sheet_; }
    // Whether the row has a stamp that is empty, or that its parent's sheet no longer
    // carries (a row with no parent yet under a set stamp is left to the write's own
    // refusal). False for a row without a stamp.
    bool SheetGone() override;

    // A change of the dirty flag is told to the collection.
    void DirtyMarked(bool dirty, bool changed) override;
    // The collection, while it is alive; nullptr otherwise (never a reference counted).
    RowCollectionBase* ParentObject() const;
    void NotifyParent(int32_t EventIndex);
    // A question to the collection's owner (METHOD_INDEXES); Empty when nobody answers.
    automation::Variant AskParent(int32_t MethodIndex, const std::string& NumeProprietate);

  private:
    // The owning collection (write-only in the protocol); nullptr for none.
    void ParentAddress(const RowCollectionBase* collection);

    std::string cheie_;
    std::intptr_t parentAddress_ = 0;
    uint64_t parentSerial_ = 0;
    std::shared_ptr<const SheetStamp> sheet_;
};

}  // namespace tarvelin
