// Demonstration of the day-case sheet: a sheet with two visits (each with what was done
// at it) and a secondary diagnosis is filled in, saved in one transaction and loaded
// again with its visits and their lists.
#include <iostream>
#include <memory>
#include <string>

#include "core/connection.h"
#include "core/global_bl.h"
#include "daycase/fsz.h"
#include "daycase/fsz_analize.h"
#include "daycase/fsz_diagnostice.h"
#include "daycase/fsz_proceduri.h"
#include "daycase/fsz_servicii.h"
#include "daycase/fsz_vizite.h"
#include "demo_files.h"
#include "platform/ado/connection.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/settings.h"

// Takes this demo's files, so it works on the same database and workgroup as this demo.
void RunDaycaseExchangeDemo(const demo::DemoFiles& files);

void RunDaycaseDemo() {
    using automation::DateSerial;
    std::cout << "Day-case sheet\n";
    // files must outlive both the connection and the final call, which receives it.
    const demo::DemoFiles files;
    const auto& settings = automation::Settings::Get();
    tarvelin::Connection connection;
    int32_t user = 0;
    connection.Connect(files.Database(), files.Workgroup(), settings.WorkgroupDefaultAccount(),
                       settings.WorkgroupDefaultPassword(), settings.DefaultUser(),
                       settings.DefaultUserPassword(), user, "");
    auto db = tarvelin::SharedConnection();
    // These are the reference rows the sheet points to: hospital 1, ward 1, doctor 1, diagnoses 1
    // and 2, procedure 1, analysis 1, service type 4 and locality 54975. They match the
    // identifiers set on the sheet below.
    for (const char* sql : {
             "INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital) VALUES (1, "
             "'100', 'Spitalul Judetean')",
             "INSERT INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, NumarSectie) "
             "VALUES (1, 1, '1010', 1)",
             "INSERT INTO Lista_Medici (IdMedic, DenMedic, CodParafa, IdSpecialitate) VALUES "
             "(1, 'Dr. Popa', 'A1234', 7)",
             "INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic) VALUES "
             "(1, 'C50.9', 'Tumora maligna a sanului'), (2, 'D64.9', 'Anemie')",
             "INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, CodProcedura, "
             "DenProcedura) VALUES (1, 'K00101', 'K00101', 'Perfuzie')",
             "INSERT INTO Lista_Analize (IdAnaliza, CodAnaliza, DenAnaliza) VALUES (1, '2.1', "
             "'Hemoleucograma completa')",
             "INSERT INTO Lista_TipServicii (IdTipServiciu, DenTipServiciu) VALUES (4, "
             "'Chimioterapie')",
             "INSERT INTO Lista_Localitati (CodLocalitateSIRUTA, DenLocalitateSIRUTA, IdJudet) "
             "VALUES (54975, 'Cluj-Napoca', 12)",
         })
        db->ExecuteNative(sql);

    auto sheet = std::make_shared<tarvelin::FSZ>();
    sheet->IdSpital(1);
    sheet->IdSectie(1);
    sheet->IdTipServiciu(1);
    sheet->NFO(2048);
    sheet->DataDeschidereFisa(DateSerial(2011, 3, 1));
    sheet->DataInchidereFisa(DateSerial(2011, 3, 22));
    // Sex and DataNastere are never set. The output below prints them after only the CNP has been
    // given.
    sheet->CNP("2850101125801");
    sheet->Nume("Ionescu");
    sheet->Prenume("Maria");
    sheet->IdJudet(12);
    sheet->IdLocalitate(54975);
    sheet->IdTipCetatenie(1);
    sheet->IdStatutAsigurat(2);
    sheet->IdMedicCurant(1);
    sheet->IdDP1(1);
    sheet->IdStareRecord(1);
    // The id that Connect returned for the default user.
    sheet->IdUtilizator(user);
    for (int day : {1, 22}) {
        // Keys follow the grid's ":" and position scheme. The first visit gets ":1" because Count
        // is 0, and the second gets ":2".
        const std::string key = ":" + std::to_string(sheet->FSZ_Vizite()->Count() + 1);
        // Both identifiers are 0 because the sheet has not been saved yet.
        auto visit = sheet->FSZ_Vizite()->Add(0, 0, DateSerial(2011, 3, day),
                                              day == 1 ? "Cura 1" : "Cura 2", key);
        // Procedure 1, analysis 1 and service type 4 are the rows inserted above. Each list keys
        // its only item ":1".
        visit->FSZ_Proceduri()->Add(0, 0, 1, 1, ":1");
        visit->FSZ_Analize()->Add(0, 0, 1, 1, ":1");
        visit->FSZ_Servicii()->Add(0, 0, 4, ":1");
    }
    // Diagnosis 2 (D64.9) is the secondary diagnosis, while IdDP1 uses diagnosis 1.
    sheet->FSZ_Diagnostice()->Add(0, 0, 2, ":1");
    std::cout << "  from the code " << sheet->CNP() << ": sex " << sheet->Sex() << ", born "
              << automation::CStr(sheet->DataNastere()) << "\n";
    // Rules never block a save. The visit rule stays broken until the front end clears it,
    // once a valid visit is there (ReSetBrokenRule(false) would clear all thirteen rules
    // without looking at the fields).
    bool validVisit = false;
    // validVisit becomes true once any visit passes IsValid. The short-circuiting || then skips
    // IsValid for the remaining visits.
    for (const auto& visit : *sheet->FSZ_Vizite()) validVisit = validVisit || visit->IsValid();
    // The false argument marks only this rule as no longer broken and leaves the others as the
    // sheet set them.
    if (validVisit)
        sheet->Errors()->RuleBroken(
            "Fisa de spitalizare de zi trebuie sa contina cel putin o vizita valida.", false);
    const auto rules = sheet->Errors();
    std::cout << "  broken rules: " << rules->Count() << "\n";
    // Rules are numbered from 1 to Count.
    for (int32_t i = 1; i <= rules->Count(); ++i)
        std::cout << "    - " << rules->Item(i)->Rule() << "\n";
    // Save assigns IdPacientFisa and CazID, which are printed next.
    sheet->Save();
    std::cout << "  saved as " << sheet->IdPacientFisa() << ", case " << sheet->CazID() << "\n";

    tarvelin::FSZ loaded;
    // A separate object loads by the new identifier, so everything printed below comes from the
    // database and not from sheet.
    loaded.Load(sheet->IdPacientFisa());
    // IdSpecialitate was never set on the sheet, so the printed value comes from the load.
    std::cout << "  loaded: " << loaded.Nume() << " " << loaded.Prenume() << ", specialty "
              << loaded.IdSpecialitate() << ", " << loaded.FSZ_Diagnostice()->Count()
              << " secondary diagnosis (" << loaded.FSZ_Diagnostice()->Item(1)->DenDiagnostic()
              << "), " << loaded.FSZ_Vizite()->Count() << " visits:\n";
    // Visits come back numbered 1 to Count. Item(1) of each visit's list is that list's single
    // entry.
    for (int32_t i = 1; i <= loaded.FSZ_Vizite()->Count(); ++i) {
        auto visit = loaded.FSZ_Vizite()->Item(i);
        std::cout << "    " << automation::CStr(visit->DataVizita()) << " " << visit->Descriere()
                  << ": " << visit->FSZ_Proceduri()->Item(1)->DenProcedura() << "; "
                  << visit->FSZ_Analize()->Item(1)->DenAnaliza() << "; "
                  << visit->FSZ_Servicii()->Item(1)->DenTipServiciu() << "\n";
    }
    // Closes the session before the exchange demo, which receives the same files.
    connection.Disconnect();
    RunDaycaseExchangeDemo(files);
}
