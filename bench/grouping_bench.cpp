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
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/temp_folder.h"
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

using bench_support::TempFolder;
using Clock = std::chrono::steady_clock;

constexpr int kSheets = 100000;

void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", message ? message : "sqlite error");
        sqlite3_free(message);
        std::abort();
    }
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::abort();
    }
    return st;
}

std::string Text(sqlite3_stmt* st, int column) {
    const unsigned char* text = sqlite3_column_text(st, column);
    return text ? reinterpret_cast<const char*>(text) : "";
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

constexpr const char* kResults = R"(
ATTACH DATABASE '%APP%' AS app;
INSERT INTO Pacient_Grouper SELECT CazID, 2, 1 + IdPacientFisa % 50, 1, 1, 0, 1,
    1234.5 + IdPacientFisa, 6.5, 2, 14, 'R', IdPacientFisa % 2 FROM app.Pacient_Fisa;
INSERT INTO Pacient_DiagnosticeSecundare SELECT '{K' || IdPacientFisa || '}',
    printf('D%04d', 1 + (IdPacientFisa * 7) % 2000), IdPacientFisa % 3 FROM app.Pacient_Fisa;
INSERT INTO Pacient_Proceduri SELECT '{K' || IdPacientFisa || '}',
    printf('Q%05d', 1 + (IdPacientFisa * 17) % 3000), IdPacientFisa % 2 FROM app.Pacient_Fisa;
)";

std::string Replaced(std::string text, const std::string& mark, const std::string& value) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
        text.replace(at, mark.size(), value);
    return text;
}

struct Fixture {
    TempFolder folder;
    std::string app = folder.File("app.db");
    std::string workgroup = folder.File("system.mdw");
    std::string results = folder.File("results.db");
    Fixture() {
        schema::CreateApplicationDatabase(app);
        schema::CreateWorkgroupFile(workgroup);
        tarvelin::CreateGroupingResultFile(results);
        sqlite3* db = nullptr;
        sqlite3_open_v2(app.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        Exec(db, "BEGIN; " + Replaced(kData, "%SHEETS%", std::to_string(kSheets)) + " COMMIT;");
        sqlite3_close(db);
        sqlite3_open_v2(results.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        Exec(db, Replaced(kResults, "%APP%", app));
        sqlite3_close(db);
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

struct SharedConnectionScope {
    explicit SharedConnectionScope(const Fixture& f) {
        const auto& settings = automation::Settings::Get();
        auto shared = std::make_shared<ado::Connection>();
        shared->Open(tarvelin::OutsideFileConnectionString(f.app, f.workgroup,
                                                           settings.WorkgroupDefaultAccount(),
                                                           settings.WorkgroupDefaultPassword()));
        com::CurrentThreadState().SharedConnection = shared;
    }
    ~SharedConnectionScope() { com::CurrentThreadState().SharedConnection.reset(); }
};

sqlite3* OpenPlain(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 15000);
    Exec(db, "PRAGMA synchronous = FULL");
    return db;
}

template <class Direct, class Layer>
void Alternate(benchmark::IterationCount iteration, Direct& runDirect, Layer& runLayer,
               Clock::duration& direct, Clock::duration& through) {
    auto timed = [](auto& run, Clock::duration& total) {
        const auto start = Clock::now();
        run();
        total += Clock::now() - start;
    };
    if (iteration % 2 == 0) {
        timed(runDirect, direct);
        timed(runLayer, through);
    } else {
        timed(runLayer, through);
        timed(runDirect, direct);
    }
}

void Report(benchmark::State& state, Clock::duration direct, Clock::duration through) {
    state.counters["ratio"] = std::chrono::duration<double>(through).count() /
                              std::chrono::duration<double>(direct).count();
}

// The codes a per-sheet statement answers for the sheet, joined by ",".
std::string Codes(sqlite3_stmt* st, int64_t id) {
    sqlite3_reset(st);
    sqlite3_bind_int64(st, 1, id);
    std::string codes;
    for (bool first = true; sqlite3_step(st) == SQLITE_ROW; first = false)
        codes += (first ? "" : ",") + Text(st, 0);
    return codes;
}

void BM_GroupingFileRatio(benchmark::State& state) {
    Fixture& f = Shared();
    SharedConnectionScope shared(f);
    const std::string layerFile = f.folder.File("layer.txt");
    const std::string directFile = f.folder.File("direct.txt");
    auto runDirect = [&] {
        sqlite3* db = OpenPlain(f.app);
        sqlite3_stmt* list = Prepare(
            db,
            "SELECT f.IdPacientFisa, f.CazID, f.NFO, d.CodDiagnostic, p.CodProcedura2011, "
            "f.DataNastere, f.DataInternare, f.DataExternare, f.GreutateInternare, "
            "f.IdTipExternare, f.Sex FROM Pacient_Fisa f JOIN Lista_Diagnostice d ON "
            "f.IdDP1 = d.IdDiagnostic LEFT JOIN Lista_Proceduri p ON p.IdProcedura = f.IdICP "
            "WHERE f.DataExternare >= ? AND f.DataExternare <= ? ORDER BY f.IdPacientFisa");
        sqlite3_stmt* ds = Prepare(
            db,
            "SELECT d.CodDiagnostic FROM Lista_Diagnostice d JOIN Pacient_DiagnosticeSecundare "
            "s ON d.IdDiagnostic = s.IdDiagnosticSecundar WHERE s.IdPacientFisa = ? ORDER BY "
            "s.IdPacientDiagnosticSecundar");
        sqlite3_stmt* ps =
            Prepare(db,
                    "SELECT l.CodProcedura2011 FROM Lista_Proceduri l JOIN Pacient_Proceduri p ON "
                    "l.IdProcedura = p.IdProcedura WHERE p.IdPacientFisa = ? ORDER BY "
                    "p.IdPacientProcedura");
        sqlite3_bind_double(list, 1, 39814);
        sqlite3_bind_double(list, 2, 40543 + 1439.0 / 1440);
        FILE* out = std::fopen(directFile.c_str(), "wb");
        while (sqlite3_step(list) == SQLITE_ROW) {
            const int64_t id = sqlite3_column_int64(list, 0);
            std::string line = std::to_string(id) + "#" + Text(list, 3) + "#" + Codes(ds, id) +
                               "#" + Text(list, 4) + "#" + Codes(ps, id);
            for (int column : {5, 6, 7, 8, 9, 10, 1, 2}) line += "#" + Text(list, column);
            line += "\r\n";
            std::fwrite(line.data(), 1, line.size(), out);
        }
        std::fclose(out);
        for (sqlite3_stmt* st : {list, ds, ps}) sqlite3_finalize(st);
        sqlite3_close(db);
    };
    auto runLayer = [&] {
        tarvelin::Export e;
        e.Fisier(layerFile);
        e.Data1({39814});  // 1 January 2009
        e.Data2({40543});  // 31 December 2010
        benchmark::DoNotOptimize(e.ExecutaExportGrupare());
    };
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
    SharedConnectionScope shared(f);
    const auto& settings = automation::Settings::Get();
    auto runDirect = [&] {
        sqlite3* db = OpenPlain(f.app);
        sqlite3_stmt* attach = Prepare(db, "ATTACH DATABASE ? AS r");
        sqlite3_bind_text(attach, 1, f.results.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(attach);
        sqlite3_finalize(attach);
        // The returned rows, read whole as the library reads them.
        std::unordered_map<std::string, std::vector<Returned>> diagnoses, procedures;
        for (auto [table, rows] : {std::pair{"r.Pacient_DiagnosticeSecundare", &diagnoses},
                                   std::pair{"r.Pacient_Proceduri", &procedures}}) {
            sqlite3_stmt* st = Prepare(db, (std::string("SELECT * FROM ") + table).c_str());
            while (sqlite3_step(st) == SQLITE_ROW)
                (*rows)[Text(st, 0)].push_back({Text(st, 1), sqlite3_column_int64(st, 2)});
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
            const std::string key = Text(results, 0);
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
        import.Fisier(f.results);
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
