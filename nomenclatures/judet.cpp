#include "nomenclatures/judet.h"

#include "core/queries.h"

namespace tarvelin {

std::string Judet::GetListaComboJudet(const std::string&, const std::string&) const {
    return ComboList("SELECT a.IdJudet, a.DenJudet FROM Lista_Judete a Order By a.DenJudet");
}

std::string Judet::GetListaComboLocalitati(int32_t pIdJudet, const std::string&,
                                           const std::string&) const {
    return ComboList(
        "SELECT a.CodLocalitateSIRUTA As IdLocalitate, a.DenLocalitateSIRUTA + ' - ' + Left "
        "(a.Mediu,1) As DenLocalitate FROM Lista_Localitati a Where a.IdJudet=" +
        std::to_string(pIdJudet) + " Order By a.DenLocalitateSIRUTA");
}

}  // namespace tarvelin
