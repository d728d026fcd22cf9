#include "business/business_object.h"

#include <utility>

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
            BeforeInsert();
            PlanColumns(*rs, true);
            BeforeWriteColumns(*rs, RowWrite::Insert, context);
            rs->AddNew();
            WriteRow(*rs, true);
            rs->Update();
            ReadBack(*rs);
            RowWritten();
        }
    } else if (IsDeleted()) {
        BeforeDeleteOwnRow(*rs);
        BeforeWriteColumns(*rs, RowWrite::Delete, context);
        if (deleteLater) return rs;
        rs->Delete();
    } else {
        PlanColumns(*rs, false);
        BeforeWriteColumns(*rs, RowWrite::Update, context);
        WriteRow(*rs, false);
        rs->Update();
        ReadBack(*rs);
        RowWritten();
    }
    rs->Close();
    return nullptr;
}

bool BusinessObject::SaveWithRows(OwnedCollections& rows, const SaveSteps& steps,
                                  const SaveContext& context) {
    return WithHandler(
        [&] {
            const bool rowsDue = steps.rows && rows.AnyToSave();
            // No row goes under an owner without a stored row: one never stored, or whose
            // own save deleted its row, writes its own row first.
            const bool ownRow = steps.ownRow || (rowsDue && !IsDeleted() && !flags_.RowStored());
            if (ownRow) CheckBeforeSave();
            TransactionScope tx(steps.transaction);
            UndoOnRollback(tx);
            std::shared_ptr<ado::Recordset> deleteAfterRows;
            if (ownRow)
                deleteAfterRows = WriteOwnRow(true, context);
            else if (rowsDue)
                CheckStoredRowExists();  // no row goes under an owner that is gone
            if (steps.rows &&
                !rows.SaveRows(Identifier(), [&](RowBase& row) { return SaveRow(row, context); })) {
                tx.Rollback();
                return false;
            }
            if (deleteAfterRows) {
                deleteAfterRows->Delete();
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
    if (!undoToken_) undoToken_ = std::make_shared<char>();
    tx.UndoOnRollback(undoToken_, [this] { return Snapshot(); });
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
