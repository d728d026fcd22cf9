// SearchLine: what every line of a sheet search list is, whatever kind of sheet it lists:
// the sheet's identifier, case identifier and number, the export mark (the only value a
// user edits) with the line's flags, the Save that writes the mark back to the sheet's
// row, and the row interface's fixed answers (no delete, no names). A kind of line adds
// its display texts (fields 4 on), its grid field names and its sheet table.
//
// A line starts and stays not new; it cannot be deleted. A line read from an outside file
// is read-only: its Save writes nothing and answers True.
//
// Created by the front end, by a list's LoadList or by the grid's append; held through
// std::shared_ptr. Used on the thread that created it, with that thread's shared
// connection.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "business/life_cycle.h"
#include "platform/automation/variant.h"
#include "platform/lintemor/model_linie.h"

namespace tarvelin {

class SearchLine : public automation::Object, public lintemor::ModelLinie {
  public:
    bool IsNew() const { return flags_.IsNew(); }
    bool IsDirty() const { return flags_.IsDirty(); }
    void IsDirty(bool value, bool /*bNotRaiseEvent*/ = false) { flags_.MarkDirty(value); }
    bool IsDeleted() override { return false; }
    int32_t IdPacientFisa() const { return idPacientFisa_; }
    void IdPacientFisa(int32_t value) { idPacientFisa_ = value; }
    const std::string& CazID() const { return cazID_; }
    void CazID(std::string value) { cazID_ = std::move(value); }
    int32_t NFO() const { return nfo_; }
    void NFO(int32_t value) { nfo_ = value; }
    bool SelectieExport() const { return selectieExport_; }
    // A changed mark makes the line dirty unless bNotMakeDirty.
    void SelectieExport(bool value, bool bNotMakeDirty = false);

    // Writes the export mark of a dirty line to its sheet, the row under the line's
    // IdPacientFisa and CazID (an empty CazID matches a Null); a clean line touches nothing.
    // A sheet that is no longer there (or a line the grid appended, which names none)
    // raises 0x80040001 "Documentul nu mai exista in baza de date!", adds no row and the
    // line stays dirty. A read-only line writes nothing. Other errors roll back what this
    // call began, are kept in LastErrorNumber / LastErrorDescription and reach the caller.
    // Ends with the three flags False; a rollback of the transaction it wrote in (a
    // caller's) makes the line dirty again, its mark still to be written.
    bool Save(bool bolStartTran = true);

    // ModelLinie: field 1 (the mark) is the only one SetData changes; the flag is not read.
    void SetData(int32_t field, const automation::Variant& value, bool flag) override;
    void SetDataByName(const std::string&, const automation::Variant&, bool) override {}
    std::string GetFieldName(int32_t field) override { return FieldName(names_, field); }
    // Field 1 the mark (Boolean), 2 CazID, 3 NFO (Long), then the kind's display texts;
    // empty text outside.
    automation::Variant GetData(int32_t field) override;
    automation::Variant GetDataByName(const std::string&) override { return {}; }
    int32_t GetFieldCount() override { return static_cast<int32_t>(names_.size()); }
    void Delete(int32_t) override {}
    void UnDelete(int32_t) override {}

    // The name of a field of `names` (1-based); empty outside.
    static std::string FieldName(std::span<const std::string_view> names, int32_t field);

    bool ReadOnly() const { return readOnly_; }

  protected:
    // Library-internal: the kind of line sets it while it lists.
    void SetReadOnly(bool value) { readOnly_ = value; }

    // `sheetTable` names the table whose SelectieExport the line writes; both views must
    // outlive the line (static texts).
    SearchLine(std::string_view sheetTable, std::span<const std::string_view> names)
        : sheetTable_(sheetTable), names_(names) {
        flags_.MarkStored();
    }
    ~SearchLine() override = default;

    // The kind's display text of field 4 and on (field within the names).
    virtual const std::string& DisplayText(int32_t field) const = 0;
    // A sheet's stored date as a line shows it, "dd/mm/yyyy hh:nn"; empty for a Null and,
    // as the loads read it, for a date that no date holds (stored by hand), so that one
    // stored date never fails a list. Formatted here, not by the query, whose Format would
    // raise for such a date.
    static std::string ListedDate(const automation::Variant& stored);
    // A sheet's stored CazID as a line shows it: "" for a Null, as the sheet's load reads
    // it, so that one sheet never fails a list.
    static std::string ListedCaseId(const automation::Variant& stored);
    // Clears the common state (the kind clears its own texts).
    void ClearLine();

  private:
    std::string_view sheetTable_;
    std::span<const std::string_view> names_;
    // The life cycle's transitions, as business objects have them: a line is stored from
    // the start and never deleted (nothing marks it so).
    LifeCycle flags_;
    // Held weakly by the connection's undo of a rolled-back transaction.
    std::shared_ptr<const void> undoToken_;
    bool readOnly_ = false;
    int32_t idPacientFisa_ = 0;
    std::string cazID_;
    int32_t nfo_ = 0;
    bool selectieExport_ = false;
};

}  // namespace tarvelin
