/*
 * Builds the visits of a sheet's visit collection and names the query that loads them. Add fills a
 * new FSZ_Vizita from its four fields and hands it to AddBuilt under the key. RelatedSql selects
 * those same four columns for one sheet.
 */
#include "daycase/fsz_vizite.h"

namespace tarvelin {

std::shared_ptr<FSZ_Vizita> FSZ_Vizite::Add(int32_t vIdPacientVizita, int32_t vIdPacientFisa,
                                            automation::OleDate vDataVizita,
                                            const std::string& vDescriere,
                                            const std::string& sKey) {
    auto visit = std::make_shared<FSZ_Vizita>();
    visit->SetIdPacientVizita(vIdPacientVizita);
    visit->IdPacientFisa(vIdPacientFisa);
    visit->DataVizita(vDataVizita);
    visit->Descriere(vDescriere);
    return AddBuilt(std::move(visit), sKey);
}

std::string FSZ_Vizite::RelatedSql() const {
    // The one parameter is the sheet's IdPacientFisa. Ordering by IdPacientVizita gives the order
    // in which visits are loaded and keyed.
    return "SELECT a.IdPacientVizita, a.IdPacientFisa, a.DataVizita, a.Descriere FROM "
           "Pacient_Vizite___SZ a WHERE a.IdPacientFisa=? Order By a.IdPacientVizita";
}

}  // namespace tarvelin
