#include "business/row_base.h"

#include "business/enumeratori.h"
#include "business/row_collection_base.h"
#include "core/error_handler.h"
#include "core/global_bl.h"
#include "core/transaction_scope.h"
#include "platform/ado/recordset.h"

namespace tarvelin {

void RowBase::Clear() {
    ForgetUndo();
    cheie_.clear();
    MarkNew();
    ClearFields();
    RenewErrors();
    ReSetBrokenRule(true);
}

void RowBase::ReSetBrokenRule(bool BrokenAll) {
    ResetFieldRules(BrokenAll);
}

bool RowBase::Save(bool bolStartTran) {
    const bool write = IsDirty();
    if (write) {
        SaveOwnRow(bolStartTran);
    } else {
        SaveRun run(*this);
        TransactionScope callers(false);  // its flags too go back with a caller's rollback
        UndoOnRollback(callers);
    }
    // A clean row writes nothing; both end stored and clean, silently.
    MarkStored(write);
    return true;
}

void RowBase::SaveOwnRow(bool bolStartTran, const SaveContext& context, bool alone) {
    WithHandler(
        [&] {
            CheckBeforeSave();
            SaveRun run(*this);
            TransactionScope tx(bolStartTran);
            UndoOnRollback(tx);
            // Checked in the transaction of the write, so that it holds for the write.
            if (!alone || !WritesNothingUnderGoneSheet()) WriteOwnRow(false, context);
            tx.Commit();
        },
        [this](int32_t, const std::string& description) { return SaveMessage(description); });
}

void RowBase::SetData(int32_t field, const automation::Variant& value, bool) {
    if (field < 1 || field > ControlCount()) return;
    SetCell(field - 1, value);
}

void RowBase::SetDataByName(const std::string&, const automation::Variant&, bool) {}

automation::Variant RowBase::GetData(int32_t field) {
    if (field < 1 || field > ControlCount()) return std::string();
    return Cell(field - 1);
}

automation::Variant RowBase::GetDataByName(const std::string&) {
    return {};
}

void RowBase::DirtyMarked(bool, bool changed) {
    if (changed) NotifyParent(ChildModified);
}

void RowBase::ParentAddress(const RowCollectionBase* collection) {
    parentAddress_ = reinterpret_cast<std::intptr_t>(collection);
    parentSerial_ = collection ? collection->Serial() : 0;
}

bool RowBase::SheetGone() {
    if (!sheet_) return false;               // a row that no sheet object owns
    if (sheet_->cazId.empty()) return true;  // its sheet object holds no stored sheet
    // A row under no parent yet is refused as such where it would be written.
    return !ParentMissing() && !SheetCarries(sheet_->cazId);
}

std::function<void()> RowBase::Snapshot() const {
    return [self = const_cast<RowBase*>(this), fields = SnapshotFields(), flags = Flags(),
            cheie = cheie_] {
        fields();
        self->RestoreFlags(flags);
        self->cheie_ = cheie;
    };
}

RowCollectionBase* RowBase::ParentObject() const {
    if (parentAddress_ == 0 || FindLiveObject(parentAddress_) < 0) return nullptr;
    // Registered, so alive; the serial tells it from a later collection at the same address.
    auto* collection = reinterpret_cast<RowCollectionBase*>(parentAddress_);
    return collection->Serial() == parentSerial_ ? collection : nullptr;
}

void RowBase::NotifyParent(int32_t EventIndex) {
    if (RowCollectionBase* collection = ParentObject()) collection->ChildEvent(EventIndex, cheie_);
}

automation::Variant RowBase::AskParent(int32_t MethodIndex, const std::string& NumeProprietate) {
    if (RowCollectionBase* collection = ParentObject())
        return collection->ChildMethod(MethodIndex, NumeProprietate);
    return {};
}

}  // namespace tarvelin
