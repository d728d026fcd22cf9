// The setters of the day-case sheet FSZ: each the let its field in the sheet's field table
// describes (fsz.cpp), where the cascades and rules are stated.
#include <string>

#include "daycase/fsz.h"

namespace tarvelin {

namespace {
using automation::OleDate;
}  // namespace

// Each setter below only forwards its member pointer, its value and bNotMakeDirty to Let. What a
// write does is decided by that field's entry in the table, so a change of behaviour belongs
// there, not here.
void FSZ::IdSpital(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdSpital, value, bNotMakeDirty);
}
void FSZ::IdSectie(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdSectie, value, bNotMakeDirty);
}
// This is the sheet's own service type, a member of the sheet's data. It is separate from the
// IdTipServiciu of the FSZ_Serviciu rows of its visits.
void FSZ::IdTipServiciu(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdTipServiciu, value, bNotMakeDirty);
}
void FSZ::IdAccident(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdAccident, value, bNotMakeDirty);
}
// An OleDate counts days, with the time of day as the fraction. A sheet opened on 01/03/2011 at
// 08:30 is DateSerial(2011, 3, 1) plus 8.5/24.
void FSZ::DataDeschidereFisa(OleDate value, bool bNotMakeDirty) {
    Let(&D::DataDeschidereFisa, value, bNotMakeDirty);
}
// A closing date stored out of range reads back as an empty OleDate. The search list then shows it
// as an empty string, while the opening date still reads as "01/03/2011 08:30".
void FSZ::DataInchidereFisa(OleDate value, bool bNotMakeDirty) {
    Let(&D::DataInchidereFisa, value, bNotMakeDirty);
}
void FSZ::NFO(int32_t value, bool bNotMakeDirty) {
    Let(&D::NFO, value, bNotMakeDirty);
}
void FSZ::CNP(const std::string& value, bool bNotMakeDirty) {
    Let(&D::CNP, value, bNotMakeDirty);
}
void FSZ::Nume(const std::string& value, bool bNotMakeDirty) {
    Let(&D::Nume, value, bNotMakeDirty);
}
void FSZ::Prenume(const std::string& value, bool bNotMakeDirty) {
    Let(&D::Prenume, value, bNotMakeDirty);
}
void FSZ::IdJudet(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdJudet, value, bNotMakeDirty);
}
void FSZ::IdLocalitate(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdLocalitate, value, bNotMakeDirty);
}
void FSZ::Strada(const std::string& value, bool bNotMakeDirty) {
    Let(&D::Strada, value, bNotMakeDirty);
}
void FSZ::NrStrada(const std::string& value, bool bNotMakeDirty) {
    Let(&D::NrStrada, value, bNotMakeDirty);
}
void FSZ::DataNastere(OleDate value, bool bNotMakeDirty) {
    Let(&D::DataNastere, value, bNotMakeDirty);
}
void FSZ::Sex(int32_t value, bool bNotMakeDirty) {
    Let(&D::Sex, value, bNotMakeDirty);
}
void FSZ::IdNivelInstruire(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdNivelInstruire, value, bNotMakeDirty);
}
void FSZ::IdOcupatie(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdOcupatie, value, bNotMakeDirty);
}
void FSZ::IdTipCetatenie(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdTipCetatenie, value, bNotMakeDirty);
}
void FSZ::IdCetatenie(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdCetatenie, value, bNotMakeDirty);
}
void FSZ::IdStatutAsigurat(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdStatutAsigurat, value, bNotMakeDirty);
}
void FSZ::IdTipAsigurareCNAS(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdTipAsigurareCNAS, value, bNotMakeDirty);
}
void FSZ::IdCAS(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdCAS, value, bNotMakeDirty);
}
void FSZ::IdCategorieAsiguratCNAS(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdCategorieAsiguratCNAS, value, bNotMakeDirty);
}
void FSZ::IdMedicCurant(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdMedicCurant, value, bNotMakeDirty);
}
// This is kept apart from the rows of FSZ_Diagnostice, which live in
// Pacient_DiagnosticeSecundare___SZ. The stored-values sheet sets IdDP1 here and adds one such
// row.
void FSZ::IdDP1(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdDP1, value, bNotMakeDirty);
}
void FSZ::IdDP2(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdDP2, value, bNotMakeDirty);
}
void FSZ::IdStareRecord(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdStareRecord, value, bNotMakeDirty);
}
// SelectieExport and Finalizat are the only setters in this file that take a bool value.
void FSZ::SelectieExport(bool value, bool bNotMakeDirty) {
    Let(&D::SelectieExport, value, bNotMakeDirty);
}
void FSZ::Finalizat(bool value, bool bNotMakeDirty) {
    Let(&D::Finalizat, value, bNotMakeDirty);
}
// This is the last of the thirty setters. Like every other one, it passes bNotMakeDirty on to Let
// unchanged.
void FSZ::IdUtilizator(int32_t value, bool bNotMakeDirty) {
    Let(&D::IdUtilizator, value, bNotMakeDirty);
}

}  // namespace tarvelin
