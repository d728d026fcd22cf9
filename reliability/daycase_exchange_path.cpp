// Day-case exchange: the steps go round three kinds of run over the same twenty finalised
// day-case sheets of hospital 50 (each with three visits holding a procedure, an analysis
// and a service, and a secondary diagnosis): a national export into nat-<n>.db (codes
// encrypted), an internal export into int-<n>.db, and the import of the internal file of
// the step before, replacing every sheet. Codes, case identifiers and names carry
// apostrophes, quotes and SQL. After a kill a file is whole or holds no sheet row (its
// nomenclature rows may stay, as their own transaction committed), and the application
// database holds every sheet once, each whole.
#include <filesystem>
#include <string>

#include "core/global_bl.h"
#include "exchange/daycase/daycase_exchange_file.h"
#include "exchange/daycase/export_sz.h"
#include "exchange/daycase/import_intern_sz.h"
#include "platform/automation/ole_date.h"
#include "reliability/path.h"

namespace reliability {

namespace {

// Check expects this many rows in the sheet table, and three times as many in each visit-level
// table.
constexpr int kSheets = 20;
// This is the same text that Prepare stores as hospital 50's code, and that Counts expects in
// internal files.
constexpr const char* kCodSpital = "D'X; --";

// Steps cycle on n % 3: 0 makes nat-n.db and 1 makes int-n.db. For 2, the step imports
// int-(n-1).db and writes no file, so its own FileOf name is unused. For example, steps 3, 4 and 5
// give nat-3.db, int-4.db, and an import of int-4.db.
std::string FileOf(const Workspace& ws, int64_t n) {
    return ws.File((n % 3 == 0 ? "nat-" : "int-") + std::to_string(n) + ".db");
}

// SQL literals double each apostrophe, so hospital 50 stores D'X; -- and the doctor stores
// O'Medic. The recursive CTE makes sheets 1..20, each with CNP 18001012233 followed by a two-digit
// number. The cross join with v(1..3) gives 60 visits, and each visit then gets one procedure, one
// analysis and one service row.
void Prepare(const Workspace& ws) {
    auto c = ws.Open();
    for (const std::string& sql : {
             std::string("INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital, "
                         "IdJudet) VALUES (50, 'D''X; --', 'Spitalul \"Zi\"', 1)"),
             std::string("INSERT INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, "
                         "NumarSectie) VALUES (500, 50, '1', 1)"),
             std::string("INSERT INTO Lista_Medici (IdMedic, DenMedic, CodParafa) VALUES (500, "
                         "'O''Medic', 'P''1')"),
             std::string("INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic) VALUES "
                         "(500, 'Z''1'), (501, 'Z\"2')"),
             std::string("INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011) VALUES "
                         "(500, 'Q''1'' OR ''1''=''1')"),
             std::string("INSERT INTO Lista_Analize (IdAnaliza, CodAnaliza) VALUES (500, 'L''1')"),
             std::string("INSERT INTO Lista_TipServicii (IdTipServiciu, DenTipServiciu) VALUES "
                         "(500, 'S')"),
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(kSheets) +
                 ") INSERT INTO Pacient_Fisa___SZ (IdPacientFisa, CazID, IdSpital, IdSectie, "
                 "NFO, DataDeschidereFisa, DataInchidereFisa, CNP, Nume, IdLocalitate, Strada, "
                 "Sex, IdMedic, IdDP1, IdDP2, IdStareRecord, Finalizat, IdUtilizator) SELECT i, "
                 "'{X''' || i || '}', 50, 500, i, 45361, 45366, '18001012233' || printf('%02d', "
                 "i), 'O''Hara\"; DROP TABLE Pacient_Fisa___SZ; --', 1, '', -1, 500, 500, 501, "
                 "1, -1, 7 FROM n",
             std::string("INSERT INTO Pacient_DiagnosticeSecundare___SZ (IdPacientFisa, "
                         "IdDiagnosticSecundar) SELECT IdPacientFisa, 501 FROM Pacient_Fisa___SZ"),
             std::string("WITH RECURSIVE v(d) AS (SELECT 1 UNION ALL SELECT d + 1 FROM v WHERE d "
                         "< 3) INSERT INTO Pacient_Vizite___SZ (IdPacientFisa, DataVizita, "
                         "Descriere) SELECT IdPacientFisa, 45361 + d, 'v''' || d FROM "
                         "Pacient_Fisa___SZ, v"),
             std::string("INSERT INTO Pacient_Proceduri___SZ (IdPacientVizita, IdProcedura, "
                         "Cantitate) SELECT IdPacientVizita, 500, 2 FROM Pacient_Vizite___SZ"),
             std::string("INSERT INTO Pacient_AnalizeLaborator___SZ (IdPacientVizita, IdAnaliza, "
                         "Cantitate) SELECT IdPacientVizita, 500, 1 FROM Pacient_Vizite___SZ"),
             std::string("INSERT INTO Pacient_TipServicii___SZ (IdPacientVizita, IdTipServiciu) "
                         "SELECT IdPacientVizita, 500 FROM Pacient_Vizite___SZ"),
         })
        c->ExecuteNative(sql);
}

void Step(const Workspace& ws, int64_t n) {
    // The import reads the file written by the internal export of the step before.
    if (n % 3 == 2) {
        // The export before was in flight at a kill and never made its file.
        if (!std::filesystem::exists(FileOf(ws, n - 1))) return;
        tarvelin::ImportInternSZ i;
        i.Fisier(FileOf(ws, n - 1));
        i.MyFisierMdwAccess(ws.Workgroup());
        i.CodSpital(kCodSpital);
        i.IdSpital(50);
        i.SuprascrieFOCG(true);
        i.SuprascrieMedic(true);
        i.SuprascrieSectie(true);
        i.ExecutaImport();
        return;
    }
    // The empty file, national or internal by n % 3, exists before the export fills it.
    const std::string file = FileOf(ws, n);
    n % 3 == 0 ? tarvelin::CreateNationalDaycaseFile(file)
               : tarvelin::CreateInternalDaycaseFile(file);
    tarvelin::ExportSZ e;
    // Type 1 goes with the national file and 2 with the internal one, matching the file just
    // created.
    e.TipFisierExport(n % 3 == 0 ? 1 : 2);
    e.Fisier(file);
    e.MyFisierMdwAccess(ws.Workgroup());
    e.IdSpital(50);
    // The window 45352..45382 contains every sheet's opening date (45361) and closing date (45366)
    // set by Prepare.
    e.Data1(automation::OleDate{45352});
    e.Data2(automation::OleDate{45382});
    e.ExecutaExport();
}

// The sheet rows of each table, and how many of them are not whole: a code or value the
// export writes is missing or still in clear where it must be encrypted.
std::vector<int64_t> Counts(const std::shared_ptr<ado::Connection>& c, bool national) {
    // Returns seven numbers: one row count per table in the listed order, then the count of
    // wrongly written sheet rows.
    std::vector<int64_t> counts;
    for (const char* table :
         {"Pacient_Fisa___SZ", "Pacient_DiagnosticeSecundare___SZ", "Pacient_Vizite___SZ",
          "Pacient_Proceduri___SZ", "Pacient_AnalizeLaborator___SZ", "Pacient_TipServicii___SZ"})
        counts.push_back(Rows(c, std::string("SELECT Count(*) FROM ") + table)[0][0].ToLong());
    // National files count a CNP of length 32 and a CodMedic of length 16 as encrypted, while
    // CodDP2 must stay in clear. Internal files must hold Prepare's texts exactly, with every
    // quote intact.
    const std::string wrong =
        national ? "SELECT Count(*) FROM Pacient_Fisa___SZ WHERE Len(CNP) <> 32 OR CNP Is Null OR "
                   "Len(CodMedic) <> 16 OR CodDP2 <> 'Z\"2' OR CodDP2 Is Null"
                 : "SELECT Count(*) FROM Pacient_Fisa___SZ WHERE CodMedic <> 'P''1' OR CodSpital "
                   "<> 'D''X; --' OR Nume <> 'O''Hara\"; DROP TABLE Pacient_Fisa___SZ; --'";
    counts.push_back(Rows(c, wrong)[0][0].ToLong());
    return counts;
}

std::vector<std::string> Check(const Workspace& ws, const Progress& progress) {
    std::vector<std::string> problems;
    // A whole file reads 20 20 60 60 60 60 0. An empty one is all zeros, with only nomenclature
    // rows left.
    const std::vector<int64_t> whole = {kSheets,     kSheets, 3 * kSheets, 3 * kSheets, 3 * kSheets,
                                        3 * kSheets, 0};
    const std::vector<int64_t> empty(7, 0);
    // Import steps are skipped, because they write no file of their own.
    for (int64_t n = 0; n < progress.next; ++n) {
        if (n % 3 == 2) continue;
        const std::string file = FileOf(ws, n);
        const std::string name = "file of step " + std::to_string(n);
        // An unacknowledged export may have died before creating its file, so only an acknowledged
        // one must exist.
        if (!std::filesystem::exists(file)) {
            if (progress.done.count(n)) problems.push_back(name + " acknowledged but absent");
            continue;
        }
        for (const std::string& p : DatabaseProblems(file)) problems.push_back(name + ": " + p);
        auto c = std::make_shared<ado::Connection>();
        c->Open(tarvelin::DaycaseExchangeConnectionString(file, ws.Workgroup()));
        const auto counts = Counts(c, n % 3 == 0);
        c->Close();
        // Whole always passes, and empty passes only when the step was not acknowledged. For
        // example, all zeros for an acknowledged step fails, and 20 20 30 … fails whatever the
        // progress.
        if (counts != whole && (progress.done.count(n) || counts != empty)) {
            std::string found;
            for (int64_t k : counts) found += " " + std::to_string(k);
            problems.push_back(name + " is not whole:" + found);
        }
    }
    // Every sheet once, with its three visits and their rows, whichever import replaced it.
    const auto sheets = Rows(
        ws.Open(),
        "SELECT a.CazID, (SELECT Count(*) FROM Pacient_Vizite___SZ v WHERE v.IdPacientFisa = "
        "a.IdPacientFisa), (SELECT Count(*) FROM (Pacient_Vizite___SZ v INNER JOIN "
        "Pacient_Proceduri___SZ p ON v.IdPacientVizita = p.IdPacientVizita) WHERE "
        "v.IdPacientFisa = a.IdPacientFisa AND p.IdProcedura = 500), (SELECT Count(*) FROM "
        "(Pacient_Vizite___SZ v INNER JOIN Pacient_AnalizeLaborator___SZ l ON v.IdPacientVizita "
        "= l.IdPacientVizita) WHERE v.IdPacientFisa = a.IdPacientFisa AND l.IdAnaliza = 500), "
        "(SELECT Count(*) FROM (Pacient_Vizite___SZ v INNER JOIN Pacient_TipServicii___SZ t ON "
        "v.IdPacientVizita = t.IdPacientVizita) WHERE v.IdPacientFisa = a.IdPacientFisa), "
        "(SELECT Count(*) FROM Pacient_DiagnosticeSecundare___SZ d WHERE d.IdPacientFisa = "
        "a.IdPacientFisa AND d.IdDiagnosticSecundar = 501), a.IdMedic, a.IdSectie, a.IdDP2 FROM "
        "Pacient_Fisa___SZ a");
    // A sheet imported twice or lost makes this count differ from 20.
    if (sheets.size() != kSheets)
        problems.push_back(std::to_string(sheets.size()) + " day-case sheets instead of " +
                           std::to_string(kSheets));
    for (const auto& s : sheets) {
        std::string row;
        for (const auto& v : s) row += " " + (v.IsNull() ? std::string("Null") : v.ToString());
        // The space found after position 1 ends the CazID, so only the values after it are
        // compared. A Null prints as "Null" and fails the comparison.
        if (row.substr(row.find(' ', 1)) != " 3 3 3 3 1 500 500 501")
            problems.push_back("sheet not whole:" + row);
    }
    // Counts visits without their sheet, plus procedures without their visit.
    const auto orphans = Rows(
        ws.Open(),
        "SELECT (SELECT Count(*) FROM Pacient_Vizite___SZ v WHERE v.IdPacientFisa NOT IN (SELECT "
        "IdPacientFisa FROM Pacient_Fisa___SZ)) + (SELECT Count(*) FROM Pacient_Proceduri___SZ p "
        "WHERE p.IdPacientVizita NOT IN (SELECT IdPacientVizita FROM Pacient_Vizite___SZ))");
    if (orphans[0][0].ToLong() != 0)
        problems.push_back(orphans[0][0].ToString() + " rows without their sheet or visit");
    return problems;
}

}  // namespace

// Registers the path under "daycase_exchange" with its Prepare, Step and Check.
Path DaycaseExchangePath() {
    return {"daycase_exchange", Prepare, Step, Check};
}

}  // namespace reliability
