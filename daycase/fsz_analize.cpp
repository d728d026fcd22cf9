/*
 * Builds the rows of a visit's analyses collection. Add fills a new row and hands it to AddBuilt
 * under the given key, and RelatedSql gives the query that loads one visit's stored analyses in
 * identifier order.
 */
#include "daycase/fsz_analize.h"

namespace tarvelin {

std::shared_ptr<FSZ_Analiza> FSZ_Analize::Add(int32_t vIdPacientAnaliza, int32_t vIdPacientVizita,
                                              int32_t vIdAnaliza, int32_t vCantitate,
                                              const std::string& sKey) {
    auto row = std::make_shared<FSZ_Analiza>();
    row->SetIdPacientAnaliza(vIdPacientAnaliza);
    row->IdPacientVizita(vIdPacientVizita);
    // The code goes in before the quantity, because a changed code resets the quantity to 1 and
    // the next line must overwrite that.
    row->IdAnaliza(vIdAnaliza);
    row->Cantitate(vCantitate);
    return AddBuilt(std::move(row), sKey);
}

// An outer join: a row whose analysis the list lacks loads with an empty display text.
std::string FSZ_Analize::RelatedSql() const {
    return "SELECT b.IdPacientAnaliza, b.IdPacientVizita, b.IdAnaliza,  a.CodAnaliza + ' -- ' + "
           "a.DenAnaliza As DenAnaliza, b.Cantitate FROM Lista_Analize AS a RIGHT JOIN "
           "Pacient_AnalizeLaborator___SZ AS b ON a.IdAnaliza= b.IdAnaliza WHERE "
           "b.IdPacientVizita=? Order By b.IdPacientAnaliza";
}

}  // namespace tarvelin
