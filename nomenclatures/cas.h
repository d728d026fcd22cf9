// CAS: the health-insurance houses, as the combo-list string that the front end's combo boxes and
// the grid's combo columns take (read-only lookup of Lista_CAS, by name). Creatable by the front
// end; keeps nothing between calls; used on the thread that created it, with that thread's shared
// connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class CAS : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{62A416C6-8C00-470C-9842-4D4DD1BB12FD}";
    static constexpr std::string_view kInterfaceId = "{05F530AB-76F0-486F-BF84-022ABCF68BA2}";

    int32_t IdCAS() const { return Id(); }
    const std::string& DenCAS() const { return Den(); }
    void DenCAS(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboCAS(const std::string& ColDelimeter = "&",
                                 const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
