// Demonstration of the inpatient exchange: the demonstration sheet goes into a national
// file (personal and stamp codes encrypted for the national body) and into an internal
// file (in clear, with the case identifier encrypted as a check value), and a month with
// no sheet exports nothing without failing; the month's sheets go to the DRG grouper in
// its text file, and the grouper's results come back onto the sheet; the internal file is
// then imported into a second application database, where its codes find local rows.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "core/connection.h"
#include "core/global_bl.h"
#include "exchange/inpatient/export.h"
#include "exchange/inpatient/grouping_result_file.h"
#include "exchange/inpatient/import.h"
#include "exchange/inpatient/import_intern.h"
#include "exchange/inpatient/inpatient_exchange_file.h"
#include "inpatient/focg.h"
#include "platform/ado/connection.h"
#include "platform/ado/quoted_text.h"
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

// The sheets of hospital 1 discharged in `month` of 2011, whatever their validation state
// (the national file takes the finalised ones only).
void ExportInto(int16_t kind, const std::string& file, const std::string& workgroup,
                int month = 3) {
    tarvelin::Export e;
    e.TipFisierExport(kind);  // 1 the national file, 2 the internal one
    e.Fisier(file);
    e.MyFisierMdwAccess(workgroup);
    e.IdSpital(1);
    e.IdStareValidare(-3);
    e.Data1(automation::DateSerial(2011, month, 1));
    e.Data2(automation::DateSerial(2011, month + 1, 0));  // the month's last day, to 23:59:59
    e.MesajExportFOCG.Subscribe([](const std::string& m) { std::cout << "    " << m << "\n"; });
    e.ExecutaExport();
}

// The grouper's text file for the sheets discharged in March 2011, then its results taken
// back onto them. The grouper itself is outside: here its result file is written by hand
// (state 1, DRG 7, its validity codes, VR, DMS, LI, LS, no broken rule, no readmission).
void GroupingDemo(const std::filesystem::path& folder, const std::string& workgroup) {
    const std::string text = (folder / "grupare.txt").string();
    tarvelin::Export grouping;
    grouping.Fisier(text);
    grouping.Data1(automation::DateSerial(2011, 3, 1));
    grouping.Data2(automation::DateSerial(2011, 3, 31));
    grouping.ExecutaExportGrupare();
    std::cout << "  the grouper's text file:\n";
    std::ifstream lines(text);
    for (std::string line; std::getline(lines, line);) std::cout << "    " << line << "\n";

    const std::string results = (folder / "rezultate.db").string();
    tarvelin::CreateGroupingResultFile(results);
    ado::Recordset sheet;
    sheet.Open("SELECT IdPacientFisa, CazID FROM Pacient_Fisa", tarvelin::SharedConnection());
    const int32_t id = sheet.Fields(0).Value().ToLong();
    const std::string cazId = sheet.Fields(1).Value().ToString();
    sheet.Close();
    {
        ado::ConnectionOptions grouper;
        grouper.dataSource = results;
        ado::Connection file;
        file.Open(grouper);
        file.ExecuteNative("INSERT INTO Pacient_Grouper VALUES (" + ado::QuoteText(cazId, '\'') +
                           ", 1, 7, 1, 1, 1, 1, 1.2345, 5.5, 2, 12, '', 0)");
    }

    const auto& settings = automation::Settings::Get();
    tarvelin::Import importer;
    importer.Fisier(results);
    importer.MyFisierMdwAccess(workgroup);
    importer.User(settings.WorkgroupDefaultAccount());  // the account that opens the file
    importer.Parola(settings.WorkgroupDefaultPassword());
    importer.Increment.Subscribe([](int32_t done, int32_t total) {
        std::cout << "    grouping result " << done << " of " << total << "\n";
    });
    importer.EroareImport.Subscribe([](const std::string& caz, const std::string& m) {
        std::cout << "    " << caz << ": " << m << "\n";
    });
    importer.ExecutaImport();
    tarvelin::FOCG grouped;
    grouped.Load(id);
    std::cout << "  back on the sheet: DRG " << grouped.IdDRG() << ", validation state "
              << grouped.IdStareValidare() << "\n";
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

    // A month without a discharged sheet: the run writes no sheet and still succeeds.
    const std::string april = (folder / "national_aprilie.db").string();
    tarvelin::CreateNationalExchangeFile(april);
    std::cout << "  national file of April, a month without sheets:\n";
    ExportInto(1, april, workgroup, 4);

    GroupingDemo(folder, workgroup);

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
    tarvelin::ImportIntern importer;
    importer.Fisier(internal);
    importer.MyFisierMdwAccess(workgroup);
    importer.CodSpital("100");  // the exporting hospital's code, as the file writes it
    importer.IdSpital(4);       // this installation's row of the hospital that receives them
    importer.Increment.Subscribe([](int32_t done, int32_t total, int32_t failed) {
        std::cout << "    imported " << done << " of " << total << ", " << failed << " failed\n";
    });
    importer.EroareImportFOCG.Subscribe(
        [](const std::string& m) { std::cout << "    " << m << "\n"; });
    std::cout << "  imported into a second database:\n";
    importer.ExecutaImport();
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
