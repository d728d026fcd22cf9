// The grouping exchange over kSheets inpatient sheets (each with two secondary diagnoses
// and two procedures), through the library against the same statements prepared once in
// plain SQLite with the identifiers bound, in one run (which side runs first alternates):
// - the grouping text file: Export::ExecutaExportGrupare against the list query and the
//   two per-sheet queries, each line written to a file. Target: at most 2x.
// - the import of kSheets results (one returned diagnosis and one procedure each):
//   Import::ExecutaImport against the same per-case transaction, sheet update, code
//   look-ups and row updates, the result tables read whole first. Target: at most 3x.
// Counter "ratio" is library time / direct time. The commits of the import sync the
// database: run with TMPDIR on a memory file system (/dev/shm) to compare the work of the
// two sides rather than the disk's.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/grouping_file.h"
#include "bench/support.h"
#include "core/outside_file_connection_string.h"
#include "exchange/inpatient/export.h"
#include "exchange/inpatient/grouping_result_file.h"
#include "exchange/inpatient/import.h"
#include "platform/ado/connection.h"
#include "platform/automation/settings.h"
#include "platform/com/thread_state.h"
#include "schema/application_database.h"
#include "schema/workgroup_file.h"

namespace {

using bench_support::Alternate;
using bench_support::Clock;
using bench_support::ColumnText;
using bench_support::DirectGroupingFile;
using bench_support::Exec;
using bench_support::LibraryGroupingFile;
using bench_support::Replaced;
using bench_support::SharedConnectionScope;
using bench_support::TempFolder;

constexpr int kSheets = 100000;

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::abort();
    }
    return st;
}

// 2,000 diagnoses, 3,000 procedures (both codes), the sheets discharged in 2009 with
// their rows; the result file names every sheet's case, its first diagnosis and procedure.
constexpr const char* kData = R"(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic)
    SELECT i, printf('D%04d', i), 'Diagnostic ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, CodProcedura, DenProcedura)
    SELECT i, printf('P%05d', i), printf('Q%05d', i), 'Procedura ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %SHEETS%)
INSERT INTO Pacient_Fisa (IdPacientFisa, CazID, IdSpital, NFO, DataNastere, DataInternare,
    DataExternare, IdDP1, IdICP, GreutateInternare, IdTipExternare, Sex)
    SELECT i, '{K' || i || '}', 1, i, 39814 - (i * 37) % 36500, 39814 + i % 350 + 0.25,
        39814 + i % 350 + i % 9 + 0.5, 1 + i % 2000,
        CASE WHEN i % 5 = 0 THEN NULL ELSE 1 + i % 3000 END,
        CASE WHEN i % 3 = 0 THEN 3000 ELSE NULL END, 1 + i % 5, -(i % 2) FROM n;
INSERT INTO Pacient_DiagnosticeSecundare (IdPacientFisa, IdDiagnosticSecundar)
    SELECT IdPacientFisa, 1 + (IdPacientFisa * 7) % 2000 FROM Pacient_Fisa
    UNION ALL SELECT IdPacientFisa, 1 + (IdPacientFisa * 7 + 1) % 2000 FROM Pacient_Fisa;
INSERT INTO Pacient_Proceduri (IdPacientFisa, IdProcedura, Cantitate)
    SELECT IdPacientFisa, 1 + (IdPacientFisa * 17) % 3000, 1 FROM Pacient_Fisa
    UNION ALL SELECT IdPacientFisa, 1 + (IdPacientFisa * 17 + 1) % 3000, 1 FROM Pacient_Fisa;
)";

// Two result sets (%SHIFT% 0 and 1) whose every value differs, so that a run that
// follows the other set's writes every column and flag again.
constexpr const char* kResults = R"(
ATTACH DATABASE '%APP%' AS app;
INSERT INTO Pacient_Grouper SELECT CazID, 2 + %SHIFT%, 1 + (IdPacientFisa + %SHIFT%) % 50, 1,
    1 - %SHIFT%, %SHIFT%, 1 - %SHIFT%, 1234.5 + IdPacientFisa + %SHIFT%, 6.5 + %SHIFT%,
    2 + %SHIFT%, 14 + %SHIFT%, 'R' || %SHIFT%, (IdPacientFisa + %SHIFT%) % 2 FROM app.Pacient_Fisa;
INSERT INTO Pacient_DiagnosticeSecundare SELECT '{K' || IdPacientFisa || '}',
    printf('D%04d', 1 + (IdPacientFisa * 7) % 2000), (IdPacientFisa + %SHIFT%) % 2
    FROM app.Pacient_Fisa;
INSERT INTO Pacient_Proceduri SELECT '{K' || IdPacientFisa || '}',
    printf('Q%05d', 1 + (IdPacientFisa * 17) % 3000), (IdPacientFisa + %SHIFT%) % 2
    FROM app.Pacient_Fisa;
)";

struct Fixture {
    TempFolder folder;
    std::string app = folder.File("app.db");
    std::string workgroup = folder.File("system.mdw");
    std::string results[2] = {folder.File("results0.db"), folder.File("results1.db")};
    // The imports' own copies of the sheets: each side writes into its own.
    std::string directApp = folder.File("direct.db");
    std::string layerApp = folder.File("layer.db");
    Fixture() {
        schema::CreateApplicationDatabase(app);
        schema::CreateWorkgroupFile(workgroup);
        sqlite3* db = nullptr;
        sqlite3_open_v2(app.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        Exec(db, "BEGIN; " + Replaced(kData, "%SHEETS%", std::to_string(kSheets)) + " COMMIT;");
        sqlite3_close(db);
        for (int shift = 0; shift < 2; ++shift) {
            tarvelin::CreateGroupingResultFile(results[shift]);
            sqlite3_open_v2(results[shift].c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
            Exec(db, Replaced(Replaced(kResults, "%APP%", app), "%SHIFT%", std::to_string(shift)));
            sqlite3_close(db);
        }
        for (const std::string& copy : {directApp, layerApp}) std::filesystem::copy_file(app, copy);
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

sqlite3* OpenPlain(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 15000);
    Exec(db, "PRAGMA synchronous = FULL");
    return db;
}

void Report(benchmark::State& state, Clock::duration direct, Clock::duration through) {
    state.counters["ratio"] = std::chrono::duration<double>(through).count() /
                              std::chrono::duration<double>(direct).count();
}

void BM_GroupingFileRatio(benchmark::State& state) {
    Fixture& f = Shared();
    SharedConnectionScope shared(f.app, f.workgroup);
    const std::string layerFile = f.folder.File("layer.txt");
    const std::string directFile = f.folder.File("direct.txt");
    auto runDirect = [&] { DirectGroupingFile(f.app, directFile, 39814, 40543); };
    auto runLayer = [&] { LibraryGroupingFile(layerFile, 39814, 40543); };
    Clock::duration direct{}, through{};
    for (auto _ : state) Alternate(state.iterations(), runDirect, runLayer, direct, through);
    Report(state, direct, through);
}
BENCHMARK(BM_GroupingFileRatio)->Unit(benchmark::kSecond)->Iterations(2);

struct Returned {
    std::string code;
    int64_t validity;
};

void BM_GroupingImportRatio(benchmark::State& state) {
    Fixture& f = Shared();
    SharedConnectionScope shared(f.layerApp, f.workgroup);
    const auto& settings = automation::Settings::Get();
    // Each side imports the other result set than its last run did.
    int directRuns = 0, layerRuns = 0;
    auto runDirect = [&] {
        sqlite3* db = OpenPlain(f.directApp);
        sqlite3_stmt* attach = Prepare(db, "ATTACH DATABASE ? AS r");
        sqlite3_bind_text(attach, 1, f.results[directRuns++ % 2].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(attach);
        sqlite3_finalize(attach);
        // The returned rows, read whole as the library reads them.
        std::unordered_map<std::string, std::vector<Returned>> diagnoses, procedures;
        for (auto [table, rows] : {std::pair{"r.Pacient_DiagnosticeSecundare", &diagnoses},
                                   std::pair{"r.Pacient_Proceduri", &procedures}}) {
            sqlite3_stmt* st = Prepare(db, (std::string("SELECT * FROM ") + table).c_str());
            while (sqlite3_step(st) == SQLITE_ROW)
                (*rows)[ColumnText(st, 0)].push_back(
                    {ColumnText(st, 1), sqlite3_column_int64(st, 2)});
            sqlite3_finalize(st);
        }
        sqlite3_stmt* results = Prepare(db, "SELECT * FROM r.Pacient_Grouper");
        sqlite3_stmt* sheet = Prepare(db, "SELECT IdPacientFisa FROM Pacient_Fisa WHERE CazID = ?");
        sqlite3_stmt* update = Prepare(
            db,
            "UPDATE Pacient_Fisa SET IdStareValidare = ?, IdDRG = ?, CodValiditateDRG = ?, "
            "CodValiditateICP = -(? <> 0), CodValiditateDP1 = -(? <> 0), CodValiditateDP2 = "
            "-(? <> 0), VR = CAST(round(? * 10000) AS INTEGER), DMS = ?, LI = ?, LS = ?, "
            "RegulaIncalcata = ?, ReinternatTransfer = -(? <> 0) WHERE IdPacientFisa = ?");
        sqlite3_stmt* diagnosis =
            Prepare(db, "SELECT IdDiagnostic FROM Lista_Diagnostice WHERE CodDiagnostic = ?");
        sqlite3_stmt* procedure =
            Prepare(db, "SELECT IdProcedura FROM Lista_Proceduri WHERE CodProcedura = ?");
        sqlite3_stmt* diagnosisFlag =
            Prepare(db,
                    "UPDATE Pacient_DiagnosticeSecundare SET Invalid = -(? <> 0) WHERE "
                    "IdPacientFisa = ? AND IdDiagnosticSecundar = ?");
        sqlite3_stmt* procedureFlag = Prepare(db,
                                              "UPDATE Pacient_Proceduri SET Invalid = -(? <> 0) "
                                              "WHERE IdPacientFisa = ? AND IdProcedura = ?");
        auto flags = [&](const std::vector<Returned>& rows, sqlite3_stmt* lookup,
                         sqlite3_stmt* write, int64_t id) {
            for (const Returned& r : rows) {
                sqlite3_reset(lookup);
                sqlite3_bind_text(lookup, 1, r.code.c_str(), -1, SQLITE_TRANSIENT);
                const int64_t code =
                    sqlite3_step(lookup) == SQLITE_ROW ? sqlite3_column_int64(lookup, 0) : 0;
                sqlite3_reset(write);
                sqlite3_bind_int64(write, 1, r.validity);
                sqlite3_bind_int64(write, 2, id);
                sqlite3_bind_int64(write, 3, code);
                sqlite3_step(write);
            }
        };
        while (sqlite3_step(results) == SQLITE_ROW) {
            const std::string key = ColumnText(results, 0);
            Exec(db, "BEGIN");
            sqlite3_reset(sheet);
            sqlite3_bind_text(sheet, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(sheet) == SQLITE_ROW) {
                const int64_t id = sqlite3_column_int64(sheet, 0);
                sqlite3_reset(update);
                for (int i = 1; i <= 12; ++i)
                    sqlite3_bind_value(update, i, sqlite3_column_value(results, i));
                sqlite3_bind_int64(update, 13, id);
                sqlite3_step(update);
                flags(diagnoses[key], diagnosis, diagnosisFlag, id);
                flags(procedures[key], procedure, procedureFlag, id);
            }
            Exec(db, "COMMIT");
        }
        for (sqlite3_stmt* st :
             {results, sheet, update, diagnosis, procedure, diagnosisFlag, procedureFlag})
            sqlite3_finalize(st);
        sqlite3_close(db);
    };
    auto runLayer = [&] {
        tarvelin::Import import;
        import.Fisier(f.results[layerRuns++ % 2]);
        import.MyFisierMdwAccess(f.workgroup);
        import.User(settings.WorkgroupDefaultAccount());
        import.Parola(settings.WorkgroupDefaultPassword());
        int32_t failed = 0;
        import.EroareImport.Subscribe([&](const std::string&, const std::string&) { ++failed; });
    benchmark::DoNotOptimize(import.ExecutaImport());
    if (failed) std::fprintf(stderr, "%d cases failed\n", failed);
};
Clock::duration direct{}, through{};
for (auto _ : state) Alternate(state.iterations(), runDirect, runLayer, direct, through);
Report(state, direct, through);
}
BENCHMARK(BM_GroupingImportRatio)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace
