// DiagnosticSubclasa: the subclasses of one diagnosis class, as the combo-list string that the
// front end's combo boxes and the grid's combo columns take (read-only lookup of
// Lista_Diagnostice___SubClase, by name). Creatable by the front end; keeps nothing between calls;
// used on the thread that created it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class DiagnosticSubclasa : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{893C0801-DD0E-4A4E-8DBE-377EC846C74F}";
    static constexpr std::string_view kInterfaceId = "{D6FD4ED8-A038-46E4-B02E-4AB06BE9F9EF}";

    int32_t IdSubClasaDiagnostic() const { return Id(); }
    const std::string& DenSubClasaDiagnostic() const { return Den(); }
    void DenSubClasaDiagnostic(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboSubClasaDiagnostic(int32_t vIdClasa,
                                                const std::string& ColDelimeter = "&",
                                                const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
