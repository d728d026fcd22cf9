#include "business/header_base.h"

#include "business/row_base.h"
#include "core/error_handler.h"
#include "core/queries.h"
#include "core/read_snapshot.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

void HeaderBase::IsDirty(bool value, bool bNotRaiseEvent) {
    MarkDirty(value, bNotRaiseEvent);
}

void HeaderBase::DirtyMarked(bool dirty, bool) {
    OnDirty.Raise(dirty);
}

void HeaderBase::Reset(bool renewCollections) {
    ForgetUndo();
    MarkNew();
    ClearFields();
    if (renewCollections) collections_.Renew();
    RenewErrors();
    ReSetBrokenRule(true);
}

void HeaderBase::ReSetBrokenRule(bool BrokenAll) {
    ResetFieldRules(BrokenAll);
    collections_.ReSetBrokenRule(BrokenAll);
}

void HeaderBase::Delete() {
    collections_.DeleteAll();
    MarkDeleted(true);
}

void HeaderBase::UnDelete() {
    collections_.UnDeleteAll();
    MarkDeleted(false);
}

bool HeaderBase::Save(bool bolStartTran) {
    const bool ownRow = OwnRowDue();
    const bool transaction = bolStartTran && (ownRow || collections_.AnyToSave());
    return SaveWithRows(
        collections_, {.ownRow = ownRow, .rows = true, .transaction = transaction, .settle = true},
        RowContext());
}

void HeaderBase::ReloadRows() {
    // So that the keys run ":1" to ":n" in position order again.
    collections_.Reload(Identifier());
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
    if (auto collection = collections_.Find(name)) return automation::Variant(collection);
    bool found = false;
    automation::Variant value = FieldByName(name, found);
    if (!found) automation::RaiseError(automation::errors::kMemberNotFound);
    return value;
}

void HeaderBase::CopyStateTo(HeaderBase& copy) const {
    CopyFlagsTo(copy);
    collections_.CopyRowsTo(copy.collections_);
}

bool HeaderBase::LoadFrom(const std::string& jetSql, bool GetChildren,
                          const std::vector<automation::Variant>& params) {
    HeldUndo held = HoldUndo();
    Clear();
    try {
        const bool found = LoadRows(jetSql, GetChildren, params);
        // The same stored sheet loaded again: what a rollback puts back of it still applies.
        if (found) KeepUndo(std::move(held));
        return found;
    } catch (...) {
        // Never half-filled: an object holding a sheet's identifier and case identifier
        // as new would insert a second copy of the case at its next save.
        Clear();
        throw;
    }
}

bool HeaderBase::LoadRows(const std::string& jetSql, bool GetChildren,
                          const std::vector<automation::Variant>& params) {
    return WithHandler([&] {
        {
            // The header and its rows from one state of the database; the snapshot ends
            // (also on an error) before any rule raises Valid.
            ReadSnapshot snapshot;
            if (!ReadFirstRow(
                    jetSql, [&](ado::Recordset& rs) { ReadRow(rs); }, params))
                return false;
            // LoadFrom renewed the collections: each is stamped as it is made.
            if (GetChildren) collections_.LoadRelated(Identifier());
        }
        ReSetBrokenRule(false);
        MarkStored();
        Loaded();
        return true;
    });
}

std::function<void()> HeaderBase::Snapshot() const {
    std::vector<std::function<void()>> parts{SnapshotFields()};
    for (auto& part : collections_.Snapshot()) parts.push_back(std::move(part));
    return [self = const_cast<HeaderBase*>(this), flags = Flags(), parts = std::move(parts)] {
        self->RestoreFlags(flags);
        for (const auto& restore : parts) restore();
    };
}

}  // namespace tarvelin
