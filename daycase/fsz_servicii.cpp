#include "daycase/fsz_servicii.h"

namespace tarvelin {

std::shared_ptr<FSZ_Serviciu> FSZ_Servicii::Add(int32_t vIdPacientTipServiciu,
                                                int32_t vIdPacientVizita, int32_t vIdTipServiciu,
                                                const std::string& sKey) {
    auto row = std::make_shared<FSZ_Serviciu>();
    row->SetIdPacientTipServiciu(vIdPacientTipServiciu);
    row->IdPacientVizita(vIdPacientVizita);
    row->IdTipServiciu(vIdTipServiciu);
    return AddBuilt(std::move(row), sKey);
}

// An outer join: a row whose service type the list lacks loads with an empty display text.
std::string FSZ_Servicii::RelatedSql() const {
    return "SELECT b.IdPacientTipServiciu, b.IdPacientVizita, b.IdTipServiciu,  "
           "Cstr(b.IdTipServiciu) + ' -- ' + a.DenTipServiciu As DenTipServiciu FROM "
           "Lista_TipServicii AS a RIGHT JOIN Pacient_TipServicii___SZ AS b ON "
           "a.IdTipServiciu=b.IdTipServiciu WHERE b.IdPacientVizita=? Order By "
           "b.IdPacientTipServiciu";
}

}  // namespace tarvelin
