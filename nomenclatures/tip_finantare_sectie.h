// TipFinantareSectie: the ward financing types, as the combo-list string that the front end's combo
// boxes and the grid's combo columns take (read-only lookup of Lista_TipFinantareSectie, by name).
// Creatable by the front end; keeps nothing between calls; used on the thread that created
// it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class TipFinantareSectie : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{BA61006D-A73F-411C-9A8B-76EA10F9BB64}";
    static constexpr std::string_view kInterfaceId = "{8162C8B1-82B4-4E36-980B-187ECFFF9161}";

    int32_t IdTipFinantareSectie() const { return Id(); }
    const std::string& DenTipFinantareSectie() const { return Den(); }
    void DenTipFinantareSectie(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboTipFinantareSectie(const std::string& ColDelimeter = "&",
                                                const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
