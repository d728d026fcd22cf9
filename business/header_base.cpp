#include "business/header_base.h"

#include "business/row_base.h"
#include "core/error_handler.h"
#include "core/queries.h"
#include "core/read_snapshot.h"
#include "core/transaction_scope.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

void HeaderBase::IsDirty(bool value, bool bNotRaiseEvent) {
    flags_.isDirty = value;
    if (!bNotRaiseEvent) OnDirty.Raise(value);
}

void HeaderBase::Clear() {
    flags_ = Flags{};
    ClearFields();
    for (size_t i = 0; i < slots_.size(); ++i) SetOwnedCollection(i, slots_[i].make());
    ReplaceErrors(std::make_shared<BrokenRules>());
    ReSetBrokenRule(true);
}

void HeaderBase::ReSetBrokenRule(bool BrokenAll) {
    ResetFieldRules(BrokenAll);
    for (const auto& slot : slots_)
        for (int32_t i = 1; i <= slot.collection->Count(); ++i)
            slot.collection->RowAt(i)->ReSetBrokenRule(BrokenAll);
}

void HeaderBase::Delete() {
    for (const auto& slot : slots_) slot.collection->DeleteAll();
    SetIsDeleted(true);
}

void HeaderBase::UnDelete() {
    for (const auto& slot : slots_) slot.collection->UnDeleteAll();
    SetIsDeleted(false);
}

bool HeaderBase::Save(bool bolStartTran) {
    return WithHandler(
        [&] {
            if (IsDirty()) CheckBeforeSave();
            TransactionScope tx(bolStartTran && IsDirty());
            tx.OnRollback(Snapshot());
            // A deleted header's row goes after its rows, which may depend on it.
            std::shared_ptr<ado::Recordset> deleteAfterRows;
            if (IsDirty()) deleteAfterRows = WriteOwnRow(true);
            if (!SaveRows()) {
                tx.Rollback();
                return false;
            }
            if (deleteAfterRows) {
                deleteAfterRows->Delete();
                deleteAfterRows->Close();
            }
            tx.Commit();
            // Settled before the reload: a reload that fails after the commit must not
            // make a retry insert the header again.
            MarkStored();
            ReloadRows();
            return true;
        },
        [this](int32_t, const std::string& description) { return SaveMessage(description); });
}

bool HeaderBase::SaveRows() {
    for (const auto& slot : slots_) {
        RowCollectionBase& rows = *slot.collection;
        int32_t i = 1;
        while (i <= rows.Count()) {
            RowBase& row = *rows.RowAt(i);
            if (row.IsDeleted()) {
                if (!SaveRow(row)) return false;
                rows.RemoveAt(i);  // the next row moves up to position i
            } else {
                if (row.IsDirty()) row.SetParentIdentifier(Identifier());
                if (!SaveRow(row)) return false;
                ++i;
            }
        }
    }
    return true;
}

bool HeaderBase::SaveRow(RowBase& row) {
    return row.Save(false);
}

void HeaderBase::ReloadRows() {
    // So that the keys run ":1" to ":n" in position order again.
    for (const auto& slot : slots_) slot.collection->LoadRelated(Identifier());
}

void HeaderBase::SetData(int32_t, const automation::Variant&, bool) {}

void HeaderBase::SetDataByName(const std::string& name, const automation::Variant& value, bool) {
    LetFieldByName(name, value);
}

automation::Variant HeaderBase::GetData(int32_t field) {
    if (field < 1 || field > ControlCount()) return std::string();
    return Cell(field - 1);
}

automation::Variant HeaderBase::GetDataByName(const std::string& name) {
    if (name == "IsNew") return IsNew();
    if (name == "IsDirty") return IsDirty();
    if (name == "IsDeleted") return BusinessObject::IsDeleted();
    if (name == "IsValid") return IsValid();
    if (name == "Errors") return automation::Variant(Errors());
    for (const auto& slot : slots_)
        if (slot.property == name) return automation::Variant(slot.collection);
    bool found = false;
    automation::Variant value = FieldByName(name, found);
    if (!found) automation::RaiseError(automation::errors::kMemberNotFound);
    return value;
}

size_t HeaderBase::OwnCollection(std::string_view property,
                                 std::function<std::shared_ptr<RowCollectionBase>()> make) {
    slots_.push_back(Slot{property, std::move(make), nullptr, {}});
    SetOwnedCollection(slots_.size() - 1, slots_.back().make());
    return slots_.size() - 1;
}

const std::shared_ptr<RowCollectionBase>& HeaderBase::OwnedCollection(size_t slot) const {
    return slots_.at(slot).collection;
}

void HeaderBase::SetOwnedCollection(size_t slot, std::shared_ptr<RowCollectionBase> collection) {
    Slot& s = slots_.at(slot);
    s.onDirtyGrid.Reset();
    s.collection = std::move(collection);
    if (!s.collection) s.collection = s.make();  // a header always owns a collection
    s.onDirtyGrid = s.collection->OnDirtyGrid.Connect(
        [this](bool newValue, const std::string&) { IsDirty(newValue); });
}

RowBase* HeaderBase::OwnedRow(size_t slot, int32_t position) const {
    return OwnedCollection(slot)->RowAt(position);
}

void HeaderBase::CopyStateTo(HeaderBase& copy) const {
    CopyFlagsTo(copy);
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
        const RowCollectionBase& rows = *slots_[slot].collection;
        for (int32_t i = 1; i <= rows.Count(); ++i) {
            const RowBase& row = *rows.RowAt(i);
            copy.OwnedCollection(slot)->AddExistingRow(row.CopyRow(), row.Cheie());
        }
    }
}

bool HeaderBase::LoadFrom(const std::string& jetSql, bool GetChildren,
                          const std::vector<automation::Variant>& params) {
    Clear();
    return WithHandler([&] {
        {
            // The header and its rows from one state of the database; the snapshot ends
            // (also on an error) before any rule raises Valid.
            ReadSnapshot snapshot;
            if (!ReadFirstRow(
                    jetSql, [&](ado::Recordset& rs) { ReadRow(rs); }, params))
                return false;
            if (GetChildren)
                for (const auto& slot : slots_) slot.collection->LoadRelated(Identifier());
        }
        ReSetBrokenRule(false);
        MarkStored();
        return true;
    });
}

std::function<void()> HeaderBase::Snapshot() const {
    std::vector<std::function<void()>> parts{SnapshotFields()};
    for (const auto& slot : slots_) parts.push_back(slot.collection->Snapshot());
    return [self = const_cast<HeaderBase*>(this), flags = flags_, parts = std::move(parts)] {
        self->flags_ = flags;
        for (const auto& restore : parts) restore();
    };
}

}  // namespace tarvelin
