// The patient block that both case sheets carry (the inpatient sheet and the day-case
// sheet): the sheet number, the patient's identity and address, the sex, citizenship and
// insurance, with the attending doctor and the main diagnoses that both state alike; each
// field described once with its rules, blanks, columns and cascades, and the helpers both
// sheets' rules and lets use.
//
// A sheet calls the Describe functions from its own Describe, at the places of its field
// order, for a record D that has the members named here. The sheets differ only where
// their own fields sit between these groups (the birth date and the education level are
// each sheet's own: their rules and stored forms are not the same), and where a sheet adds
// to a field described here (the wards a hospital's let resets, the 16-bit lets of the
// day-case sheet).
//
// Constants, pure functions and table builders; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "business/change_history.h"
#include "business/field_table.h"
#include "business/personal_code.h"
#include "core/global_bl.h"
#include "platform/automation/variant.h"

namespace ado {
class Recordset;
}

namespace tarvelin::patient_block {

inline constexpr std::string_view kSpital = "Campul Spital trebuie completat.";
inline constexpr std::string_view kNFO = "Campul NFO trebuie completat.";
inline constexpr std::string_view kNFO6 = "Campul NFO suporta un numar cu 6 cifre maxim.";
inline constexpr std::string_view kCNP =
    "Campul CNP trebuie completat cu o expresie numerica formata din 13 caractere.";
inline constexpr std::string_view kLocalitate =
    "Campul Localitate trebuie completat - pentru pacientii unde nu este cunoscuta "
    "localitatea, se completeaza localitatea spitalului.";
inline constexpr std::string_view kSex = "Campul Sex trebuie completat.";
inline constexpr std::string_view kCetatenie =
    "Campul Cetatenie trebuie completat pentru cetatenii straini sau cu dubla cetatenie.";
inline constexpr std::string_view kStatutAsigurat = "Campul Statut asigurat trebuie completat.";
inline constexpr std::string_view kTipAsigurare = "Campul TipAsigurareCNAS trebuie completat.";
inline constexpr std::string_view kCAS = "Campul CAS trebuie completat.";
inline constexpr std::string_view kCategorie = "Campul Categorie Asigurat trebuie completat.";
inline constexpr std::string_view kMedicCurant = "Campul Medic Curant trebuie completat.";
inline constexpr std::string_view kDP1 =
    "Campul Diagnostic Principal - Cod1 trebuie completat conform nomenclatorului de "
    "diagnostice.";

// More than six characters in the decimal text (a minus sign counts).
bool MoreThanSixDigits(int32_t number);
// Days from the calendar date of `from` to that of `to` (day boundaries counted).
int32_t CalendarDays(automation::OleDate from, automation::OleDate to);
// A date as a point on the timeline, so that dates before 30/12/1899 with a time of day
// compare in the order of time (their stored numbers do not).
double Timeline(automation::OleDate date);
// The validity test of a personal numeric code: neither "0" nor "", 13 characters, and
// the control digit right; 13 for a 13-character text that is no number.
bool CnpPassesCheck(const std::string& code);
// The form test of a typed code: broken unless "0", "" or 13 characters that read as a
// number and hold none of "-", "+", "." and ",".
bool CnpMalformed(const std::string& code);

// The Yes/No column of the sex as the property's code: 1 male, 2 female.
automation::Variant SexCode(const automation::Variant& v);
// A Null read as 0 (identifiers whose blank -1 is stored as itself and 0 as Null).
automation::Variant NullAsZero(const automation::Variant& v);

// The stored Yes/No value read as True (a Null is not).
bool StoredTrue(ado::Recordset& rs, std::string_view column);
// The deletion of a stored sheet: logged in the change history when the stored row is
// finalised.
void LogFinalisedDeletion(ado::Recordset& stored, std::string_view table, int32_t id, int32_t user);

// One changed column of a finalised sheet in the change history.
void LogChangedColumn(std::string_view table, int32_t id, std::string_view column,
                      const HistoryEntry& entry, int32_t user);

// The code's derivation: a valid code gives the validity flag, then the sex and the birth
// date through their lets (not making the sheet dirty); any other code clears the flag.
template <class D>
void DeriveFromCnp(FieldLets<D>& s, const LetCall&) {
    D& d = s.Record();
    if (!CnpPassesCheck(d.CNP)) {
        d.CNPValid = false;
        return;
    }
    d.CNPValid = true;
    const PersonalCodeHolder holder = HolderFromCode(d.CNP);
    s.Let(&D::Sex, holder.sex, true);
    s.Let(&D::DataNastere, holder.birth, true);
}

// The sheet's identifiers (the stored AutoNumber and the case identifier, read-only), its
// hospital (each sheet adds the wards its let resets) and the message a save gives for a
// sheet stored already.
template <class D>
void DescribeSheetIdentity(FieldTable<D>& t) {
    t.saveMessages = {
        {"duplicate values",
         "Aceasta foaie a fost introdusa anterior in baza de date. Incarcati acest pacient "
         "si editati informatiile despre el sau renuntati la operatia de salvare in baza "
         "de date!"},
    };
    // The installation's own key: another installation's import gives the sheet its own.
    t.Field("IdPacientFisa", &D::IdPacientFisa, FieldKind::ReadOnly).Stored().StaysLocal();
    t.Field("CazID", &D::CazID, FieldKind::ReadOnly).NullAsBlank().Stored();
    t.Identifier("IdPacientFisa").OwnRowMatches("CazID");
    t.Field("IdSpital", &D::IdSpital).NullAsBlank().Blank(-1).Stored().RequiredChoice(kSpital);
}

// The sheet number and its rules; `numberTaken` is the sheet's duplicate check, which the
// let runs (and which may raise) before the rules.
template <class D>
void DescribeNumber(FieldTable<D>& t, void (*numberTaken)(FieldLets<D>&, const LetCall&)) {
    t.Field("NFO", &D::NFO)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .Stored()
        .QuietWhenListed()
        .Then(numberTaken)
        .RequiredRule(kNFO, [](const D& d) { return d.NFO == 0; })
        .Rule(kNFO6, [](const D& d) { return MoreThanSixDigits(d.NFO); });
}

// The code, its validity flag, the names and the address.
template <class D>
void DescribeIdentity(FieldTable<D>& t) {
    t.Field("CNP", &D::CNP)
        .Logged(HistoryKind::Text)
        .NullAsBlank()
        .Blank("0")
        .Stored()
        .Then(DeriveFromCnp<D>)
        .Rule(kCNP, [](const D& d) { return CnpMalformed(d.CNP); });
    // Worked out by the code's let; stored silently when written by name.
    t.Field("CNPValid", &D::CNPValid, FieldKind::ReadOnly)
        .NotLoaded()
        .SetByNameDirectly()
        .DerivedByLet();
    t.Field("Nume", &D::Nume).Logged(HistoryKind::Text).Stored().NullWhen("").NullAsBlank();
    t.Field("Prenume", &D::Prenume).Logged(HistoryKind::Text).Stored().NullWhen("").NullAsBlank();
    // A locality missing from the list leaves the county empty: -1, the blank.
    t.Field("IdJudet", &D::IdJudet).Blank(-1).NullAsBlank().Resets("IdLocalitate", -1);
    t.Field("IdLocalitate", &D::IdLocalitate)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .Blank(-1)
        .Stored()
        .RequiredChoice(kLocalitate);
    t.Field("Strada", &D::Strada).Logged(HistoryKind::Text).Stored().NullWhen("").NullAsBlank();
    t.Field("NrStrada", &D::NrStrada).Logged(HistoryKind::Text).Stored().NullWhen("").NullAsBlank();
}

template <class D>
void DescribeSex(FieldTable<D>& t) {
    using automation::Variant;
    // Stored as Yes/No: True for 1, False for every other code (the blank -1 too).
    t.Field("Sex", &D::Sex)
        .Logged(HistoryKind::YesNoCode)
        .NullAsBlank()
        .Blank(-1)
        .StoredAs("Sex", [](const D& d) -> std::optional<Variant> { return Variant(d.Sex == 1); })
        .From("Sex", SexCode)
        .RequiredChoice(kSex);
}

// The occupation: stored as Null when 0 (a blank -1 is stored as -1), and loaded as 0 from
// a Null.
template <class D>
void DescribeOccupation(FieldTable<D>& t) {
    t.Field("IdOcupatie", &D::IdOcupatie)
        .Logged(HistoryKind::IdentifierWithBlank)
        .Blank(-1)
        .Stored()
        .NullWhen(0)
        .From("IdOcupatie", NullAsZero);
}

// Citizenship, then the insurance: the status resets the type, the type resets the house
// and the category.
template <class D>
void DescribeCitizenshipAndInsurance(FieldTable<D>& t) {
    // Types 1 and 2 of insurance need a house and a category.
    static constexpr auto needsHouse = [](const D& d) {
        return d.IdTipAsigurareCNAS == 1 || d.IdTipAsigurareCNAS == 2;
    };
    t.Field("IdTipCetatenie", &D::IdTipCetatenie)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .Blank(-1)
        .Stored()
        .Resets("IdCetatenie", -1);
    t.Field("IdCetatenie", &D::IdCetatenie)
        .Logged(HistoryKind::IdentifierWithBlank)
        .Blank(-1)
        .Stored()
        .NullWhen(-1)
        .NullAsBlank()
        .Rule(kCetatenie, [](const D& d) { return d.IdCetatenie == -1 && d.IdTipCetatenie != 1; });
    t.Field("IdStatutAsigurat", &D::IdStatutAsigurat)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .Blank(-1)
        .Stored()
        .Resets("IdTipAsigurareCNAS", -1)
        .RequiredChoice(kStatutAsigurat);
    t.Field("IdTipAsigurareCNAS", &D::IdTipAsigurareCNAS)
        .Logged(HistoryKind::IdentifierWithBlank)
        .Blank(-1)
        .Stored()
        .NullWhen(-1)
        .NullAsBlank()
        .Resets("IdCAS", -1)
        .Resets("IdCategorieAsiguratCNAS", -1)
        .Rule(kTipAsigurare, [](const D& d) {
            return (d.IdStatutAsigurat == 1 || d.IdStatutAsigurat == 3) &&
                   d.IdTipAsigurareCNAS == -1;
        });
    t.Field("IdCAS", &D::IdCAS)
        .Logged(HistoryKind::IdentifierWithBlank)
        .Blank(-1)
        .Stored()
        .NullWhen(-1)
        .NullAsBlank()
        .Rule(kCAS, [](const D& d) { return needsHouse(d) && d.IdCAS == -1; });
    t.Field("IdCategorieAsiguratCNAS", &D::IdCategorieAsiguratCNAS)
        .Logged(HistoryKind::IdentifierWithBlank)
        .Blank(-1)
        .Stored()
        .NullWhen(-1)
        .NullAsBlank()
        .Rule(kCategorie,
              [](const D& d) { return needsHouse(d) && d.IdCategorieAsiguratCNAS == -1; });
}

// The controls of the occupation, the citizenship and the insurance, in the forms' order.
template <class D>
void ControlsOfOccupationAndInsurance(FieldTable<D>& t) {
    t.Control("cmbOcupatie", "IdOcupatie")
        .Control("cmbTipCetatenie", "IdTipCetatenie")
        .Control("cmbCetatenie", "IdCetatenie")
        .Control("cmbStatutAsigurat", "IdStatutAsigurat")
        .Control("cmbTipAsigurareCNAS", "IdTipAsigurareCNAS")
        .Control("cmbCAS", "IdCAS")
        .Control("cmbCategorieAsiguratCNAS", "IdCategorieAsiguratCNAS");
}

// The attending doctor, whose let looks the doctor's specialty up (-1 for none). The
// column is `column`, read by the load queries as IdMedicCurant.
template <class D>
void DescribeAttendingDoctor(FieldTable<D>& t, std::string_view column) {
    t.Field("IdMedicCurant", &D::IdMedicCurant)
        .Logged(HistoryKind::IdentifierWithBlank)
        .NullAsBlank()
        .Blank(-1)
        .Stored(column)
        .From("IdMedicCurant")
        .Derives([](D& d) {
            d.IdSpecialitate = d.IdMedicCurant == -1 ? -1 : GetMedicSpecialitate(d.IdMedicCurant);
        })
        .RequiredChoice(kMedicCurant);
}

// The two codes of the main diagnosis: the first resets the second, after its rule.
template <class D>
void DescribeMainDiagnoses(FieldTable<D>& t) {
    t.Field("IdDP1", &D::IdDP1)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .Blank(-1)
        .Stored()
        .RulesFirst()
        .Resets("IdDP2", -1)
        .RequiredChoice(kDP1);
    t.Field("IdDP2", &D::IdDP2)
        .Logged(HistoryKind::IdentifierWithBlank)
        .Blank(-1)
        .Stored()
        .NullWhen(-1)
        .NullAsBlank();
}

// The sheet's user, which the front end sets from its login (so the row interface does not
// write it by name); an imported sheet gets the import's, so the field stays local.
template <class D>
void DescribeUser(FieldTable<D>& t) {
    t.Field("IdUtilizator", &D::IdUtilizator)
        .NotByName()
        .NullAsBlank()
        .Blank(-1)
        .Stored()
        .StaysLocal();
}

}  // namespace tarvelin::patient_block
