// TipCetatenie: the citizenship types, as the combo-list string that the front end's combo boxes
// and the grid's combo columns take (read-only lookup of Lista_TipCetatenie, by name). Creatable by
// the front end; keeps nothing between calls; used on the thread that created it, with that
// thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class TipCetatenie : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{DB47C617-FFE4-4651-9021-6DB82E3271F3}";
    static constexpr std::string_view kInterfaceId = "{EB4410ED-B314-4E40-B231-456A90D9CB1C}";

    int32_t IdTipCetatenie() const { return Id(); }
    const std::string& DenTipCetatenie() const { return Den(); }
    void DenTipCetatenie(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboTipCetatenie(const std::string& ColDelimeter = "&",
                                          const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
