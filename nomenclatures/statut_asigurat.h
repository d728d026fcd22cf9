// StatutAsigurat: the insurance statuses, as the combo-list string that the front end's combo boxes
// and the grid's combo columns take (read-only lookup of Lista_StatutAsigurare, by name). Creatable
// by the front end; keeps nothing between calls; used on the thread that created it, with that
// thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class StatutAsigurat : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{94CE5CD7-72CD-441B-961B-C5318F26ED34}";
    static constexpr std::string_view kInterfaceId = "{86E65207-9AB3-41A2-96C5-33C4CC66B49A}";

    int32_t IdStatutAsigurat() const { return Id(); }
    const std::string& DenStatutAsigurat() const { return Den(); }
    void DenStatutAsigurat(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboStatutAsigurat(const std::string& ColDelimeter = "&",
                                            const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
