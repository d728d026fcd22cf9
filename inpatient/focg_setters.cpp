// The setters of the observation sheet FOCG: each the let its field in the sheet's field
// table describes (focg.cpp), where the cascades and rules are stated.
#include <string>

#include "inpatient/focg.h"

namespace tarvelin {

namespace {
using automation::OleDate;
}  // namespace

// Each Let-based setter here forwards the member pointer of its field in D with the caller's
// bNotMakeDirty. The value's type follows the member: int32_t for identifiers and numbers, OleDate
// for dates, bool for flags, and const std::string& for texts.
void FOCG::IdSpital(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdSpital, value, bNotMakeDirty);
}
void FOCG::NFO(int32_t value, bool bNotMakeDirty) {
    Let(&D::NFO, value, bNotMakeDirty);
}
// Dates are handed on as given; whatever check or cascade applies comes from the field's entry in
// the table, not from this setter.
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
// Texts are taken by const reference and passed on unchanged, with no trimming or case change
// here.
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
// The flags SelectieExport, Finalizat and ReinternatTransfer use the same Let path as the other
// fields, so a flag's dirty marking follows its entry in the table.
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

// Unlike every other setter in this file, this one writes d_ directly instead of going through
// Let. Nothing the field table attaches to the field runs. The sheet is marked dirty only when the
// stored value actually changes and bNotMakeDirty is false.
void FOCG::SetIdStareValidare(int32_t value, bool bNotMakeDirty) {
    // Compared before the store, so the change test sees the old value.
    const bool changed = d_.IdStareValidare != value;
    d_.IdStareValidare = value;
    // With the current value at 2, a new value of 2 leaves the dirty state as it was. A value of 5
    // with bNotMakeDirty false marks the sheet dirty. A value of 5 with bNotMakeDirty true stores
    // the 5 silently.
    if (changed && !bNotMakeDirty) MarkDirty();
}

// Back on the Let path, unlike SetIdStareValidare just above.
void FOCG::AvizComisie(bool value, bool bNotMakeDirty) {
    Let(&D::AvizComisie, value, bNotMakeDirty);
}

}  // namespace tarvelin
