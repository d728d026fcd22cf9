// Take-over: step n makes an earlier-version database holding the sheets of step n
// (inpatient "{n-i}" and day-case "{Zn-i}", NFO n) and, again, those of step n-1 (NFO n,
// so that they replace the ones step n-1 took over), then takes it over (hospitals,
// wards and doctors, then the inpatient pass, then the day-case pass, each committed on
// its own). After a kill every sheet has exactly its rows; the sheets of an acknowledged
// step are there, in their latest acknowledged version; an uncertain step's pass is
// wholly there or wholly absent.
#include <filesystem>
#include <map>

#include "exchange/daycase/import_dravel.h"
#include "exchange/daycase/import_dravel_test_fixture.h"
#include "reliability/path.h"

namespace reliability {

namespace {

constexpr int kSheets = 15;  // of each kind per step

std::string Inpatient(int64_t step, int i) {
    return "{" + std::to_string(step) + "-" + std::to_string(i) + "}";
}
std::string DayCase(int64_t step, int i) {
    return "{Z" + std::to_string(step) + "-" + std::to_string(i) + "}";
}

void Step(const Workspace& ws, int64_t n) {
    const std::string file = ws.File("earlier-" + std::to_string(n) + ".db");
    std::filesystem::remove(file);  // a kill may have left it half-filled
    {
        takeover_test::EarlierDatabase earlier(file);
        int id = 0;
        earlier.Exec("BEGIN");
        for (int64_t step : {n - 1, n}) {
            if (step < 0) continue;
            for (int i = 1; i <= kSheets; ++i) {
                ++id;
                earlier.AddInpatientSheet(id, Inpatient(step, i));
                earlier.AddDayCaseSheet(id, DayCase(step, i), 40000);
            }
        }
        earlier.Exec("UPDATE Pacient_Fisa SET NFO=" + std::to_string(n));
        earlier.Exec("UPDATE Pacient_Fisa___SZ SET NFO=" + std::to_string(n));
        earlier.Exec("COMMIT");
    }
    tarvelin::ImportDravel import;
    import.Fisier(file);
    import.MyFisierMdwAccess(ws.Workgroup());
    import.ExecutaImport(true, true);
}

// Checks one sheet kind: `rows` counts each sheet's rows, which must be `whole`.
void CheckSheets(const std::string& kind,
                 const std::map<std::string, std::pair<int64_t, int64_t>>& found,
                 const Progress& progress, const std::function<std::string(int64_t, int)>& name,
                 std::vector<std::string>& problems) {
    const auto begun = [&](int64_t n) {
        return progress.done.count(n) || progress.uncertain.count(n);
    };
    for (int64_t m = 0; m < progress.next; ++m) {
        int present = 0;
        for (int i = 1; i <= kSheets; ++i) {
            auto it = found.find(name(m, i));
            if (it == found.end()) continue;
            ++present;
            const int64_t nfo = it->second.first;
            if (nfo != m && nfo != m + 1)
                problems.push_back(kind + " " + name(m, i) + " has the version of step " +
                                   std::to_string(nfo));
            else if (nfo == m + 1 && !begun(m + 1))
                problems.push_back(kind + " " + name(m, i) + " replaced by a step never begun");
            else if (nfo == m && progress.done.count(m + 1))
                problems.push_back(kind + " " + name(m, i) + " lost an acknowledged replacement");
        }
        if (progress.done.count(m) && present != kSheets)
            problems.push_back(kind + " of acknowledged step " + std::to_string(m) + ": " +
                               std::to_string(present) + " sheets");
        else if (present != 0 && present != kSheets)
            problems.push_back(kind + " of step " + std::to_string(m) +
                               " half there: " + std::to_string(present) + " sheets");
        else if (present != 0 && !begun(m))
            problems.push_back(kind + " of step " + std::to_string(m) + " never begun");
    }
}

std::vector<std::string> Check(const Workspace& ws, const Progress& progress) {
    // The earlier databases are the path's own input, which a kill may leave half-made
    // with its journal: the step in flight makes its file again.
    for (const auto& entry : std::filesystem::directory_iterator(ws.Folder()))
        if (entry.path().filename().string().rfind("earlier-", 0) == 0)
            std::filesystem::remove(entry.path());
    std::vector<std::string> problems;
    auto c = ws.Open();
    // Each sheet: its version and whether its rows are exactly one of each kind.
    std::map<std::string, std::pair<int64_t, int64_t>> inpatient, dayCase;
    for (const auto& row :
         Rows(c,
              "SELECT f.CazID, f.NFO, (SELECT Count(*) FROM Pacient_Proceduri p WHERE "
              "p.IdPacientFisa=f.IdPacientFisa) & '/' & (SELECT Count(*) FROM "
              "Pacient_DiagnosticeSecundare d WHERE d.IdPacientFisa=f.IdPacientFisa) & '/' & "
              "(SELECT Count(*) FROM Pacient_Sectii s WHERE s.IdPacientFisa=f.IdPacientFisa) "
              "FROM Pacient_Fisa f")) {
        inpatient[row[0].ToString()] = {row[1].ToLong(), 0};
        if (row[2].ToString() != "1/1/1")
            problems.push_back(row[0].ToString() + " has rows " + row[2].ToString());
    }
    for (const auto& row :
         Rows(c,
              "SELECT f.CazID, f.NFO, (SELECT Count(*) FROM Pacient_Vizite___SZ v WHERE "
              "v.IdPacientFisa=f.IdPacientFisa) & '/' & (SELECT Count(*) FROM "
              "Pacient_DiagnosticeSecundare___SZ d WHERE d.IdPacientFisa=f.IdPacientFisa) & '/' & "
              "(SELECT Count(*) FROM Pacient_Vizite___SZ v INNER JOIN Pacient_Proceduri___SZ p ON "
              "p.IdPacientVizita=v.IdPacientVizita WHERE v.IdPacientFisa=f.IdPacientFisa) & '/' & "
              "(SELECT Count(*) FROM Pacient_Vizite___SZ v INNER JOIN "
              "Pacient_AnalizeLaborator___SZ a ON a.IdPacientVizita=v.IdPacientVizita WHERE "
              "v.IdPacientFisa=f.IdPacientFisa) & '/' & (SELECT Count(*) FROM Pacient_Vizite___SZ "
              "v INNER JOIN Pacient_TipServicii___SZ t ON t.IdPacientVizita=v.IdPacientVizita "
              "WHERE v.IdPacientFisa=f.IdPacientFisa) FROM Pacient_Fisa___SZ f")) {
        dayCase[row[0].ToString()] = {row[1].ToLong(), 0};
        if (row[2].ToString() != "1/1/1/1/1")
            problems.push_back(row[0].ToString() + " has rows " + row[2].ToString());
    }
    // Rows whose sheet or visit is gone.
    for (const char* sql :
         {"SELECT Count(*) FROM Pacient_Proceduri p WHERE NOT EXISTS (SELECT 1 FROM "
          "Pacient_Fisa f WHERE f.IdPacientFisa=p.IdPacientFisa)",
          "SELECT Count(*) FROM Pacient_Vizite___SZ v WHERE NOT EXISTS (SELECT 1 FROM "
          "Pacient_Fisa___SZ f WHERE f.IdPacientFisa=v.IdPacientFisa)",
          "SELECT Count(*) FROM Pacient_Proceduri___SZ p WHERE NOT EXISTS (SELECT 1 FROM "
          "Pacient_Vizite___SZ v WHERE v.IdPacientVizita=p.IdPacientVizita)"}) {
        const auto orphans = Rows(c, sql);
        if (orphans[0][0].ToLong() != 0) problems.push_back("orphan rows: " + std::string(sql));
    }
    CheckSheets("inpatient", inpatient, progress, Inpatient, problems);
    CheckSheets("day-case", dayCase, progress, DayCase, problems);
    return problems;
}

}  // namespace

Path TakeOverPath() {
    return {"takeover", nullptr, Step, Check};
}

}  // namespace reliability
