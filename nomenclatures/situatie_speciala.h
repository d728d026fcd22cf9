// SituatieSpeciala: the special situations (accidents), as the combo-list string that the front
// end's combo boxes and the grid's combo columns take (read-only lookup of Lista_Accidente, by
// name). Creatable by the front end; keeps nothing between calls; used on the thread that created
// it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class SituatieSpeciala : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{F98924F4-06A7-4EAA-817E-6DA2F1729ADF}";
    static constexpr std::string_view kInterfaceId = "{98C75177-0962-45FA-80F9-5DEF7842393E}";

    int32_t IdAccident() const { return Id(); }
    const std::string& DenAccident() const { return Den(); }
    void DenAccident(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboAccident(const std::string& ColDelimeter = "&",
                                      const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
