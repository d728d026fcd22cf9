// NivelInstruire: the education levels, as the combo-list string that the front end's combo boxes
// and the grid's combo columns take (read-only lookup of Lista_NivelInstruire, by name). Creatable
// by the front end; keeps nothing between calls; used on the thread that created it, with that
// thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class NivelInstruire : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{21F84A10-7730-43EE-9900-E03C739417B1}";
    static constexpr std::string_view kInterfaceId = "{1F92CFC6-D93D-46F3-B3D2-EBD9EBC15249}";

    int32_t IdNivelInstruire() const { return Id(); }
    const std::string& DenNivelInstruire() const { return Den(); }
    void DenNivelInstruire(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboNivelInstruire(const std::string& ColDelimeter = "&",
                                            const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
