/*
 * Builds procedure rows for the collection and gives it the statement that loads one sheet's rows.
 */
#include "inpatient/focg_proceduri.h"
#include "inpatient/focg_queries.h"

namespace tarvelin {

std::shared_ptr<FOCG_Procedura> FOCG_Proceduri::Add(int32_t vIdPacientProcedura,
                                                    int32_t vIdPacientFisa, int32_t vIdProcedura,
                                                    int32_t vCantitate, bool vInvalid,
                                                    const std::string& sKey) {
    auto row = std::make_shared<FOCG_Procedura>();
    row->SetIdPacientProcedura(vIdPacientProcedura);
    row->IdPacientFisa(vIdPacientFisa);
    // The procedure is set before the quantity because a real change of procedure resets the
    // quantity to 1; reversed, Add(0, 0, kProcedura, 5, …) would leave 1.
    row->IdProcedura(vIdProcedura);
    row->Cantitate(vCantitate);
    row->SetInvalid(vInvalid);
    return AddBuilt(std::move(row), sKey);
}

std::string FOCG_Proceduri::RelatedSql() const {
    // The sheet's identifier binds to the ? between filter and order, so rows come in identifier
    // order.
    return std::string(focg_queries::kProceduri) + "?" + std::string(focg_queries::kProceduriOrder);
}

}  // namespace tarvelin
