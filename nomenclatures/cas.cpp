#include "nomenclatures/cas.h"

#include "core/queries.h"

namespace tarvelin {

std::string CAS::GetListaComboCAS(const std::string&, const std::string&) const {
    return ComboList("SELECT a.IdCAS, a.DenCAS FROM Lista_CAS a Order By a.DenCAS");
}

}  // namespace tarvelin
