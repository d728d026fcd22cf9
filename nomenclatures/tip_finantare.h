// TipFinantare: the day-case financing types, as the combo-list string that the front end's combo
// boxes and the grid's combo columns take (read-only lookup of Lista_TipFinantare, by name).
// Creatable by the front end; keeps nothing between calls; used on the thread that created
// it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class TipFinantare : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{9570BAB1-D8BA-4FB6-ADF9-BA7433ABFCB0}";
    static constexpr std::string_view kInterfaceId = "{616AE25A-C4D5-420E-8650-C79D195C6264}";

    int32_t IdTipFinantare() const { return Id(); }
    const std::string& DenTipFinantare() const { return Den(); }
    void DenTipFinantare(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboTipFinantare(const std::string& ColDelimeter = "&",
                                          const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
