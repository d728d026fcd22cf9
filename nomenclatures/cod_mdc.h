// CodMDC: the major diagnostic categories, as the combo-list string that the front end's combo
// boxes and the grid's combo columns take (read-only lookup of Lista_CoduriMDC, in the database's
// order). Creatable by the front end; keeps nothing between calls; used on the thread that created
// it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class CodMDC : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{727BC9A7-29EC-48AE-BDBE-C05FA3B98F16}";
    static constexpr std::string_view kInterfaceId = "{9FE1857B-C037-41C4-BCA8-DCFE97B06950}";

    int32_t IdMDC() const { return Id(); }
    const std::string& DenMDC() const { return Den(); }
    void DenMDC(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboMDC(const std::string& ColDelimeter = "&",
                                 const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
