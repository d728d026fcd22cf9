// Demonstration of the nomenclatures and administration: a few national lists, an
// installation hospital with two wards and a doctor saved and loaded again, and the
// combo-list strings the front end fills its combo boxes from.
#include <iostream>
#include <memory>
#include <string>

#include "core/connection.h"
#include "core/global_bl.h"
#include "demo_files.h"
#include "nomenclatures/judet.h"
#include "nomenclatures/medic.h"
#include "nomenclatures/sectii_filtrat.h"
#include "nomenclatures/specialitate.h"
#include "nomenclatures/spital.h"
#include "nomenclatures/spital_filtrat.h"
#include "nomenclatures/spital_filtrat1.h"
#include "platform/ado/connection.h"
#include "platform/automation/settings.h"

namespace {

// Prints an empty text as "(empty)", so a combo list that comes back empty still shows a line
// under its label.
void Print(const std::string& label, const std::string& text) {
    std::cout << "  " << label << ": " << (text.empty() ? "(empty)" : text) << "\n";
}

}  // namespace

void RunNomenclaturesDemo() {
    using namespace tarvelin;
    std::cout << "Nomenclatures and administration\n";
    // Database and Workgroup return references into files, which stays in scope for the whole
    // demo.
    const demo::DemoFiles files;
    const std::string& database = files.Database();
    const std::string& workgroup = files.Workgroup();
    const auto& settings = automation::Settings::Get();
    tarvelin::Connection connection;
    // user goes into Connect with the settings' accounts and is not read again by the demo.
    int32_t user = 0;
    // Opened before any statement below runs, and closed by Disconnect as the demo's last step.
    connection.Connect(database, workgroup, settings.WorkgroupDefaultAccount(),
                       settings.WorkgroupDefaultPassword(), settings.DefaultUser(),
                       settings.DefaultUserPassword(), user, "");

    // National lists, as the database file brings them.
    for (const char* sql :
         {"INSERT INTO Lista_Judete VALUES (1, 'Alba'), (12, 'Cluj')",
          "INSERT INTO Lista_Sectii VALUES ('1010', 'Chirurgie generala', -1), "
          "('1180', 'Pediatrie', 0), ('1230', 'Recuperare medicala', 0)",
          "INSERT INTO Lista_TipFinantareSectie VALUES (1, 'Buget'), (2, 'Venituri proprii')",
          "INSERT INTO Lista_Specialitati VALUES (3, 'Chirurgie generala'), (7, 'Pediatrie')"})
        SharedConnection()->ExecuteNative(sql);

    // An installation hospital with two wards, as the hospital form and its grid fill it.
    auto hospital = std::make_shared<SpitalFiltrat1>();
    // Only header fields are set here, so the validity check below sees the hospital before any
    // ward is added.
    hospital->CodSpital("121");
    hospital->DenSpital("Spitalul Clinic Judetean de Urgenta Cluj");
    hospital->CUI("4288110");
    hospital->IdJudet(12);
    hospital->NumarPaturi(1500);
    hospital->IsPublic(true);
    hospital->Implicit(true);
    std::cout << "  a new hospital is " << (hospital->IsValid() ? "valid" : "not valid yet") << ", "
              << hospital->Errors()->Count() << " rules broken\n";
    // The ward grid belongs to hospital, so the reference stays usable while hospital lives;
    // SetData takes the column first and then the row, and rows 1 and 2 are the two wards.
    lintemor::ModelLinii& grid = *hospital->SectiiFiltrat();
    // Columns 1, 3 and 5 receive "key|label" texts, column 2 a number and column 4 a yes/no value.
    grid.SetData(1, 1, "1010|Chirurgie generala -- (Acuti) -- 1010", true);
    grid.SetData(2, 1, int32_t{1}, true);
    grid.SetData(3, 1, "1|Buget", true);
    grid.SetData(4, 1, true, true);
    grid.SetData(5, 1, "3|Spitalizare CONTINUA + ZI", true);
    // The second ward fills only columns 1, 2 and 5; its columns 3 and 4 stay unset.
    grid.SetData(1, 2, "1180|Pediatrie -- (Cronici) -- 1180", true);
    grid.SetData(2, 2, int32_t{1}, true);
    grid.SetData(5, 2, "1|Spitalizare CONTINUA", true);
    // GetRecordCount counts the rows filled above, here two, and IsDirty shows whether the edits
    // left the hospital unsaved.
    std::cout << "  the grid added " << grid.GetRecordCount() << " wards; the hospital is "
              << (hospital->IsDirty() ? "dirty" : "clean") << "\n";
    // IdSpital is read only after Save, and the load below uses it.
    hospital->Save();
    std::cout << "  saved: IdSpital = " << hospital->IdSpital() << "\n";

    // A separate object reads the record back by its identifier, so the printout shows what was
    // stored rather than what was set.
    SpitalFiltrat1 loaded;
    loaded.Load(hospital->IdSpital());
    std::cout << "  loaded again: " << loaded.CodSpital() << " " << loaded.DenSpital() << ", "
              << loaded.NumarPaturi() << " beds, " << loaded.SectiiFiltrat()->Count()
              << " wards:\n";
    // Prints each ward's key, the text of its first column and two stored fields.
    for (const auto& ward : *loaded.SectiiFiltrat())
        std::cout << "    " << ward->Cheie() << "  " << ward->GetData(1).ToString() << ", number "
                  << ward->NumarSectie() << ", " << ward->DenTipSectie() << "\n";

    // A doctor.
    auto doctor = std::make_shared<Medic>();
    doctor->DenMedic("Popescu Ana");
    doctor->CodParafa("A12345");
    doctor->IdSpecialitate(3);
    doctor->Save();
    // Loaded into a fresh Medic by the identifier the save produced, as was done for the hospital.
    Medic again;
    again.Load(doctor->IdMedic());
    std::cout << "  doctor " << again.IdMedic() << ": " << again.DenMedic() << ", stamp "
              << again.CodParafa() << ", specialty " << again.IdSpecialitate() << "\n";
    // The twin's stamp code differs from the first doctor's only in letter case; the refusal is
    // printed only if Save throws AutomationError.
    auto twin = std::make_shared<Medic>();
    twin->DenMedic("Alt medic");
    twin->CodParafa("a12345");
    try {
        twin->Save();
    } catch (const automation::AutomationError& e) {
        std::cout << "  a second doctor with that stamp code is refused: " << e.Description()
                  << "\n";
    }

    // The combo-list strings.
    std::cout << "  combo lists:\n";
    // Starts at 0 and is printed after GetListaComboSpital, which is handed it beside returning
    // the list text.
    int32_t defaultHospital = 0;
    Print("  installation hospitals", SpitalFiltrat().GetListaComboSpital(defaultHospital));
    std::cout << "      default hospital: " << defaultHospital << "\n";
    // Both ward lists share one defaultWard, so the value printed afterwards is whatever the
    // second call, for day stays, left in it.
    int32_t defaultWard = 0;
    Print("  wards for continuous stays",
          SpitalFiltrat().GetListaComboSectiiFiltrat(hospital->IdSpital(), defaultWard, true));
    Print("  wards for day stays",
          SpitalFiltrat().GetListaComboSectiiFiltrat(hospital->IdSpital(), defaultWard, false));
    std::cout << "      default ward: " << defaultWard << "\n";
    // The remaining lists come from temporary objects, each asked only for its combo text.
    Print("  national wards", Spital().GetListaComboSectii());
    Print("  counties", Judet().GetListaComboJudet());
    Print("  specialties", Specialitate().GetListaComboSpecialitate());
    Print("  doctors", Medic().GetListaComboMedic());
    connection.Disconnect();
}
