// Ocupatie: the occupations, as the combo-list string that the front end's combo boxes and the
// grid's combo columns take (read-only lookup of Lista_Ocupatii, by name).
// Creatable by the front end; keeps nothing between calls; used on the thread that created
// it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class Ocupatie : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{2AB8A72A-5D86-458B-8F3E-CD4AF0CBE82E}";
    static constexpr std::string_view kInterfaceId = "{41447F08-4BB6-4180-8335-0B05217189EE}";

    int32_t IdOcupatie() const { return Id(); }
    const std::string& DenOcupatie() const { return Den(); }
    void DenOcupatie(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboOcupatie(const std::string& ColDelimeter = "&",
                                      const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
