// OwningRow<Derived, D>: a row of a case sheet that owns row collections of its own (a
// day-case visit with its procedures, analyses and services). It is a sheet row (its own
// history, its Save told by the sheet whether the sheet is finalised and who the user is)
// that also clears, re-checks, deletes, copies, snapshots and saves its collections:
//
// Save(FOCG_Finalizat, pIdUtilizator, bolSaveChild, bolStartTran): the row's own stored
// row when it is dirty (a deleted row's stored row goes last, after its rows, so that
// their history is written first), then, with bolSaveChild, the rows of every collection
// by position (deleted rows saved and taken out, dirty rows given this row's identifier).
// A row that runs its own transaction (bolStartTran) settles after the commit: its
// collections are loaded again and its flags cleared. One saved inside its sheet's
// transaction leaves both alone, so that a rollback finds them as they were; the sheet
// reloads its rows after its own commit. Saved by its sheet, the collections are always
// saved.
//
// A class declares its collections as ChildSlot members (child_slot.h; the row is already
// clear, and a collection is made when first used), saying whether a row change in that
// collection is passed on to this row's own collection (a visit tells its sheet of an
// analysis edit but not of a procedure edit).
//
// The row owns its collections (Clear replaces them); held through std::shared_ptr. Used
// on the thread that created it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "business/owned_collections.h"
#include "business/row_collection_base.h"
#include "business/sheet_row.h"

namespace tarvelin {

template <class Derived, class D>
class OwningRow : public SheetRow<Derived, D> {
  public:
    // Writes the row (when dirty) and, with bolSaveChild, its collections' rows; false when
    // one of those rows answered false (after rolling back a transaction this call began).
    // The only Save such a row offers (the sheet row's three arguments would read the third
    // as bolStartTran).
    // Saved on its own, a row of a sheet object writes only under the stored sheet its stamp
    // names, else nothing (sheet_stamp.h).
    bool Save(bool FOCG_Finalizat, int32_t pIdUtilizator, bool bolSaveChild = true,
              bool bolStartTran = true) {
        return SaveWith(FOCG_Finalizat, pIdUtilizator, bolSaveChild, bolStartTran, true);
    }

    // New and blank with new, empty collections, every rule broken; the collection address
    // is kept.
    void Clear() override {
        collections_.Renew();
        RowBase::Clear();
    }
    // The row's rules, then those of every row of its collections, in collection order.
    void ReSetBrokenRule(bool BrokenAll) override {
        RowBase::ReSetBrokenRule(BrokenAll);
        collections_.ReSetBrokenRule(BrokenAll);
    }
    using RowBase::Delete;
    using RowBase::UnDelete;
    void Delete() override {
        this->MarkDeleted(true);
        collections_.DeleteAll();
    }
    void UnDelete() override {
        this->MarkDeleted(false);
        collections_.UnDeleteAll();
    }

    bool NeedsSave() const override { return RowBase::NeedsSave() || collections_.AnyToSave(); }

    // A copy with copies of the rows of every collection under their keys.
    std::shared_ptr<Derived> CopyMe() const {
        std::shared_ptr<Derived> copy = EditableRow<Derived, D>::CopyMe();
        collections_.CopyRowsTo(copy->collections_);
        return copy;
    }

  protected:
    OwningRow() {
        collections_.StampFrom([this] { return this->Sheet(); });
    }

    std::shared_ptr<RowBase> CopyRow() const override { return CopyMe(); }
    // Inside its sheet's Save: the row and what was edited under it.
    bool SaveInOwner(const SaveContext& context) override {
        return SaveWith(context.finalised, context.user, true, false, false);
    }
    // Its rows belong to its sheet too.
    void SheetStamped(std::shared_ptr<const SheetStamp> stamp) override {
        RowBase::SheetStamped(std::move(stamp));
        collections_.Restamp();
    }
    // After a save that ran its own transaction.
    void ReloadRows() override { collections_.Reload(this->Identifier()); }
    // The row's data, flags and key, its collections and their rows, as they are now.
    std::function<void()> Snapshot() const override {
        std::vector<std::function<void()>> parts{RowBase::Snapshot()};
        for (auto& part : collections_.Snapshot()) parts.push_back(std::move(part));
        return [parts = std::move(parts)] {
            for (const auto& restore : parts) restore();
        };
    }

    // The owned collections, declared by the class's ChildSlot members.
    OwnedCollections& Children() { return collections_; }
    OwnedCollections* OwnedRows() override { return &collections_; }

  private:
    template <class, class>
    friend class OwningRow;
    template <class>
    friend class ChildSlot;

    bool SaveWith(bool finalised, int32_t user, bool bolSaveChild, bool bolStartTran, bool alone) {
        const bool ownRow = this->IsDirty();
        const bool transaction = bolStartTran && (ownRow || bolSaveChild);
        return this->SaveWithRows(collections_,
                                  {.ownRow = ownRow,
                                   .rows = bolSaveChild,
                                   .transaction = transaction,
                                   .settle = bolSaveChild && transaction,
                                   .alone = alone},
                                  {.finalised = finalised, .user = user});
    }

    OwnedCollections collections_;
};

}  // namespace tarvelin
