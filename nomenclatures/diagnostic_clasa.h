// DiagnosticClasa: the diagnosis classes, as the combo-list string that the front end's combo boxes
// and the grid's combo columns take (read-only lookup of Lista_Diagnostice___Clase, by name).
// Creatable by the front end; keeps nothing between calls; used on the thread that created
// it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class DiagnosticClasa : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{96F09E6F-516B-4FEF-9345-F766DE51B8CC}";
    static constexpr std::string_view kInterfaceId = "{C137A7D7-0127-47E1-8463-4774975DD2A2}";

    int32_t IdClasaDiagnostic() const { return Id(); }
    const std::string& DenClasaDiagnostic() const { return Den(); }
    void DenClasaDiagnostic(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboClasaDiagnostic(const std::string& ColDelimeter = "&",
                                             const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
