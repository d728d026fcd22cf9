// ProceduraBloc: the blocks of one procedure chapter (the identifier of a block is its IdBloc,
// which this class names CodBloc), as the combo-list string that the front end's combo boxes and
// the grid's combo columns take (read-only lookup of Lista_Proceduri___Blocuri, by name). Creatable
// by the front end; keeps nothing between calls; used on the thread that created it, with that
// thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class ProceduraBloc : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{96722253-5692-4B3D-BF22-8E626EB74029}";
    static constexpr std::string_view kInterfaceId = "{F3E32214-92D3-4CD1-94D7-16D660A0C4BF}";

    int32_t CodBloc() const { return Id(); }
    const std::string& DenBloc() const { return Den(); }
    void DenBloc(const std::string& value) { SetDen(value); }
    // The delimiters are accepted and never read: "&" and "|" are always used. A failing
    // query raises the data layer's error unchanged.
    std::string GetListaComboBlocProcedura(int32_t vIdCapitol,
                                           const std::string& ColDelimeter = "&",
                                           const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
