// CaseSheet<Derived, D, List>: the typed layer of a case sheet (the inpatient observation
// sheet, the day-case sheet), and what the two sheets do alike: a header whose Save writes
// its own row only when its own fields were edited (or it is new, or deleted), and
// otherwise writes just the rows that changed, still in one transaction when asked. An edit
// of the sheet's own fields is remembered apart from IsDirty, which its rows also drive: a
// row turning clean must not hide the header's edits from Save. A new sheet's case
// identifier comes from the class's case-identifier generator (tests inject their own).
//
// Alike for both: the checks of the main diagnoses before a save, the change history of a
// finalised stored sheet (each changed field, or its deletion), the sheet-number check of
// NFO's let and NFOFound, the list and the copy built through the setters, the row
// interface's reads, and the sheet stamp its rows share (sheet_stamp.h): a new one at every
// Clear (a Load clears first), holding the case identifier while the object holds a stored
// sheet (loaded, listed, copied, or once a save of it settles), emptied when a rollback
// puts the object back as never stored. What differs is the sheet's own declaration: its field
// table (with its table name), and, for the number check, the date whose year counts
// (`kNumberDate`) and the refusal's text (`kNumberTaken`).
//
// Objects are handed around as std::shared_ptr. Used on the thread that created them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "business/editable_header.h"
#include "business/main_diagnoses.h"
#include "business/patient_block.h"
#include "business/sheet_load_scope.h"
#include "business/sheet_number.h"
#include "business/sheet_property.h"
#include "core/read_snapshot.h"
#include "platform/automation/automation_error.h"
#include "platform/com/case_id_generator.h"

namespace tarvelin {

template <class Derived, class D, class List>
class CaseSheet : public EditableHeader<Derived, D, List> {
  public:
    // Writes the sheet's row (when due, after the class's checks), then its rows; false
    // when a row answered false, everything then as before the call.
    bool Save(bool bolStartTran = true) override {
        if (!HeaderBase::Save(bolStartTran)) return false;
        headerChanged_ = false;
        return true;
    }

    // An equal sheet built through the setters, with the same flags and copies of the rows
    // under their keys.
    std::shared_ptr<Derived> CopyMe() const {
        auto copy = std::make_shared<Derived>();
        this->CopyAsListedTo(*copy);
        this->CopyStateTo(*copy);
        copy->headerChanged_ = headerChanged_;
        copy->StampStoredSheet();
        return copy;
    }
    // True when another stored sheet of the same hospital and year (of the sheet's number
    // date) carries this sheet's NFO (never this sheet's own stored row; nor the sheet
    // with case pCazID).
    bool NFOFound(const std::string& pCazID = "") const { return NumberFound(this->d_, pCazID); }

    // ModelLinie: GetData is always Empty; GetDataByName reads the flags, Errors, a row
    // collection or any field, its name matched without regard to case (438 for none);
    // SetDataByName (the header's) runs the setter of an editable property.
    automation::Variant GetData(int32_t) override { return {}; }
    automation::Variant GetDataByName(const std::string& name) override {
        return SheetPropertyByName(*this, Derived::Particulars(), this->d_, name, this->Children());
    }

    // The generator Save asks for a new sheet's case identifier; nullptr: the default one.
    static void UseCaseIdGenerator(std::shared_ptr<com::CaseIdGenerator> generator) {
        Generator() = generator ? std::move(generator) : std::make_shared<com::CaseIdGenerator>();
    }

    // New and blank, its own fields unedited (HeaderBase::Clear), with a new, empty stamp:
    // the rows of the sheet it held keep theirs.
    void Clear() override {
        headerChanged_ = false;
        stamp_ = std::make_shared<SheetStamp>();
        HeaderBase::Clear();
    }

  protected:
    // A sheet clears itself (its own blanks and required rules) in its constructor.
    CaseSheet()
        : EditableHeader<Derived, D, List>(
              typename EditableHeader<Derived, D, List>::ClearedByClass{}) {
        // Every row added or loaded shares the sheet object's stamp (sheet_stamp.h).
        this->Children().StampFrom(
            [this]() -> std::shared_ptr<const SheetStamp> { return stamp_; });
    }

    using HeaderBase::MarkDirty;
    void MarkDirty() override {
        headerChanged_ = true;
        HeaderBase::MarkDirty();
    }
    // A new case identifier, given back to nobody when the save rolls back.
    static std::string NewCaseId() {
        std::string pattern = "{}";
        return Generator()->Generate(pattern);
    }

    // The list query's rows as new sheets, every field read set through SetAsListed (a Null
    // or a date out of range as the field's blank where it takes one), clean
    // and not new, keyed ":" and the identifier; the stored columns are each sheet's
    // baseline. `q`: the query checked against the class's table. Errors are kept and
    // raised again.
    std::shared_ptr<List> ListThroughSetters(const std::string& jetSql,
                                             std::optional<LoadQuery> q) const {
        return WithHandler([&] {
            // The list and every look-up its setters make read one committed state, in
            // one read transaction instead of one each.
            ReadSnapshot snapshot;
            auto list = std::make_shared<List>();
            // Read as it goes: asking for the count would read every row first.
            auto rs = OpenReadOnly(jetSql);
            const FieldTable<D>& t = Derived::Particulars();
            const ColumnMap map = MapColumns(*rs, t, q);
            // Each column the setters or the baseline read, read once a row.
            std::vector<int32_t> columns;
            for (const auto* side : {&map.load, &map.stored})
                for (int32_t c : *side)
                    if (c >= 0) columns.push_back(c);
            std::sort(columns.begin(), columns.end());
            columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
            std::vector<automation::Variant> row(static_cast<size_t>(rs->FieldCount()));
            while (!rs->Eof()) {
                for (int32_t c : columns) row[static_cast<size_t>(c)] = rs->Fields(c).Value();
                auto item = std::make_shared<Derived>();
                for (int32_t i = 0; i < t.Count(); ++i) {
                    const int32_t c = map.load[static_cast<size_t>(i)];
                    if (c < 0) continue;
                    const FieldDef<D>& f = t.At(i);
                    const automation::Variant& read = row[static_cast<size_t>(c)];
                    const automation::Variant v = f.reader ? f.reader(read) : read;
                    try {
                        static_cast<CaseSheet&>(*item).SetAsListed(i, v);
                    } catch (const automation::AutomationError& e) {
                        if (e.Number() == automation::errors::kInvalidUseOfNull) {
                            SheetLoadScope sheet(item->Identifier());
                            SheetLoadScope::NameNullColumn(
                                t.ownTable, f.column.empty() ? f.loadName : f.column);
                        }
                        throw;
                    }
                }
                item->MarkStored();
                item->headerChanged_ = false;
                item->StampStoredSheet();
                // After the setters, the stored columns: the item's baseline.
                item->TakeBaseline(map, [&row](int32_t c) { return row[static_cast<size_t>(c)]; });
                list->AddExisting(item,
                                  std::string(":").append(std::to_string(item->Identifier())));
                rs->MoveNext();
            }
            rs->Close();
            return list;
        });
    }

    // Set by every marking of the sheet's own fields dirty (setters, Delete, UnDelete), not
    // by a row; cleared by Clear, a load and a save.
    bool headerChanged_ = false;

    // The sheet's own row: when its own fields were edited, or it is new or deleted and
    // dirty. Only rows to write (or nothing): the own row and its checks are left alone,
    // and the rows still go in one transaction.
    bool OwnRowDue() const override {
        return headerChanged_ ||
               (this->IsDirty() && (this->IsNew() || this->BusinessObject::IsDeleted()));
    }
    // Whether its own fields were edited belongs to what a rollback puts back: an edit
    // saved and rolled back is still to be written; so does the stamp.
    std::function<void()> Snapshot() const override {
        return [restore = HeaderBase::Snapshot(), self = const_cast<CaseSheet*>(this),
                changed = headerChanged_, stamp = stamp_, stamped = stamp_->cazId] {
            restore();
            self->headerChanged_ = changed;
            stamp->cazId = stamped;
        };
    }
    // A rollback after the save returned: the case identifier as before (a new sheet's is
    // given anew), the own row still to write when it was edited or its write was lost, and
    // the stamp emptied when the sheet is back as never stored (set again when a lost delete
    // brought it back as stored).
    std::function<void(bool)> StoredParticulars() const override {
        return [self = const_cast<CaseSheet*>(this), cazId = this->d_.CazID,
                changed = headerChanged_](bool ownRowLost) {
            self->d_.CazID = cazId;
            self->headerChanged_ = self->headerChanged_ || changed || ownRowLost;
            self->StampStoredSheet();
        };
    }
    // After a load, and after the commit of a settling save, before its rows are read again.
    void Loaded() override { StampStoredSheet(); }
    void ReloadRows() override {
        StampStoredSheet();
        HeaderBase::ReloadRows();
    }
    // ---- The save's particulars, alike for both sheets ----
    // The main diagnoses, before anything is begun or written.
    void CheckBeforeSave() override { CheckMainDiagnoses(this->d_.IdDP1, this->d_.IdDP2); }
    void BeforeInsert() override { this->d_.CazID = NewCaseId(); }
    // A finalised stored sheet logs its deletion.
    void BeforeDeleteOwnRow(ado::Recordset& rs) override {
        patient_block::LogFinalisedDeletion(rs, Table().ownTable, this->d_.IdPacientFisa,
                                            this->d_.IdUtilizator);
    }
    // A finalised stored sheet logs each changed field; a row just added holds no True, so
    // a new sheet logs nothing.
    void BeforeWriteColumns(ado::Recordset& rs, BusinessObject::RowWrite write,
                            const SaveContext&) override {
        if (write != BusinessObject::RowWrite::Update ||
            !patient_block::StoredTrue(rs, "Finalizat"))
            return;
        this->LogFieldChanges(rs, [&](std::string_view column, const HistoryEntry& e) {
            patient_block::LogChangedColumn(Table().ownTable, this->d_.IdPacientFisa, column, e,
                                            this->d_.IdUtilizator);
        });
    }

    // ---- The sheet number ----
    // The let of NFO refuses a number another stored sheet of the hospital and year
    // carries (not when the caller leaves IsDirty alone).
    static void RefuseTakenNumber(FieldLets<D>& s, const LetCall& call) {
        if (call.changed && !call.bNotMakeDirty && NumberFound(s.Record(), ""))
            automation::RaiseError(automation::errors::kBusiness,
                                   std::string(Derived::kNumberTaken));
    }
    static bool NumberFound(const D& d, const std::string& pCazID) {
        const FieldTable<D>& t = Derived::Particulars();
        return SheetNumberFound(t.ownTable, t.At(t.IndexOf(Derived::kNumberDate)).column,
                                d.IdSpital, d.*Derived::kNumberDate, d.NFO, pCazID,
                                d.IdPacientFisa);
    }

    // The rows' history follows the sheet's finalised state and user.
    SaveContext RowContext() const override { return {this->d_.Finalizat, this->d_.IdUtilizator}; }

  private:
    using EditableHeader<Derived, D, List>::Table;
    // The stamp as the object's stored state has it: the case identifier of the stored sheet
    // it holds, else empty.
    void StampStoredSheet() {
        const bool stored = this->Flags().RowStored() && this->d_.IdPacientFisa >= 1;
        stamp_->cazId = stored ? this->d_.CazID : std::string();
    }
    // Shared with every row of the sheet object (sheet_stamp.h); replaced at Clear.
    std::shared_ptr<SheetStamp> stamp_ = std::make_shared<SheetStamp>();

    static std::shared_ptr<com::CaseIdGenerator>& Generator() {
        static std::shared_ptr<com::CaseIdGenerator> generator =
            std::make_shared<com::CaseIdGenerator>();
        return generator;
    }
};

}  // namespace tarvelin
