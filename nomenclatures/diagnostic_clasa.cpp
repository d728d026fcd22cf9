#include "nomenclatures/diagnostic_clasa.h"

#include "core/queries.h"

namespace tarvelin {

std::string DiagnosticClasa::GetListaComboClasaDiagnostic(const std::string&,
                                                          const std::string&) const {
    return ComboList(
        "SELECT a.IdClasaDiagnostic, a.DenClasaDiagnostic FROM Lista_Diagnostice___Clase a "
        "Order By a.DenClasaDiagnostic");
}

}  // namespace tarvelin
