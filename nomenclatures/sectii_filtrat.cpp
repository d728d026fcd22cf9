#include "nomenclatures/sectii_filtrat.h"

namespace tarvelin {

std::shared_ptr<SectieFiltrat> SectiiFiltrat::Add(
    int32_t vIdSectieFiltrat, int32_t vIdSpital, int32_t vIdSectie, const std::string& vCodSectie,
    const std::string& vDenSectie, int32_t vNumarSectie, int32_t vIdTipFinantareSectie,
    const std::string& vDenTipFinantareSectie, bool vImplicit, int32_t vIdTipSectie,
    const std::string& vDenTipSectie, const std::string& sKey) {
    auto row = std::make_shared<SectieFiltrat>();
    row->SetIdSectieFiltrat(vIdSectieFiltrat);
    row->IdSpital(vIdSpital);
    row->IdSectie(vIdSectie);
    row->CodSectie(vCodSectie);
    row->DenSectie(vDenSectie);
    row->NumarSectie(vNumarSectie);
    row->IdTipFinantareSectie(vIdTipFinantareSectie);
    row->SetDenTipFinantareSectie(vDenTipFinantareSectie);
    row->Implicit(vImplicit);
    row->IdTipSectie(vIdTipSectie);
    row->SetDenTipSectie(vDenTipSectie);
    return AddBuilt(std::move(row), sKey);
}

std::string SectiiFiltrat::RelatedSql() const {
    return "SELECT a.IdSectie As IdSectieFiltrat, a.IdSpital, clng(b.CodSectie) As IdSectie, "
           "b.CodSectie, b.DenSectie + ' -- ' + '(' + iif(b.Acut, 'Acuti', 'Cronici') + ')' As "
           "DenSectie, a.NumarSectie, a.IdTipFinantareSectie, c.DenTipFinantareSectie, "
           "a.Implicit, a.IdTipSectie FROM (Lista_Sectii AS b INNER JOIN Lista_Sectii___Filtrat "
           "AS a ON b.CodSectie = a.CodSectie) LEFT JOIN Lista_TipFinantareSectie AS c ON "
           "a.IdTipFinantareSectie = c.IdTipFinantareSectie WHERE a.IdSpital=? Order By a.IdSectie";
}

}  // namespace tarvelin
