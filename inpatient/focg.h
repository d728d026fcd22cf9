// FOCG: the continuous-hospitalisation observation sheet, one discharged inpatient case
// (a row of Pacient_Fisa) with its secondary diagnoses, procedures and ward stays. The
// front end binds its controls to the properties, listens to OnDirty and Valid, hands the
// three row collections to grids and calls Save, Load and Delete.
//
// Every data setter stores its value, resets or derives the fields that depend on it,
// re-checks the rules of its field (some rules are re-checked by several fields), and
// marks the sheet dirty when the value changed and bNotMakeDirty is false: each the let
// that its field in the sheet's field table (Describe) declares. Rules never
// block: a sheet with broken rules is saved. Save refuses only a main diagnosis that is an
// external cause, or a trauma without an external cause as the second code.
//
// A finalised stored sheet logs its changed fields (and its deletion) in IstoricModificari.
//
// The sheet owns its rule collection and its three row collections (Clear replaces them);
// created by the front end, by LoadList or by CopyMe and held through std::shared_ptr.
// Used on the thread that created it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "business/case_sheet.h"
#include "business/child_slot.h"
#include "platform/automation/variant.h"

namespace com {
class CaseIdGenerator;
}

namespace tarvelin {

class FOCGs;
class FOCG_Diagnostice;
class FOCG_Proceduri;
class FOCG_Transferuri;

// The sheet's fields; their blanks are the field table's (Describe), which Clear gives.
struct FOCGFields {
    int32_t IdPacientFisa;
    std::string CazID;
    int32_t IdSpital;
    int32_t NFO;
    automation::OleDate DataInternare;
    int32_t IdTipInternare;
    int32_t IdCriteriuInternare;
    int32_t IdSectieInternare;
    std::string SectieInternare;
    automation::OleDate DataExternare;
    int32_t NrZileSpitalizare;
    int32_t IdTipExternare;
    int32_t IdStareExternare;
    int32_t IdSectieExternare;
    std::string SectieExternare;
    std::string CNP;
    bool CNPValid;
    std::string Nume;
    std::string Prenume;
    int32_t IdJudet;
    int32_t IdLocalitate;
    std::string Strada;
    std::string NrStrada;
    automation::OleDate DataNastere;
    int32_t Sex;
    int32_t GreutateInternare;
    std::string CNPMama;
    bool CNPMamaValid;
    int32_t NFOMama;
    int32_t IdNivelInstruire;
    int32_t IdOcupatie;
    int32_t IdTipCetatenie;
    int32_t IdCetatenie;
    int32_t IdStatutAsigurat;
    int32_t IdTipAsigurareCNAS;
    int32_t IdCAS;
    int32_t IdCategorieAsiguratCNAS;
    int32_t IdMedicCurant;
    int32_t IdSpecialitate;
    std::string SerieBilet;
    std::string NumarBilet;
    int32_t IdDI;
    int32_t IdDP1;
    int32_t IdDP2;
    int32_t IdICP;
    int32_t IdMedicOperator;
    automation::OleDate DataICP;
    int32_t IdAccident;
    int32_t IdStareRecord;
    int32_t IdStareValidare;
    int32_t IdTipFinantareSectie;
    bool SelectieExport;
    bool Finalizat;
    bool ReinternatTransfer;
    bool AvizComisie;
    int32_t IdDRG;
    int32_t IdMDC;
    std::string MC;
    automation::Currency VR;
    int32_t CodValiditateDRG;
    bool CodValiditateICP;
    bool CodValiditateDP1;
    bool CodValiditateDP2;
    std::string RegulaIncalcata;
    int32_t IdUtilizator;
};

class FOCG : public CaseSheet<FOCG, FOCGFields, FOCGs> {
  public:
    using D = FOCGFields;

    FOCG();
    ~FOCG() override;
    static void Describe(FieldTable<D>& t);

    // ---- Identity ----
    int32_t IdPacientFisa() const { return d_.IdPacientFisa; }
    const std::string& CazID() const { return d_.CazID; }

    // ---- Stay ----
    int32_t IdSpital() const { return d_.IdSpital; }
    void IdSpital(int32_t value, bool bNotMakeDirty = false);
    int32_t NFO() const { return d_.NFO; }
    // Raises 0x80040001 when a stored sheet of the same hospital and admission year
    // carries the number (the new number stays stored).
    void NFO(int32_t value, bool bNotMakeDirty = false);
    automation::OleDate DataInternare() const { return d_.DataInternare; }
    void DataInternare(automation::OleDate value, bool bNotMakeDirty = false);
    int32_t IdTipInternare() const { return d_.IdTipInternare; }
    void IdTipInternare(int32_t value, bool bNotMakeDirty = false);
    int32_t IdCriteriuInternare() const { return d_.IdCriteriuInternare; }
    void IdCriteriuInternare(int32_t value, bool bNotMakeDirty = false);
    int32_t IdSectieInternare() const { return d_.IdSectieInternare; }
    void IdSectieInternare(int32_t value, bool bNotMakeDirty = false);
    automation::OleDate DataExternare() const { return d_.DataExternare; }
    void DataExternare(automation::OleDate value, bool bNotMakeDirty = false);
    // Days of stay, derived by the date setters (clamped to the 16-bit range).
    int32_t NrZileSpitalizare() const { return d_.NrZileSpitalizare; }
    void NrZileSpitalizare(int32_t value) { d_.NrZileSpitalizare = value; }
    int32_t IdTipExternare() const { return d_.IdTipExternare; }
    void IdTipExternare(int32_t value, bool bNotMakeDirty = false);
    int32_t IdStareExternare() const { return d_.IdStareExternare; }
    void IdStareExternare(int32_t value, bool bNotMakeDirty = false);
    int32_t IdSectieExternare() const { return d_.IdSectieExternare; }
    void IdSectieExternare(int32_t value, bool bNotMakeDirty = false);

    // ---- Patient ----
    const std::string& CNP() const { return d_.CNP; }
    // A valid code also gives Sex and DataNastere; a 13-character code that is no number
    // raises 13 (the text stays stored).
    void CNP(const std::string& value, bool bNotMakeDirty = false);
    bool CNPValid() const { return d_.CNPValid; }
    const std::string& Nume() const { return d_.Nume; }
    void Nume(const std::string& value, bool bNotMakeDirty = false);
    const std::string& Prenume() const { return d_.Prenume; }
    void Prenume(const std::string& value, bool bNotMakeDirty = false);
    int32_t IdJudet() const { return d_.IdJudet; }
    void IdJudet(int32_t value, bool bNotMakeDirty = false);
    int32_t IdLocalitate() const { return d_.IdLocalitate; }
    void IdLocalitate(int32_t value, bool bNotMakeDirty = false);
    const std::string& Strada() const { return d_.Strada; }
    void Strada(const std::string& value, bool bNotMakeDirty = false);
    const std::string& NrStrada() const { return d_.NrStrada; }
    void NrStrada(const std::string& value, bool bNotMakeDirty = false);
    automation::OleDate DataNastere() const { return d_.DataNastere; }
    void DataNastere(automation::OleDate value, bool bNotMakeDirty = false);
    // 1 male, 2 female, -1 not given.
    int32_t Sex() const { return d_.Sex; }
    void Sex(int32_t value, bool bNotMakeDirty = false);
    int32_t GreutateInternare() const { return d_.GreutateInternare; }
    void GreutateInternare(int32_t value, bool bNotMakeDirty = false);
    const std::string& CNPMama() const { return d_.CNPMama; }
    void CNPMama(const std::string& value, bool bNotMakeDirty = false);
    bool CNPMamaValid() const { return d_.CNPMamaValid; }
    int32_t NFOMama() const { return d_.NFOMama; }
    void NFOMama(int32_t value, bool bNotMakeDirty = false);
    int32_t IdNivelInstruire() const { return d_.IdNivelInstruire; }
    void IdNivelInstruire(int32_t value, bool bNotMakeDirty = false);
    int32_t IdOcupatie() const { return d_.IdOcupatie; }
    void IdOcupatie(int32_t value, bool bNotMakeDirty = false);

    // ---- Citizenship and insurance ----
    int32_t IdTipCetatenie() const { return d_.IdTipCetatenie; }
    void IdTipCetatenie(int32_t value, bool bNotMakeDirty = false);
    int32_t IdCetatenie() const { return d_.IdCetatenie; }
    void IdCetatenie(int32_t value, bool bNotMakeDirty = false);
    int32_t IdStatutAsigurat() const { return d_.IdStatutAsigurat; }
    void IdStatutAsigurat(int32_t value, bool bNotMakeDirty = false);
    int32_t IdTipAsigurareCNAS() const { return d_.IdTipAsigurareCNAS; }
    void IdTipAsigurareCNAS(int32_t value, bool bNotMakeDirty = false);
    int32_t IdCAS() const { return d_.IdCAS; }
    void IdCAS(int32_t value, bool bNotMakeDirty = false);
    int32_t IdCategorieAsiguratCNAS() const { return d_.IdCategorieAsiguratCNAS; }
    void IdCategorieAsiguratCNAS(int32_t value, bool bNotMakeDirty = false);

    // ---- Doctors, diagnoses, main procedure ----
    int32_t IdMedicCurant() const { return d_.IdMedicCurant; }
    // Also looks the doctor's specialty up (IdSpecialitate).
    void IdMedicCurant(int32_t value, bool bNotMakeDirty = false);
    int32_t IdSpecialitate() const { return d_.IdSpecialitate; }
    const std::string& SerieBilet() const { return d_.SerieBilet; }
    void SerieBilet(const std::string& value, bool bNotMakeDirty = false);
    const std::string& NumarBilet() const { return d_.NumarBilet; }
    void NumarBilet(const std::string& value, bool bNotMakeDirty = false);
    int32_t IdDI() const { return d_.IdDI; }
    void IdDI(int32_t value, bool bNotMakeDirty = false);
    int32_t IdDP1() const { return d_.IdDP1; }
    void IdDP1(int32_t value, bool bNotMakeDirty = false);
    int32_t IdDP2() const { return d_.IdDP2; }
    void IdDP2(int32_t value, bool bNotMakeDirty = false);
    int32_t IdICP() const { return d_.IdICP; }
    void IdICP(int32_t value, bool bNotMakeDirty = false);
    int32_t IdMedicOperator() const { return d_.IdMedicOperator; }
    void IdMedicOperator(int32_t value, bool bNotMakeDirty = false);
    automation::OleDate DataICP() const { return d_.DataICP; }
    void DataICP(automation::OleDate value, bool bNotMakeDirty = false);
    int32_t IdAccident() const { return d_.IdAccident; }
    void IdAccident(int32_t value, bool bNotMakeDirty = false);

    // ---- State ----
    int32_t IdStareRecord() const { return d_.IdStareRecord; }
    void IdStareRecord(int32_t value, bool bNotMakeDirty = false);
    int32_t IdStareValidare() const { return d_.IdStareValidare; }
    int32_t IdTipFinantareSectie() const { return d_.IdTipFinantareSectie; }
    void IdTipFinantareSectie(int32_t value, bool bNotMakeDirty = false);
    bool SelectieExport() const { return d_.SelectieExport; }
    void SelectieExport(bool value, bool bNotMakeDirty = false);
    bool Finalizat() const { return d_.Finalizat; }
    void Finalizat(bool value, bool bNotMakeDirty = false);
    bool ReinternatTransfer() const { return d_.ReinternatTransfer; }
    void ReinternatTransfer(bool value, bool bNotMakeDirty = false);
    bool AvizComisie() const { return d_.AvizComisie; }
    // Tests its rule only when the value changed and bNotMakeDirty is false.
    void AvizComisie(bool value, bool bNotMakeDirty = false);
    int32_t IdUtilizator() const { return d_.IdUtilizator; }
    void IdUtilizator(int32_t value, bool bNotMakeDirty = false);

    // ---- Grouping result: plain lets (no rule, no dirty marking, no event) ----
    int32_t IdDRG() const { return d_.IdDRG; }
    void IdDRG(int32_t value) { d_.IdDRG = value; }
    int32_t IdMDC() const { return d_.IdMDC; }
    void IdMDC(int32_t value) { d_.IdMDC = value; }
    const std::string& MC() const { return d_.MC; }
    void MC(const std::string& value) { d_.MC = value; }
    automation::Currency VR() const { return d_.VR; }
    void VR(automation::Currency value) { d_.VR = value; }
    int32_t CodValiditateDRG() const { return d_.CodValiditateDRG; }
    void CodValiditateDRG(int32_t value) { d_.CodValiditateDRG = value; }
    bool CodValiditateICP() const { return d_.CodValiditateICP; }
    void CodValiditateICP(bool value) { d_.CodValiditateICP = value; }
    bool CodValiditateDP1() const { return d_.CodValiditateDP1; }
    void CodValiditateDP1(bool value) { d_.CodValiditateDP1 = value; }
    bool CodValiditateDP2() const { return d_.CodValiditateDP2; }
    void CodValiditateDP2(bool value) { d_.CodValiditateDP2 = value; }
    const std::string& RegulaIncalcata() const { return d_.RegulaIncalcata; }
    void RegulaIncalcata(const std::string& value) { d_.RegulaIncalcata = value; }

    // Display labels of the wards ("code--number--name"), filled by LoadList only.
    const std::string& SectieInternare() const { return d_.SectieInternare; }
    const std::string& SectieExternare() const { return d_.SectieExternare; }

    // ---- Rows ----
    std::shared_ptr<tarvelin::FOCG_Diagnostice> FOCG_Diagnostice() const;
    void FOCG_Diagnostice(std::shared_ptr<tarvelin::FOCG_Diagnostice> value);
    std::shared_ptr<tarvelin::FOCG_Proceduri> FOCG_Proceduri() const;
    void FOCG_Proceduri(std::shared_ptr<tarvelin::FOCG_Proceduri> value);
    std::shared_ptr<tarvelin::FOCG_Transferuri> FOCG_Transferuri() const;
    void FOCG_Transferuri(std::shared_ptr<tarvelin::FOCG_Transferuri> value);

    // ---- Methods ----
    void Clear() override;
    // False only when no sheet has the identifier; the sheet is then as Clear leaves it.
    // A ward, doctor, locality, diagnosis, procedure or DRG that the sheet names and the
    // lists lack does not stop the load: the sheet keeps the identifier and what it reads
    // through that row loads blank (the county, the doctor's specialty, a diagnosis's or
    // the procedure's code and name, the DRG's MDC).
    bool Load(int32_t vlngIdPacientFisa, bool GetChildren = true);
    // Every sheet the caller's clause admits (trusted SQL: translated, one statement),
    // each built through the setters, keyed ":" and its IdPacientFisa.
    std::shared_ptr<FOCGs> LoadList(const std::string& SQLWhereClause = "") const;
    // Also: CopyMe, NFOFound (the admission year counts) and the row interface, as both
    // case sheets have them (business/case_sheet.h); SetDataByName runs the setter of an
    // editable property.

  protected:
    void ReadRow(ado::Recordset& rs) override;

  private:
    friend class CaseSheet<FOCG, FOCGFields, FOCGs>;
    // The sheet number: unique in a hospital and admission year.
    static constexpr automation::OleDate D::*kNumberDate = &D::DataInternare;
    static constexpr std::string_view kNumberTaken =
        "Document FOCG introdus anterior pentru cu acest numar!\r\nPentru modificari "
        "incarcati documentul respectiv!";

    // Read-only fields: set by the library's own dispatch (inpatient/internal).
    friend struct FocgInternalAccess;
    void SetIdStareValidare(int32_t value, bool bNotMakeDirty = false);

    // A procedure row may ask its sheet for the patient's sex (ObtainValues): connected to
    // every procedure collection the sheet takes.
    void AnswerProcedureQuestions(tarvelin::FOCG_Proceduri& procedures);

    automation::Event<std::string, automation::Variant&>::Subscription answerSex_;
    // The sheet's rows, in the order of their rules, deletions, copies and saves.
    ChildSlot<tarvelin::FOCG_Diagnostice> diagnostice_;
    ChildSlot<tarvelin::FOCG_Proceduri> proceduri_;
    ChildSlot<tarvelin::FOCG_Transferuri> transferuri_;
};

}  // namespace tarvelin
