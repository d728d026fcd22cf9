// TipAsigurareCNAS: the insurance types, as the combo-list string that the front end's combo boxes
// and the grid's combo columns take (read-only lookup of Lista_TipAsigurareCNAS, by name).
// Creatable by the front end; keeps nothing between calls; used on the thread that created
// it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class TipAsigurareCNAS : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{7FD5F9A0-C79A-4C64-BA7E-1CA24FCC6389}";
    static constexpr std::string_view kInterfaceId = "{301BF183-83CE-443C-926D-4985BD2079B3}";

    int32_t IdTipAsigurareCNAS() const { return Id(); }
    const std::string& DenTipAsigurareCNAS() const { return Den(); }
    void DenTipAsigurareCNAS(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboTipAsigurareCNAS(const std::string& ColDelimeter = "&",
                                              const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
