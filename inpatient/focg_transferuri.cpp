/*
 * Builds ward-stay rows for a sheet's stay collection and supplies the query text that collection
 * loads its rows with.
 */
#include "inpatient/focg_transferuri.h"
#include "inpatient/focg_queries.h"

namespace tarvelin {

std::shared_ptr<FOCG_Transfer> FOCG_Transferuri::Add(int32_t vIdPacientSectie,
                                                     int32_t vIdPacientFisa, int32_t vIdSectie,
                                                     automation::OleDate vDataInternare,
                                                     automation::OleDate vDataExternare,
                                                     const std::string& sKey) {
    // The row gets all five stay fields from the arguments and nothing else, so its ward label is
    // left as constructed. AddBuilt then applies the key rule for sKey.
    auto row = std::make_shared<FOCG_Transfer>();
    row->SetIdPacientSectie(vIdPacientSectie);
    row->IdPacientFisa(vIdPacientFisa);
    row->IdSectie(vIdSectie);
    row->DataInternare(vDataInternare);
    row->DataExternare(vDataExternare);
    return AddBuilt(std::move(row), sKey);
}

// The listing query and its ordering clause, joined by a literal "?" between them.
std::string FOCG_Transferuri::RelatedSql() const {
    return std::string(focg_queries::kTransferuri) + "?" +
           std::string(focg_queries::kTransferuriOrder);
}

}  // namespace tarvelin
