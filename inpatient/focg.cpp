/*
 * Declares the FOCG sheet's field table and wires its three row collections. Each field gets its
 * column, blank, Null mapping, history kind, the fields it derives or resets, and its rules,
 * followed by the shared rules and the front end's control bindings. The helpers in the anonymous
 * namespace are the lets those fields run. DayCount filters a loaded day count, RecountDays and
 * DropMotherData are written straight into the record, and TestCommissionApproval and
 * ResetMotherData run after their field's let. The procedures slot connects the sheet's answer to
 * the patient's sex, and Clear drops that connection before the base clear.
 */
#include "inpatient/focg.h"

#include "business/patient_block.h"
#include "business/sheet_dates.h"
#include "business/sheet_property.h"
#include "inpatient/focg_diagnostice.h"
#include "inpatient/focg_proceduri.h"
#include "inpatient/focg_rules.h"
#include "inpatient/focg_transferuri.h"
#include "inpatient/focgs.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"

namespace tarvelin {

namespace {
using D = FOCGFields;
using automation::Variant;
namespace r = focg_rules;

using patient_block::NullAsZero;

// The day count: 0 when the discharge is not after the admission, and within 16 bits.
Variant DayCount(const Variant& v) {
    // A Null is returned as it is; only a number is clamped.
    if (v.IsNull()) return v;
    const int32_t days = v.ToLong();
    // Negative or zero becomes 0 and the top is clamped to the 16-bit maximum, so -3 gives 0,
    // 40000 gives 32767 and 12 stays 12.
    return days <= 0 ? 0 : (days > 32767 ? 32767 : days);
}

using sheet_dates::IsZero;
// Mother data belongs to newborns: not when a date is missing or the age at admission is
// more than 28 days.
bool PastNewbornAge(const D& d) {
    // A missing date counts as past newborn age, so the mother data is dropped. A birth 30
    // calendar days before admission gives 30 > 28 and is dropped too; 28 days keeps it.
    return IsZero(d.DataInternare) || IsZero(d.DataNastere) ||
           patient_block::CalendarDays(d.DataNastere, d.DataInternare) > 28;
}
// The length of stay, derived by the date lets: the calendar days between the two dates
// (0 when one is missing), clamped to the 16 bits of its field.
void RecountDays(D& d) {
    // Either date missing gives 0, not a span against an empty date.
    if (IsZero(d.DataInternare) || IsZero(d.DataExternare)) {
        d.NrZileSpitalizare = 0;
        return;
    }
    const int32_t days = patient_block::CalendarDays(d.DataInternare, d.DataExternare);
    // Both ends are clamped, so a discharge before admission keeps its negative count here (-40000
    // gives -32768), while DayCount loads any non-positive count as 0.
    d.NrZileSpitalizare = days > 32767 ? 32767 : (days < -32768 ? -32768 : days);
}
// The admission date drops the mother data silently: written directly, no let runs.
void DropMotherData(D& d) {
    // Returns while the patient is a newborn (both dates set, at most 28 days old), keeping the
    // mother data.
    if (!PastNewbornAge(d)) return;
    // "0" is CNPMama's declared blank, stored as Null. CNPMamaValid is cleared here by hand
    // because a direct write skips the CNPMama let that derives it.
    d.CNPMama.assign(1, '0');
    d.CNPMamaValid = false;
    d.NFOMama = 0;
}
// The commission's approval: tested by its own let only, and only when the value changed
// and the caller makes the sheet dirty: a change of the readmission flag or the validation
// leaves it.
void TestCommissionApproval(FieldLets<D>& s, const LetCall& call) {
    // An unchanged value or a quiet set leaves the rule's previous result standing.
    if (!call.changed || call.bNotMakeDirty) return;
    const D& d = s.Record();
    // The condition holds when AvizComisie is set, unless the sheet is both a readmission or
    // transfer and in validation state 1.
    s.TestRule(r::kAvizComisie, !(d.ReinternatTransfer && d.IdStareValidare == 1) && d.AvizComisie);
}
// The birth date drops the mother data through their lets, which may make the sheet dirty
// whatever the caller asked.
void ResetMotherData(FieldLets<D>& s, const LetCall&) {
    // Uses the same age test as DropMotherData.
    if (!PastNewbornAge(s.Record())) return;
    // Passing false for bNotMakeDirty lets these lets mark the sheet dirty even when the birth
    // date itself was set quietly. The CNPMama let also recomputes CNPMamaValid.
    s.Let(&D::CNPMama, "0", false);
    s.Let(&D::NFOMama, 0, false);
}
}  // namespace

// The order of the Field calls below is the column order of the loads, the list and the copy, so a
// field that resets another must stay declared first.
void FOCG::Describe(FieldTable<D>& t) {
    t.className = "FOCG";
    t.ownTable = "Pacient_Fisa";
    // Takes one positional parameter, the sheet identifier, and reads only Pacient_Fisa columns;
    // the ward labels are filled by LoadList.
    t.ownRowSql =
        "SELECT a.IdPacientFisa, a.CazID, a.IdSpital, a.NFO, a.DataInternare, "
        "a.IdTipInternare, a.IdCriteriuInternare, a.IdSectieInternare, a.DataExternare, "
        "a.IdTipExternare, a.IdStareExternare, a.IdSectieExternare, "
        "       a.CNP, a.Nume, a.Prenume, a.IdLocalitate, a.Strada, a.NrStrada, "
        "a.DataNastere, a.Sex, a.GreutateInternare, a.CNPMama, a.NFOMama, "
        "a.IdNivelInstruire, a.IdOcupatie, a.IdTipCetatenie, a.IdCetatenie, "
        "       a.IdStatutAsigurat, a.IdTipAsigurareCNAS, a.IdCAS, "
        "a.IdCategorieAsiguratCNAS, a.IdMedicCurant, a.SerieBilet, a.NumarBilet, a.IdDI, "
        "a.IdDP1, a.IdDP2, a.IdICP, a.IdMedicOperator, a.DataICP, a.IdAccident, "
        "a.IdStareRecord, a.IdStareValidare, a.IdTipFinantareSectie, a.SelectieExport, "
        "a.Finalizat, a.ReinternatTransfer, a.AvizComisie, a.IdDRG, a.CodValiditateDRG, "
        "a.CodValiditateICP, a.CodValiditateDP1, a.CodValiditateDP2, a.RegulaIncalcata, "
        "a.IdUtilizator FROM   Pacient_Fisa a WHERE  a.IdPacientFisa=?";
    // In the order the loads read the columns and the list and the copy set the fields:
    // every field that resets another comes before the field it resets.
    patient_block::DescribeSheetIdentity(t);
    // A change of hospital puts both ward fields back to -1, the blank they declare.
    t.Named("IdSpital").Resets("IdSectieInternare", -1).Resets("IdSectieExternare", -1);
    // The number's let runs RefuseTakenNumber, which checks the number against stored sheets of
    // the same hospital and admission year.
    patient_block::DescribeNumber(t, RefuseTakenNumber);
    // The Derives run in their declared order: the day count is recounted first, then the mother
    // data may be dropped.
    t.Field("DataInternare", &D::DataInternare)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .TodayWhenCleared()
        .Stored()
        .Derives(RecountDays)
        .Derives(DropMotherData)
        .RequiredRule(r::kDataInternare, r::DataInternareOutOfRange);
    t.Field("IdTipInternare", &D::IdTipInternare)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .Blank(-1)
        .Stored()
        .RequiredChoice(r::kTipInternare);
    // Unlike the admission type, the criterion has no required choice, and its blank -1 is stored
    // as Null.
    t.Field("IdCriteriuInternare", &D::IdCriteriuInternare)
        .Logged(HistoryKind::IdentifierWithBlank)
        .Blank(-1)
        .Stored()
        .NullWhen(-1)
        .NullAsBlank();
    t.Field("IdSectieInternare", &D::IdSectieInternare)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .Blank(-1)
        .Stored()
        .RequiredChoice(r::kSectieInternare);
    // A display label with no column in the row query.
    t.Field("SectieInternare", &D::SectieInternare, FieldKind::ReadOnly).NullAsBlank();
    // Only the day count is recounted here, since the newborn age test reads the admission and
    // birth dates and not the discharge.
    t.Field("DataExternare", &D::DataExternare)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .TodayWhenCleared()
        .Stored()
        .Derives(RecountDays)
        .RequiredRule(r::kDataExternare, r::DataExternareOutOfRange);
    // Never set by a let of its own; a loaded value passes through DayCount on the way in.
    t.Field("NrZileSpitalizare", &D::NrZileSpitalizare, FieldKind::StoreOnly)
        .NullAsBlank()
        .From("NrZileSpitalizare", DayCount);
    t.Field("IdTipExternare", &D::IdTipExternare)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .Blank(-1)
        .Stored()
        .RequiredChoice(r::kTipExternare);
    t.Field("IdStareExternare", &D::IdStareExternare)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .Blank(-1)
        .Stored()
        .RequiredChoice(r::kStareExternare);
    t.Field("IdSectieExternare", &D::IdSectieExternare)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .Blank(-1)
        .Stored()
        .RequiredChoice(r::kSectieExternare);
    t.Field("SectieExternare", &D::SectieExternare, FieldKind::ReadOnly).NullAsBlank();
    patient_block::DescribeIdentity(t);
    // Then runs after the let, so unlike DataInternare's direct drop, the mother fields go through
    // their own lets and rules.
    t.Field("DataNastere", &D::DataNastere)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .TodayWhenCleared()
        .Stored()
        .Then(ResetMotherData)
        .RequiredRule(r::kDataNastere, r::DataNastereOutOfRange);
    patient_block::DescribeSex(t);
    t.Field("GreutateInternare", &D::GreutateInternare)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .Stored();
    // Every CNPMama let recomputes CNPMamaValid from the check digit test.
    t.Field("CNPMama", &D::CNPMama)
        .Blank("0")
        .Stored()
        .NullWhen("0")
        .NullAsBlank()
        .Derives([](D& d) { d.CNPMamaValid = patient_block::CnpPassesCheck(d.CNPMama); });
    // Never loaded and only set through the CNPMama derive, or written directly by name.
    t.Field("CNPMamaValid", &D::CNPMamaValid, FieldKind::ReadOnly)
        .NotLoaded()
        .SetByNameDirectly()
        .DerivedByLet();
    // The NFOMama rule tests the number for more than six digits.
    t.Field("NFOMama", &D::NFOMama)
        .Stored()
        .NullWhen(0)
        .NullAsBlank()
        .Rule(r::kNFOMama, [](const D& d) { return patient_block::MoreThanSixDigits(d.NFOMama); });
    // Stored as Null when 0 (a blank -1 is stored as -1), and loaded as 0 from a Null.
    t.Field("IdNivelInstruire", &D::IdNivelInstruire)
        .Logged(HistoryKind::Plain)
        .Blank(-1)
        .Stored()
        .NullWhen(0)
        .From("IdNivelInstruire", NullAsZero);
    patient_block::DescribeOccupation(t);
    patient_block::DescribeCitizenshipAndInsurance(t);
    patient_block::DescribeAttendingDoctor(t, "IdMedicCurant");
    // The list works it out from the doctor (the doctor's setter looks it up).
    t.Field("IdSpecialitate", &D::IdSpecialitate, FieldKind::ReadOnly)
        .Blank(-1)
        .NullAsBlank()
        .NotReadBy(LoadQuery::LoadList);
    t.Field("SerieBilet", &D::SerieBilet)
        .Logged(HistoryKind::Text)
        .Stored()
        .NullWhen("")
        .NullAsBlank();
    t.Field("NumarBilet", &D::NumarBilet)
        .Logged(HistoryKind::Text)
        .Stored()
        .NullWhen("")
        .NullAsBlank();
    t.Field("IdDI", &D::IdDI)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .Blank(-1)
        .Stored()
        .RequiredChoice(r::kDI);
    patient_block::DescribeMainDiagnoses(t);
    t.Field("IdICP", &D::IdICP)
        .Logged(HistoryKind::IdentifierWithBlank)
        .Stored()
        .NullWhen(0)
        .NullAsBlank();
    t.Field("IdMedicOperator", &D::IdMedicOperator)
        .Logged(HistoryKind::IdentifierWithBlank)
        .Blank(-1)
        .Stored()
        .NullWhen(-1)
        .NullAsBlank();
    // The default date is stored as Null; the ICP rule tests the date against its allowed
    // interval.
    t.Field("DataICP", &D::DataICP)
        .Logged(HistoryKind::ZeroDate)
        .Stored()
        .NullWhen(automation::OleDate{})
        .NullAsBlank()
        .Rule(r::kICPInterval, r::DataICPOutOfRange);
    t.Field("IdAccident", &D::IdAccident)
        .Logged(HistoryKind::IdentifierWithBlank)
        .Blank(-1)
        .Stored()
        .NullWhen(-1)
        .NullAsBlank();
    t.Field("IdStareRecord", &D::IdStareRecord)
        .Logged(HistoryKind::Plain)
        .NullAsBlank()
        .Blank(-1)
        .Stored();
    // Read-only to the front end; it is set through SetIdStareValidare only.
    t.Field("IdStareValidare", &D::IdStareValidare, FieldKind::ReadOnly)
        .Blank(-1)
        .Stored()
        .NullWhen(-1)
        .NullAsBlank();
    // Not written by name: the financing type comes with the ward.
    t.Field("IdTipFinantareSectie", &D::IdTipFinantareSectie)
        .NotByName()
        .Blank(-1)
        .Stored()
        .NullWhen(-1)
        .NullAsBlank();
    t.Field("SelectieExport", &D::SelectieExport).NullAsBlank().Stored();
    t.Field("Finalizat", &D::Finalizat).NullAsBlank().Stored();
    t.Field("ReinternatTransfer", &D::ReinternatTransfer).NullAsBlank().Stored();
    // The approval's rule is tested only here and never through the shared rule list.
    t.Field("AvizComisie", &D::AvizComisie).NullAsBlank().Stored().Then(TestCommissionApproval);
    // Of the grouping results, IdDRG and the validity codes are stored, while IdMDC, MC and VR are
    // held only in memory.
    t.Field("IdDRG", &D::IdDRG, FieldKind::StoreOnly).Blank(-1).Stored().NullWhen(-1).NullAsBlank();
    t.Field("IdMDC", &D::IdMDC, FieldKind::StoreOnly).Blank(-1).NullAsBlank();
    t.Field("MC", &D::MC, FieldKind::StoreOnly).NullAsBlank();
    t.Field("VR", &D::VR, FieldKind::StoreOnly).NullAsBlank();
    t.Field("CodValiditateDRG", &D::CodValiditateDRG, FieldKind::StoreOnly).Stored().NullAsBlank();
    t.Field("CodValiditateICP", &D::CodValiditateICP, FieldKind::StoreOnly).NullAsBlank().Stored();
    t.Field("CodValiditateDP1", &D::CodValiditateDP1, FieldKind::StoreOnly).NullAsBlank().Stored();
    t.Field("CodValiditateDP2", &D::CodValiditateDP2, FieldKind::StoreOnly).NullAsBlank().Stored();
    t.Field("RegulaIncalcata", &D::RegulaIncalcata, FieldKind::StoreOnly)
        .Stored()
        .NullWhen("")
        .NullAsBlank();
    patient_block::DescribeUser(t);
    // The rules that several lets check (or that a let checks after such a rule), each
    // stated once with the fields it reads; a let checks them after its field's own rules,
    // in this order.
    t.Rule(r::kOrdine, r::ExternareBeforeInternare).Reads({"DataInternare", "DataExternare"});
    t.Rule(r::kNastereInternare, r::NastereAfterInternare).Reads({"DataInternare", "DataNastere"});
    t.Rule(r::kInternareCurenta, r::InternareAfterNow).Reads({"DataInternare"});
    t.Rule(r::kExternareCurenta, r::ExternareAfterNow).Reads({"DataExternare"});
    t.Rule(r::kGreutate, r::GreutateMissing)
        .Reads({"DataInternare", "DataNastere", "GreutateInternare"});
    t.Rule(r::kICPSpitalizare, r::ICPOutsideStay)
        .Reads({"DataInternare", "DataExternare", "DataICP"});
    t.Rule(r::kICP, r::ICPIncomplete).Reads({"IdICP", "IdMedicOperator", "DataICP"});
    // Sets the order in which the required rules are listed.
    t.RequiredOrder(r::kRequired);
    // The front end's controls of the sheet form; the 52nd names no control.
    t.Control("cmbSpital", "IdSpital")
        .Control("ctlCazID", "CazID")
        .Control("ctlDataInternare", "DataInternare")
        .Control("cmbSectieInternare", "IdSectieInternare")
        .Control("ctlDataExternare", "DataExternare")
        .Control("ctlNrZileSpitalizare", "NrZileSpitalizare")
        .Control("cmbSectieExternare", "IdSectieExternare")
        .Control("ctlNFO", "NFO")
        .Control("ctlNume", "Nume")
        .Control("ctlPrenume", "Prenume")
        .Control("cmbAccident", "IdAccident")
        .Control("chkFinalizat", "Finalizat")
        .Control("chkSelectieExport", "SelectieExport")
        .Control("chkReinternatTransfer", "ReinternatTransfer")
        .Control("chkAvizComisie", "AvizComisie")
        .Control("cmbStareRecord", "IdStareRecord")
        .Control("cmbStareValidare", "IdStareValidare")
        .Control("ctlCNP", "CNP")
        .Control("chkCNPValid", "CNPValid")
        .Control("ctlDataNastere", "DataNastere")
        .Control("cmbSex", "Sex")
        .Control("ctlGreutateInternare", "GreutateInternare")
        .Control("ctlCNPMama", "CNPMama")
        .Control("chkCNPMamaValid", "CNPMamaValid")
        .Control("ctlNFOMama", "NFOMama")
        .Control("cmbJudet", "IdJudet")
        .Control("cmbLocalitate", "IdLocalitate")
        .Control("ctlStrada", "Strada")
        .Control("ctlNrStrada", "NrStrada")
        .Control("cmbNivelInstruire", "IdNivelInstruire");
    // The occupation and insurance controls come between the two groups, keeping the form's
    // positional order.
    patient_block::ControlsOfOccupationAndInsurance(t);
    // CustomControl("") holds the 52nd position with no field bound, so every later control keeps
    // its index.
    t.Control("cmbCriteriuInternare", "IdCriteriuInternare")
        .Control("cmbTipInternare", "IdTipInternare")
        .Control("cmbStareExternare", "IdStareExternare")
        .Control("cmbTipExternare", "IdTipExternare")
        .Control("cmbMedicCurant", "IdMedicCurant")
        .Control("cmbSpecialitate", "IdSpecialitate")
        .Control("ctlSerieBilet", "SerieBilet")
        .Control("ctlNumarBilet", "NumarBilet")
        .Control("cmbDI", "IdDI")
        .Control("cmbDP1", "IdDP1")
        .Control("cmbDP2", "IdDP2")
        .Control("cmbICP", "IdICP")
        .Control("ctlDataICP", "DataICP")
        .Control("cmbMedicOperator", "IdMedicOperator")
        .CustomControl("")
        .Control("cmbDRG", "IdDRG")
        .Control("cmbMDC", "IdMDC")
        .Control("ctlMC", "MC")
        .Control("ctlVR", "VR")
        .Control("ctlCodValiditateDRG", "CodValiditateDRG")
        .Control("chkCodValiditateDP1", "CodValiditateDP1")
        .Control("chkCodValiditateDP2", "CodValiditateDP2")
        .Control("chkCodValiditateICP", "CodValiditateICP");
}

// The slot order fixes the order of the rows' rules, deletions, copies and saves.
FOCG::FOCG()
    : diagnostice_(*this, "FOCG_Diagnostice"),
      // Loaded again first after a save.
      proceduri_(*this, "FOCG_Proceduri",
                 {.reloadRank = -1,
                  .onSet = [this](tarvelin::FOCG_Proceduri& p) { AnswerProcedureQuestions(p); }}),
      transferuri_(*this, "FOCG_Transferuri") {
    // Puts every field at its declared blank before first use.
    ClearOnConstruction();
}

FOCG::~FOCG() = default;

void FOCG::Clear() {
    // The subscription is reset before the base clear replaces the collections.
    answerSex_.Reset();  // the procedures given up ask this sheet no more
    CaseSheet::Clear();
}

// Each getter returns the collection its slot currently holds.
std::shared_ptr<FOCG_Diagnostice> FOCG::FOCG_Diagnostice() const {
    return diagnostice_.Get();
}
// Setting through the slot makes the sheet the owner of the new collection.
void FOCG::FOCG_Diagnostice(std::shared_ptr<tarvelin::FOCG_Diagnostice> value) {
    diagnostice_.Set(std::move(value));
}
std::shared_ptr<FOCG_Proceduri> FOCG::FOCG_Proceduri() const {
    return proceduri_.Get();
}
void FOCG::FOCG_Proceduri(std::shared_ptr<tarvelin::FOCG_Proceduri> value) {
    proceduri_.Set(std::move(value));
}

void FOCG::AnswerProcedureQuestions(tarvelin::FOCG_Proceduri& procedures) {
    // The subscription is kept in answerSex_, which Clear resets.
    answerSex_ = procedures.ObtainValues.Connect([this](const std::string& name, Variant& value) {
        // Only the name "Sex" is answered; for any other name the value is left as the procedure
        // passed it.
        if (name == "Sex") value = d_.Sex;
    });
}
std::shared_ptr<FOCG_Transferuri> FOCG::FOCG_Transferuri() const {
    return transferuri_.Get();
}
// The transfers slot takes no hook, so its rows ask the sheet nothing.
void FOCG::FOCG_Transferuri(std::shared_ptr<tarvelin::FOCG_Transferuri> value) {
    transferuri_.Set(std::move(value));
}

}  // namespace tarvelin
