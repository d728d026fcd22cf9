// FSZ: the day-case sheet, one day-hospitalisation case of one patient (a row of
// Pacient_Fisa___SZ) with its visits (each with its procedures, analyses and services) and
// its secondary diagnoses. The front end binds its controls to the properties, listens to
// OnDirty and Valid, hands the two row collections to grids and calls Save, Load and
// Delete.
//
// Every data setter stores its value, resets or derives the fields that depend on it,
// re-checks the rules of its field, and marks the sheet dirty when the value changed and
// bNotMakeDirty is false: each the let that its field in the sheet's field table
// (Describe) declares. Rules never block. Save refuses only a main diagnosis that is an
// external cause, or a trauma without an external cause as the second code. The rule
// that wants a visit is set and cleared by ReSetBrokenRule alone (a load clears it).
//
// A finalised stored sheet logs its changed fields (and its deletion) in IstoricModificari.
//
// The sheet owns its rule collection and its two row collections (Clear replaces them);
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

class FSZs;
class FSZ_Vizite;
class FSZ_Diagnostice;

// The sheet's fields; their blanks are the field table's (Describe), which Clear gives.
struct FSZFields {
    int32_t IdPacientFisa;
    std::string CazID;
    int32_t IdSpital;
    int32_t IdSectie;
    int32_t IdTipServiciu;
    int32_t IdAccident;
    automation::OleDate DataDeschidereFisa;
    automation::OleDate DataInchidereFisa;
    int32_t NFO;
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
    int32_t IdDP1;
    int32_t IdDP2;
    int32_t IdStareRecord;
    bool SelectieExport;
    bool Finalizat;
    int32_t IdUtilizator;
};

class FSZ : public CaseSheet<FSZ, FSZFields, FSZs> {
  public:
    using D = FSZFields;

    FSZ();
    ~FSZ() override;
    static void Describe(FieldTable<D>& t);

    int32_t IdPacientFisa() const { return d_.IdPacientFisa; }
    const std::string& CazID() const { return d_.CazID; }
    int32_t IdSpital() const { return d_.IdSpital; }
    // Also resets the ward.
    void IdSpital(int32_t value, bool bNotMakeDirty = false);
    int32_t IdSectie() const { return d_.IdSectie; }
    void IdSectie(int32_t value, bool bNotMakeDirty = false);
    int32_t IdTipServiciu() const { return d_.IdTipServiciu; }
    void IdTipServiciu(int32_t value, bool bNotMakeDirty = false);
    int32_t IdAccident() const { return d_.IdAccident; }
    void IdAccident(int32_t value, bool bNotMakeDirty = false);
    automation::OleDate DataDeschidereFisa() const { return d_.DataDeschidereFisa; }
    void DataDeschidereFisa(automation::OleDate value, bool bNotMakeDirty = false);
    automation::OleDate DataInchidereFisa() const { return d_.DataInchidereFisa; }
    void DataInchidereFisa(automation::OleDate value, bool bNotMakeDirty = false);
    int32_t NFO() const { return d_.NFO; }
    // Raises 0x80040001 when a stored sheet of the same hospital and opening year carries
    // the number (the new number stays stored).
    void NFO(int32_t value, bool bNotMakeDirty = false);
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
    // Also resets the locality.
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
    int32_t IdNivelInstruire() const { return d_.IdNivelInstruire; }
    void IdNivelInstruire(int32_t value, bool bNotMakeDirty = false);
    int32_t IdOcupatie() const { return d_.IdOcupatie; }
    void IdOcupatie(int32_t value, bool bNotMakeDirty = false);
    int32_t IdTipCetatenie() const { return d_.IdTipCetatenie; }
    // Also resets the citizenship.
    void IdTipCetatenie(int32_t value, bool bNotMakeDirty = false);
    int32_t IdCetatenie() const { return d_.IdCetatenie; }
    void IdCetatenie(int32_t value, bool bNotMakeDirty = false);
    int32_t IdStatutAsigurat() const { return d_.IdStatutAsigurat; }
    // Also resets the insurance type (and with it the house and the category).
    void IdStatutAsigurat(int32_t value, bool bNotMakeDirty = false);
    int32_t IdTipAsigurareCNAS() const { return d_.IdTipAsigurareCNAS; }
    // Also resets the house and the category.
    void IdTipAsigurareCNAS(int32_t value, bool bNotMakeDirty = false);
    int32_t IdCAS() const { return d_.IdCAS; }
    void IdCAS(int32_t value, bool bNotMakeDirty = false);
    int32_t IdCategorieAsiguratCNAS() const { return d_.IdCategorieAsiguratCNAS; }
    void IdCategorieAsiguratCNAS(int32_t value, bool bNotMakeDirty = false);
    int32_t IdMedicCurant() const { return d_.IdMedicCurant; }
    // Also looks the doctor's specialty up (IdSpecialitate).
    void IdMedicCurant(int32_t value, bool bNotMakeDirty = false);
    int32_t IdSpecialitate() const { return d_.IdSpecialitate; }
    int32_t IdDP1() const { return d_.IdDP1; }
    // Also resets the second main diagnosis.
    void IdDP1(int32_t value, bool bNotMakeDirty = false);
    int32_t IdDP2() const { return d_.IdDP2; }
    void IdDP2(int32_t value, bool bNotMakeDirty = false);
    int32_t IdStareRecord() const { return d_.IdStareRecord; }
    void IdStareRecord(int32_t value, bool bNotMakeDirty = false);
    bool SelectieExport() const { return d_.SelectieExport; }
    void SelectieExport(bool value, bool bNotMakeDirty = false);
    bool Finalizat() const { return d_.Finalizat; }
    void Finalizat(bool value, bool bNotMakeDirty = false);
    int32_t IdUtilizator() const { return d_.IdUtilizator; }
    void IdUtilizator(int32_t value, bool bNotMakeDirty = false);

    // ---- Rows ----
    std::shared_ptr<tarvelin::FSZ_Vizite> FSZ_Vizite() const;
    void FSZ_Vizite(std::shared_ptr<tarvelin::FSZ_Vizite> value);
    std::shared_ptr<tarvelin::FSZ_Diagnostice> FSZ_Diagnostice() const;
    void FSZ_Diagnostice(std::shared_ptr<tarvelin::FSZ_Diagnostice> value);

    // ---- Methods ----
    // False only when no sheet has the identifier; the sheet is then as Clear leaves it. A
    // doctor or locality that the lists lack does not stop the load: what is read through
    // it loads blank.
    bool Load(int32_t vlngIdPacientFisa, bool GetChildren = true);
    // Every sheet the caller's clause admits (trusted SQL: translated, one statement),
    // each built through the setters, keyed ":" and its IdPacientFisa; no rows.
    std::shared_ptr<FSZs> LoadList(const std::string& SQLWhereClause = "") const;
    // Also: CopyMe (with copies of the visits and diagnoses), NFOFound (the opening year
    // counts) and the row interface, as both case sheets have them
    // (business/case_sheet.h); SetDataByName runs the setter of an editable property
    // (CNPValid stored silently).

  protected:
    void ReadRow(ado::Recordset& rs) override;

  private:
    friend class CaseSheet<FSZ, FSZFields, FSZs>;
    // The sheet number: unique in a hospital and opening year.
    static constexpr automation::OleDate D::*kNumberDate = &D::DataDeschidereFisa;
    static constexpr std::string_view kNumberTaken =
        "Document FSZ introdus anterior pentru cu acest numar!\r\nPentru modificari "
        "incarcati documentul respectiv!";

    // Visits before diagnoses: their rules, deletions, copies, saves and loads go in this
    // order.
    ChildSlot<tarvelin::FSZ_Vizite> vizite_;
    ChildSlot<tarvelin::FSZ_Diagnostice> diagnostice_;
};

}  // namespace tarvelin
