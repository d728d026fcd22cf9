// Judet: the counties (and the localities of one county), as the combo-list string that the front
// end's combo boxes and the grid's combo columns take (read-only lookup of Lista_Judete and
// Lista_Localitati, by name). Creatable by the front end; keeps nothing between calls; used on the
// thread that created it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class Judet : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{23F4EE21-C70B-462E-B94A-8AAD28436B8D}";
    static constexpr std::string_view kInterfaceId = "{88EE7EA0-9F1C-4671-BDED-840BE7367806}";

    int32_t IdJudet() const { return Id(); }
    const std::string& DenJudet() const { return Den(); }
    void DenJudet(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboJudet(const std::string& ColDelimeter = "&",
                                   const std::string& RowDelimeter = "|") const;
    // The localities of county pIdJudet: SIRUTA code, "&", name, " - " and the first
    // letter of its Mediu (U or R), by name.
    std::string GetListaComboLocalitati(int32_t pIdJudet, const std::string& ColDelimeter = "&",
                                        const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
