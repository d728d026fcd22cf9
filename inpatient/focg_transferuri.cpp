#include "inpatient/focg_transferuri.h"

namespace tarvelin {

std::shared_ptr<FOCG_Transfer> FOCG_Transferuri::Add(int32_t vIdPacientSectie,
                                                     int32_t vIdPacientFisa, int32_t vIdSectie,
                                                     automation::OleDate vDataInternare,
                                                     automation::OleDate vDataExternare,
                                                     const std::string& sKey) {
    auto row = std::make_shared<FOCG_Transfer>();
    row->SetIdPacientSectie(vIdPacientSectie);
    row->IdPacientFisa(vIdPacientFisa);
    row->IdSectie(vIdSectie);
    row->DataInternare(vDataInternare);
    row->DataExternare(vDataExternare);
    return AddBuilt(std::move(row), sKey);
}

std::string FOCG_Transferuri::RelatedSql(int32_t vlngIdPacientFisa) const {
    return "SELECT a.IdPacientSectie, a.IdPacientFisa, a.IdSectie, b.CodSectie, c.DenSectie, "
           "b.NumarSectie, a.DataInternare, a.DataExternare FROM Lista_Sectii AS c INNER JOIN "
           "(Lista_Sectii___Filtrat AS b INNER JOIN Pacient_Sectii AS a ON (b.IdSectie = "
           "a.IdSectie) AND (b.IdSectie = a.IdSectie) AND (b.IdSectie = a.IdSectie)) ON "
           "c.CodSectie = b.CodSectie WHERE a.IdPacientFisa=" +
           std::to_string(vlngIdPacientFisa) + " Order By a.DataInternare, a.DataExternare";
}

}  // namespace tarvelin
