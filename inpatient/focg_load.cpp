// The loads of the observation sheet FOCG: one sheet by its identifier (its rows with it)
// and the list, each by the sheet's own query (inpatient/focg_queries.h).
#include <memory>
#include <string>
#include <string_view>

#include "business/patient_block.h"
#include "business/sheet_load_scope.h"
#include "inpatient/focg.h"
#include "inpatient/focg_queries.h"
#include "inpatient/focgs.h"

namespace tarvelin {

namespace {

bool IsLabel(std::string_view name) {
    return name == "SectieInternare" || name == "SectieExternare";
}

}  // namespace

bool FOCG::Load(int32_t vlngIdPacientFisa, bool GetChildren) {
    SheetLoadScope scope(vlngIdPacientFisa);
    return LoadFrom(std::string(focg_queries::kLoadSql) + "?", GetChildren,
                    {automation::Variant(vlngIdPacientFisa)});
}

void FOCG::ReadRow(ado::Recordset& rs) {
    ColumnMap map = MapColumns(rs, Particulars(), LoadQuery::Load);
    // The ward labels are the list's: a loaded sheet leaves them empty.
    for (int32_t i = 0; i < Particulars().Count(); ++i)
        if (IsLabel(Particulars().At(i).name)) map.load[static_cast<size_t>(i)] = -1;
    ReadFields(rs, map, false);
    d_.CNPValid = patient_block::CnpPassesCheck(d_.CNP);
    d_.CNPMamaValid = patient_block::CnpPassesCheck(d_.CNPMama);
}

std::shared_ptr<FOCGs> FOCG::LoadList(const std::string& SQLWhereClause) const {
    return ListThroughSetters(std::string(focg_queries::kListSql) + SQLWhereClause,
                              LoadQuery::LoadList);
}

}  // namespace tarvelin
