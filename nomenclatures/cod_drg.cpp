#include "nomenclatures/cod_drg.h"

#include "core/queries.h"

namespace tarvelin {

std::string CodDRG::GetListaComboDRG(const std::string&, const std::string&) const {
    return ComboList(
        "SELECT a.IdDRG, a.CodDRG2011 + ' - ' + a.DenDRG As DenumireDRG FROM Lista_CoduriDRG "
        "a");
}

}  // namespace tarvelin
