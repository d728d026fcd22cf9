// SpitalFiltrat: the combo lists of the installation's hospitals and of one hospital's
// wards, each with its default entry (read-only lookup of Lista_Spitale___Filtrat and
// Lista_Sectii___Filtrat). Its identifier and name are a plain holder, as every lookup's.
//
// Creatable by the front end; keeps nothing between calls; used on the thread that
// created it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nomenclatures/nomenclature_lookup.h"

namespace tarvelin {

class SpitalFiltrat : public NomenclatureLookup {
  public:
    static constexpr std::string_view kClassId = "{EF746222-56A8-46EC-A477-252EEDFDDEB0}";
    static constexpr std::string_view kInterfaceId = "{EB32946A-326B-48AC-B957-0FD6A6B419E0}";

    int32_t IdSpital() const { return Id(); }
    const std::string& DenSpital() const { return Den(); }
    void DenSpital(const std::string& value) { SetDen(value); }

    // The installation hospitals by IdSpital: IdSpital & "code - name"; in
    // pIdSpitalImplicit the default hospital, -1 when there is none. The delimiters are
    // never read. A failing query raises the data layer's error unchanged.
    std::string GetListaComboSpital(int32_t& pIdSpitalImplicit,
                                    const std::string& ColDelimeter = "&",
                                    const std::string& RowDelimeter = "|") const;
    // The wards of hospital pIdSpital that serve continuous stays (pTipSpitalizare true)
    // or day stays (false), by code and number: IdSectie & "name (Acuti|Cronici) --
    // number--code"; in pIdSectieImplicit the hospital's default ward whatever its stay
    // type, -1 when there is none.
    std::string GetListaComboSectiiFiltrat(int32_t pIdSpital, int32_t& pIdSectieImplicit,
                                           bool pTipSpitalizare,
                                           const std::string& ColDelimeter = "&",
                                           const std::string& RowDelimeter = "|") const;
};

}  // namespace tarvelin
