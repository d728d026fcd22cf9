// CodDRG: the DRG codes, each shown as its CodDRG2011 code, " - " and its name, as the combo-list
// string that the front end's combo boxes and the grid's combo columns take (read-only lookup of
// Lista_CoduriDRG, in the database's order). Creatable by the front end; keeps nothing between
// calls; used on the thread that created it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class CodDRG : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{9E309CF3-8C0A-4633-A4DE-E2B6055E2474}";
    static constexpr std::string_view kInterfaceId = "{3A6FB9DC-CB43-4F15-9F31-5DB4EA9E90C6}";

    int32_t IdDRG() const { return Id(); }
    const std::string& DenDRG() const { return Den(); }
    void DenDRG(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboDRG(const std::string& ColDelimeter = "&",
                                 const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
