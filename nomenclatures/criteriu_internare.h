// CriteriuInternare: the admission criteria, as the combo-list string that the front end's combo
// boxes and the grid's combo columns take (read-only lookup of Lista_CriteriiInternare, by name).
// Creatable by the front end; keeps nothing between calls; used on the thread that created
// it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class CriteriuInternare : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{A5D180F6-9346-495D-B360-848DEF5B7B98}";
    static constexpr std::string_view kInterfaceId = "{4EAD3CAA-BEE5-4615-A018-EBDF650D215E}";

    int32_t IdCriteriuInternare() const { return Id(); }
    const std::string& DenCriteriuInternare() const { return Den(); }
    void DenCriteriuInternare(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboCriteriuInternare(const std::string& ColDelimeter = "&",
                                               const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
