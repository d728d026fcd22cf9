// Demonstration of the inpatient exchange: the demonstration sheet goes into a national
// file (personal and stamp codes encrypted for the national body) and into an internal
// file (in clear, with the case identifier encrypted as a check value); the internal file
// is then imported into a second application database, where its codes find local rows.
#include <filesystem>
#include <iostream>
#include <string>

#include "core/connection.h"
#include "core/global_bl.h"
#include "exchange/inpatient/export.h"
#include "exchange/inpatient/import_intern.h"
#include "exchange/inpatient/inpatient_exchange_file.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/settings.h"
#include "schema/application_database.h"

namespace {

void PrintRows(const std::string& file, const std::string& workgroup, const std::string& sql) {
    auto c = std::make_shared<ado::Connection>();
    c->Open(tarvelin::InpatientExchangeConnectionString(file, workgroup));
    ado::Recordset rs;
    rs.Open(sql, c);
    for (; !rs.Eof(); rs.MoveNext()) {
        std::cout << "   ";
        for (int32_t i = 0; i < rs.FieldCount(); ++i) {
            const auto v = rs.Fields(i).Value();
            std::cout << " " << rs.Fields(i).Name() << "=" << (v.IsNull() ? "Null" : v.ToString());
        }
        std::cout << "\n";
    }
}

void ExportInto(int16_t kind, const std::string& file, const std::string& workgroup) {
    tarvelin::Export e;
    e.TipFisierExport(kind);
    e.Fisier(file);
    e.MyFisierMdwAccess(workgroup);
    e.IdSpital(1);
    e.IdStareValidare(-3);
    e.Data1(automation::DateSerial(2011, 3, 1));
    e.Data2(automation::DateSerial(2011, 3, 31));
    e.MesajExportFOCG.Subscribe([](const std::string& m) { std::cout << "    " << m << "\n"; });
    e.ExecutaExport();
}

}  // namespace

// Runs on the application database that the inpatient demonstration left its finalised
// sheet in (this thread's shared connection), in the folder of `database`.
void RunExchangeDemo(const std::string& database, const std::string& workgroup) {
    std::cout << "Inpatient exchange\n";
    const std::filesystem::path folder = std::filesystem::path(database).parent_path();
    const std::string national = (folder / "national.db").string();
    const std::string internal = (folder / "intern.db").string();

    tarvelin::CreateNationalExchangeFile(national);
    std::cout << "  national file:\n";
    ExportInto(1, national, workgroup);
    PrintRows(national, workgroup,
              "SELECT CazID, CodSpital, NFO, CNP, CodMedicCurant, IdTipFinantareSectie FROM "
              "Pacient_Fisa");

    tarvelin::CreateInternalExchangeFile(internal);
    std::cout << "  internal file (readable by its owner only):\n";
    ExportInto(2, internal, workgroup);
    PrintRows(internal, workgroup,
              "SELECT CazID, CNP, Nume, CodMedicCurant, Info FROM Pacient_Fisa");

    // A second installation: its own identifiers for the same national codes.
    const std::string second = (folder / "aplicatie2.db").string();
    schema::CreateApplicationDatabase(second);
    const auto& settings = automation::Settings::Get();
    tarvelin::Connection connection;
    int32_t user = 0;
    connection.Connect(second, workgroup, settings.WorkgroupDefaultAccount(),
                       settings.WorkgroupDefaultPassword(), settings.DefaultUser(),
                       settings.DefaultUserPassword(), user, "");
    for (const char* sql : {
             "INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital) VALUES (4, "
             "'400', 'Spitalul Municipal')",
             "INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic) VALUES "
             "(71, 'K35.8', 'Apendicita acuta'), (72, 'E11.9', 'Diabet zaharat'), (73, 'I10', "
             "'Hipertensiune')",
             "INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, CodProcedura, "
             "DenProcedura) VALUES (81, 'J10101', 'J10101', 'Apendicectomie')",
         })
        tarvelin::SharedConnection()->ExecuteNative(sql);
    tarvelin::ImportIntern import;
    import.Fisier(internal);
    import.MyFisierMdwAccess(workgroup);
    import.CodSpital("100");
    import.IdSpital(4);
    import.Increment.Subscribe([](int32_t done, int32_t total, int32_t failed) {
        std::cout << "    imported " << done << " of " << total << ", " << failed << " failed\n";
});
    import.EroareImportFOCG.Subscribe([](const std::string& m) { std::cout << "    " << m << "\n";
    });
    std::cout << "  imported into a second database:\n";
    import.ExecutaImport();
    ado::Recordset rs;
    rs.Open(
        "SELECT a.CazID, a.IdSpital, a.IdMedicCurant, m.CodParafa, a.IdDI, a.IdSectieExternare, "
        "(SELECT Count(*) FROM Pacient_Sectii s WHERE s.IdPacientFisa = a.IdPacientFisa) AS "
        "Sectii FROM Pacient_Fisa AS a INNER JOIN Lista_Medici AS m ON m.IdMedic = "
        "a.IdMedicCurant",
        tarvelin::SharedConnection());
    for (; !rs.Eof(); rs.MoveNext()) {
        std::cout << "   ";
        for (int32_t i = 0; i < rs.FieldCount(); ++i)
            std::cout << " " << rs.Fields(i).Name() << "=" << rs.Fields(i).Value().ToString();
        std::cout << "\n";
    }
    rs.Close();
    connection.Disconnect();
    }
