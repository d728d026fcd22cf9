// Demonstration of the day-case exchange: the sheets of the day-case demonstration's
// hospital go into a national file (personal and stamp codes in cipher text) and into an
// internal file, which a second installation imports into its own hospital.
#include <filesystem>
#include <iostream>
#include <string>

#include "core/connection.h"
#include "core/global_bl.h"
#include "demo_files.h"
#include "exchange/daycase/daycase_exchange_file.h"
#include "exchange/daycase/export_sz.h"
#include "exchange/daycase/import_intern_sz.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/settings.h"

namespace {

void Connect(tarvelin::Connection& connection, const demo::DemoFiles& files) {
    const auto& settings = automation::Settings::Get();
    int32_t user = 0;
    connection.Connect(files.Database(), files.Workgroup(), settings.WorkgroupDefaultAccount(),
                       settings.WorkgroupDefaultPassword(), settings.DefaultUser(),
                       settings.DefaultUserPassword(), user, "");
}

void Export(int16_t kind, const std::string& file, const std::string& workgroup) {
    tarvelin::ExportSZ e;
    e.TipFisierExport(kind);
    e.Fisier(file);
    e.MyFisierMdwAccess(workgroup);
    e.IdSpital(1);
    e.Data1(automation::DateSerial(2011, 3, 1));
    e.Data2(automation::DateSerial(2011, 3, 31));
    e.MesajExportFOCG.Subscribe([](const std::string& m) { std::cout << "    " << m << "\n"; });
    e.ExecutaExport();
}

}  // namespace

// Runs on the day-case demonstration's files (closed), whose hospital 1 holds the saved
// sheet.
void RunDaycaseExchangeDemo(const demo::DemoFiles& files) {
    std::cout << "Day-case exchange\n";
    tarvelin::Connection source;
    Connect(source, files);
    const std::filesystem::path folder = std::filesystem::path(files.Database()).parent_path();
    const std::string national = (folder / "fsz_national.db").string();
    const std::string internal = (folder / "fsz_intern.db").string();
    tarvelin::CreateNationalDaycaseFile(national);
    tarvelin::CreateInternalDaycaseFile(internal);
    // The national body takes finalised sheets only; a ward travels with its national name.
    tarvelin::SharedConnection()->ExecuteNative("UPDATE Pacient_Fisa___SZ SET Finalizat = -1");
    tarvelin::SharedConnection()->ExecuteNative(
        "INSERT OR IGNORE INTO Lista_Sectii (CodSectie, DenSectie) VALUES ('1010', 'Oncologie')");
    std::cout << "  national file:\n";
    Export(1, national, files.Workgroup());
    {
        auto file = std::make_shared<ado::Connection>();
        file->Open(tarvelin::DaycaseExchangeConnectionString(national, files.Workgroup()));
        ado::Recordset rs;
        rs.Open("SELECT NFO, CNP, CodMedic FROM Pacient_Fisa___SZ", file);
        for (; !rs.Eof(); rs.MoveNext())
            std::cout << "    sheet " << rs.Fields(0).Value().ToString() << ": CNP "
                      << rs.Fields(1).Value().ToString() << ", stamp code "
                      << rs.Fields(2).Value().ToString() << "\n";
    }
    std::cout << "  internal file:\n";
    Export(2, internal, files.Workgroup());
    source.Disconnect();

    // A second installation with its own hospital "200" and the national lists.
    const demo::DemoFiles other;
    tarvelin::Connection connection;
    Connect(connection, other);
    auto db = tarvelin::SharedConnection();
    for (const char* sql : {
             "INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital) VALUES (1, "
             "'200', 'Spitalul Municipal')",
             "INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic) VALUES "
             "(1, 'C50.9', 'Tumora maligna a sanului'), (2, 'D64.9', 'Anemie')",
             "INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, CodProcedura, "
             "DenProcedura) VALUES (1, 'K00101', 'K00101', 'Perfuzie')",
             "INSERT INTO Lista_Analize (IdAnaliza, CodAnaliza, DenAnaliza) VALUES (1, '2.1', "
             "'Hemoleucograma completa')",
             "INSERT INTO Lista_TipServicii (IdTipServiciu, DenTipServiciu) VALUES (4, "
             "'Chimioterapie')",
         })
        db->ExecuteNative(sql);
    tarvelin::ImportInternSZ importer;
    importer.Fisier(internal);
    importer.MyFisierMdwAccess(files.Workgroup());
    importer.CodSpital("100");
    importer.IdSpital(1);
    importer.Increment.Subscribe([](int32_t current, int32_t total) {
        std::cout << "  imported " << current << " of " << total << "\n";
    });
    importer.EroareImportFOCG.Subscribe(
        [](const std::string& m) { std::cout << "  " << m << "\n"; });
    importer.ExecutaImport();
    ado::Recordset rs;
    rs.Open(
        "SELECT a.CazID, a.Nume, b.DenMedic, c.CodSectie, (SELECT Count(*) FROM "
        "Pacient_Vizite___SZ AS v WHERE v.IdPacientFisa = a.IdPacientFisa) FROM "
        "(Pacient_Fisa___SZ AS a INNER JOIN Lista_Medici AS b ON a.IdMedic = b.IdMedic) INNER "
        "JOIN Lista_Sectii___Filtrat AS c ON a.IdSectie = c.IdSectie",
        db);
    for (; !rs.Eof(); rs.MoveNext())
        std::cout << "  in the second installation: case " << rs.Fields(0).Value().ToString()
                  << ", " << rs.Fields(1).Value().ToString() << ", doctor "
                  << rs.Fields(2).Value().ToString() << " and ward "
                  << rs.Fields(3).Value().ToString() << " (merged from the file), "
                  << rs.Fields(4).Value().ToString() << " visits\n";
    connection.Disconnect();
}
