#include "daycase/fsz.h"

#include <array>
#include <cmath>
#include <string>

#include "business/patient_block.h"
#include "business/sheet_dates.h"
#include "business/sheet_number.h"
#include "business/sheet_property.h"
#include "daycase/fsz_diagnostice.h"
#include "daycase/fsz_vizite.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"

namespace tarvelin {

namespace {
using D = FSZFields;
using automation::OleDate;
using automation::Variant;

constexpr std::string_view kSectie = "Campul Sectie trebuie completat.";
constexpr std::string_view kTipServiciu = "Campul Tip Serviciu trebuie completat.";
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
constexpr std::string_view kVizita =
    "Fisa de spitalizare de zi trebuie sa contina cel putin o vizita valida.";

namespace pb = patient_block;

// The thirteen rules ReSetBrokenRule sets, in its order: the field table checks the list
// against the rules it marks required and the sheet's own (the visits').
constexpr std::array<std::string_view, 13> kRequired = {
    pb::kSpital,      kSectie,  kTipServiciu, pb::kNFO,        kDeschidere,
    kInchidere,       kNastere, pb::kSex,     pb::kLocalitate, pb::kStatutAsigurat,
    pb::kMedicCurant, pb::kDP1, kVizita};

using sheet_dates::IsZero;
using sheet_dates::kFirstSheetDay;
double T(OleDate d) {
    return patient_block::Timeline(d);
}
// The calendar date (the day part, toward zero) outside 01/01/1800 to 31/12/2050, or 0.
bool DayOutOfRange(OleDate d) {
    return IsZero(d) || sheet_dates::Outside(std::trunc(d.value), kFirstSheetDay);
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
using patient_block::NullAsZero;
}  // namespace

void FSZ::Describe(FieldTable<D>& t) {
    t.className = "FSZ";
    t.ownTable = "Pacient_Fisa___SZ";
    t.ownRowSql =
        "SELECT a.IdPacientFisa, a.CazID, a.IdSpital, a.IdSectie, a.NFO, "
        "a.DataDeschidereFisa, a.DataInchidereFisa, a.CNP, a.Nume, a.Prenume, "
        "a.IdLocalitate, a.Strada, a.NrStrada, a.DataNastere, a.Sex, a.IdNivelInstruire, "
        "a.IdOcupatie, a.IdTipCetatenie, a.IdCetatenie, a.IdStatutAsigurat, "
        "a.IdTipAsigurareCNAS, a.IdCAS, a.IdCategorieAsiguratCNAS, a.IdMedic, a.IdDP1, "
        "a.IdDP2, a.IdAccident, a.IdStareRecord, a.IdTipFinantare, a.SelectieExport, "
        "a.Finalizat, a.IdUtilizator FROM   Pacient_Fisa___SZ a WHERE  a.IdPacientFisa=?";
    // In the order the loads read the columns and the list and the copy set the fields:
    // every field that resets another comes before the field it resets.
    patient_block::DescribeSheetIdentity(t);
    t.Named("IdSpital").Resets("IdSectie", -1);
    t.Field("IdSectie", &D::IdSectie)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .Blank(-1)
        .Stored()
        .RequiredChoice(kSectie);
    t.Field("IdTipServiciu", &D::IdTipServiciu)
        .Int16Let()
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .Blank(-1)
        .Stored("IdTipFinantare")
        .From("IdTipServiciu")
        .RequiredChoice(kTipServiciu);
    t.Field("IdAccident", &D::IdAccident)
        .Int16Let()
        .Logged(HistoryKind::IdentifierWithBlank)
        .Blank(-1)
        .Stored()
        .NullWhen(-1)
        .NullAsBlank();
    t.Field("DataDeschidereFisa", &D::DataDeschidereFisa)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .TodayWhenCleared()
        .Stored()
        .RequiredRule(kDeschidere, [](const D& d) { return DayOutOfRange(d.DataDeschidereFisa); });
    t.Field("DataInchidereFisa", &D::DataInchidereFisa)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .TodayWhenCleared()
        .Stored()
        .RequiredRule(kInchidere, [](const D& d) { return DayOutOfRange(d.DataInchidereFisa); });
    patient_block::DescribeNumber(t, RefuseTakenNumber);
    patient_block::DescribeIdentity(t);
    // This sheet's county and sex are Integer properties (the inpatient sheet's Long).
    t.Named("IdJudet").Int16Let();
    // The whole value counts, time of day included: the inpatient sheet compares the
    // stored number instead, and its birth date also drops the mother data; its education
    // level is stored and read as the occupation is (0 as Null), this sheet's as a plain
    // identifier. The rest of the patient block is the same for both sheets.
    t.Field("DataNastere", &D::DataNastere)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .TodayWhenCleared()
        .Stored()
        .RequiredRule(kNastere, [](const D& d) {
            return IsZero(d.DataNastere) || sheet_dates::Outside(T(d.DataNastere), kFirstSheetDay);
        });
    patient_block::DescribeSex(t);
    t.Named("Sex").Int16Let();
    t.Field("IdNivelInstruire", &D::IdNivelInstruire)
        .Int16Let()
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .Blank(-1)
        .Stored();
    patient_block::DescribeOccupation(t);
    t.Named("IdOcupatie").Int16Let();
    patient_block::DescribeCitizenshipAndInsurance(t);
    patient_block::DescribeAttendingDoctor(t, "IdMedic");
    // The list leaves it to the doctor's let, which looks it up.
    t.Field("IdSpecialitate", &D::IdSpecialitate, FieldKind::ReadOnly)
        .Blank(-1)
        .NullAsBlank()
        .NotReadBy(LoadQuery::LoadList);
    patient_block::DescribeMainDiagnoses(t);
    t.Field("IdStareRecord", &D::IdStareRecord)
        .Int16Let()
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .Blank(-1)
        .Stored();
    t.Field("SelectieExport", &D::SelectieExport).NullAsBlank().Stored();
    t.Field("Finalizat", &D::Finalizat).NullAsBlank().Stored();
    patient_block::DescribeUser(t);
    // The rules that several lets check (or that a let checks after such a rule), each
    // stated once with the fields it reads; a let checks them after its field's own rules,
    // in this order.
    t.Rule(kOrdine, InchidereBeforeDeschidere).Reads({"DataDeschidereFisa", "DataInchidereFisa"});
    t.Rule(kNastereDeschidere, NastereAfterDeschidere).Reads({"DataDeschidereFisa", "DataNastere"});
    t.Rule(kDeschidereCurenta, [](const D& d) {
         return AfterNow(d.DataDeschidereFisa);
     }).Reads({"DataDeschidereFisa"});
    t.Rule(kInchidereCurenta, [](const D& d) {
         return AfterNow(d.DataInchidereFisa);
     }).Reads({"DataInchidereFisa"});
    // The visits' rule is the sheet's own (its visits collection sets it).
    t.ClassRule(kVizita).RequiredOrder(kRequired);
    // The order a finalised sheet compares its fields in.
    t.HistoryOrder({"IdSectie",
                    "NFO",
                    "DataDeschidereFisa",
                    "DataInchidereFisa",
                    "CNP",
                    "Nume",
                    "Prenume",
                    "IdLocalitate",
                    "Strada",
                    "NrStrada",
                    "DataNastere",
                    "Sex",
                    "IdNivelInstruire",
                    "IdOcupatie",
                    "IdTipCetatenie",
                    "IdCetatenie",
                    "IdStatutAsigurat",
                    "IdTipAsigurareCNAS",
                    "IdCAS",
                    "IdCategorieAsiguratCNAS",
                    "IdMedicCurant",
                    "IdDP1",
                    "IdDP2",
                    "IdAccident",
                    "IdStareRecord",
                    "IdTipServiciu"});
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
        .Control("cmbNivelInstruire", "IdNivelInstruire");
    patient_block::ControlsOfOccupationAndInsurance(t);
    t.Control("cmbMedicCurant", "IdMedicCurant")
        .Control("cmbSpecialitate", "IdSpecialitate")
        .Control("cmbDP1", "IdDP1")
        .Control("cmbDP2", "IdDP2")
        .Control("cmbStareRecord", "IdStareRecord")
        .Control("chkSelectieExport", "SelectieExport")
        .Control("chkFinalizat", "Finalizat");
}

FSZ::FSZ() : vizite_(*this, "FSZ_Vizite"), diagnostice_(*this, "FSZ_Diagnostice") {
    ClearOnConstruction();
}

FSZ::~FSZ() = default;

std::shared_ptr<FSZ_Vizite> FSZ::FSZ_Vizite() const {
    return vizite_.Get();
}
void FSZ::FSZ_Vizite(std::shared_ptr<tarvelin::FSZ_Vizite> value) {
    vizite_.Set(std::move(value));
}
std::shared_ptr<FSZ_Diagnostice> FSZ::FSZ_Diagnostice() const {
    return diagnostice_.Get();
}
void FSZ::FSZ_Diagnostice(std::shared_ptr<tarvelin::FSZ_Diagnostice> value) {
    diagnostice_.Set(std::move(value));
}

}  // namespace tarvelin
