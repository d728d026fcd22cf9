/*
 * Gives every kind of sheet search line its shared behaviour: clearing the common state, showing
 * stored dates and case identifiers without failing on bad values, and keeping the export mark
 * with its dirty flag. Save writes only that mark, with one guarded UPDATE inside a transaction
 * scope. GetData and SetData map the grid's 1-based field numbers onto the mark, the case
 * identifier, the number and the kind's display texts.
 */
#include "business/search_line.h"

#include "core/error_handler.h"
#include "core/global_bl.h"
#include "core/transaction_scope.h"
#include "platform/ado/connection.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/format.h"
#include "platform/automation/ole_date.h"

namespace tarvelin {

void SearchLine::ClearLine() {
    // Puts the flags back in the stored state the constructor gives a line, so a cleared line is
    // neither new nor dirty.
    flags_.MarkStored();
    idPacientFisa_ = 0;
    cazID_.clear();
    nfo_ = 0;
    selectieExport_ = false;
}

std::string SearchLine::ListedDate(const automation::Variant& stored) {
    if (automation::IsDateOutOfRange(stored)) return {};
    return automation::Format(stored, "dd/mm/yyyy hh:nn");
}

std::string SearchLine::ListedCaseId(const automation::Variant& stored) {
    return stored.IsNull() ? std::string() : automation::CStr(stored);
}

void SearchLine::SelectieExport(bool value, bool bNotMakeDirty) {
    // Setting the same value, or passing bNotMakeDirty, leaves the flags alone, but the value is
    // assigned either way.
    if (value != selectieExport_ && !bNotMakeDirty) flags_.MarkDirty(true);
    selectieExport_ = value;
}

bool SearchLine::Save(bool bolStartTran) {
    if (flags_.IsDirty() && !readOnly_) {
        WithHandler([&] {
            TransactionScope scope(bolStartTran);
            // Made on the first save that writes and reused by every later one.
            if (!undoToken_) undoToken_ = std::make_shared<char>();
            // The outer lambda builds a restore that copies the flags as they are then, while
            // still dirty; running it puts them back, so a rollback leaves the mark still to be
            // written.
            scope.UndoOnRollback(undoToken_,
                                 [this] { return [this, flags = flags_] { flags_ = flags; }; });
            // Only the mark of the sheet the line lists is written: a vanished sheet (or a line
            // the grid appended) must neither add a row nor report success, and its
            // identifier may hold another case by now (a rolled-back save freed it), while
            // its case identifier stays its own. A Null CazID lists as empty.
            const std::string sql =
                "UPDATE " + std::string(sheetTable_) +
                " SET SelectieExport = ? WHERE IdPacientFisa = ? AND (CazID = ? OR (CazID Is "
                "Null AND ? = ''))";
            // Bound twice, once for each placeholder: an empty cazID_ then also matches a row
            // whose CazID is Null.
            const automation::Variant cazId(cazID_);
            const int32_t written = SharedConnection()->Execute(
                sql, {automation::Variant(selectieExport_), automation::Variant(idPacientFisa_),
                      cazId, cazId});
            // Raising here skips both Commit and the MarkStored below, so the line stays dirty.
            if (written == 0)
                automation::RaiseError(automation::errors::kBusiness,
                                       "Documentul nu mai exista in baza de date!");
            scope.Commit();
        });
    }
    // Clean and read-only lines reach this too, so every Save ends with the flags cleared.
    flags_.MarkStored();
    return true;
}

void SearchLine::SetData(int32_t field, const automation::Variant& value, bool /*flag*/) {
    // Any other field number is ignored.
    if (field == 1) SelectieExport(automation::CBool(value), false);
}

automation::Variant SearchLine::GetData(int32_t field) {
    switch (field) {
        case 1:
            return automation::Variant(selectieExport_);
        case 2:
            return automation::Variant(cazID_);
        case 3:
            return automation::Variant(nfo_);
        default:
            // With 6 names, field 5 goes to DisplayText, while field 0 or field 7 gives empty
            // text.
            if (field < 1 || field > GetFieldCount()) return automation::Variant(std::string());
            return automation::Variant(DisplayText(field));
    }
}

std::string SearchLine::FieldName(std::span<const std::string_view> names, int32_t field) {
    // With 3 names, field 3 gives names[2] and field 4 gives an empty string.
    if (field < 1 || static_cast<size_t>(field) > names.size()) return {};
    return std::string(names[static_cast<size_t>(field - 1)]);
}

}  // namespace tarvelin
