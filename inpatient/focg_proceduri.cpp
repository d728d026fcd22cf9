#include "inpatient/focg_proceduri.h"

namespace tarvelin {

std::shared_ptr<FOCG_Procedura> FOCG_Proceduri::Add(int32_t vIdPacientProcedura,
                                                    int32_t vIdPacientFisa, int32_t vIdProcedura,
                                                    int32_t vCantitate, bool vInvalid,
                                                    const std::string& sKey) {
    auto row = std::make_shared<FOCG_Procedura>();
    row->SetIdPacientProcedura(vIdPacientProcedura);
    row->IdPacientFisa(vIdPacientFisa);
    row->IdProcedura(vIdProcedura);
    row->Cantitate(vCantitate);
    row->SetInvalid(vInvalid);
    return AddBuilt(std::move(row), sKey);
}

std::string FOCG_Proceduri::RelatedSql(int32_t vlngIdPacientFisa) const {
    return "SELECT b.IdPacientProcedura, b.IdPacientFisa, b.IdProcedura,  a.CodProcedura2011 + "
           "' -- ' + a.CodProcedura + ' -- ' + a.DenProcedura As DenProcedura, b.Cantitate, "
           "b.Invalid FROM Lista_Proceduri AS a INNER JOIN Pacient_Proceduri AS b ON "
           "a.IdProcedura = b.IdProcedura WHERE b.IdPacientFisa=" +
           std::to_string(vlngIdPacientFisa) + " Order By b.IdPacientProcedura";
}

}  // namespace tarvelin
