// A new installation's first day, as the README's walkthrough tells it, step by step: the
// files, the first login and the upgrades after it, the lists a valid sheet needs (a few
// example rows; an installation loads the national lists), a form that shows a sheet
// without its combos' Click handlers undoing it, and an observation sheet that is valid,
// saved and found in the search list. Each step prints what it did; a failed check ends
// the demonstration.
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QWidget>

#include "controls/my_combo.h"
#include "core/connection.h"
#include "core/global_bl.h"
#include "demo_files.h"
#include "inpatient/focg.h"
#include "inpatient/focg_diagnostice.h"
#include "inpatient/focg_search.h"
#include "inpatient/focg_search_s.h"
#include "inpatient/focg_transferuri.h"
#include "inpatient/focgs.h"
#include "nomenclatures/categorie_asigurat.h"
#include "nomenclatures/judet.h"
#include "nomenclatures/medic.h"
#include "nomenclatures/sectii_filtrat.h"
#include "nomenclatures/spital_filtrat1.h"
#include "platform/ado/connection.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/settings.h"
#include "platform/automation/strings.h"

namespace {

void Expect(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("first day: ") + what);
}

// Fills a combo from a combo-list string ("id&text|" per item).
void Fill(quillet::MyCombo& combo, const std::string& list) {
    combo.Clear();
    for (const std::string& item : automation::Split(list, "|")) {
        const auto parts = automation::Split(item, "&");
        if (parts.size() >= 2) combo.AddItem(parts[1], automation::CLng(parts[0]));
    }
}

// The address part of an observation sheet's form: the county and the locality. The combos'
// Click handlers write to the sheet; while the form shows a sheet, `loading` keeps them from
// doing so, since setting a combo from code raises its Click and the sheet's county setter
// resets the locality.
class AddressForm {
  public:
    explicit AddressForm(std::shared_ptr<tarvelin::FOCG> sheet)
        : sheet_(std::move(sheet)),
          county_(new quillet::MyCombo(&form_)),
          locality_(new quillet::MyCombo(&form_)) {
        Fill(*county_, tarvelin::Judet().GetListaComboJudet());
        countyClick_ = county_->Click.Connect([this] {
            if (loading_) return;
            sheet_->IdJudet(county_->Cheie());  // resets the sheet's locality
            Fill(*locality_, tarvelin::Judet().GetListaComboLocalitati(county_->Cheie()));
        });
        localityClick_ = locality_->Click.Connect([this] {
            if (!loading_) sheet_->IdLocalitate(locality_->Cheie());
        });
    }

    void Show() {
        loading_ = true;
        county_->Cheie(sheet_->IdJudet());
        Fill(*locality_, tarvelin::Judet().GetListaComboLocalitati(sheet_->IdJudet()));
        locality_->Cheie(sheet_->IdLocalitate());
        loading_ = false;
    }

    quillet::MyCombo& County() { return *county_; }
    quillet::MyCombo& Locality() { return *locality_; }

  private:
    std::shared_ptr<tarvelin::FOCG> sheet_;
    QWidget form_;
    quillet::MyCombo* county_;
    quillet::MyCombo* locality_;
    bool loading_ = false;
    automation::Event<>::Subscription countyClick_, localityClick_;
};

}  // namespace

void RunFirstDayDemo() {
    std::cout << "A new installation's first day\n";
    // The front end's application, drawn off screen: the demonstration needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "tarvelin_demo";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const demo::DemoFiles files;  // a new application database and workgroup file
    const std::string& database = files.Database();
    const std::string& workgroup = files.Workgroup();

    // 1. The first login, then the upgrades a new database needs.
    const automation::Settings& s = automation::Settings::Get();
    tarvelin::Connection connection;
    int32_t user = 0;
    connection.Connect(database, workgroup, s.WorkgroupDefaultAccount(),
                       s.WorkgroupDefaultPassword(), s.DefaultUser(), s.DefaultUserPassword(), user,
                       "");
    connection.LogInsert(user);
    connection.CategorieAsigurat_Update();  // the 36 insured categories
    connection.Proceduri_Update();          // names of procedures already loaded
    connection.TipServiciu_Update();        // the day-case service types
    std::cout << "  logged in as user " << user << "; insured categories: "
              << automation::Left(
                     tarvelin::CategorieAsigurat().GetListaComboCategorieAsiguratCNAS(), 30)
              << "...\n";

    // 2. The national lists: a few example rows of each list a sheet needs.
    for (const char* sql : {
             "INSERT INTO Lista_Judete (IdJudet, DenJudet) VALUES (1, 'Alba'), (12, 'Cluj')",
             "INSERT INTO Lista_Localitati (CodLocalitateSIRUTA, DenLocalitateSIRUTA, IdJudet, "
             "Mediu) VALUES (54975, 'Cluj-Napoca', 12, 'Urban'), (55560, 'Floresti', 12, 'Rural')",
             "INSERT INTO Lista_Sectii (CodSectie, DenSectie, Acut) VALUES ('1010', 'Medicina "
             "interna', -1)",
             "INSERT INTO Lista_TipFinantareSectie VALUES (1, 'Buget')",
             "INSERT INTO Lista_Specialitati VALUES (7, 'Medicina interna')",
             "INSERT INTO Lista_TipInternare VALUES (1, 'Urgenta')",
             "INSERT INTO Lista_TipExternare VALUES (1, 'Externat')",
             "INSERT INTO Lista_StareExternare VALUES (1, 'Vindecat')",
             "INSERT INTO Lista_TipCetatenie VALUES (1, 'Romana')",
             "INSERT INTO Lista_StatutAsigurare VALUES (1, 'Asigurat')",
             "INSERT INTO Lista_TipAsigurareCNAS VALUES (1, 'Obligatoriu')",
             "INSERT INTO Lista_CAS VALUES (12, 'CAS Cluj')",
             "INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic) VALUES "
             "(1, 'I10', 'Hipertensiune esentiala'), (2, 'E11.9', 'Diabet zaharat')",
         })
        tarvelin::SharedConnection()->ExecuteNative(sql);

    // 3. The hospital's own lists (the take-over brings them from the earlier version): the
    // installation hospital with its ward, and a doctor.
    auto hospital = std::make_shared<tarvelin::SpitalFiltrat1>();
    hospital->CodSpital("121");
    hospital->DenSpital("Spitalul Clinic Judetean Cluj");
    hospital->IdJudet(12);
    hospital->SectiiFiltrat()->SetData(1, 1, "1010|Medicina interna -- (Acuti) -- 1010", true);
    hospital->SectiiFiltrat()->SetData(2, 1, int32_t{1}, true);
    hospital->SectiiFiltrat()->SetData(5, 1, "1|Spitalizare CONTINUA", true);
    hospital->Save();
    // A sheet names a ward by its key in the installation's list (IdSectieFiltrat), not by
    // the national ward code that IdSectie gives as a number.
    const int32_t ward = hospital->SectiiFiltrat()->Item(1)->IdSectieFiltrat();
    auto doctor = std::make_shared<tarvelin::Medic>();
    doctor->DenMedic("Pop Maria");
    doctor->CodParafa("C12345");
    doctor->IdSpecialitate(7);
    doctor->Save();

    // 4. An observation sheet of a patient insured with type 1: the status before the type,
    // the type before the house and the category (each setter resets what follows it).
    using automation::DateSerial;
    auto sheet = std::make_shared<tarvelin::FOCG>();
    sheet->IdSpital(hospital->IdSpital());
    sheet->IdSectieInternare(ward);
    sheet->IdSectieExternare(ward);
    sheet->NFO(1);
    sheet->DataInternare(automation::OleDate{DateSerial(2024, 3, 4).value + 0.375});
    sheet->DataExternare(DateSerial(2024, 3, 8));
    sheet->CNP("1850101125801");  // gives the birth date and the sex
    sheet->Nume("Popescu");
    sheet->Prenume("Ion");
    sheet->IdJudet(12);
    sheet->IdLocalitate(54975);
    sheet->IdTipCetatenie(1);
    sheet->IdStatutAsigurat(1);
    sheet->IdTipAsigurareCNAS(1);
    sheet->IdCAS(12);
    sheet->IdCategorieAsiguratCNAS(1);  // "Salariat", from the upgrade
    sheet->IdTipInternare(1);
    sheet->IdTipExternare(1);
    sheet->IdStareExternare(1);
    sheet->IdMedicCurant(doctor->IdMedic());
    sheet->IdDI(1);
    sheet->IdDP1(1);
    sheet->IdUtilizator(user);
    sheet->FOCG_Diagnostice()->Add(0, 0, 2, false);
    sheet->FOCG_Transferuri()->Add(0, 0, ward, DateSerial(2024, 3, 4), DateSerial(2024, 3, 8));
    if (!sheet->IsValid()) std::cout << sheet->Errors()->BrokenRulesText();
    Expect(sheet->IsValid(), "the sheet is valid");
    sheet->Save();
    std::cout << "  a valid sheet saved: " << sheet->IdPacientFisa() << ", case " << sheet->CazID()
              << "\n";
    // The search list shows only the sheets whose wards are the installation's.
    const auto lines = tarvelin::FOCGSearch().LoadList("");
    std::shared_ptr<tarvelin::FOCGSearch> listed;
    for (const auto& line : *lines)
        if (line->CazID() == sheet->CazID()) listed = line;
    Expect(listed != nullptr, "the saved sheet is in the search list");
    std::cout << "  in the search list, admitted to " << listed->SectieInternare() << "\n";
    // The sheet list takes the caller's clause after its query as it stands: the clause
    // begins with " WHERE" and names the sheet's columns by the alias a.
    const auto sheets =
        tarvelin::FOCG().LoadList(" WHERE a.IdSpital = " + std::to_string(hospital->IdSpital()));
    Expect(sheets->Count() == 1, "the hospital's sheet is in the sheet list");
    std::cout << "  in the hospital's sheet list: " << sheets->Item(1)->Nume() << "\n";

    // 5. The saved sheet shown on a form: with the loading guard its locality stays.
    const auto& shown = sheet;
    AddressForm form(shown);
    form.Show();
    Expect(shown->IdLocalitate() == 54975 && !shown->IsDirty(), "showing keeps the locality");
    Expect(form.Locality().Text() == "Cluj-Napoca - U", "the locality is shown");
    // The user's own choice of another county goes to the sheet and clears its locality.
    form.County().Cheie(1);
    Expect(shown->IdLocalitate() == -1 && shown->IsDirty(), "a new county clears the locality");
    std::cout << "  shown on a form: " << form.County().Text() << ", "
              << "the locality kept while loading\n";
    connection.Disconnect();
}
