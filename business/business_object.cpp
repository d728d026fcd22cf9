#include "business/business_object.h"

#include <set>
#include <utility>
#include <vector>

#include "business/owned_collections.h"
#include "business/row_base.h"
#include "core/error_handler.h"
#include "core/transaction_scope.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/collection.h"

namespace tarvelin {

namespace {

[[noreturn]] void RaiseRowGone() {
    automation::RaiseError(automation::errors::kBusiness,
                           "Documentul nu mai exista in baza de date!");
}

[[noreturn]] void RaiseParentMissing() {
    automation::RaiseError(
        automation::errors::kBusiness,
        "Randul nu poate fi salvat: documentul parinte nu este salvat in baza de date!");
}

// While an owner saves a row, the row's writes are recorded in the owner's undo.
class OwnerSaving {
  public:
    OwnerSaving(SaveUndoLog*& rowLog, SaveUndoLog& ownerLog)
        : rowLog_(rowLog), before_(std::exchange(rowLog, &ownerLog)) {}
    ~OwnerSaving() { rowLog_ = before_; }
    OwnerSaving(const OwnerSaving&) = delete;
    OwnerSaving& operator=(const OwnerSaving&) = delete;

  private:
    SaveUndoLog*& rowLog_;
    SaveUndoLog* before_;
};

}  // namespace

BusinessObject::BusinessObject() {
    RenewErrors();
}

BusinessObject::~BusinessObject() = default;

bool BusinessObject::IsValid() const {
    return !rules_ || rules_->Count() == 0;
}

void BusinessObject::Delete() {
    MarkDeleted(true);
}

void BusinessObject::UnDelete() {
    MarkDeleted(false);
}

std::string BusinessObject::GetFieldName(int32_t field) {
    if (field < 1 || field > ControlCount()) return {};
    return std::string(ControlName(field - 1));
}

int32_t BusinessObject::GetFieldCount() {
    return ControlCount();
}

void BusinessObject::Delete(int32_t) {
    Delete();
}

void BusinessObject::UnDelete(int32_t) {
    UnDelete();
}

void BusinessObject::MarkDeleted(bool deleted) {
    flags_.MarkDeleted(deleted);
    MarkDirty();
}

void BusinessObject::MarkDirty(bool dirty, bool quiet) {
    const bool changed = flags_.MarkDirty(dirty);
    if (!quiet) DirtyMarked(dirty, changed);
}

std::shared_ptr<ado::Recordset> BusinessObject::WriteOwnRow(bool deleteLater,
                                                            const SaveContext& context) {
    std::shared_ptr<ado::Recordset> rs = OpenOwnRow();
    if (!LocateOwnRow(*rs)) {
        if (!IsDeleted()) {
            if (StoredRowExpected()) RaiseRowGone();
            if (ParentMissing()) RaiseParentMissing();
            BeforeInsert();
            PlanColumns(*rs, true);
            BeforeWriteColumns(*rs, RowWrite::Insert, context);
            rs->AddNew();
            WriteRow(*rs, true);
            rs->Update();
            ReadBack(*rs);
            RecordWrite(RowWrite::Insert);
            RowWritten();
        }
    } else if (IsDeleted()) {
        BeforeDeleteOwnRow(*rs);
        BeforeWriteColumns(*rs, RowWrite::Delete, context);
        if (deleteLater) return rs;
        rs->Delete();
        RecordWrite(RowWrite::Delete);
    } else {
        if (ParentMissing()) RaiseParentMissing();
        PlanColumns(*rs, false);
        BeforeWriteColumns(*rs, RowWrite::Update, context);
        WriteRow(*rs, false);
        rs->Update();
        ReadBack(*rs);
        RecordWrite(RowWrite::Update);
        RowWritten();
    }
    rs->Close();
    return nullptr;
}

bool BusinessObject::SaveWithRows(OwnedCollections& rows, const SaveSteps& steps,
                                  const SaveContext& context) {
    return WithHandler(
        [&] {
            if (IsDeleted() && !flags_.RowStored()) {
                // Never stored (or its own save deleted its row) and deleted: nothing of it is
                // in the database, and nothing may go in under it.
                rows.Empty();
                if (steps.settle) MarkStored(false);
                return true;
            }
            const bool rowsDue = steps.rows && rows.AnyToSave();
            // No row goes under an owner without a stored row: one never stored, or whose
            // own save deleted its row, writes its own row first.
            const bool ownRow = steps.ownRow || (rowsDue && !flags_.RowStored());
            if (ownRow) CheckBeforeSave();
            SaveRun run(*this);
            TransactionScope tx(steps.transaction);
            UndoOnRollback(tx);
            if (steps.alone && (ownRow || rowsDue) && WritesNothingUnderGoneSheet()) {
                // Deleted under a sheet that is gone: its rows' keys may be another's too.
                tx.Commit();
                rows.Empty();
                if (steps.settle) MarkStored(false);
                return true;
            }
            std::shared_ptr<ado::Recordset> deleteAfterRows;
            if (ownRow)
                deleteAfterRows = WriteOwnRow(true, context);
            else if (rowsDue)
                CheckStoredRowExists();  // no row goes under an owner that is gone
            if (ownRow && IsDeleted() && !deleteAfterRows) {
                // Its own row is gone (another user deleted it, or its key now holds
                // another case): nothing of it is left to delete, and its rows' keys may
                // have been handed to another owner since.
                tx.Commit();
                rows.Empty();
                if (steps.settle) MarkStored(false);
                return true;
            }
            SaveUndoLog& log = ownerLog_ ? *ownerLog_ : undoLog_;
            const auto save = [&](RowBase& row) {
                OwnerSaving saving(static_cast<BusinessObject&>(row).ownerLog_, log);
                return SaveRow(row, context);
            };
            const auto removed = [&](size_t slot, const std::shared_ptr<RowBase>& row) {
                // Only a stored row can come back after a rollback.
                if (row->Identifier() > 0) log.RowRemoved(StoredTable(), Identifier(), slot, row);
            };
            if (steps.rows && !rows.SaveRows(Identifier(), save, removed)) {
                tx.Rollback();
                return false;
            }
            if (deleteAfterRows) {
                deleteAfterRows->Delete();
                RecordWrite(RowWrite::Delete);
                deleteAfterRows->Close();
            }
            tx.Commit();
            if (steps.settle) {
                // Settled before the reload: a reload that fails after the commit must not
                // make a retry insert the object again.
                MarkStored(ownRow);
                ReloadRows();
            }
            return true;
        },
        [this](int32_t, const std::string& description) { return SaveMessage(description); });
}

void BusinessObject::UndoOnRollback(TransactionScope& tx) {
    if (ownerLog_) return;
    if (!undoToken_) undoToken_ = std::make_shared<char>();
    tx.UndoOnRollback(undoToken_, [this]() -> std::function<void()> {
        auto undo = std::make_shared<SaveUndo>();
        undo->whole = Snapshot();
        undo->flags = flags_;
        undo->identifier = Identifier();
        undo->particulars = StoredParticulars();
        undoLog_.Track(undo);
        running_ = undo;
        return [this, undo] {
            if (undo->whole)
                undo->whole();
            else
                PutBack(*undo);
        };
    });
}

BusinessObject::SaveRun::~SaveRun() {
    // From now on the object is its user's again: a rollback keeps what was done since.
    if (const std::shared_ptr<SaveUndo> undo = object_.running_.lock()) undo->whole = nullptr;
    object_.running_.reset();
}

void BusinessObject::ForgetUndo() {
    undoToken_.reset();
    undoLog_.Forget();
    running_.reset();
}

void BusinessObject::KeepUndo(HeldUndo held) {
    if (held.stored && held.identifier > 0 && flags_.RowStored() &&
        Identifier() == held.identifier) {
        undoToken_ = std::move(held.token);
        undoLog_ = std::move(held.log);
    }
}

void BusinessObject::RecordWrite(RowWrite write) {
    if (!ownerLog_)
        undoLog_.OwnRowWritten(write == RowWrite::Delete);
    else if (write != RowWrite::Delete)  // a deleted row comes back through its owner
        ownerLog_->RowWritten(StoredTable(), Identifier(), write == RowWrite::Insert);
}

void BusinessObject::EachRow(OwnedCollections& rows,
                             const std::function<void(BusinessObject&)>& f) {
    rows.ForEachRow([&](RowBase& r) {
        BusinessObject& row = r;
        f(row);
        if (OwnedCollections* below = row.OwnedRows()) EachRow(*below, f);
    });
}

void BusinessObject::PutBack(const SaveUndo& undo) {
    flags_.RolledBack(undo.flags, undo.ownRowWritten, undo.ownRowDeleted);
    SetIdentifier(undo.identifier);
    DropBaseline();
    if (undo.particulars) undo.particulars(undo.ownRowWritten);
    OwnedCollections* rows = OwnedRows();
    if (!rows) return;
    // The rows a save deleted, back under their owners: a row of a row that came back itself
    // waits for it.
    std::set<const BusinessObject*> present;
    EachRow(*rows, [&](BusinessObject& row) { present.insert(&row); });
    std::vector<const SaveUndo::Removed*> pending;
    for (const SaveUndo::Removed& r : undo.removed)
        if (!undo.inserted.count({r.row->StoredTable(), r.row->Identifier()}))
            pending.push_back(&r);
    for (bool moved = true; moved && !pending.empty();) {
        moved = false;
        for (auto it = pending.begin(); it != pending.end();) {
            const SaveUndo::Removed& r = **it;
            OwnedCollections* owner = r.ownerTable == StoredTable() ? rows : nullptr;
            if (!owner)
                EachRow(*rows, [&](BusinessObject& row) {
                    if (!owner && row.StoredTable() == r.ownerTable &&
                        row.Identifier() == r.ownerId)
                        owner = row.OwnedRows();
                });
            if (!owner) {
                ++it;
                continue;
            }
            BusinessObject& row = *r.row;
            if (present.insert(&row).second) {
                row.flags_.DeleteLost();
                row.DropBaseline();
                owner->Append(r.slot, r.row);
            }
            it = pending.erase(it);
            moved = true;
        }
    }
    // Every row now: a lost insert makes it new again, a lost update leaves it to write.
    EachRow(*rows, [&](BusinessObject& row) {
        const SaveUndo::RowKey key{row.StoredTable(), row.Identifier()};
        if (undo.inserted.count(key)) {
            row.flags_.InsertLost();
            row.SetIdentifier(0);
            row.DropBaseline();
        } else if (undo.updated.count(key)) {
            row.flags_.UpdateLost();
            row.DropBaseline();
        }
    });
}

bool BusinessObject::SaveRow(RowBase& row, const SaveContext& context) {
    return row.SaveInOwner(context);
}

bool BusinessObject::LocateOwnRow(ado::Recordset& rs) {
    return !rs.Eof();
}

void BusinessObject::CheckStoredRowExists() {
    if (IsDeleted() || !StoredRowExpected()) return;
    std::shared_ptr<ado::Recordset> rs = OpenOwnRow();
    const bool found = LocateOwnRow(*rs);
    rs->Close();
    if (!found) RaiseRowGone();
}

bool BusinessObject::WritesNothingUnderGoneSheet() {
    if (!SheetGone()) return false;
    if (IsDeleted()) return true;
    if (ParentMissing()) RaiseParentMissing();
    RaiseRowGone();
}

void BusinessObject::RenewErrors() {
    if (rules_ && !errorsShared_) {
        rules_->Clear();
        return;
    }
    ReplaceErrors(std::make_shared<BrokenRules>());
    errorsShared_ = false;
}

void BusinessObject::ReplaceErrors(std::shared_ptr<BrokenRules> rules) {
    errorsShared_ = true;  // the caller may keep it
    onBroken_.Reset();
    onNoBroken_.Reset();
    rules_ = std::move(rules);
    if (!rules_) return;
    onBroken_ = rules_->BrokenRule.Connect([this] { Valid.Raise(false); });
    onNoBroken_ = rules_->NoBrokenRules.Connect([this] { Valid.Raise(true); });
}

void BusinessObject::RuleBroken(std::string_view rule, bool broken) {
    // Clearing a rule of a valid object needs no hash.
    if (rules_ && (broken || rules_->Count() > 0))
        rules_->StaticRuleBroken(rule, automation::FoldedHash(rule), broken);
}

void BusinessObject::RuleBroken(std::string_view rule, size_t foldedHash, bool broken) {
    if (rules_) rules_->StaticRuleBroken(rule, foldedHash, broken);
}

}  // namespace tarvelin
