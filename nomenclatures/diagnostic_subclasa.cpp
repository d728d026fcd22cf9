#include "nomenclatures/diagnostic_subclasa.h"

#include "core/queries.h"

namespace tarvelin {

std::string DiagnosticSubclasa::GetListaComboSubClasaDiagnostic(int32_t vIdClasa,
                                                                const std::string&,
                                                                const std::string&) const {
    return ComboList(
        "SELECT a.IdSubClasaDiagnostic, a.DenSubClasaDiagnostic FROM "
        "Lista_Diagnostice___SubClase a Where a.IdClasaDiagnostic=" +
        std::to_string(vIdClasa) + " Order By a.DenSubClasaDiagnostic");
}

}  // namespace tarvelin
