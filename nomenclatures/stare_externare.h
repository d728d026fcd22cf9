// StareExternare: the discharge states, as the combo-list string that the front end's combo boxes
// and the grid's combo columns take (read-only lookup of Lista_StareExternare, by name). Creatable
// by the front end; keeps nothing between calls; used on the thread that created it, with that
// thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class StareExternare : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{BE38095C-9A03-4E81-9821-30C75E7A419F}";
    static constexpr std::string_view kInterfaceId = "{54E7C81F-5939-42DE-83B7-6EF326194FB6}";

    int32_t IdStareExternare() const { return Id(); }
    const std::string& DenStareExternare() const { return Den(); }
    void DenStareExternare(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboStareExternare(const std::string& ColDelimeter = "&",
                                            const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
