/*
 * Builds the hospital filter of an import's sheet query, adding a date bound only for each
 * non-zero date.
 */
#include "exchange/common/source_selection.h"

#include "core/global_bl.h"

namespace tarvelin {

SourceSelection SelectByHospital(const std::string& CodSpital, std::string_view dateColumn,
                                 automation::OleDate Data1, automation::OleDate Data2) {
    SourceSelection s{"Where a.CodSpital=?", {automation::Variant(CodSpital)}};
    // Each bound begins with " And a.", so the clause always keeps its single leading Where.
    const std::string column = " And a." + std::string(dateColumn);
    if (Data1.value != 0) s.where += column + ">=" + FormatSqlDate(Data1);
    if (Data2.value != 0) s.where += column + "<=" + FormatSqlDate(Data2, true);
    return s;
}

}  // namespace tarvelin
