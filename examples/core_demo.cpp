// Demonstration of the connection and shared services: a fresh application database and
// workgroup file in a temporary folder, the default user's first login, the login record
// and the reference-data upgrades.
#include <iostream>
#include <memory>
#include <string>

#include "core/connection.h"
#include "core/global_bl.h"
#include "demo_files.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/settings.h"

namespace {

// Returns the single value of a Count(*) query on the shared connection. The table name is joined
// into the SQL text as given, and each caller passes a literal table name.
int32_t CountRows(const std::string& table) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open("SELECT Count(*) FROM " + table, tarvelin::SharedConnection());
    // The query's one row has one field, and that field holds the count.
    return rs->Fields(0).Value().ToLong();
}

}  // namespace

void RunCoreDemo() {
    std::cout << "Connection and shared services\n";
    // files lives for the whole function, so the database and workgroup paths it hands out serve
    // all three Connect calls.
    const demo::DemoFiles files;
    const std::string& database = files.Database();
    const std::string& workgroup = files.Workgroup();
    const auto& settings = automation::Settings::Get();
    std::cout << "  created the application database and the workgroup file in a temporary "
                 "folder\n";

    tarvelin::Connection connection;
    int32_t user = 0;
    // user is an output: Connect fills it with the logged-in user's IdUtilizator, which is printed
    // next.
    connection.Connect(database, workgroup, settings.WorkgroupDefaultAccount(),
                       settings.WorkgroupDefaultPassword(), settings.DefaultUser(),
                       settings.DefaultUserPassword(), user, "");
    std::cout << "  logged the default user \"" << settings.DefaultUser()
              << "\" in: IdUtilizator = " << user << " (its row was created at this first login)\n";
    // Closed first so that the next Connect tries another user on a new session.
    connection.Disconnect();
    try {
        int32_t someoneElse = 0;
        // The user name "maria" is not known to the database, so Connect throws AutomationError,
        // which is caught below. someoneElse is then never read.
        connection.Connect(database, workgroup, settings.WorkgroupDefaultAccount(),
                           settings.WorkgroupDefaultPassword(), "maria", "x", someoneElse, "");
    } catch (const automation::AutomationError& e) {
        std::cout << "  an unknown user is refused: " << e.Description() << "\n";
    }
    // The refused login closed the connection: log the default user in again.
    connection.Connect(database, workgroup, settings.WorkgroupDefaultAccount(),
                       settings.WorkgroupDefaultPassword(), settings.DefaultUser(),
                       settings.DefaultUserPassword(), user, "");
    // LogInsert takes the id from the successful login. CountRows then reads the login log table
    // to show the recorded row.
    connection.LogInsert(user);
    std::cout << "  recorded the login: " << CountRows("Lista_Utilizatori___Access")
              << " row in the login log\n";

    // Two procedures of the national list as an older database holds them.
    for (const char* sql : {"INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, "
                            "DenProcedura) VALUES (1, 'C00101', 'EXAMEN OFTALMOLOGIC')",
                            "INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, "
                            "DenProcedura) VALUES (2, 'G05003', 'VENTILATIE')"})
        tarvelin::SharedConnection()->Execute(sql);
    // Each *_Update call upgrades one reference table in place on the open connection. The count
    // or listing printed after each call shows the result.
    connection.CategorieAsigurat_Update();
    std::cout << "  insured-person categories: " << CountRows("Lista_CategorieAsiguratCNAS")
              << " after the upgrade\n";
    // This acts on the two procedure rows inserted above, as an older database holds them. The
    // listing, ordered by code, shows their names after the upgrade.
    connection.Proceduri_Update();
    auto renamed = connection.RecordsetObject(
        "SELECT a.CodProcedura2011, a.DenProcedura FROM Lista_Proceduri a Order By "
        "a.CodProcedura2011");
    std::cout << "  procedure names after the upgrade:\n";
    // The null test on renamed ends the loop at once if RecordsetObject returned no recordset.
    for (; renamed && !renamed->Eof(); renamed->MoveNext())
        std::cout << "    " << renamed->Fields(0).Value().ToString() << "  "
                  << renamed->Fields(1).Value().ToString() << "\n";
    connection.TipServiciu_Update();
    auto service = connection.RecordsetObject(
        "SELECT a.DenTipServiciu FROM Lista_TipServicii a Where a.IdTipServiciu=26");
    std::cout << "  day-case service types: " << CountRows("Lista_TipServicii")
              << " after the upgrade; type 26 is \"" << service->Fields(0).Value().ToString()
              << "\"\n";
    connection.CreateIndexesAdox();
    std::cout << "  added the indexes ix_CNP and CU_CodCategorieAsigurat\n";

    // The true argument selects the end-of-day form of the date, as the printed label says.
    std::cout << "  FormatSqlDate(5 March 2009, end of day) = "
              << tarvelin::FormatSqlDate(automation::DateSerial(2009, 3, 5), true) << "\n";
    // The CNP is passed as a Currency built from whole units, because the 13-digit number does not
    // fit in 32 bits.
    std::cout << "  IsValidCNP(1800101221144) = " << std::boolalpha
              << tarvelin::IsValidCNP(automation::Currency::FromUnits(1800101221144)) << "\n";
    // Closes the session that the third Connect opened.
    connection.Disconnect();
}
