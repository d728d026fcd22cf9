#include "nomenclatures/cod_mdc.h"

#include "core/queries.h"

namespace tarvelin {

std::string CodMDC::GetListaComboMDC(const std::string&, const std::string&) const {
    return ComboList("SELECT a.IdMDC, a.DenMDC FROM Lista_CoduriMDC a");
}

}  // namespace tarvelin
