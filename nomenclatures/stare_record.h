// StareRecord: the record states, as the combo-list string that the front end's combo boxes and the
// grid's combo columns take (read-only lookup of Lista_StareRecord, by name).
// Creatable by the front end; keeps nothing between calls; used on the thread that created
// it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class StareRecord : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{4078E483-4A7F-4AC1-AD31-3DDD296EF829}";
    static constexpr std::string_view kInterfaceId = "{A2351344-74DD-46C0-BD2A-FC951E551BB7}";

    int32_t IdStareRecord() const { return Id(); }
    const std::string& DenStareRecord() const { return Den(); }
    void DenStareRecord(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboStareRecord(const std::string& ColDelimeter = "&",
                                         const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
