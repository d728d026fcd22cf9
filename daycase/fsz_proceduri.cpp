/*
 * Builds a visit's procedure rows, either from given fields through Add or from the visit's stored
 * rows, which RelatedSql selects by visit identifier.
 */
#include "daycase/fsz_proceduri.h"

namespace tarvelin {

std::shared_ptr<FSZ_Procedura> FSZ_Proceduri::Add(int32_t vIdPacientProcedura,
                                                  int32_t vIdPacientVizita, int32_t vIdProcedura,
                                                  int32_t vCantitate, const std::string& sKey) {
    auto row = std::make_shared<FSZ_Procedura>();
    // The setter is private and reached through friendship; rows not yet stored are added with
    // identifier 0.
    row->SetIdPacientProcedura(vIdPacientProcedura);
    row->IdPacientVizita(vIdPacientVizita);
    row->IdProcedura(vIdProcedura);
    row->Cantitate(vCantitate);
    return AddBuilt(std::move(row), sKey);
}

// An outer join: a row whose procedure the list lacks loads with an empty display text.
std::string FSZ_Proceduri::RelatedSql() const {
    // Ordering by the row identifier gives the keys ":1" to ":n" in stored order, and the right
    // join keeps rows whose procedure is missing from the list.
    return "SELECT b.IdPacientProcedura, b.IdPacientVizita, b.IdProcedura,  a.CodProcedura2011 "
           "+ ' -- ' + a.CodProcedura + ' -- ' + a.DenProcedura As DenProcedura, b.Cantitate "
           "FROM Lista_Proceduri AS a RIGHT JOIN Pacient_Proceduri___SZ AS b ON a.IdProcedura = "
           "b.IdProcedura WHERE b.IdPacientVizita=? Order By b.IdPacientProcedura";
}

}  // namespace tarvelin
