// Inpatient exchange: even steps export the hospital's sheets into a national file of
// their own (created by the step, then filled in one transfer with its encryption pass);
// odd steps import an internal file of other sheets into a second local hospital,
// replacing them sheet by sheet. After a kill, once the library has opened a file again,
// every national file holds the whole transfer (each sheet with its rows and every
// personal code encrypted) or none of it, and every imported sheet is whole: one row per
// case with all its rows, never a child row without its sheet.
#include <filesystem>
#include <string>

#include "exchange/inpatient/export.h"
#include "exchange/inpatient/import_intern.h"
#include "exchange/inpatient/inpatient_exchange_file.h"
#include "platform/ado/connection.h"
#include "platform/automation/automation_error.h"
#include "reliability/path.h"

namespace reliability {

namespace {

using automation::Variant;

// This matches the 12 sheets the CTE in kLists inserts for hospital 1.
constexpr int kSheets = 12;    // exported by each even step
// Check expects hospital 2 to end with exactly this many sheets.
constexpr int kImported = 12;  // in the internal file
// This is the discharge date given to hospital 1's sheets; the export window is the 30 days up to
// it.
constexpr double kDischarged = 45366.5;

// Hospital 1's sheets are discharged from section 102, whose IdTipFinantareSectie is 3, and Check
// requires that value in exported sheets. Each sheet gets two procedures, one secondary diagnosis
// and two stays, so 12 sheets give 5 × 12 = 60 rows in a whole export.
constexpr const char* kLists[] = {
    "INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital) VALUES (1, 'E1', "
    "'Spitalul Unu'), (2, 'E2', 'Spitalul Doi')",
    "INSERT INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, NumarSectie, "
    "IdTipFinantareSectie) VALUES (101, 1, 'W1', 1, 2), (102, 1, 'W2', 2, 3)",
    "INSERT INTO Lista_Medici (IdMedic, DenMedic, CodParafa, IdSpecialitate) VALUES (101, "
    "'Pop', 'M1', 7)",
    "INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic) VALUES (101, "
    "'D1', 'Unu'), (102, 'D2', 'Doi'), (103, 'D3', 'Trei')",
    "INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, CodProcedura, DenProcedura) "
    "VALUES (101, 'P1', 'P1', 'Unu'), (102, 'P2', 'P2', 'Doi')",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12) INSERT INTO "
    "Pacient_Fisa (CazID, IdSpital, NFO, DataInternare, DataExternare, IdSectieInternare, "
    "IdSectieExternare, IdMedicCurant, IdDI, IdDP1, CNP, CNPMama, Nume, Finalizat, "
    "IdStareValidare) SELECT '{E' || i || '}', 1, i, 45360, 45366.5, 101, 102, 101, 101, 102, "
    "printf('18001012%05d', i), '0', 'Nume', -1, 0 FROM n",
    "INSERT INTO Pacient_Proceduri (IdPacientFisa, IdProcedura, Cantitate) SELECT "
    "IdPacientFisa, 101, 1 FROM Pacient_Fisa UNION ALL SELECT IdPacientFisa, 102, 2 FROM "
    "Pacient_Fisa",
    "INSERT INTO Pacient_DiagnosticeSecundare (IdPacientFisa, IdDiagnosticSecundar) SELECT "
    "IdPacientFisa, 103 FROM Pacient_Fisa",
    "INSERT INTO Pacient_Sectii (IdPacientFisa, IdSectie, DataInternare, DataExternare) SELECT "
    "IdPacientFisa, 101, 45360, 45363 FROM Pacient_Fisa UNION ALL SELECT IdPacientFisa, 102, "
    "45363, 45366 FROM Pacient_Fisa",
};

// Each even step has its own national file.
std::string NationalFile(const Workspace& ws, int64_t n) {
    return ws.File("national-" + std::to_string(n) + ".db");
}
// Prepare writes this one file once, and every import reads it.
std::string InternalFile(const Workspace& ws) {
    return ws.File("internal.db");
}

// Every exchange file is opened with the workgroup file of the workspace.
std::shared_ptr<ado::Connection> OpenFile(const Workspace& ws, const std::string& file) {
    auto c = std::make_shared<ado::Connection>();
    c->Open(tarvelin::InpatientExchangeConnectionString(file, ws.Workgroup()));
    return c;
}

// Returns the first column of the first row; at() throws if the query returns no row.
int32_t Count(const std::shared_ptr<ado::Connection>& c, const std::string& sql) {
    return Rows(c, sql).at(0).at(0).ToLong();
}

// The nomenclature and sheets go into the application database, and then the internal file is
// built beside it.
void Prepare(const Workspace& ws) {
    auto c = ws.Open();
    for (const char* sql : kLists) c->ExecuteNative(sql);
    // The internal file of another installation: sheets {I1}..., each with two stays, a
    // procedure and a secondary diagnosis.
    tarvelin::CreateInternalExchangeFile(InternalFile(ws));
    auto file = OpenFile(ws, InternalFile(ws));
    // These rows have no column list, so the values follow the table's column order. X9 is the
    // code the import asks for.
    file->ExecuteNative(
        "INSERT INTO Lista_Sectii___Filtrat VALUES ('X9', 'W1', 1, 2, 'Interne'), ('X9', 'W2', "
        "2, 3, 'Chirurgie')");
    file->ExecuteNative("INSERT INTO Lista_Medici VALUES ('Ion', 'M2', 4)");
    // Creates sheets {I1}..{I12} with NFO 101..112, each admitted through W1 and discharged from
    // W2 under doctor M2.
    file->ExecuteNative(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(kImported) +
        ") INSERT INTO Pacient_Fisa (CazID, CodSpital, NFO, DataInternare, DataExternare, "
        "CodSectieInternare, NrSectieInternare, CodSectieExternare, NrSectieExternare, CNP, "
        "Sex, CodMedicCurant, CodDI, CodDP1, SelectieExport, Finalizat, CodValiditateICP, "
        "CodValiditateDP1, CodValiditateDP2, ReinternatTransfer, AvizComisie) SELECT '{I' || i "
        "|| '}', 'X9', 100 + i, 45360, 45366.5, 'W1', 1, 'W2', 2, '2800101223344', 0, 'M2', "
        "'D1', 'D2', 0, -1, 0, 0, 0, 0, 0 FROM n");
    // Each sheet gets two stays, one procedure and one secondary diagnosis, which are the 2, 1, 1
    // that Check expects per imported sheet.
    file->ExecuteNative(
        "INSERT INTO Pacient_Sectii (CazID, CodSpital, CodSectie, NumarSectie) SELECT CazID, "
        "'X9', 'W1', 1 FROM Pacient_Fisa UNION ALL SELECT CazID, 'X9', 'W2', 2 FROM Pacient_Fisa");
    file->ExecuteNative(
        "INSERT INTO Pacient_Proceduri (CazID, CodProcedura, Cantitate, Invalid) SELECT CazID, "
        "'P1', 1, 0 FROM Pacient_Fisa");
    file->ExecuteNative(
        "INSERT INTO Pacient_DiagnosticeSecundare (CazID, CodDiagnosticSecundar, Invalid) SELECT "
        "CazID, 'D3', 0 FROM Pacient_Fisa");
}

void Step(const Workspace& ws, int64_t n) {
    if (n % 2 == 0) {
        const std::string file = NationalFile(ws, n);
        // A step begun again after a kill finds its file: a transfer that was committed
        // stays as it is, an empty file takes the transfer.
        if (!std::filesystem::exists(file)) tarvelin::CreateNationalExchangeFile(file);
        // A non-empty file means an earlier run of this step committed its transfer, so exporting
        // again would double it.
        if (Count(OpenFile(ws, file), "SELECT Count(*) FROM Pacient_Fisa") != 0) return;
        tarvelin::Export e;
        e.TipFisierExport(1);
        e.Fisier(file);
        e.MyFisierMdwAccess(ws.Workgroup());
        e.IdSpital(1);
        e.IdStareValidare(-3);
        // The window runs from 45336.5 to 45366.5, so it ends on the sheets' discharge date.
        e.Data1({kDischarged - 30});
        e.Data2({kDischarged});
        e.ExecutaExport();
    } else {
        // The import reads sheets of hospital code X9 into the local hospital 2.
        tarvelin::ImportIntern i;
        i.Fisier(InternalFile(ws));
        i.MyFisierMdwAccess(ws.Workgroup());
        i.CodSpital("X9");
        i.IdSpital(2);
        i.SuprascrieFOCG(true);
        int32_t failed = 0;
        // The handler keeps the third argument of the last notification, and a nonzero value is
        // raised as a business error.
        i.Increment.Subscribe([&](int32_t, int32_t, int32_t f) { failed = f; });
        i.ExecutaImport();
        if (failed != 0)
            automation::RaiseError(automation::errors::kBusiness,
                                   std::to_string(failed) + " sheets failed");
    }
}

std::vector<std::string> Check(const Workspace& ws, const Progress& progress) {
    std::vector<std::string> problems;
    // The loop runs one even step past the recorded progress, so a file whose step was never
    // recorded as begun is still found. For example, next = 5 checks steps 0, 2, 4 and 6.
    for (int64_t n = 0; n < progress.next + 2; n += 2) {
        const std::string file = NationalFile(ws, n);
        const std::string step = "export " + std::to_string(n);
        const bool done = progress.done.count(n) > 0;
        const bool uncertain = progress.uncertain.count(n) > 0;
        if (!std::filesystem::exists(file)) {
            if (done) problems.push_back(step + " was acknowledged but has no file");
            continue;
        }
        if (!done && !uncertain) problems.push_back(step + " has a file but never began");
        auto c = OpenFile(ws, file);  // the library's open rolls a hot journal back
        for (const std::string& p : DatabaseProblems(file)) problems.push_back(step + ": " + p);
        const int32_t sheets = Count(c, "SELECT Count(*) FROM Pacient_Fisa");
        const int32_t rows = Count(c, "SELECT Count(*) FROM Pacient_Proceduri") +
                             Count(c, "SELECT Count(*) FROM Pacient_DiagnosticeSecundare") +
                             Count(c, "SELECT Count(*) FROM Pacient_Sectii");
        // A sheet counts as encrypted when CNP has length 32 and CodMedicCurant has length 16;
        // IdTipFinantareSectie must also be 3, the type of discharge section 102.
        const int32_t encrypted = Count(c,
                                        "SELECT Count(*) FROM Pacient_Fisa WHERE Len(CNP) = 32 AND "
                                        "Len(CodMedicCurant) = 16 AND IdTipFinantareSectie = 3");
        // Whole means 12 sheets, 60 rows and 12 encrypted. None means no sheets and no rows.
        const bool whole = sheets == kSheets && rows == 5 * kSheets && encrypted == kSheets;
        const bool none = sheets == 0 && rows == 0;
        // An acknowledged export must be whole. An unacknowledged one may be whole or empty, but
        // nothing in between.
        if (done && !whole)
            problems.push_back(step + " was acknowledged but is not whole");
        else if (!whole && !none)
            problems.push_back(step + " is half-written: " + std::to_string(sheets) + " sheets, " +
                               std::to_string(rows) + " rows, " + std::to_string(encrypted) +
                               " encrypted");
    }

    auto app = ws.Open();
    for (const std::string& p : DatabaseProblems(ws.Database())) problems.push_back(p);
    // Every imported sheet whole; no row without its sheet.
    const auto sheets =
        Rows(app,
             "SELECT a.CazID, (SELECT Count(*) FROM Pacient_Sectii s WHERE s.IdPacientFisa = "
             "a.IdPacientFisa), (SELECT Count(*) FROM Pacient_Proceduri p WHERE p.IdPacientFisa "
             "= a.IdPacientFisa), (SELECT Count(*) FROM Pacient_DiagnosticeSecundare d WHERE "
             "d.IdPacientFisa = a.IdPacientFisa) FROM Pacient_Fisa AS a WHERE a.IdSpital = 2");
    // Each imported sheet must have 2 stays, 1 procedure and 1 secondary diagnosis, as in the
    // internal file.
    for (const auto& row : sheets)
        if (row[1].ToLong() != 2 || row[2].ToLong() != 1 || row[3].ToLong() != 1)
            problems.push_back("imported sheet " + row[0].ToString() + " is not whole");
    // Looks for orphans in every hospital, hospital 1's prepared rows included.
    for (const char* table :
         {"Pacient_Sectii", "Pacient_Proceduri", "Pacient_DiagnosticeSecundare"})
        if (Count(app, std::string("SELECT Count(*) FROM ") + table +
                           " AS r WHERE NOT EXISTS (SELECT 1 FROM Pacient_Fisa AS a WHERE "
                           "a.IdPacientFisa = r.IdPacientFisa)") != 0)
            problems.push_back(std::string(table) + " holds rows without their sheet");
    // Any acknowledged odd step means an import finished, so all 12 sheets must be there.
    bool imported = false;
    for (int64_t n : progress.done) imported = imported || n % 2 == 1;
    if (imported && static_cast<int>(sheets.size()) != kImported)
        problems.push_back("an import was acknowledged but " + std::to_string(sheets.size()) +
                           " sheets are there");
    // More than 12 means some case was imported twice, whatever the progress says.
    if (static_cast<int>(sheets.size()) > kImported) problems.push_back("a case is there twice");
    return problems;
}

}  // namespace

// Registers the path under "exchange" with its Prepare, Step and Check.
Path ExchangePath() {
    return {"exchange", Prepare, Step, Check};
}

}  // namespace reliability
