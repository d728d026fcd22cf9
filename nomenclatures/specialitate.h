// Specialitate: the medical specialities, as the combo-list string that the front end's combo boxes
// and the grid's combo columns take (read-only lookup of Lista_Specialitati, by name). Creatable by
// the front end; keeps nothing between calls; used on the thread that created it, with that
// thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class Specialitate : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{F1BA7FAC-188F-4C8A-BE82-4AE7E834DAD7}";
    static constexpr std::string_view kInterfaceId = "{8074ED8A-9F9B-4AF4-9995-4F63A690CB32}";

    int32_t IdSpecialitate() const { return Id(); }
    const std::string& DenSpecialitate() const { return Den(); }
    void DenSpecialitate(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboSpecialitate(const std::string& ColDelimeter = "&",
                                          const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
