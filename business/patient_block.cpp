/*
 * Helpers shared by both case sheets' patient blocks: length and personal-code checks, date
 * arithmetic, Yes/No and Null conversions, and change-history entries keyed by IdPacientFisa. None
 * of them keeps state.
 */
#include "business/patient_block.h"

#include <cmath>
#include <string>

#include "business/istoric_modificari.h"
#include "core/global_bl.h"
#include "platform/ado/recordset.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"

namespace tarvelin::patient_block {

using automation::OleDate;
using automation::Variant;

// Counts characters, so a minus sign counts too: -123456 has seven and answers true, while 999999
// has six and answers false.
bool MoreThanSixDigits(int32_t number) {
    return std::to_string(number).size() > 6;
}

int32_t CalendarDays(OleDate from, OleDate to) {
    return static_cast<int32_t>(automation::DateValue(to).value -
                                automation::DateValue(from).value);
}

// Non-negative values already order by time. For a negative value the fraction is flipped to count
// forward: -1.25 gives -1 + 0.25 = -0.75, which sorts after -1.0 as its time does.
double Timeline(OleDate date) {
    if (date.value >= 0) return date.value;
    const double day = std::trunc(date.value);
    return day + std::fabs(date.value - day);
}

bool CnpPassesCheck(const std::string& code) {
    if (code == "0" || code.empty() || automation::Len(code) != 13) return false;
    return IsValidCNP(Variant(code).ToCurrency());
}

// "0" and "" are blanks and do not break the rule. A text that reads as a number but holds a sign
// or separator is broken.
bool CnpMalformed(const std::string& code) {
    if (code == "0" || code.empty()) return false;
    const bool form = automation::Len(code) == 13 && Variant(code).IsNumeric() &&
                      code.find_first_of("-+.,") == std::string::npos;
    return !form;
}

Variant SexCode(const Variant& v) {
    if (v.IsNull()) return v;
    return v.ToBoolean() ? 1 : 2;
}

Variant NullAsZero(const Variant& v) {
    return v.IsNull() ? Variant(0) : v;
}

bool StoredTrue(ado::Recordset& rs, std::string_view column) {
    const Variant v = rs.Fields(column).Value();
    return !v.IsNull() && v.ToBoolean();
}

void LogFinalisedDeletion(ado::Recordset& stored, std::string_view table, int32_t id,
                          int32_t user) {
    // A Null Finalizat counts as not finalised, so only a finalised stored sheet's deletion is
    // logged.
    if (StoredTrue(stored, "Finalizat"))
        IstoricModificari::LogChange(table, "IdPacientFisa", id, "", IstoricModificari::kDeleted,
                                     "", "", user);
}

void LogChangedColumn(std::string_view table, int32_t id, std::string_view column,
                      const HistoryEntry& entry, int32_t user) {
    IstoricModificari::LogChange(table, "IdPacientFisa", id, column, IstoricModificari::kChanged,
                                 entry.oldText, entry.newText, user);
}

}  // namespace tarvelin::patient_block
