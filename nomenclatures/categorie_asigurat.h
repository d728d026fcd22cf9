// CategorieAsigurat: the insured-person categories, each shown as its code, " - " and its name
// (empty while its code is Null), as the combo-list string that the front end's combo boxes and the
// grid's combo columns take (read-only lookup of Lista_CategorieAsiguratCNAS, by code as text).
// Creatable by the front end; keeps nothing between calls; used on the thread that created
// it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class CategorieAsigurat : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{8F41E1A6-0BBB-4E2D-BE45-0A613AC0420B}";
    static constexpr std::string_view kInterfaceId = "{778297C6-E91C-4E2D-AD0C-FE6AA17EC158}";

    int32_t IdCategorieAsiguratCNAS() const { return Id(); }
    const std::string& DenCategorieAsiguratCNAS() const { return Den(); }
    void DenCategorieAsiguratCNAS(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboCategorieAsiguratCNAS(const std::string& ColDelimeter = "&",
                                                   const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
