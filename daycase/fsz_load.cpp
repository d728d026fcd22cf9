// The loads of the day-case sheet FSZ: one sheet by its identifier (its rows with it) and
// the list, each by the sheet's own query.
#include <memory>
#include <string>
#include <string_view>

#include "business/patient_block.h"
#include "business/sheet_load_scope.h"
#include "daycase/fsz.h"
#include "daycase/fszs.h"

namespace tarvelin {

namespace {
using automation::Variant;

// The sheet with its doctor and locality (outer joins: a sheet without either, which Save
// accepts, still loads, their columns empty).
constexpr std::string_view kSelect =
    "SELECT a.IdPacientFisa, a.CazID, a.IdSpital, a.IdSectie, a.IdTipFinantare As "
    "IdTipServiciu, a.IdAccident, a.DataDeschidereFisa, a.DataInchidereFisa,  a.NFO, a.CNP, "
    "a.Nume, a.Prenume, c.IdJudet, a.IdLocalitate, a.Strada, a.NrStrada, a.DataNastere, a.Sex, "
    "a.IdNivelInstruire, a.IdOcupatie, a.IdTipCetatenie, a.IdCetatenie, a.IdStatutAsigurat, "
    "a.IdTipAsigurareCNAS, a.IdCAS, a.IdCategorieAsiguratCNAS, a.IdMedic As IdMedicCurant, "
    "b.IdSpecialitate, a.IdDP1, a.IdDP2, a.IdStareRecord, a.SelectieExport, a.Finalizat, "
    "a.IdUtilizator "
    "FROM Lista_Localitati AS c RIGHT JOIN (Pacient_Fisa___SZ AS a LEFT JOIN Lista_Medici AS "
    "b ON a.IdMedic = b.IdMedic) ON c.CodLocalitateSIRUTA = a.IdLocalitate ";
}  // namespace

bool FSZ::Load(int32_t vlngIdPacientFisa, bool GetChildren) {
    SheetLoadScope scope(vlngIdPacientFisa);
    return LoadFrom(std::string(kSelect) + "WHERE  a.IdPacientFisa=?", GetChildren,
                    {Variant(vlngIdPacientFisa)});
}

void FSZ::ReadRow(ado::Recordset& rs) {
    ReadFields(rs, LoadQuery::Load, false);
    d_.CNPValid = patient_block::CnpPassesCheck(d_.CNP);
}

std::shared_ptr<FSZs> FSZ::LoadList(const std::string& SQLWhereClause) const {
    return ListThroughSetters(std::string(kSelect) + SQLWhereClause, LoadQuery::LoadList);
}

}  // namespace tarvelin
