/*
 * Builds the duplicate-number query, whose conditions grow with the exclusions given. It binds
 * each value in the order of its placeholder and reports whether any row came back.
 */
#include "business/sheet_number.h"

#include <vector>

#include "core/queries.h"
#include "platform/automation/variant.h"

namespace tarvelin {

bool SheetNumberFound(std::string_view table, std::string_view dateColumn, int32_t idSpital,
                      automation::OleDate date, int32_t nfo, const std::string& cazId,
                      int32_t idPacientFisa) {
    std::string sql = "SELECT a.CazID FROM " + std::string(table) +
                      " a Where a.IdSpital=? And Year(a." + std::string(dateColumn) +
                      ")=? And NFO=?";
    // Each optional clause below appends its parameter at the same time, keeping placeholders and
    // values aligned.
    std::vector<automation::Variant> params{idSpital, automation::Year(date), nfo};
    // A sheet with no case identifier yet excludes nothing by CazID.
    if (!cazId.empty()) {
        sql += " And a.CazID<>?";
        params.emplace_back(cazId);
    }
    // A stored sheet never finds its own row.
    if (idPacientFisa != 0) {
        sql += " And a.IdPacientFisa<>?";
        params.emplace_back(idPacientFisa);
    }
    auto rs = OpenReadOnly(sql, params);
    // Only whether a row exists matters; the recordset is closed before returning.
    const bool found = !rs->Eof();
    rs->Close();
    return found;
}

}  // namespace tarvelin
