// The day-case sheet through the library against the same statements prepared once on a
// plain SQLite connection (the layer's functions registered, the Jet texts translated
// once), in one run, both forms alternating: Save of a new sheet with 3 visits, each with
// 4 procedures, 4 analyses and 4 services, and 3 secondary diagnoses: the sheet-number
// and specialty look-ups of its setters, the two main-diagnosis checks, the keyed reads of
// the own rows, the inserts in one transaction, then the reloads of the visits (each with
// its three lists) and of the diagnoses.
// Target: at most 2x (counter "ratio").
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

#include "bench/support.h"
#include "core/global_bl.h"
#include "daycase/fsz.h"
#include "daycase/fsz_analize.h"
#include "daycase/fsz_diagnostice.h"
#include "daycase/fsz_proceduri.h"
#include "daycase/fsz_servicii.h"
#include "daycase/fsz_vizite.h"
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
using bench_support::SharedConnectionScope;
using bench_support::TempFolder;

// Sizes of the saved sheet, used by both NewSheet and DirectSave::Run, so each save writes 1
// sheet, 3 visits, 3 × 4 × 3 = 36 list rows and 3 secondary diagnoses, and the reload reads 1 + 3
// × 3 + 1 = 11 lists.
constexpr int kVisits = 3;
constexpr int kPerList = 4;
constexpr int kDiagnoses = 3;

// Reference rows that every id of the new sheet points at: doctor 1, diagnoses 1–50, procedures,
// analyses and services 1–20, locality 54975. The reloads use inner joins, so a list row whose id
// had no match here would drop out of the read.
constexpr const char* kData = R"(
INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital) VALUES (1, '100', 'Spital');
INSERT INTO Lista_Sectii (CodSectie, DenSectie) VALUES ('1010', 'Interne');
INSERT INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, NumarSectie)
    VALUES (1, 1, '1010', 1);
INSERT INTO Lista_Medici (IdMedic, DenMedic, CodParafa, IdSpecialitate) VALUES (1, 'Pop', 'A1', 7);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)
INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic)
    SELECT i, 'A' || i, 'Diagnostic ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, CodProcedura, DenProcedura)
    SELECT i, 'P' || i, 'Q' || i, 'Procedura ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
INSERT INTO Lista_Analize (IdAnaliza, CodAnaliza, DenAnaliza)
    SELECT i, 'L' || i, 'Analiza ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
INSERT INTO Lista_TipServicii (IdTipServiciu, DenTipServiciu)
    SELECT i, 'Serviciu ' || i FROM n;
INSERT INTO Lista_Localitati (CodLocalitateSIRUTA, IdJudet) VALUES (54975, 12);
)";

// Members are initialized in declaration order, so folder must stay above app and workgroup, whose
// initializers call folder.File.
struct Fixture {
    TempFolder folder;
    std::string app = folder.File("app.db");
    std::string workgroup = folder.File("system.mdw");
    Fixture() {
        schema::CreateApplicationDatabase(app);
        schema::CreateWorkgroupFile(workgroup);
        sqlite3* db = nullptr;
        // No SQLITE_OPEN_CREATE flag, so this open needs the file that CreateApplicationDatabase
        // made just before.
        sqlite3_open_v2(app.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // The BEGIN and COMMIT put the whole seed script in one transaction.
        Exec(db, std::string("BEGIN; ") + kData + " COMMIT;");
        sqlite3_close(db);
    }
};

// Built on the first call and shared by every later call, by both benchmark sides and by Plain.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// The SQLite text of a Jet statement, as the layer runs it.
std::string Sqlite(const std::string& jet) {
    // Only DirectSave's constructor calls this, so each Jet text is translated once per benchmark
    // run, outside the timed loop.
    return ado::jet_sql::Translate(jet)->sql;
}

// The direct side's own connection to the same file the library saves into. It has the layer's
// functions registered so that the translated texts prepare. The busy timeout makes a write that
// meets the other connection's lock wait up to 15 s instead of failing with SQLITE_BUSY.
struct Plain {
    sqlite3* db = nullptr;
    Plain() {
        sqlite3_open_v2(Shared().app.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        ado::jet_sql::RegisterFunctions(db);
        sqlite3_busy_timeout(db, 15000);
    }
    // Closes the connection. In BM_SaveNewSheet, plain is declared before direct, so DirectSave's
    // statements are destroyed before this close runs.
    ~Plain() { sqlite3_close(db); }
};

// Builds the sheet with the same values that insertSheet writes as literals, so both sides store
// equal rows. Visit v gets the date 45000 + v and the key ":1" to ":3". Each of its lists gets
// keys ":1" to ":4", pointing at ids 1 to 4.
std::shared_ptr<tarvelin::FSZ> NewSheet(int32_t nfo) {
    auto s = std::make_shared<tarvelin::FSZ>();
    s->IdSpital(1);
    s->IdSectie(1);
    s->IdTipServiciu(1);
    s->NFO(nfo);
    s->DataDeschidereFisa(automation::OleDate{45000});
    s->DataInchidereFisa(automation::OleDate{45010});
    s->CNP("1850101125801");
    s->Nume("Popescu");
    s->IdLocalitate(54975);
    s->IdTipCetatenie(1);
    s->IdStatutAsigurat(2);
    s->IdMedicCurant(1);
    s->IdDP1(1);
    s->IdStareRecord(1);
    for (int v = 0; v < kVisits; ++v) {
        const std::string key = ":" + std::to_string(v + 1);
        // For v = 0 this gives the key ":1" and the date 45000, matching insertVisit's bound 45000
        // + v.
        auto visit = s->FSZ_Vizite()->Add(0, 0, automation::OleDate{45000.0 + v}, "Control", key);
        for (int r = 0; r < kPerList; ++r) {
            const std::string row = ":" + std::to_string(r + 1);
            visit->FSZ_Proceduri()->Add(0, 0, 1 + r, 1, row);
            visit->FSZ_Analize()->Add(0, 0, 1 + r, 1, row);
            visit->FSZ_Servicii()->Add(0, 0, 1 + r, row);
        }
    }
    // Secondary diagnoses 2, 3 and 4, all within the 50 seeded ones.
    for (int d = 0; d < kDiagnoses; ++d)
        s->FSZ_Diagnostice()->Add(0, 0, 2 + d, ":" + std::to_string(d + 1));
    return s;
}

// The 31 columns that insertSheet fills, in the order of its VALUES list. A column added here
// needs a value at the same position there, or the insert won't prepare.
const std::string kSheetColumns =
    "CazID, IdSpital, IdSectie, IdTipFinantare, IdAccident, DataDeschidereFisa, "
    "DataInchidereFisa, NFO, CNP, Nume, Prenume, IdLocalitate, Strada, NrStrada, DataNastere, "
    "Sex, IdNivelInstruire, IdOcupatie, IdTipCetatenie, IdCetatenie, IdStatutAsigurat, "
    "IdTipAsigurareCNAS, IdCAS, IdCategorieAsiguratCNAS, IdMedic, IdDP1, IdDP2, IdStareRecord, "
    "SelectieExport, Finalizat, IdUtilizator";

// The statements of one save, prepared once.
struct DirectSave {
    // Initialized in this declaration order, each prepared once on the connection passed to the
    // constructor. The own* statements that have their key written as 0 take no parameter, which
    // is why Run calls them with no arguments.
    Prepared nfo, specialty, external, trauma, ownSheet, insertSheet, ownVisit, insertVisit,
        ownProc, insertProc, ownAnalysis, insertAnalysis, ownService, insertService, ownDiag,
        insertDiag, visits, procedures, analyses, services, diagnoses;
    // The look-ups and the reloads are Jet texts passed through Sqlite. The own reads and the
    // inserts are written in SQLite already. In insertSheet, ?1 appears twice, so one bound number
    // fills both CazID and NFO: 600001 gives '{D600001}' and NFO 600001.
    explicit DirectSave(sqlite3* db)
        : nfo(db, Sqlite("SELECT a.CazID FROM Pacient_Fisa___SZ a Where a.IdSpital=? And "
                         "Year(a.DataDeschidereFisa)=? And NFO=?")),
          specialty(db, Sqlite("SELECT a.IdSpecialitate FROM Lista_Medici a Where a.IdMedic=?")),
          external(db, Sqlite("Select CauzaExterna From Lista_Diagnostice Where IdDiagnostic=?")),
          trauma(db, Sqlite("Select Traumatism From Lista_Diagnostice Where IdDiagnostic=?")),
          ownSheet(db, "SELECT * FROM Pacient_Fisa___SZ WHERE IdPacientFisa=?"),
          insertSheet(db, "INSERT INTO Pacient_Fisa___SZ (" + kSheetColumns +
                              ") VALUES ('{D' || ?1 || '}', 1, 1, 1, NULL, 45000, 45010, ?1, "
                              "'1850101125801', 'Popescu', NULL, 54975, NULL, NULL, 31048, -1, "
                              "-1, -1, 1, NULL, 2, NULL, NULL, NULL, 1, 1, NULL, 1, 0, 0, -1)"),
          ownVisit(db, "SELECT * FROM Pacient_Vizite___SZ WHERE IdPacientVizita=0"),
          insertVisit(db,
                      "INSERT INTO Pacient_Vizite___SZ (IdPacientFisa, DataVizita, Descriere) "
                      "VALUES (?, ?, 'Control')"),
          ownProc(db, "SELECT * FROM Pacient_Proceduri___SZ WHERE IdPacientProcedura=0"),
          insertProc(db,
                     "INSERT INTO Pacient_Proceduri___SZ (IdPacientVizita, IdProcedura, "
                     "Cantitate) VALUES (?, ?, 1)"),
          ownAnalysis(db, "SELECT * FROM Pacient_AnalizeLaborator___SZ WHERE IdPacientAnaliza=0"),
          insertAnalysis(db,
                         "INSERT INTO Pacient_AnalizeLaborator___SZ (IdPacientVizita, "
                         "IdAnaliza, Cantitate) VALUES (?, ?, 1)"),
          ownService(db, "SELECT * FROM Pacient_TipServicii___SZ WHERE IdPacientTipServiciu=0"),
          insertService(db,
                        "INSERT INTO Pacient_TipServicii___SZ (IdPacientVizita, IdTipServiciu) "
                        "VALUES (?, ?)"),
          ownDiag(db,
                  "SELECT * FROM Pacient_DiagnosticeSecundare___SZ WHERE "
                  "IdPacientDiagnosticSecundar=0"),
          insertDiag(db,
                     "INSERT INTO Pacient_DiagnosticeSecundare___SZ (IdPacientFisa, "
                     "IdDiagnosticSecundar) VALUES (?, ?)"),
          visits(db, Sqlite("SELECT a.IdPacientVizita, a.IdPacientFisa, a.DataVizita, "
                            "a.Descriere FROM Pacient_Vizite___SZ a WHERE a.IdPacientFisa=? "
                            "Order By a.IdPacientVizita")),
          procedures(db, Sqlite("SELECT b.IdPacientProcedura, b.IdPacientVizita, b.IdProcedura, "
                                " a.CodProcedura2011 + ' -- ' + a.CodProcedura + ' -- ' + "
                                "a.DenProcedura As DenProcedura, b.Cantitate FROM "
                                "Lista_Proceduri AS a INNER JOIN Pacient_Proceduri___SZ AS b ON "
                                "a.IdProcedura = b.IdProcedura WHERE b.IdPacientVizita=? Order "
                                "By b.IdPacientProcedura")),
          analyses(db, Sqlite("SELECT b.IdPacientAnaliza, b.IdPacientVizita, b.IdAnaliza,  "
                              "a.CodAnaliza + ' -- ' + a.DenAnaliza As DenAnaliza, b.Cantitate "
                              "FROM Lista_Analize AS a INNER JOIN Pacient_AnalizeLaborator___SZ "
                              "AS b ON a.IdAnaliza= b.IdAnaliza WHERE b.IdPacientVizita=? Order "
                              "By b.IdPacientAnaliza")),
          services(db, Sqlite("SELECT b.IdPacientTipServiciu, b.IdPacientVizita, "
                              "b.IdTipServiciu, Cstr(b.IdTipServiciu) + ' -- ' + "
                              "a.DenTipServiciu As DenTipServiciu FROM Lista_TipServicii AS a "
                              "INNER JOIN Pacient_TipServicii___SZ AS b ON "
                              "a.IdTipServiciu=b.IdTipServiciu WHERE b.IdPacientVizita=? Order "
                              "By b.IdPacientTipServiciu")),
          diagnoses(db, Sqlite("SELECT a.IdPacientDiagnosticSecundar, a.IdPacientFisa, "
                               "a.IdDiagnosticSecundar As IdDiagnostic, b.CodDiagnostic + ' -- ' "
                               "+ b.DenDiagnostic As DenDiagnostic FROM "
                               "Pacient_DiagnosticeSecundare___SZ a Inner Join Lista_Diagnostice "
                               "b On a.IdDiagnosticSecundar=b.IdDiagnostic WHERE "
                               "a.IdPacientFisa=? Order By a.IdPacientDiagnosticSecundar")) {}

    // Repeats the library's save in order: the look-ups outside any transaction, then the own
    // reads and inserts between BEGIN and COMMIT, then the reloads. The look-up results are not
    // used; only their cost is timed.
    void Run(sqlite3* db, int64_t number) {
        // Binds hospital 1, year 2023 and the sheet number.
        nfo.Run({1, 2023, number});
        specialty.Run({1});
        external.Run({1});
        trauma.Run({1});
        Exec(db, "BEGIN");
        // The own read runs once with id 0 before the insert, and once more with the new id after
        // it.
        ownSheet.Run({0});
        insertSheet.Run({number});
        // Read right after the sheet insert, before any child insert on this connection replaces
        // the last rowid.
        const int64_t id = sqlite3_last_insert_rowid(db);
        ownSheet.Run({id});
        int64_t visitIds[kVisits];
        for (int v = 0; v < kVisits; ++v) {
            ownVisit.Run();
            insertVisit.Run({id, 45000 + v});
            // Each visit id is kept so the reloads after COMMIT can query that visit's three
            // lists.
            const int64_t visit = visitIds[v] = sqlite3_last_insert_rowid(db);
            for (int r = 0; r < kPerList; ++r) {
                ownProc.Run();
                insertProc.Run({visit, 1 + r});
            }
            for (int r = 0; r < kPerList; ++r) {
                ownAnalysis.Run();
                insertAnalysis.Run({visit, 1 + r});
            }
            for (int r = 0; r < kPerList; ++r) {
                ownService.Run();
                insertService.Run({visit, 1 + r});
            }
        }
        for (int d = 0; d < kDiagnoses; ++d) {
            ownDiag.Run();
            insertDiag.Run({id, 2 + d});
        }
        // The reloads run after the commit, so they read rows that are already committed.
        Exec(db, "COMMIT");
        visits.Run({id});
        // Per visit, the lists are read in the order analyses, procedures, services, which is 9
        // list reads before the diagnoses.
        for (int64_t visit : visitIds) {
            analyses.Run({visit});
            procedures.Run({visit});
            services.Run({visit});
        }
        diagnoses.Run({id});
    }
};

// Each iteration times the library's save, from building the object through Save, and then the
// direct save. The two are summed on separate totals. Both write the same database file through
// different connections.
void BM_SaveNewSheet(benchmark::State& state) {
    SharedConnectionScope scope(Shared().app, Shared().workgroup);
    Plain plain;
    DirectSave direct(plain.db);
    // Totals in seconds over all iterations.
    double lib = 0, dir = 0;
    // Sheet numbers stay unique over the runs the library makes of this function.
    static int64_t number = 100000;
    for (auto _ : state) {
        // The library gets `number` and the direct side gets number + 500000, so the first
        // iteration writes sheets 100001 and 600001. The two sides' CazID and NFO values stay
        // apart while fewer than 500000 numbers have been used.
        ++number;
        const auto t0 = Clock::now();
        // A false from Save marks the run with the error "refused", so a rejected sheet is not
        // reported as a fast save.
        if (!NewSheet(static_cast<int32_t>(number))->Save()) state.SkipWithError("refused");
        const auto t1 = Clock::now();
        direct.Run(plain.db, number + 500000);
        const auto t2 = Clock::now();
        lib += std::chrono::duration<double>(t1 - t0).count();
        dir += std::chrono::duration<double>(t2 - t1).count();
    }
    // Milliseconds per iteration: 0.5 s over 250 iterations gives 2 ms.
    state.counters["library_ms"] = lib * 1000 / static_cast<double>(state.iterations());
    state.counters["direct_ms"] = dir * 1000 / static_cast<double>(state.iterations());
    // A ratio of the totals, which equals the ratio of the per-iteration means. It is guarded to 0
    // when the direct time is zero, so there is no division by zero.
    state.counters["ratio"] = dir > 0 ? lib / dir : 0;
}
// The benchmark's own time is reported in microseconds.
BENCHMARK(BM_SaveNewSheet)->Unit(benchmark::kMicrosecond);

}  // namespace
