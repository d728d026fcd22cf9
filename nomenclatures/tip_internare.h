// TipInternare: the admission types, as the combo-list string that the front end's combo boxes and
// the grid's combo columns take (read-only lookup of Lista_TipInternare, by name). Creatable by the
// front end; keeps nothing between calls; used on the thread that created it, with that thread's
// shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class TipInternare : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{BEDF2E54-498A-4190-9E81-3C059C69A2CE}";
    static constexpr std::string_view kInterfaceId = "{747F200D-B0C4-42C1-8C3F-9EE7966D5AA4}";

    int32_t IdTipInternare() const { return Id(); }
    const std::string& DenTipInternare() const { return Den(); }
    void DenTipInternare(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboTipInternare(const std::string& ColDelimeter = "&",
                                          const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
