// TipExternare: the discharge types, as the combo-list string that the front end's combo boxes and
// the grid's combo columns take (read-only lookup of Lista_TipExternare, by name). Creatable by the
// front end; keeps nothing between calls; used on the thread that created it, with that thread's
// shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class TipExternare : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{27C873FD-862B-46FD-9BC0-731749C2E9B3}";
    static constexpr std::string_view kInterfaceId = "{5BEE125B-EC49-4919-A5F0-D9D2F69F8066}";

    int32_t IdTipExternare() const { return Id(); }
    const std::string& DenTipExternare() const { return Den(); }
    void DenTipExternare(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboTipExternare(const std::string& ColDelimeter = "&",
                                          const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
