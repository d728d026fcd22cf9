// Demonstration of the inpatient observation sheet: a sheet with its rows is filled in,
// its broken rules are printed, it is completed and saved, loaded again, finalised, and
// the change history that a later change of the saved sheet writes is printed.
#include <iostream>
#include <memory>
#include <string>

#include "core/connection.h"
#include "core/global_bl.h"
#include "demo_files.h"
#include "inpatient/focg.h"
#include "inpatient/focg_diagnostice.h"
#include "inpatient/focg_proceduri.h"
#include "inpatient/focg_transferuri.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/settings.h"

void RunExchangeDemo(const std::string& database, const std::string& workgroup);

namespace {

void PrintRules(const tarvelin::FOCG& sheet) {
    const auto rules = sheet.Errors();
    std::cout << "  broken rules: " << rules->Count() << "\n";
    for (int32_t i = 1; i <= rules->Count(); ++i)
        std::cout << "    - " << rules->Item(i)->Rule() << "\n";
}

}  // namespace

void RunInpatientDemo() {
    using automation::DateSerial;
    std::cout << "Inpatient observation sheet\n";
    const demo::DemoFiles files;
    const auto& settings = automation::Settings::Get();
    tarvelin::Connection connection;
    int32_t user = 0;
    connection.Connect(files.Database(), files.Workgroup(), settings.WorkgroupDefaultAccount(),
                       settings.WorkgroupDefaultPassword(), settings.DefaultUser(),
                       settings.DefaultUserPassword(), user, "");
    auto db = tarvelin::SharedConnection();
    for (const char* sql : {
             "INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital) VALUES (1, "
             "'100', 'Spitalul Judetean')",
             "INSERT INTO Lista_Sectii (CodSectie, DenSectie) VALUES ('1010', 'Medicina "
             "interna'), ('1020', 'Chirurgie generala')",
             "INSERT INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, NumarSectie) "
             "VALUES (1, 1, '1010', 1), (2, 1, '1020', 1)",
             "INSERT INTO Lista_Medici (IdMedic, DenMedic, CodParafa, IdSpecialitate) VALUES "
             "(1, 'Dr. Popa', 'A1234', 7)",
             "INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic) VALUES "
             "(1, 'K35.8', 'Apendicita acuta'), (2, 'E11.9', 'Diabet zaharat'), (3, 'I10', "
             "'Hipertensiune')",
             "INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, CodProcedura, "
             "DenProcedura) VALUES (1, 'J10101', 'J10101', 'Apendicectomie')",
             "INSERT INTO Lista_Localitati (CodLocalitateSIRUTA, DenLocalitateSIRUTA, IdJudet) "
             "VALUES (54975, 'Cluj-Napoca', 12)",
         })
        db->ExecuteNative(sql);

    auto sheet = std::make_shared<tarvelin::FOCG>();
    sheet->IdSpital(1);
    sheet->IdSectieInternare(1);
    sheet->IdSectieExternare(2);
    sheet->NFO(1024);
    sheet->DataInternare(automation::OleDate{DateSerial(2011, 3, 1).value + 0.375});
    sheet->DataExternare(DateSerial(2011, 3, 6));
    sheet->CNP("1850101125801");
    sheet->Nume("O'Neill");
    sheet->Prenume("Ion");
    sheet->FOCG_Diagnostice()->Add(0, 0, 2, false);
    sheet->FOCG_Proceduri()->Add(0, 0, 1, 1, false);
    sheet->FOCG_Transferuri()->Add(0, 0, 1, DateSerial(2011, 3, 1), DateSerial(2011, 3, 3));
    sheet->FOCG_Transferuri()->Add(0, 0, 2, DateSerial(2011, 3, 3), DateSerial(2011, 3, 6));
    std::cout << "  from the code " << sheet->CNP() << ": sex " << sheet->Sex() << ", born "
              << automation::CStr(sheet->DataNastere()) << "; " << sheet->NrZileSpitalizare()
              << " days of stay\n";
    PrintRules(*sheet);

    sheet->IdTipInternare(1);
    sheet->IdTipExternare(1);
    sheet->IdStareExternare(1);
    sheet->IdJudet(12);
    sheet->IdLocalitate(54975);
    sheet->IdTipCetatenie(1);
    sheet->IdStatutAsigurat(2);
    sheet->IdMedicCurant(1);
    sheet->IdDI(1);
    sheet->IdDP1(1);
    sheet->IdStareRecord(1);
    sheet->IdUtilizator(user);
    std::cout << "  completed: valid " << (sheet->IsValid() ? "yes" : "no") << "\n";
    sheet->Save();
    std::cout << "  saved as " << sheet->IdPacientFisa() << ", case " << sheet->CazID() << "\n";

    tarvelin::FOCG loaded;
    loaded.Load(sheet->IdPacientFisa());
    std::cout << "  loaded: " << loaded.Nume() << " " << loaded.Prenume() << ", "
              << loaded.FOCG_Diagnostice()->Count() << " secondary diagnosis ("
              << loaded.FOCG_Diagnostice()->Item(1)->DenDiagnostic() << "), "
              << loaded.FOCG_Proceduri()->Count() << " procedure, "
              << loaded.FOCG_Transferuri()->Count() << " ward stays, specialty "
              << loaded.IdSpecialitate() << "\n";
    loaded.Finalizat(true);
    loaded.Save();

    // A change of the finalised sheet leaves its trace.
    loaded.Nume("O'Neil");
    loaded.NFO(1025);
    loaded.FOCG_Diagnostice()->Item(1)->IdDiagnostic(3);
    loaded.Save();
    ado::Recordset history;
    history.Open(
        "SELECT Tabela, CampModificat, TipModificare, OldValue, NewValue FROM "
        "IstoricModificari WHERE TipModificare <> 1 ORDER BY IdIstoricModificare",
        db);
    std::cout << "  change history of the finalised sheet:\n";
    for (; !history.Eof(); history.MoveNext())
        std::cout << "    " << history.Fields(0).Value().ToString() << "."
                  << history.Fields(1).Value().ToString() << " ("
                  << history.Fields(2).Value().ToString() << "): '"
                  << history.Fields(3).Value().ToString() << "' -> '"
                  << history.Fields(4).Value().ToString() << "'\n";
    history.Close();
    // The finalised sheet travels on to the exchange files (the demonstration ends on the
    // second database's connection, which Disconnect closes).
    RunExchangeDemo(files.Database(), files.Workgroup());
    connection.Disconnect();
}
