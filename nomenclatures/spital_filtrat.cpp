#include "nomenclatures/spital_filtrat.h"

#include "core/queries.h"

namespace tarvelin {

namespace {
// The first column of the first row as a Long; -1 when there is no row.
int32_t FirstIdentifier(const std::string& jetSql) {
    auto rs = OpenReadOnly(jetSql);
    const int32_t id = rs->Eof() ? -1 : automation::CLng(rs->Fields(0).Value());
    rs->Close();
    return id;
}
}  // namespace

std::string SpitalFiltrat::GetListaComboSpital(int32_t& pIdSpitalImplicit, const std::string&,
                                               const std::string&) const {
    std::string list = ComboList(
        "SELECT a.IdSpital, a.CodSpital + ' - ' + a.DenSpital As DenumireSpital FROM "
        "Lista_Spitale___Filtrat a Order By a.IdSpital");
    pIdSpitalImplicit =
        FirstIdentifier("SELECT a.IdSpital FROM Lista_Spitale___Filtrat a Where a.Implicit=-1");
    return list;
}

std::string SpitalFiltrat::GetListaComboSectiiFiltrat(int32_t pIdSpital, int32_t& pIdSectieImplicit,
                                                      bool pTipSpitalizare, const std::string&,
                                                      const std::string&) const {
    const std::string id = std::to_string(pIdSpital);
    std::string list = ComboList(
        "Select a.IdSectie, b.DenSectie + ' (' + iif(b.Acut, 'Acuti', 'Cronici') + ')' + ' -- ' "
        "+ Cstr(a.NumarSectie) + '--' + b.CodSectie As DenSectie From Lista_Sectii___Filtrat a "
        "Inner Join Lista_Sectii b On a.CodSectie=b.CodSectie Where a.IdSpital=" +
        id +
        (pTipSpitalizare ? " And a.IdTipSectie In (1,3) Order By b.CodSectie, a.NumarSectie"
                         : " And a.IdTipSectie In (2,3) Order By b.CodSectie, a.NumarSectie"));
    pIdSectieImplicit =
        FirstIdentifier("Select a.IdSectie From Lista_Sectii___Filtrat a Where a.IdSpital=" + id +
                        " And a.Implicit=-1");
    return list;
}

}  // namespace tarvelin
