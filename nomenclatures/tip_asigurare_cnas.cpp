#include "nomenclatures/tip_asigurare_cnas.h"

#include "core/queries.h"

namespace tarvelin {

std::string TipAsigurareCNAS::GetListaComboTipAsigurareCNAS(const std::string&,
                                                            const std::string&) const {
    return ComboList(
        "SELECT a.IdTipAsigurareCNAS, a.DenTipAsigurareCNAS FROM Lista_TipAsigurareCNAS a "
        "Order By a.DenTipAsigurareCNAS");
}

}  // namespace tarvelin
