// The observation sheet through the library against the same work written directly for
// SQLite (statements prepared once on a plain connection, the layer's functions
// registered, the Jet texts translated once, every value read as its type), in one run,
// both forms alternating:
// - Save of a new sheet with 5 diagnoses, 3 procedures and 2 stays, against the steps the
//   library prescribes (the sheet-number and specialty look-ups of its setters, the two
//   diagnosis checks, the keyed reads of the own rows, the inserts and the three reloads,
//   in one transaction; "ratio") and against a user's save (the number check, the
//   inserts, one commit; "user_ratio");
// - Load of such a sheet with its rows;
// - LoadList of kListed sheets of 100 doctors: the list query's rows read and kept, and
//   the specialty of each doctor looked up once (the library looks it up for each sheet).
// Target: at most 2x (for the save, the median over repetitions).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/direct_list.h"
#include "bench/observation_sheet.h"
#include "bench/support.h"
#include "core/global_bl.h"
#include "inpatient/focg.h"
#include "inpatient/focg_diagnostice.h"
#include "inpatient/focg_proceduri.h"
#include "inpatient/focg_queries.h"
#include "inpatient/focg_transferuri.h"
#include "inpatient/focgs.h"
#include "platform/ado/connection.h"
#include "platform/ado/jet_sql.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/settings.h"
#include "platform/com/thread_state.h"
#include "schema/application_database.h"
#include "schema/workgroup_file.h"

namespace {

using bench_support::Clock;
using bench_support::Exec;
using bench_support::Prepared;
using bench_support::Sqlite;
using bench_support::TempFolder;
namespace q = tarvelin::focg_queries;

// Number of sheets the fixture inserts with a CazID starting '{L'; it replaces %LISTED% in kData,
// and BM_LoadList aborts unless both forms return exactly this many.
constexpr int kListed = 10000;

// Seed rows: one hospital, two sections, 100 doctors whose specialty is 1 + i % 7 (doctor 7 gets
// 1, doctor 8 gets 2), 50 diagnoses, 20 procedures, then the listed sheets. Sheet i gets CazID
// '{L' || i || '}' and doctor 1 + i % 100, so all 100 doctors appear; for example, i = 250 gives
// doctor 51 and diagnosis 1 + 250 % 50 = 1. The text only runs once %LISTED% has been replaced.
constexpr const char* kData = R"(
INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital) VALUES (1, '100', 'Spital');
INSERT INTO Lista_Sectii (CodSectie, DenSectie) VALUES ('1010', 'Interne'), ('1020', 'Chirurgie');
INSERT INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, NumarSectie)
    VALUES (1, 1, '1010', 1), (2, 1, '1020', 2);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)
INSERT INTO Lista_Medici (IdMedic, DenMedic, CodParafa, IdSpecialitate)
    SELECT i, 'Medic ' || i, 'A' || i, 1 + i % 7 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)
INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic)
    SELECT i, 'A' || i, 'Diagnostic ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, CodProcedura, DenProcedura)
    SELECT i, 'P' || i, 'Q' || i, 'Procedura ' || i FROM n;
INSERT INTO Lista_Localitati (CodLocalitateSIRUTA, IdJudet) VALUES (54975, 12);
INSERT INTO Lista_CoduriDRG (IdDRG, CodDRG, IdMDC, MC_COD, VR) VALUES (5, 'D5', 3, 'M', 10000);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %LISTED%)
INSERT INTO Pacient_Fisa (CazID, IdSpital, NFO, DataInternare, IdTipInternare,
    IdSectieInternare, DataExternare, IdTipExternare, IdStareExternare, IdSectieExternare, CNP,
    Nume, IdLocalitate, DataNastere, Sex, GreutateInternare, IdTipCetatenie, IdStatutAsigurat,
    IdMedicCurant, IdDI, IdDP1, IdStareRecord, IdDRG, IdUtilizator)
    SELECT '{L' || i || '}', 1, i, 40000 + i % 300, 1, 1, 40003 + i % 300, 1, 1, 2,
        '1850101125801', 'Nume ' || i, 54975, 30000, -1, 0, 1, 2, 1 + i % 100, 1 + i % 50, 1 + i % 50, 1,
        5, 1 FROM n;
)";

// Builds the files once in a temporary folder; folder is declared before app and workgroup, so it
// is initialised before their paths are taken from it.
struct Fixture {
    TempFolder folder;
    std::string app = folder.File("app.db");
    std::string workgroup = folder.File("system.mdw");
    Fixture() {
        schema::CreateApplicationDatabase(app);
        schema::CreateWorkgroupFile(workgroup);
        sqlite3* db = nullptr;
        // Opened without SQLITE_OPEN_CREATE, so the file must already exist;
        // CreateApplicationDatabase above makes it.
        sqlite3_open_v2(app.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        std::string data = kData;
        // Eight is the length of "%LISTED%", so only the placeholder itself is replaced by the
        // number.
        data.replace(data.find("%LISTED%"), 8, std::to_string(kListed));
        // One explicit transaction makes all the seed inserts a single commit rather than one
        // commit per statement.
        Exec(db, "BEGIN; " + data + " COMMIT;");
        sqlite3_close(db);
    }
};

// A function-local static is built on first use and shared by every benchmark in the run, so
// sheets saved by one benchmark stay in the file for the next ones.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// The direct side's own connection. Registering the layer's functions lets translated Jet texts
// that call them, such as Year, run here. The 15000 ms busy timeout makes it wait for locks held
// by the library's connection rather than fail at once.
struct Plain {
    sqlite3* db = nullptr;
    Plain() {
        sqlite3_open_v2(Shared().app.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        ado::jet_sql::RegisterFunctions(db);
        sqlite3_busy_timeout(db, 15000);
    }
    ~Plain() { sqlite3_close(db); }
};

// The number is narrowed to int32; the numbers used in this file stay well below that limit.
std::shared_ptr<tarvelin::FOCG> NewSheet(int64_t nfo) {
    return bench_support::NewSheet(static_cast<int32_t>(nfo), 45000);
}

// The column list of insertSheet; its VALUES list must match it position for position.
const std::string kSheetColumns =
    "CazID, IdSpital, NFO, DataInternare, IdTipInternare, IdCriteriuInternare, "
    "IdSectieInternare, DataExternare, IdTipExternare, IdStareExternare, IdSectieExternare, CNP, "
    "Nume, Prenume, IdLocalitate, Strada, NrStrada, DataNastere, Sex, GreutateInternare, CNPMama, "
    "NFOMama, IdNivelInstruire, IdOcupatie, IdTipCetatenie, IdCetatenie, IdStatutAsigurat, "
    "IdTipAsigurareCNAS, IdCAS, IdCategorieAsiguratCNAS, IdMedicCurant, SerieBilet, NumarBilet, "
    "IdDI, IdDP1, IdDP2, IdICP, IdMedicOperator, DataICP, IdAccident, IdStareRecord, "
    "IdStareValidare, IdTipFinantareSectie, SelectieExport, Finalizat, ReinternatTransfer, "
    "AvizComisie, IdDRG, CodValiditateDRG, CodValiditateICP, CodValiditateDP1, CodValiditateDP2, "
    "RegulaIncalcata, IdUtilizator";

// The statements of one save, prepared once.
struct DirectSave {
    // Each statement is prepared once here, so a save only binds and steps.
    Prepared nfo, specialty, external, trauma, ownSheet, insertSheet, ownDiag, insertDiag, ownProc,
        insertProc, ownStay, insertStay, diagnoses, procedures, stays;
    // Texts wrapped in Sqlite() are Jet texts translated once; the others are written directly for
    // SQLite. In insertSheet, ?1 is used twice: number 600001 gives CazID '{D600001}' and NFO
    // 600001. The three reloads put a "?" for the sheet id between the library's query text and
    // its order clause.
    explicit DirectSave(sqlite3* db)
        : nfo(db, Sqlite("SELECT a.CazID FROM Pacient_Fisa a Where a.IdSpital=? And "
                         "Year(a.DataInternare)=? And NFO=?")),
          specialty(db, Sqlite("SELECT a.IdSpecialitate FROM Lista_Medici a Where a.IdMedic=?")),
          external(db, Sqlite("Select CauzaExterna From Lista_Diagnostice Where IdDiagnostic=?")),
          trauma(db, Sqlite("Select Traumatism From Lista_Diagnostice Where IdDiagnostic=?")),
          ownSheet(db, "SELECT * FROM Pacient_Fisa WHERE IdPacientFisa=?"),
          insertSheet(db, "INSERT INTO Pacient_Fisa (" + kSheetColumns +
                              ") VALUES ('{D' || ?1 || '}', 1, ?1, 45000, 1, NULL, 1, 45005, 1, "
                              "1, 2, '1850101125801', 'Popescu', NULL, 54975, NULL, NULL, "
                              "45000, -1, 0, NULL, NULL, -1, -1, 1, NULL, 2, NULL, NULL, NULL, "
                              "1, NULL, NULL, 1, 1, NULL, NULL, NULL, NULL, NULL, 1, NULL, "
                              "NULL, 0, 0, 0, 0, NULL, 0, 0, 0, 0, NULL, -1)"),
          ownDiag(db,
                  "SELECT * FROM Pacient_DiagnosticeSecundare WHERE "
                  "IdPacientDiagnosticSecundar=0"),
          insertDiag(db,
                     "INSERT INTO Pacient_DiagnosticeSecundare (IdPacientFisa, "
                     "IdDiagnosticSecundar, Invalid) VALUES (?, ?, 0)"),
          ownProc(db, "SELECT * FROM Pacient_Proceduri WHERE IdPacientProcedura=0"),
          insertProc(db,
                     "INSERT INTO Pacient_Proceduri (IdPacientFisa, IdProcedura, Cantitate, "
                     "Invalid) VALUES (?, ?, 1, 0)"),
          ownStay(db, "SELECT * FROM Pacient_Sectii WHERE IdPacientSectie=0"),
          insertStay(db,
                     "INSERT INTO Pacient_Sectii (IdPacientFisa, IdSectie, DataInternare, "
                     "DataExternare) VALUES (?, ?, 45000, 45002)"),
          diagnoses(db,
                    Sqlite(std::string(q::kDiagnostice) + "?" + std::string(q::kDiagnosticeOrder))),
          procedures(db,
                     Sqlite(std::string(q::kProceduri) + "?" + std::string(q::kProceduriOrder))),
          stays(db,
                Sqlite(std::string(q::kTransferuri) + "?" + std::string(q::kTransferuriOrder))) {}

    // The number check and the specialty look-up run before BEGIN. The diagnosis checks, the keyed
    // reads with key 0 and the inserts run inside the transaction. The three reloads run only
    // after COMMIT.
    void Run(sqlite3* db, int64_t number) {
        nfo.Run({1, 2023, number});
        specialty.Run({1});
        Exec(db, "BEGIN");
        external.Run({1});
        trauma.Run({1});
        ownSheet.Run({0});
        insertSheet.Run({number});
        // The connection's last rowid is the new sheet's id. It must be read right after the sheet
        // insert, before any child insert changes it, because every child row and reload is keyed
        // by it.
        const int64_t id = sqlite3_last_insert_rowid(db);
        // Reads the sheet back by its new id, as the library's read of its own row does.
        ownSheet.Run({id});
        for (int d = 0; d < 5; ++d) {
            ownDiag.Run();
            // Five secondary diagnoses with ids 2 to 6; procedures below use ids 1 to 3 and stays
            // use sections 1 and 2.
            insertDiag.Run({id, 2 + d});
        }
        for (int p = 0; p < 3; ++p) {
            ownProc.Run();
            insertProc.Run({id, 1 + p});
        }
        for (int s = 0; s < 2; ++s) {
            ownStay.Run();
            insertStay.Run({id, 1 + s});
        }
        Exec(db, "COMMIT");
        procedures.Run({id});
        diagnoses.Run({id});
        stays.Run({id});
    }

    // A user's save: the number check, the inserts, one commit.
    void RunUser(sqlite3* db, int64_t number) {
        // Leaves out the specialty look-up, the diagnosis checks, the keyed reads and the reloads,
        // which is the gap that user_ratio measures.
        nfo.Run({1, 2023, number});
        Exec(db, "BEGIN");
        insertSheet.Run({number});
        const int64_t id = sqlite3_last_insert_rowid(db);
        for (int d = 0; d < 5; ++d) insertDiag.Run({id, 2 + d});
        for (int p = 0; p < 3; ++p) insertProc.Run({id, 1 + p});
        for (int s = 0; s < 2; ++s) insertStay.Run({id, 1 + s});
        Exec(db, "COMMIT");
    }
};

// Turns totals into milliseconds per iteration. For example, 0.2 s for the library and 0.1 s
// direct over 200 iterations give 1 ms, 0.5 ms and a ratio of 2. The ratio is 0 when the direct
// time is zero, so it never divides by zero.
void Report(benchmark::State& state, double library, double direct) {
    state.counters["library_ms"] = library * 1000 / static_cast<double>(state.iterations());
    state.counters["direct_ms"] = direct * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = direct > 0 ? library / direct : 0;
}

void BM_SaveNewSheet(benchmark::State& state) {
    // The scope is opened on the fixture's database and workgroup file and lasts for the whole
    // function, covering every library save below.
    bench_support::SharedConnectionScope scope(Shared().app, Shared().workgroup);
    Plain plain;
    DirectSave direct(plain.db);
    // Being static, the counter keeps rising across the five repetitions and their warm-ups (5 ×
    // 220 numbers). The offsets keep the three sides apart: library numbers from 100001, direct
    // from 600001, user from 1100001.
    static int64_t number = 100000;  // new numbers in every repetition
    auto runLayer = [&] { NewSheet(static_cast<int32_t>(number))->Save(); };
    auto runDirect = [&] { direct.Run(plain.db, number + 500000); };
    auto runUser = [&] { direct.RunUser(plain.db, number + 1000000); };
    // A warm database: the first saves grow the files and fill the caches of every side.
    for (int i = 0; i < 20; ++i) {
        ++number;
        runLayer();
        runDirect();
        runUser();
    }
    Clock::duration lib{}, dir{}, user{};
    for (auto _ : state) {
        ++number;
        // Alternate adds each form's time to its own duration; the user's save is then timed
        // separately with the same clock.
        bench_support::Alternate(state.iterations(), runDirect, runLayer, dir, lib);
        const auto start = Clock::now();
        runUser();
        user += Clock::now() - start;
    }
    Report(state, bench_support::Seconds(lib), bench_support::Seconds(dir));
    state.counters["user_ms"] =
        bench_support::Seconds(user) * 1000 / static_cast<double>(state.iterations());
    // Unlike ratio in Report, this division has no guard for a zero user time.
    state.counters["user_ratio"] = bench_support::Seconds(lib) / bench_support::Seconds(user);
}
// Each commit waits for its sync, whose time varies: the median of five runs of 200 saves.
BENCHMARK(BM_SaveNewSheet)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LoadSheet(benchmark::State& state) {
    bench_support::SharedConnectionScope scope(Shared().app, Shared().workgroup);
    // The sheet is saved once through the library, and both forms then load that same row on every
    // iteration.
    auto saved = NewSheet(900000);
    saved->Save();
    const int64_t id = saved->IdPacientFisa();
    Plain plain;
    bench_support::DirectLoad direct(plain.db);
    // A single sheet object is reused, so each library load refills an existing object.
    tarvelin::FOCG sheet;
    auto runLayer = [&] { sheet.Load(static_cast<int32_t>(id)); };
    auto runDirect = [&] { direct.Run(id); };
    Clock::duration directTime{}, through{};
    for (auto _ : state)
        bench_support::Alternate(state.iterations(), runDirect, runLayer, directTime, through);
    // The library time goes first, so ratio is library time over direct time.
    Report(state, bench_support::Seconds(through), bench_support::Seconds(directTime));
}
// No iteration count is set, so the framework chooses how many loads to time.
BENCHMARK(BM_LoadSheet)->Unit(benchmark::kMicrosecond);

void BM_LoadList(benchmark::State& state) {
    bench_support::SharedConnectionScope scope(Shared().app, Shared().workgroup);
    Plain plain;
    // The Jet wildcard * in '{L*' is translated together with the list query. Sheets saved
    // directly have CazID '{D…}' and do not match this filter.
    Prepared list(plain.db, Sqlite(std::string(q::kListSql) + "WHERE a.CazID Like '{L*'"));
    Prepared specialty(plain.db,
                       Sqlite("SELECT a.IdSpecialitate FROM Lista_Medici a Where a.IdMedic=?"));
    // What a user would write: the rows read typed and kept, each doctor's specialty looked
    // up once.
    auto runDirect = [&] {
        // Comparing the size with kListed catches a filter that also picks up rows saved by the
        // earlier benchmarks.
        if (bench_support::DirectList(list, specialty).size() != kListed) std::abort();
    };
    // The probe serves only for its LoadList call, which receives the same Jet clause
    // untranslated.
    tarvelin::FOCG probe;
    auto runLayer = [&] {
        if (probe.LoadList("WHERE a.CazID Like '{L*'")->Count() != kListed) std::abort();
    };
    Clock::duration direct{}, through{};
    for (auto _ : state)
        bench_support::Alternate(state.iterations(), runDirect, runLayer, direct, through);
    Report(state, bench_support::Seconds(through), bench_support::Seconds(direct));
}
// Four fixed iterations, reported in milliseconds, because each one reads kListed sheets on both
// sides.
BENCHMARK(BM_LoadList)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
