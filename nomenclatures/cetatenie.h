// Cetatenie: the citizenships, as the combo-list string that the front end's combo boxes and the
// grid's combo columns take (read-only lookup of Lista_Cetatenii, by name).
// Creatable by the front end; keeps nothing between calls; used on the thread that created
// it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class Cetatenie : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{B3692754-9EAF-4D80-B272-FEF3B5A0193C}";
    static constexpr std::string_view kInterfaceId = "{885C4622-A53B-4E28-BAA0-366417C450AE}";

    int32_t IdCetatenie() const { return Id(); }
    const std::string& DenCetatenie() const { return Den(); }
    void DenCetatenie(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboCetatenie(const std::string& ColDelimeter = "&",
                                       const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
