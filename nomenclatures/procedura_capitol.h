// ProceduraCapitol: the procedure chapters, as the combo-list string that the front end's combo
// boxes and the grid's combo columns take (read-only lookup of Lista_Proceduri___Capitole, by
// name). Creatable by the front end; keeps nothing between calls; used on the thread that created
// it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class ProceduraCapitol : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{3B3B674D-8447-4637-AF7D-6DD6A2A4E681}";
    static constexpr std::string_view kInterfaceId = "{CE1B58B2-C6FF-455F-8281-6A58BE328C35}";

    int32_t IdCapitol() const { return Id(); }
    const std::string& DenCapitol() const { return Den(); }
    void DenCapitol(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboCapitolProcedura(const std::string& ColDelimeter = "&",
                                              const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
