#include "daycase/fsz.h"

#include <array>
#include <cmath>
#include <string>

#include "business/personal_code.h"
#include "business/sheet_number.h"
#include "business/sheet_property.h"
#include "core/global_bl.h"
#include "daycase/fsz_diagnostice.h"
#include "daycase/fsz_vizite.h"
#include "inpatient/focg_rules.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"

namespace tarvelin {

namespace {
using D = FSZFields;
using automation::OleDate;
using automation::Variant;

constexpr std::string_view kSpital = "Campul Spital trebuie completat.";
constexpr std::string_view kSectie = "Campul Sectie trebuie completat.";
constexpr std::string_view kTipServiciu = "Campul Tip Serviciu trebuie completat.";
constexpr std::string_view kNFO = "Campul NFO trebuie completat.";
constexpr std::string_view kNFO6 = "Campul NFO suporta un numar cu 6 cifre maxim.";
constexpr std::string_view kDeschidere =
    "Campul Data si Ora Deschidere fisa trebuie completat in intervalul 01/01/1800 - "
    "31/12/2050.";
constexpr std::string_view kInchidere =
    "Campul Data si Ora inchiderii fisei trebuie completat in intervalul 01/01/1800 - "
    "31/12/2050.";
constexpr std::string_view kOrdine =
    "Data Inchiderii fisei trebuie sa fie cel putin egala cu Data deschiderii fisei.";
constexpr std::string_view kDeschidereCurenta =
    "Data deschiderii fisei trebuie sa fie mai mica sau egala cu data curenta.";
constexpr std::string_view kInchidereCurenta =
    "Data Inchiderii fisei trebuie sa fie mai mica sau egala cu data curenta.";
constexpr std::string_view kNastere =
    "Campul Data Nastere trebuie completat in intervalul 01/01/1800 - 31/12/2050.";
constexpr std::string_view kNastereDeschidere =
    "Data Nastere trebuie sa fie mai mica sau egala cu Data deschiderii fisei.";
constexpr std::string_view kCNP =
    "Campul CNP trebuie completat cu o expresie numerica formata din 13 caractere.";
constexpr std::string_view kLocalitate =
    "Campul Localitate trebuie completat - pentru pacientii unde nu este cunoscuta "
    "localitatea, se completeaza localitatea spitalului.";
constexpr std::string_view kSex = "Campul Sex trebuie completat.";
constexpr std::string_view kCetatenie =
    "Campul Cetatenie trebuie completat pentru cetatenii straini sau cu dubla cetatenie.";
constexpr std::string_view kStatutAsigurat = "Campul Statut asigurat trebuie completat.";
constexpr std::string_view kTipAsigurare = "Campul TipAsigurareCNAS trebuie completat.";
constexpr std::string_view kCAS = "Campul CAS trebuie completat.";
constexpr std::string_view kCategorie = "Campul Categorie Asigurat trebuie completat.";
constexpr std::string_view kMedicCurant = "Campul Medic Curant trebuie completat.";
constexpr std::string_view kDP1 =
    "Campul Diagnostic Principal - Cod1 trebuie completat conform nomenclatorului de "
    "diagnostice.";
constexpr std::string_view kVizita =
    "Fisa de spitalizare de zi trebuie sa contina cel putin o vizita valida.";

// The thirteen rules ReSetBrokenRule sets, in its order.
constexpr std::array<std::string_view, 13> kRequired = {
    kSpital, kSectie,     kTipServiciu,    kNFO,         kDeschidere, kInchidere, kNastere,
    kSex,    kLocalitate, kStatutAsigurat, kMedicCurant, kDP1,        kVizita};

bool IsZero(OleDate d) {
    return d.value == 0;
}
double T(OleDate d) {
    return focg_rules::Timeline(d);
}
// The calendar date (the day part, toward zero) outside 01/01/1800 to 31/12/2050, or 0.
bool DayOutOfRange(OleDate d) {
    const double day = std::trunc(d.value);
    return IsZero(d) || day < -36522 || day > 55153;
}
bool InchidereBeforeDeschidere(const D& d) {
    return !IsZero(d.DataDeschidereFisa) && !IsZero(d.DataInchidereFisa) &&
           T(d.DataInchidereFisa) < T(d.DataDeschidereFisa);
}
bool NastereAfterDeschidere(const D& d) {
    return !IsZero(d.DataNastere) && !IsZero(d.DataDeschidereFisa) &&
           T(d.DataNastere) > T(d.DataDeschidereFisa);
}
bool AfterNow(OleDate d) {
    return !IsZero(d) && T(d) > T(automation::Now());
}
// Neither "0" nor empty, and not 13 digits.
bool CNPMalformed(const D& d) {
    if (d.CNP == "0" || d.CNP.empty()) return false;
    if (d.CNP.size() != 13) return true;
    for (char c : d.CNP)
        if (c < '0' || c > '9') return true;
    return false;
}
// Insured 1 or 3 needs a type; types 1 and 2 need a house and a category.
bool NeedsHouse(const D& d) {
    return d.IdTipAsigurareCNAS == 1 || d.IdTipAsigurareCNAS == 2;
}
// The Yes/No column of the sex as the property's code: 1 male, 2 female.
Variant SexCode(const Variant& v) {
    if (v.IsNull()) return v;
    return v.ToBoolean() ? 1 : 2;
}
Variant NullAsZero(const Variant& v) {
    return v.IsNull() ? Variant(0) : v;
}
}  // namespace

void FSZ::Describe(FieldTable<D>& t) {
    t.className = "FSZ";
    t.ownRowSql =
        "SELECT a.IdPacientFisa, a.CazID, a.IdSpital, a.IdSectie, a.NFO, "
        "a.DataDeschidereFisa, a.DataInchidereFisa, a.CNP, a.Nume, a.Prenume, "
        "a.IdLocalitate, a.Strada, a.NrStrada, a.DataNastere, a.Sex, a.IdNivelInstruire, "
        "a.IdOcupatie, a.IdTipCetatenie, a.IdCetatenie, a.IdStatutAsigurat, "
        "a.IdTipAsigurareCNAS, a.IdCAS, a.IdCategorieAsiguratCNAS, a.IdMedic, a.IdDP1, "
        "a.IdDP2, a.IdAccident, a.IdStareRecord, a.IdTipFinantare, a.SelectieExport, "
        "a.Finalizat, a.IdUtilizator FROM   Pacient_Fisa___SZ a WHERE  a.IdPacientFisa=?";
    t.saveMessages = {
        {"duplicate values",
         "Aceasta foaie a fost introdusa anterior in baza de date. Incarcati acest pacient "
         "si editati informatiile despre el sau renuntati la operatia de salvare in baza "
         "de date!"},
    };
    // In the order the loads read the columns and the list and the copy set the fields:
    // every field that resets another comes before the field it resets.
    t.Field("IdPacientFisa", &D::IdPacientFisa, FieldKind::ReadOnly).Stored();
    t.Field("CazID", &D::CazID, FieldKind::ReadOnly).NullAsBlank().Stored();
    t.Field("IdSpital", &D::IdSpital)
        .NullAsBlank()
        .Blank(-1)
        .Stored()
        .Rule(kSpital, [](const D& d) { return d.IdSpital == -1; });
    t.Field("IdSectie", &D::IdSectie)
        .NullAsBlank()
        .Blank(-1)
        .Stored()
        .Rule(kSectie, [](const D& d) { return d.IdSectie == -1; });
    t.Field("IdTipServiciu", &D::IdTipServiciu)
        .NullAsBlank()
        .Blank(-1)
        .Stored("IdTipFinantare")
        .From("IdTipServiciu")
        .Rule(kTipServiciu, [](const D& d) { return d.IdTipServiciu == -1; });
    t.Field("IdAccident", &D::IdAccident).Blank(-1).Stored().NullWhen(-1).NullAsBlank();
    t.Field("DataDeschidereFisa", &D::DataDeschidereFisa)
        .NullAsBlank()
        .Stored()
        .Rule(kDeschidere, [](const D& d) { return DayOutOfRange(d.DataDeschidereFisa); })
        .Rule(kOrdine, InchidereBeforeDeschidere)
        .Rule(kNastereDeschidere, NastereAfterDeschidere)
        .Rule(kDeschidereCurenta, [](const D& d) { return AfterNow(d.DataDeschidereFisa); });
    t.Field("DataInchidereFisa", &D::DataInchidereFisa)
        .NullAsBlank()
        .Stored()
        .Rule(kInchidere, [](const D& d) { return DayOutOfRange(d.DataInchidereFisa); })
        .Rule(kOrdine, InchidereBeforeDeschidere)
        .Rule(kInchidereCurenta, [](const D& d) { return AfterNow(d.DataInchidereFisa); });
    t.Field("NFO", &D::NFO)
        .NullAsBlank()
        .Stored()
        .Rule(kNFO, [](const D& d) { return d.NFO == 0; })
        .Rule(kNFO6, [](const D& d) { return focg_rules::MoreThanSixDigits(d.NFO); });
    t.Field("CNP", &D::CNP).NullAsBlank().Blank("0").Stored().Rule(kCNP, CNPMalformed);
    t.Field("CNPValid", &D::CNPValid, FieldKind::ReadOnly).NotLoaded();
    t.Field("Nume", &D::Nume).Stored().NullWhen("").NullAsBlank();
    t.Field("Prenume", &D::Prenume).Stored().NullWhen("").NullAsBlank();
    t.Field("IdJudet", &D::IdJudet).NullAsBlank().Blank(-1);
    t.Field("IdLocalitate", &D::IdLocalitate)
        .NullAsBlank()
        .Blank(-1)
        .Stored()
        .Rule(kLocalitate, [](const D& d) { return d.IdLocalitate == -1; });
    t.Field("Strada", &D::Strada).Stored().NullWhen("").NullAsBlank();
    t.Field("NrStrada", &D::NrStrada).Stored().NullWhen("").NullAsBlank();
    // The whole value counts, time of day included.
    t.Field("DataNastere", &D::DataNastere)
        .NullAsBlank()
        .Stored()
        .Rule(kNastere,
              [](const D& d) {
                  return IsZero(d.DataNastere) || T(d.DataNastere) < -36522 ||
                         T(d.DataNastere) > 55153;
              })
        .Rule(kNastereDeschidere, NastereAfterDeschidere);
    // Stored as Yes/No: True for 1, False for every other code (the blank -1 too).
    t.Field("Sex", &D::Sex)
        .NullAsBlank()
        .Blank(-1)
        .StoredAs("Sex", [](const D& d) -> std::optional<Variant> { return Variant(d.Sex == 1); })
        .From("Sex", SexCode)
        .Rule(kSex, [](const D& d) { return d.Sex == -1; });
    t.Field("IdNivelInstruire", &D::IdNivelInstruire).NullAsBlank().Blank(-1).Stored();
    // Stored as Null when 0 (a blank -1 is stored as -1), and loaded as 0 from a Null.
    t.Field("IdOcupatie", &D::IdOcupatie)
        .Blank(-1)
        .Stored()
        .NullWhen(0)
        .From("IdOcupatie", NullAsZero);
    t.Field("IdTipCetatenie", &D::IdTipCetatenie).NullAsBlank().Blank(-1).Stored();
    t.Field("IdCetatenie", &D::IdCetatenie)
        .Blank(-1)
        .Stored()
        .NullWhen(-1)
        .NullAsBlank()
        .Rule(kCetatenie, [](const D& d) { return d.IdCetatenie == -1 && d.IdTipCetatenie != 1; });
    t.Field("IdStatutAsigurat", &D::IdStatutAsigurat)
        .NullAsBlank()
        .Blank(-1)
        .Stored()
        .Rule(kStatutAsigurat, [](const D& d) { return d.IdStatutAsigurat == -1; });
    t.Field("IdTipAsigurareCNAS", &D::IdTipAsigurareCNAS)
        .Blank(-1)
        .Stored()
        .NullWhen(-1)
        .NullAsBlank()
        .Rule(kTipAsigurare, [](const D& d) {
            return d.IdTipAsigurareCNAS == -1 &&
                   (d.IdStatutAsigurat == 1 || d.IdStatutAsigurat == 3);
        });
    t.Field("IdCAS", &D::IdCAS)
        .Blank(-1)
        .Stored()
        .NullWhen(-1)
        .NullAsBlank()
        .Rule(kCAS, [](const D& d) { return d.IdCAS == -1 && NeedsHouse(d); });
    t.Field("IdCategorieAsiguratCNAS", &D::IdCategorieAsiguratCNAS)
        .Blank(-1)
        .Stored()
        .NullWhen(-1)
        .NullAsBlank()
        .Rule(kCategorie,
              [](const D& d) { return d.IdCategorieAsiguratCNAS == -1 && NeedsHouse(d); });
    t.Field("IdMedicCurant", &D::IdMedicCurant)
        .NullAsBlank()
        .Blank(-1)
        .Stored("IdMedic")
        .From("IdMedicCurant")
        .Rule(kMedicCurant, [](const D& d) { return d.IdMedicCurant == -1; });
    t.Field("IdSpecialitate", &D::IdSpecialitate, FieldKind::ReadOnly).Blank(-1).NullAsBlank();
    t.Field("IdDP1", &D::IdDP1).NullAsBlank().Blank(-1).Stored().Rule(kDP1, [](const D& d) {
        return d.IdDP1 == -1;
    });
    t.Field("IdDP2", &D::IdDP2).Blank(-1).Stored().NullWhen(-1).NullAsBlank();
    t.Field("IdStareRecord", &D::IdStareRecord).NullAsBlank().Blank(-1).Stored();
    t.Field("SelectieExport", &D::SelectieExport).NullAsBlank().Stored();
    t.Field("Finalizat", &D::Finalizat).NullAsBlank().Stored();
    t.Field("IdUtilizator", &D::IdUtilizator).NullAsBlank().Blank(-1).Stored();
    t.Identifier("IdPacientFisa");
    t.Control("ctlCazID", "CazID")
        .Control("cmbSpital", "IdSpital")
        .Control("cmbSectie", "IdSectie")
        .Control("cmbTipServiciu", "IdTipServiciu")
        .Control("cmbAccident", "IdAccident")
        .Control("ctlDataDeschidereFisa", "DataDeschidereFisa")
        .Control("ctlDataInchidereFisa", "DataInchidereFisa")
        .Control("ctlNFO", "NFO")
        .Control("ctlCNP", "CNP")
        .Control("chkCNPValid", "CNPValid")
        .Control("ctlNume", "Nume")
        .Control("ctlPrenume", "Prenume")
        .Control("cmbJudet", "IdJudet")
        .Control("cmbLocalitate", "IdLocalitate")
        .Control("ctlStrada", "Strada")
        .Control("ctlNrStrada", "NrStrada")
        .Control("ctlDataNastere", "DataNastere")
        .Control("cmbSex", "Sex")
        .Control("cmbNivelInstruire", "IdNivelInstruire")
        .Control("cmbOcupatie", "IdOcupatie")
        .Control("cmbTipCetatenie", "IdTipCetatenie")
        .Control("cmbCetatenie", "IdCetatenie")
        .Control("cmbStatutAsigurat", "IdStatutAsigurat")
        .Control("cmbTipAsigurareCNAS", "IdTipAsigurareCNAS")
        .Control("cmbCAS", "IdCAS")
        .Control("cmbCategorieAsiguratCNAS", "IdCategorieAsiguratCNAS")
        .Control("cmbMedicCurant", "IdMedicCurant")
        .Control("cmbSpecialitate", "IdSpecialitate")
        .Control("cmbDP1", "IdDP1")
        .Control("cmbDP2", "IdDP2")
        .Control("cmbStareRecord", "IdStareRecord")
        .Control("chkSelectieExport", "SelectieExport")
        .Control("chkFinalizat", "Finalizat");
}

FSZ::FSZ() {
    // Visits before diagnoses: their rules, deletions, copies and saves go in this order.
    OwnCollection("FSZ_Vizite", [] { return std::make_shared<tarvelin::FSZ_Vizite>(); });
    OwnCollection("FSZ_Diagnostice", [] { return std::make_shared<tarvelin::FSZ_Diagnostice>(); });
    ClearOnConstruction();
}

FSZ::~FSZ() = default;

void FSZ::Clear() {
    headerChanged_ = false;
    HeaderBase::Clear();
}

void FSZ::ClearFields() {
    FieldRecord::ClearFields();
    const OleDate today = automation::Today();
    d_.DataDeschidereFisa = today;
    d_.DataInchidereFisa = today;
    d_.DataNastere = today;
}

void FSZ::ResetFieldRules(bool broken) {
    for (std::string_view rule : kRequired) RuleBroken(rule, broken);
}

std::shared_ptr<FSZ_Vizite> FSZ::FSZ_Vizite() const {
    return std::static_pointer_cast<tarvelin::FSZ_Vizite>(OwnedCollection(0));
}
void FSZ::FSZ_Vizite(std::shared_ptr<tarvelin::FSZ_Vizite> value) {
    SetOwnedCollection(0, std::move(value));
}
std::shared_ptr<FSZ_Diagnostice> FSZ::FSZ_Diagnostice() const {
    return std::static_pointer_cast<tarvelin::FSZ_Diagnostice>(OwnedCollection(1));
}
void FSZ::FSZ_Diagnostice(std::shared_ptr<tarvelin::FSZ_Diagnostice> value) {
    SetOwnedCollection(1, std::move(value));
}

// ---- Setters with cascades ----

void FSZ::IdSpital(int32_t value, bool bNotMakeDirty) {
    Set(&D::IdSpital, value, bNotMakeDirty, [&] { IdSectie(-1, true); });
}

void FSZ::DataDeschidereFisa(OleDate value, bool bNotMakeDirty) {
    Set(&D::DataDeschidereFisa, value, bNotMakeDirty);
}

void FSZ::DataInchidereFisa(OleDate value, bool bNotMakeDirty) {
    Set(&D::DataInchidereFisa, value, bNotMakeDirty);
}

void FSZ::NFO(int32_t value, bool bNotMakeDirty) {
    const bool changed = d_.NFO != value;
    d_.NFO = value;
    if (changed && !bNotMakeDirty && NFOFound())
        RaiseError(automation::errors::kBusiness,
                   "Document FSZ introdus anterior pentru cu acest numar!\r\nPentru modificari "
                   "incarcati documentul respectiv!");
    CheckRules(Particulars().IndexOf(&D::NFO));
    if (changed && !bNotMakeDirty) MarkDirty();
}

bool FSZ::NFOFound(const std::string& pCazID) const {
    return SheetNumberFound("Pacient_Fisa___SZ", "DataDeschidereFisa", d_.IdSpital,
                            d_.DataDeschidereFisa, d_.NFO, pCazID, d_.IdPacientFisa);
}

void FSZ::CNP(const std::string& value, bool bNotMakeDirty) {
    Set(&D::CNP, value, bNotMakeDirty, [&] {
        if (!focg_rules::CnpPassesCheck(d_.CNP)) {
            SetCNPValid(false);
            return;
        }
        SetCNPValid(true);
        const PersonalCodeHolder holder = HolderFromCode(d_.CNP);
        Sex(holder.sex, true);
        DataNastere(holder.birth, true);
    });
}

void FSZ::IdJudet(int32_t value, bool bNotMakeDirty) {
    Set(&D::IdJudet, value, bNotMakeDirty, [&] { IdLocalitate(-1, true); });
}

void FSZ::IdTipCetatenie(int32_t value, bool bNotMakeDirty) {
    Set(&D::IdTipCetatenie, value, bNotMakeDirty, [&] { IdCetatenie(-1, true); });
}

void FSZ::IdStatutAsigurat(int32_t value, bool bNotMakeDirty) {
    Set(&D::IdStatutAsigurat, value, bNotMakeDirty, [&] { IdTipAsigurareCNAS(-1, true); });
}

void FSZ::IdTipAsigurareCNAS(int32_t value, bool bNotMakeDirty) {
    Set(&D::IdTipAsigurareCNAS, value, bNotMakeDirty, [&] {
        IdCAS(-1, true);
        IdCategorieAsiguratCNAS(-1, true);
    });
}

void FSZ::IdMedicCurant(int32_t value, bool bNotMakeDirty) {
    Set(&D::IdMedicCurant, value, bNotMakeDirty, [&] {
        d_.IdSpecialitate = d_.IdMedicCurant == -1 ? -1 : GetMedicSpecialitate(d_.IdMedicCurant);
    });
}

void FSZ::IdDP1(int32_t value, bool bNotMakeDirty) {
    // The rule before the reset, as the setter orders them.
    const bool changed = d_.IdDP1 != value;
    d_.IdDP1 = value;
    CheckRules(Particulars().IndexOf(&D::IdDP1));
    IdDP2(-1, true);
    if (changed && !bNotMakeDirty) MarkDirty();
}

// ---- Row interface ----

bool FSZ::LetFieldByName(std::string_view name, const Variant& value) {
    using L = void (*)(FSZ&, const Variant&);
    struct Let {
        std::string_view name;
        L let;
    };
    static const Let lets[] = {
        {"IdSpital", [](FSZ& s, const Variant& v) { s.IdSpital(v.ToLong()); }},
        {"IdSectie", [](FSZ& s, const Variant& v) { s.IdSectie(v.ToLong()); }},
        {"IdTipServiciu", [](FSZ& s, const Variant& v) { s.IdTipServiciu(v.ToInteger()); }},
        {"IdAccident", [](FSZ& s, const Variant& v) { s.IdAccident(v.ToInteger()); }},
        {"DataDeschidereFisa", [](FSZ& s, const Variant& v) { s.DataDeschidereFisa(v.ToDate()); }},
        {"DataInchidereFisa", [](FSZ& s, const Variant& v) { s.DataInchidereFisa(v.ToDate()); }},
        {"NFO", [](FSZ& s, const Variant& v) { s.NFO(v.ToLong()); }},
        {"CNP", [](FSZ& s, const Variant& v) { s.CNP(v.ToString()); }},
        {"CNPValid", [](FSZ& s, const Variant& v) { s.SetCNPValid(v.ToBoolean()); }},
        {"Nume", [](FSZ& s, const Variant& v) { s.Nume(v.ToString()); }},
        {"Prenume", [](FSZ& s, const Variant& v) { s.Prenume(v.ToString()); }},
        {"IdJudet", [](FSZ& s, const Variant& v) { s.IdJudet(v.ToInteger()); }},
        {"IdLocalitate", [](FSZ& s, const Variant& v) { s.IdLocalitate(v.ToLong()); }},
        {"Strada", [](FSZ& s, const Variant& v) { s.Strada(v.ToString()); }},
        {"NrStrada", [](FSZ& s, const Variant& v) { s.NrStrada(v.ToString()); }},
        {"DataNastere", [](FSZ& s, const Variant& v) { s.DataNastere(v.ToDate()); }},
        {"Sex", [](FSZ& s, const Variant& v) { s.Sex(v.ToInteger()); }},
        {"IdNivelInstruire", [](FSZ& s, const Variant& v) { s.IdNivelInstruire(v.ToInteger()); }},
        {"IdOcupatie", [](FSZ& s, const Variant& v) { s.IdOcupatie(v.ToInteger()); }},
        {"IdTipCetatenie", [](FSZ& s, const Variant& v) { s.IdTipCetatenie(v.ToLong()); }},
        {"IdCetatenie", [](FSZ& s, const Variant& v) { s.IdCetatenie(v.ToLong()); }},
        {"IdStatutAsigurat", [](FSZ& s, const Variant& v) { s.IdStatutAsigurat(v.ToLong()); }},
        {"IdTipAsigurareCNAS", [](FSZ& s, const Variant& v) { s.IdTipAsigurareCNAS(v.ToLong()); }},
        {"IdCAS", [](FSZ& s, const Variant& v) { s.IdCAS(v.ToLong()); }},
        {"IdCategorieAsiguratCNAS",
         [](FSZ& s, const Variant& v) { s.IdCategorieAsiguratCNAS(v.ToLong()); }},
        {"IdMedicCurant", [](FSZ& s, const Variant& v) { s.IdMedicCurant(v.ToLong()); }},
        {"IdDP1", [](FSZ& s, const Variant& v) { s.IdDP1(v.ToLong()); }},
        {"IdDP2", [](FSZ& s, const Variant& v) { s.IdDP2(v.ToLong()); }},
        {"IdStareRecord", [](FSZ& s, const Variant& v) { s.IdStareRecord(v.ToInteger()); }},
        {"SelectieExport", [](FSZ& s, const Variant& v) { s.SelectieExport(v.ToBoolean()); }},
        {"Finalizat", [](FSZ& s, const Variant& v) { s.Finalizat(v.ToBoolean()); }},
    };
    for (const Let& l : lets)
        if (l.name == name) {
            l.let(*this, value);
            return true;
        }
    return false;  // CazID and every other name change nothing
}

void FSZ::SetDataByName(const std::string& name, const Variant& value, bool) {
    LetFieldByName(name, value);
}

Variant FSZ::GetData(int32_t) {
    return {};
}

Variant FSZ::GetDataByName(const std::string& name) {
    return SheetPropertyByName(
        *this, Particulars(), d_, name,
        {{"FSZ_Vizite", Variant(FSZ_Vizite())}, {"FSZ_Diagnostice", Variant(FSZ_Diagnostice())}});
}

}  // namespace tarvelin
