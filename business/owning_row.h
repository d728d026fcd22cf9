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
// reloads its rows after its own commit. Through the sheet-row interface (three
// arguments) the collections are always saved.
//
// A class declares its collections in its constructor (OwnCollection), before its Clear,
// saying whether a row change in that collection is passed on to this row's own
// collection (a visit tells its sheet of an analysis edit but not of a procedure edit).
//
// The row owns its collections (Clear replaces them); held through std::shared_ptr. Used
// on the thread that created it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "business/row_collection_base.h"
#include "business/sheet_row.h"
#include "core/error_handler.h"
#include "core/transaction_scope.h"
#include "platform/ado/recordset.h"

namespace tarvelin {

template <class Derived, class D>
class OwningRow : public SheetRow<Derived, D> {
  public:
    using SheetRow<Derived, D>::Save;

    // Writes the row (when dirty) and, with bolSaveChild, its collections' rows; false when
    // one of those rows answered false (after rolling back a transaction this call began).
    bool Save(bool FOCG_Finalizat, int32_t pIdUtilizator, bool bolSaveChild, bool bolStartTran) {
        return WithHandler(
            [&] {
                TransactionScope tx(bolStartTran && (this->IsDirty() || bolSaveChild));
                tx.OnRollback(Snapshot());
                this->finalizat_ = FOCG_Finalizat;
                this->user_ = pIdUtilizator;
                struct Reset {
                    OwningRow* row;
                    ~Reset() { row->finalizat_ = false; }
                } reset{this};
                std::shared_ptr<ado::Recordset> deleteAfterRows;
                if (this->IsDirty()) {
                    this->CheckBeforeSave();
                    deleteAfterRows = this->WriteOwnRow(true);
                }
                if (bolSaveChild && !SaveRows(FOCG_Finalizat, pIdUtilizator)) {
                    tx.Rollback();
                    return false;
                }
                if (deleteAfterRows) {
                    deleteAfterRows->Delete();
                    deleteAfterRows->Close();
                }
                const bool owned = tx.Began();
                tx.Commit();
                if (bolSaveChild && owned) {
                    this->MarkStored();
                    for (const auto& slot : slots_)
                        slot.collection->LoadRelated(this->Identifier());
                }
                return true;
            },
            [this](int32_t, const std::string& description) {
                return this->SaveMessage(description);
            });
    }
    // The sheet-row interface: the row and its collections.
    bool Save(bool FOCG_Finalizat, int32_t pIdUtilizator, bool bolStartTran = true) override {
        return Save(FOCG_Finalizat, pIdUtilizator, true, bolStartTran);
    }

    // New and blank with new, empty collections, every rule broken; the collection address
    // is kept.
    void Clear() override {
        for (size_t i = 0; i < slots_.size(); ++i) SetOwnedCollection(i, slots_[i].make());
        RowBase::Clear();
    }
    // The row's rules, then those of every row of its collections, in collection order.
    void ReSetBrokenRule(bool BrokenAll) override {
        RowBase::ReSetBrokenRule(BrokenAll);
        for (const auto& slot : slots_)
            for (int32_t i = 1; i <= slot.collection->Count(); ++i)
                slot.collection->RowAt(i)->ReSetBrokenRule(BrokenAll);
    }
    using RowBase::Delete;
    using RowBase::UnDelete;
    void Delete() override {
        this->SetIsDeleted(true);
        for (const auto& slot : slots_) slot.collection->DeleteAll();
    }
    void UnDelete() override {
        this->SetIsDeleted(false);
        for (const auto& slot : slots_) slot.collection->UnDeleteAll();
    }

    // A copy with copies of the rows of every collection under their keys.
    std::shared_ptr<Derived> CopyMe() const {
        std::shared_ptr<Derived> copy = EditableRow<Derived, D>::CopyMe();
        for (size_t s = 0; s < slots_.size(); ++s) {
            const auto& rows = slots_[s].collection;
            for (int32_t i = 1; i <= rows->Count(); ++i) {
                RowBase* row = rows->RowAt(i);
                copy->OwnedCollection(s)->AddExistingRow(row->CopyRow(), row->Cheie());
            }
        }
        return copy;
    }

  protected:
    OwningRow() = default;

    std::shared_ptr<RowBase> CopyRow() const override { return CopyMe(); }
    // The row's data, flags and key, its collections and their rows, as they are now.
    std::function<void()> Snapshot() const override {
        std::vector<std::function<void()>> parts{RowBase::Snapshot()};
        for (const auto& slot : slots_) parts.push_back(slot.collection->Snapshot());
        return [parts = std::move(parts)] {
            for (const auto& restore : parts) restore();
        };
    }

    // Declares an owned collection; `passOn`: a change of this row's dirty state that one
    // of its rows causes is told to this row's own collection. Answers the slot.
    size_t OwnCollection(std::function<std::shared_ptr<RowCollectionBase>()> make, bool passOn) {
        slots_.push_back(Slot{std::move(make), passOn, nullptr, {}});
        SetOwnedCollection(slots_.size() - 1, slots_.back().make());
        return slots_.size() - 1;
    }
    const std::shared_ptr<RowCollectionBase>& OwnedCollection(size_t slot) const {
        return slots_.at(slot).collection;
    }
    // The collection's set: this row handles the new collection's OnDirtyGrid from now on.
    void SetOwnedCollection(size_t slot, std::shared_ptr<RowCollectionBase> collection) {
        Slot& s = slots_.at(slot);
        s.onDirtyGrid.Reset();
        s.collection = std::move(collection);
        if (!s.collection) s.collection = s.make();
        const bool quiet = !s.passOn;
        s.onDirtyGrid =
            s.collection->OnDirtyGrid.Connect([this, quiet](bool newValue, const std::string&) {
                this->SetIsDirty(newValue, quiet);
            });
    }

  private:
    template <class, class>
    friend class OwningRow;

    struct Slot {
        std::function<std::shared_ptr<RowCollectionBase>()> make;
        bool passOn;
        std::shared_ptr<RowCollectionBase> collection;
        automation::Event<bool, std::string>::Subscription onDirtyGrid;
    };

    bool SaveRows(bool FOCG_Finalizat, int32_t pIdUtilizator) {
        for (const auto& slot : slots_) {
            RowCollectionBase& rows = *slot.collection;
            int32_t i = 1;
            while (i <= rows.Count()) {
                RowBase& row = *rows.RowAt(i);
                auto* sheetRow = dynamic_cast<SheetRowSave*>(&row);
                const auto save = [&] {
                    return sheetRow ? sheetRow->Save(FOCG_Finalizat, pIdUtilizator, false)
                                    : row.Save(false);
                };
                if (row.IsDeleted()) {
                    if (!save()) return false;
                    rows.RemoveAt(i);  // the next row moves up to position i
                } else {
                    if (row.IsDirty()) row.SetParentIdentifier(this->Identifier());
                    if (!save()) return false;
                    ++i;
                }
            }
        }
        return true;
    }

    std::vector<Slot> slots_;
};

}  // namespace tarvelin
