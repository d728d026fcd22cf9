#include "inpatient/focg_setters.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "business/sheet_number.h"
#include "core/global_bl.h"
#include "inpatient/focg.h"
#include "inpatient/focg_rules.h"
#include "inpatient/internal/focg_internal_access.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"

namespace tarvelin {

namespace {
using automation::OleDate;
using automation::Variant;
namespace r = focg_rules;

}  // namespace

// ---- Stay ----

void FOCG::RefuseTakenNumber(FieldLets<D>& s, const LetCall& call) {
    if (call.changed && !call.bNotMakeDirty && NumberFound(s.Record(), ""))
        RaiseError(automation::errors::kBusiness,
                   "Document FOCG introdus anterior pentru cu acest numar!\r\nPentru modificari "
                   "incarcati documentul respectiv!");
}

bool FOCG::NumberFound(const D& d, const std::string& pCazID) {
    return SheetNumberFound("Pacient_Fisa", "DataInternare", d.IdSpital, d.DataInternare, d.NFO,
                            pCazID, d.IdPacientFisa);
}

bool FOCG::NFOFound(const std::string& pCazID) const {
    return NumberFound(d_, pCazID);
}

void FOCG::IdSpital(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdSpital, value, bNotMakeDirty);
}
void FOCG::NFO(int32_t value, bool bNotMakeDirty) {
    Let(&D::NFO, value, bNotMakeDirty);
}
void FOCG::DataInternare(OleDate value, bool bNotMakeDirty) {
    Let(&D::DataInternare, value, bNotMakeDirty);
}
void FOCG::DataExternare(OleDate value, bool bNotMakeDirty) {
    Let(&D::DataExternare, value, bNotMakeDirty);
}
void FOCG::IdTipInternare(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdTipInternare, value, bNotMakeDirty);
}
void FOCG::IdCriteriuInternare(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdCriteriuInternare, value, bNotMakeDirty);
}
void FOCG::IdSectieInternare(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdSectieInternare, value, bNotMakeDirty);
}
void FOCG::IdTipExternare(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdTipExternare, value, bNotMakeDirty);
}
void FOCG::IdStareExternare(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdStareExternare, value, bNotMakeDirty);
}
void FOCG::IdSectieExternare(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdSectieExternare, value, bNotMakeDirty);
}
void FOCG::CNP(const std::string& value, bool bNotMakeDirty) {
    Let(&D::CNP, value, bNotMakeDirty);
}
void FOCG::Nume(const std::string& value, bool bNotMakeDirty) {
    Let(&D::Nume, value, bNotMakeDirty);
}
void FOCG::Prenume(const std::string& value, bool bNotMakeDirty) {
    Let(&D::Prenume, value, bNotMakeDirty);
}
void FOCG::IdJudet(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdJudet, value, bNotMakeDirty);
}
void FOCG::IdLocalitate(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdLocalitate, value, bNotMakeDirty);
}
void FOCG::Strada(const std::string& value, bool bNotMakeDirty) {
    Let(&D::Strada, value, bNotMakeDirty);
}
void FOCG::NrStrada(const std::string& value, bool bNotMakeDirty) {
    Let(&D::NrStrada, value, bNotMakeDirty);
}
void FOCG::DataNastere(OleDate value, bool bNotMakeDirty) {
    Let(&D::DataNastere, value, bNotMakeDirty);
}
void FOCG::Sex(int32_t value, bool bNotMakeDirty) {
    Let(&D::Sex, value, bNotMakeDirty);
}
void FOCG::GreutateInternare(int32_t value, bool bNotMakeDirty) {
    Let(&D::GreutateInternare, value, bNotMakeDirty);
}
void FOCG::CNPMama(const std::string& value, bool bNotMakeDirty) {
    Let(&D::CNPMama, value, bNotMakeDirty);
}
void FOCG::NFOMama(int32_t value, bool bNotMakeDirty) {
    Let(&D::NFOMama, value, bNotMakeDirty);
}
void FOCG::IdNivelInstruire(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdNivelInstruire, value, bNotMakeDirty);
}
void FOCG::IdOcupatie(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdOcupatie, value, bNotMakeDirty);
}
void FOCG::IdTipCetatenie(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdTipCetatenie, value, bNotMakeDirty);
}
void FOCG::IdCetatenie(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdCetatenie, value, bNotMakeDirty);
}
void FOCG::IdStatutAsigurat(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdStatutAsigurat, value, bNotMakeDirty);
}
void FOCG::IdTipAsigurareCNAS(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdTipAsigurareCNAS, value, bNotMakeDirty);
}
void FOCG::IdCAS(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdCAS, value, bNotMakeDirty);
}
void FOCG::IdCategorieAsiguratCNAS(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdCategorieAsiguratCNAS, value, bNotMakeDirty);
}
void FOCG::IdMedicCurant(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdMedicCurant, value, bNotMakeDirty);
}
void FOCG::SerieBilet(const std::string& value, bool bNotMakeDirty) {
    Let(&D::SerieBilet, value, bNotMakeDirty);
}
void FOCG::NumarBilet(const std::string& value, bool bNotMakeDirty) {
    Let(&D::NumarBilet, value, bNotMakeDirty);
}
void FOCG::IdDI(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdDI, value, bNotMakeDirty);
}
void FOCG::IdDP1(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdDP1, value, bNotMakeDirty);
}
void FOCG::IdDP2(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdDP2, value, bNotMakeDirty);
}
void FOCG::IdICP(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdICP, value, bNotMakeDirty);
}
void FOCG::IdMedicOperator(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdMedicOperator, value, bNotMakeDirty);
}
void FOCG::DataICP(OleDate value, bool bNotMakeDirty) {
    Let(&D::DataICP, value, bNotMakeDirty);
}
void FOCG::IdAccident(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdAccident, value, bNotMakeDirty);
}
void FOCG::IdStareRecord(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdStareRecord, value, bNotMakeDirty);
}
void FOCG::IdTipFinantareSectie(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdTipFinantareSectie, value, bNotMakeDirty);
}
void FOCG::SelectieExport(bool value, bool bNotMakeDirty) {
    Let(&D::SelectieExport, value, bNotMakeDirty);
}
void FOCG::Finalizat(bool value, bool bNotMakeDirty) {
    Let(&D::Finalizat, value, bNotMakeDirty);
}
void FOCG::ReinternatTransfer(bool value, bool bNotMakeDirty) {
    Let(&D::ReinternatTransfer, value, bNotMakeDirty);
}
void FOCG::IdUtilizator(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdUtilizator, value, bNotMakeDirty);
}

void FOCG::SetIdStareValidare(int32_t value, bool bNotMakeDirty) {
    const bool changed = d_.IdStareValidare != value;
    d_.IdStareValidare = value;
    if (changed && !bNotMakeDirty) MarkDirty();
}

void FOCG::AvizComisie(bool value, bool bNotMakeDirty) {
    const bool changed = d_.AvizComisie != value;
    d_.AvizComisie = value;
    if (!changed || bNotMakeDirty) return;
    // Tested here only: a change of the readmission flag or the validation leaves it.
    RuleBroken(r::kAvizComisie,
               !(d_.ReinternatTransfer && d_.IdStareValidare == 1) && d_.AvizComisie);
    MarkDirty();
}

// ---- By name and by place ----

namespace focg_setters {

namespace {

using Let = void (*)(FOCG&, const Variant&, bool listed);

struct Entry {
    std::string_view name;
    Let let;
    bool byName;  // written by SetDataByName
};

#define FOCG_LET(Name, Conv)                                                    \
    Entry {                                                                     \
#Name, [](FOCG & s, const Variant& v, bool) { s.Name(v.Conv()); }, true \
    }
#define FOCG_INTERNAL(Name, Call)                                    \
    Entry {                                                          \
#Name, [](FOCG & s, const Variant& v, bool) { Call; }, false \
    }

// In the order of FOCG's field table.
const std::array<Entry, 65> kEntries = {{
    FOCG_INTERNAL(IdPacientFisa, FocgInternalAccess::SetIdPacientFisa(s, v.ToLong())),
    FOCG_INTERNAL(CazID, FocgInternalAccess::SetCazID(s, v.ToString())),
    FOCG_LET(IdSpital, ToLong),
    // The list and the copy skip the duplicate query of a number already stored.
    Entry{"NFO", [](FOCG& s, const Variant& v, bool listed) { s.NFO(v.ToLong(), listed); }, true},
    FOCG_LET(DataInternare, ToDate),
    FOCG_LET(IdTipInternare, ToLong),
    FOCG_LET(IdCriteriuInternare, ToLong),
    FOCG_LET(IdSectieInternare, ToLong),
    FOCG_INTERNAL(SectieInternare, FocgInternalAccess::SetSectieInternare(s, v.ToString())),
    FOCG_LET(DataExternare, ToDate),
    FOCG_INTERNAL(NrZileSpitalizare, s.NrZileSpitalizare(v.ToLong())),
    FOCG_LET(IdTipExternare, ToLong),
    FOCG_LET(IdStareExternare, ToLong),
    FOCG_LET(IdSectieExternare, ToLong),
    FOCG_INTERNAL(SectieExternare, FocgInternalAccess::SetSectieExternare(s, v.ToString())),
    FOCG_LET(CNP, ToString),
    Entry{
        "CNPValid",
        [](FOCG& s, const Variant& v, bool) { FocgInternalAccess::SetCNPValid(s, v.ToBoolean()); },
        true},
    FOCG_LET(Nume, ToString),
    FOCG_LET(Prenume, ToString),
    FOCG_LET(IdJudet, ToLong),
    FOCG_LET(IdLocalitate, ToLong),
    FOCG_LET(Strada, ToString),
    FOCG_LET(NrStrada, ToString),
    FOCG_LET(DataNastere, ToDate),
    FOCG_LET(Sex, ToLong),
    FOCG_LET(GreutateInternare, ToLong),
    FOCG_LET(CNPMama, ToString),
    Entry{"CNPMamaValid",
          [](FOCG& s, const Variant& v, bool) {
              FocgInternalAccess::SetCNPMamaValid(s, v.ToBoolean());
          },
          true},
    FOCG_LET(NFOMama, ToLong),
    FOCG_LET(IdNivelInstruire, ToLong),
    FOCG_LET(IdOcupatie, ToLong),
    FOCG_LET(IdTipCetatenie, ToLong),
    FOCG_LET(IdCetatenie, ToLong),
    FOCG_LET(IdStatutAsigurat, ToLong),
    FOCG_LET(IdTipAsigurareCNAS, ToLong),
    FOCG_LET(IdCAS, ToLong),
    FOCG_LET(IdCategorieAsiguratCNAS, ToLong),
    FOCG_LET(IdMedicCurant, ToLong),
    FOCG_INTERNAL(IdSpecialitate, FocgInternalAccess::SetIdSpecialitate(s, v.ToLong())),
    FOCG_LET(SerieBilet, ToString),
    FOCG_LET(NumarBilet, ToString),
    FOCG_LET(IdDI, ToLong),
    FOCG_LET(IdDP1, ToLong),
    FOCG_LET(IdDP2, ToLong),
    FOCG_LET(IdICP, ToLong),
    FOCG_LET(IdMedicOperator, ToLong),
    FOCG_LET(DataICP, ToDate),
    FOCG_LET(IdAccident, ToLong),
    FOCG_LET(IdStareRecord, ToLong),
    FOCG_INTERNAL(IdStareValidare, FocgInternalAccess::SetIdStareValidare(s, v.ToLong(), false)),
    // Not written by name: the financing type comes with the ward.
    Entry{"IdTipFinantareSectie",
          [](FOCG& s, const Variant& v, bool) { s.IdTipFinantareSectie(v.ToLong()); }, false},
    FOCG_LET(SelectieExport, ToBoolean),
    FOCG_LET(Finalizat, ToBoolean),
    FOCG_LET(ReinternatTransfer, ToBoolean),
    FOCG_LET(AvizComisie, ToBoolean),
    FOCG_INTERNAL(IdDRG, s.IdDRG(v.ToLong())),
    FOCG_INTERNAL(IdMDC, s.IdMDC(v.ToLong())),
    FOCG_INTERNAL(MC, s.MC(v.ToString())),
    FOCG_INTERNAL(VR, s.VR(v.ToCurrency())),
    FOCG_INTERNAL(CodValiditateDRG, s.CodValiditateDRG(v.ToLong())),
    FOCG_INTERNAL(CodValiditateICP, s.CodValiditateICP(v.ToBoolean())),
    FOCG_INTERNAL(CodValiditateDP1, s.CodValiditateDP1(v.ToBoolean())),
    FOCG_INTERNAL(CodValiditateDP2, s.CodValiditateDP2(v.ToBoolean())),
    FOCG_INTERNAL(RegulaIncalcata, s.RegulaIncalcata(v.ToString())),
    // Not written by name: the user is the front end's login.
    Entry{"IdUtilizator", [](FOCG& s, const Variant& v, bool) { s.IdUtilizator(v.ToLong()); },
          false},
}};

#undef FOCG_LET
#undef FOCG_INTERNAL

const std::array<Entry, 65>& Entries() {
    // The table and this list must agree field by field; checked once.
    static const bool checked = [] {
        const auto& fields = FOCG::Particulars().Fields();
        if (fields.size() != kEntries.size())
            throw std::logic_error("FOCG setters: the field table has another length");
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name != kEntries[i].name)
                throw std::logic_error("FOCG setters: no setter for " +
                                       std::string(fields[i].name));
        return true;
    }();
    (void)checked;
    return kEntries;
}

}  // namespace

bool LetByName(FOCG& sheet, std::string_view name, const Variant& value) {
    for (const Entry& e : Entries())
        if (e.byName && e.name == name) {
            e.let(sheet, value, false);
            return true;
        }
    return false;
}

void LetAsListed(FOCG& sheet, int32_t index, const Variant& value) {
    Entries()[static_cast<size_t>(index)].let(sheet, value, true);
}

}  // namespace focg_setters
}  // namespace tarvelin
