#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "business/patient_block.h"
#include "business/sheet_load_scope.h"
#include "core/error_handler.h"
#include "core/queries.h"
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
    const bool found = LoadFrom(std::string(kSelect) + "WHERE  a.IdPacientFisa=?", GetChildren,
                                {Variant(vlngIdPacientFisa)});
    headerChanged_ = false;
    return found;
}

void FSZ::ReadRow(ado::Recordset& rs) {
    ReadFields(rs, LoadQuery::Load, false);
    d_.CNPValid = patient_block::CnpPassesCheck(d_.CNP);
}

void FSZ::LetAsListed(int32_t i, const Variant& value) {
    SetAsListed(i, value);
}

std::shared_ptr<FSZs> FSZ::LoadList(const std::string& SQLWhereClause) const {
    return ListThroughSetters(std::string(kSelect) + SQLWhereClause, LoadQuery::LoadList);
}

std::shared_ptr<FSZ> FSZ::CopyMe() const {
    auto copy = std::make_shared<FSZ>();
    CopyAsListedTo(*copy);
    CopyStateTo(*copy);
    copy->headerChanged_ = headerChanged_;
    return copy;
}

}  // namespace tarvelin
