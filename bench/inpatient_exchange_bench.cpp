// The inpatient exchange through the library against the same work written directly for
// SQLite, in one run, both forms alternating:
// - BM_NationalExport/N: Export::ExecutaExport of N sheets (5 secondary diagnoses, 3
//   procedures and 2 stays each) into a fresh national file (opening with the account
//   check, the hospital row, the four INSERT ... SELECT ... IN statements that encrypt
//   the codes on the way, the pass that sets the financing types, the commit) against
//   the same copies with the application database ATTACHed, the cipher registered as SQL
//   functions and the financing type joined in, rows in the same order (the layer's text
//   collation): at most 1.5x (counter "ratio"; "ratio_without_check" leaves out the
//   export account's check, a deliberately slow password hash timed on its own);
//   "library_transfer_s" and "library_pass_s" split the library's time at the pass's
//   message.
// - BM_InternalImport/N: ImportIntern::ExecutaImport of an internal file of N such sheets
//   into a fresh application database, against the same merge, look-ups and inserts
//   prepared once, committing once a sheet: at most 3x ("ratio"); "sheets_per_s" is the
//   library's rate.
// The sizes of the targets are 100,000 sheets (export) and 10,000 (import); the smaller
// arguments are for quick runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench/national_export.h"
#include "bench/support.h"
#include "cipher/cipher_factory.h"
#include "core/global_bl.h"
#include "exchange/inpatient/export.h"
#include "exchange/inpatient/import_intern.h"
#include "exchange/inpatient/inpatient_exchange_file.h"
#include "platform/ado/connection.h"
#include "platform/ado/jet_sql.h"
#include "platform/automation/settings.h"
#include "platform/com/thread_state.h"
#include "schema/application_database.h"
#include "schema/workgroup_file.h"

namespace {

using bench_support::AccountCheck;
using bench_support::Clock;
using bench_support::DirectExport;
using bench_support::Exec;
using bench_support::LibraryExport;
using bench_support::OpenPlain;
using bench_support::Prepared;
using bench_support::SharedConnectionScope;
using bench_support::Split;
using bench_support::TempFolder;

// Benchmarks the library's national export and internal import against hand-written SQLite code
// doing the same work, reporting how much slower the library is. For each size a Fixture is built
// once and cached: an application database filled from kLists and kSheets, plus its workgroup
// file. Every run writes into newly numbered files in the fixture's folder, so no run reuses
// another's output. Each iteration runs both forms, swapping which goes first, and records only
// the library's time as the iteration time. Totals across iterations feed the ratio counters. The
// import fixture first exports the cached sheets into an internal file, and each run then imports
// it into a fresh target.
constexpr double kData1 = 45290;
// Each generated discharge date is 45305 + i % 60 + 0.5, so it lies between 45305.5 and 45369.5,
// inside [kData1, kData2], and every sheet falls in the period.
constexpr double kData2 = 45400;

// Nomenclatures: a hospital with 20 wards, 100 doctors, 2,000 diagnoses, 3,000 procedures,
// 50 DRG codes.
constexpr const char* kLists = R"(
INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital) VALUES (1, '100', 'Spital');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
INSERT INTO Lista_Sectii (CodSectie, DenSectie) SELECT 'W' || i, 'Sectia ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
INSERT INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, NumarSectie,
    IdTipFinantareSectie) SELECT i, 1, 'W' || i, i, 1 + i % 3 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)
INSERT INTO Lista_Medici (IdMedic, DenMedic, CodParafa, IdSpecialitate)
    SELECT i, 'Medic ' || i, 'M' || i, i % 7 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic)
    SELECT i, 'D' || i, 'Diagnostic ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, CodProcedura, DenProcedura)
    SELECT i, 'P' || i, 'Q' || i, 'Procedura ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)
INSERT INTO Lista_CoduriDRG (IdDRG, CodDRG2011, CodDRG) SELECT i, 'G' || i, 'G' || i FROM n;
)";

// Child rows come from cross-joining each sheet with a small recursive counter, giving 5 secondary
// diagnoses, 3 procedures and 2 stays per sheet. The modular arithmetic keeps ids inside the list
// ranges: for sheet 10, the first procedure is 1 + (10 + 977) % 3000 = 988. Sheets with odd i get
// an IdDP2, every third sheet has no operating doctor, and Sex alternates 0 and -1.
constexpr const char* kSheets = R"(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %N%)
INSERT INTO Pacient_Fisa (IdPacientFisa, CazID, IdSpital, NFO, DataInternare, DataExternare,
    IdSectieInternare, IdSectieExternare, IdMedicCurant, IdMedicOperator, IdDI, IdDP1, IdDP2,
    IdICP, IdDRG, CNP, CNPMama, Nume, Prenume, Strada, Finalizat, IdStareValidare, Sex)
    SELECT i, '{S' || i || '}', 1, i, 45300 + i % 60, 45305 + i % 60 + 0.5, 1 + i % 20,
        1 + (i + 1) % 20, 1 + i % 100, CASE WHEN i % 3 = 0 THEN NULL ELSE 1 + (i * 7) % 100 END,
        1 + i % 2000, 1 + (i * 3) % 2000, CASE WHEN i % 2 = 0 THEN NULL ELSE 1 + (i * 5) % 2000
        END, 1 + i % 3000, 1 + i % 50, printf('18%011d', i), '0', 'Nume ' || i, 'Prenume', '',
        -1, 0, -(i % 2) FROM n;
WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < 5)
INSERT INTO Pacient_DiagnosticeSecundare (IdPacientFisa, IdDiagnosticSecundar)
    SELECT IdPacientFisa, 1 + (IdPacientFisa + j * 397) % 2000 FROM Pacient_Fisa, k;
WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < 3)
INSERT INTO Pacient_Proceduri (IdPacientFisa, IdProcedura, Cantitate)
    SELECT IdPacientFisa, 1 + (IdPacientFisa + j * 977) % 3000, j FROM Pacient_Fisa, k;
WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < 2)
INSERT INTO Pacient_Sectii (IdPacientFisa, IdSectie, DataInternare, DataExternare)
    SELECT IdPacientFisa, 1 + (IdPacientFisa + j) % 20, DataInternare, DataExternare
        FROM Pacient_Fisa, k;
)";

// Only the first "%N%" is replaced, and kSheets contains exactly one.
std::string WithCount(std::string sql, int n) {
    sql.replace(sql.find("%N%"), 3, std::to_string(n));
    return sql;
}

// An application database of n sheets, and its workgroup file; files of a run beside them.
struct Fixture {
    TempFolder folder;
    // app and workgroup use folder in their default initializers, which is valid only because
    // members are initialised in declaration order and folder is declared first.
    std::string app = folder.File("app.db");
    std::string workgroup = folder.File("system.mdw");
    // All NewFile calls on this fixture share this counter, including the import fixture that
    // borrows it, so file names never repeat within a run of the program.
    int run = 0;
    explicit Fixture(int n) {
        schema::CreateApplicationDatabase(app);
        schema::CreateWorkgroupFile(workgroup);
        sqlite3* db = OpenPlain(app);
        // Lists and sheets go in one transaction, so everything commits once instead of statement
        // by statement.
        Exec(db, std::string("BEGIN;") + kLists + WithCount(kSheets, n) + "COMMIT;");
        sqlite3_close(db);
    }
    // Appends the next counter value to the kind: a first call with "national" gives national1.db,
    // and a following call with "direct" gives direct2.db.
    std::string NewFile(const char* kind) {
        return folder.File((std::string(kind) + std::to_string(++run) + ".db").c_str());
    }
};

// Fixtures are cached per sheet count for the whole program, so size 10000 is built once and
// shared by the export and import benchmarks. The unique_ptr keeps each Fixture's address fixed as
// the map grows, which ImportFixture's reference relies on.
Fixture& SheetsOf(int n) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[n];
    if (!f) f = std::make_unique<Fixture>(n);
    return *f;
}

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// ---- Export ---------------------------------------------------------------------------

void BM_NationalExport(benchmark::State& state) {
    // Every iteration makes new output files, so both forms always export into empty national
    // files.
    Fixture& f = SheetsOf(static_cast<int>(state.range(0)));
    auto cipher = sorvadin::CreateCriptareInformatii();
    Split library;
    double direct = 0, check = 0;
    bool libraryFirst = true;
    // Swapping the order each iteration means each form runs first in half of the iterations.
    for (auto _ : state) {
        Split l;
        double d = 0;
        if (libraryFirst) {
            l = LibraryExport(f.app, f.workgroup, f.NewFile("national"), kData1, kData2);
            d = DirectExport(f.app, f.NewFile("direct"), kData1, kData2, *cipher);
        } else {
            d = DirectExport(f.app, f.NewFile("direct"), kData1, kData2, *cipher);
            l = LibraryExport(f.app, f.workgroup, f.NewFile("national"), kData1, kData2);
        }
        libraryFirst = !libraryFirst;
        // The library's transfer and pass times are summed separately so they can be reported per
        // iteration below.
        library.transfer += l.transfer, library.pass += l.pass;
        direct += d;
        // The account check is timed on its own after both exports and summed, so
        // ratio_without_check can subtract it from the library's total.
        check += AccountCheck(f.workgroup);
        // Only the library's time is reported as iteration time; the direct time appears only
        // through the ratios.
        state.SetIterationTime(l.Total());
    }
    // Ratio of sums, not mean of ratios: library iterations of 3 s and 4 s against direct ones of
    // 2.5 s and 2.5 s give 7 / 5 = 1.4.
    state.counters["ratio"] = library.Total() / direct;
    state.counters["ratio_without_check"] = (library.Total() - check) / direct;
    state.counters["library_transfer_s"] = library.transfer / state.iterations();
    state.counters["library_pass_s"] = library.pass / state.iterations();
}
// Two fixed iterations let each form run first exactly once.
BENCHMARK(BM_NationalExport)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// ---- Import ---------------------------------------------------------------------------

// An internal file of n sheets of hospital "100" written by the export, and an empty
// application database with the lists (no doctors, no wards) to copy for each run.
struct ImportFixture {
    // Points into SheetsOf's cache, which owns the Fixture for the program's lifetime, so this
    // reference stays valid.
    Fixture& source;
    std::string file;
    std::string emptyTarget;
    explicit ImportFixture(int n) : source(SheetsOf(n)) {
        file = source.NewFile("internal");
        tarvelin::CreateInternalExchangeFile(file);
        // The export reads the cached application database through the scope's connection, which
        // must exist before Export runs.
        SharedConnectionScope scope(source.app, source.workgroup);
        tarvelin::Export e;
        bench_support::ExportPeriod(e, 2, file, source.workgroup, kData1, kData2);
        e.ExecutaExport();
        // The direct form reads each sheet's rows by CazID.
        sqlite3* db = OpenPlain(file);
        // The indexes are added after the export has written the file, on the column that the
        // stays, procs and diags queries filter by.
        Exec(db,
             "CREATE INDEX s ON Pacient_Sectii (CazID); CREATE INDEX p ON Pacient_Proceduri "
             "(CazID); CREATE INDEX d ON Pacient_DiagnosticeSecundare (CazID)");
        sqlite3_close(db);
    }
    // Each call makes a newly numbered target, so the library and direct imports each start from
    // an empty database holding only the lists.
    std::string NewTarget() {
        const std::string target = source.NewFile("target");
        schema::CreateApplicationDatabase(target);
        sqlite3* db = OpenPlain(target);
        std::string lists = kLists;
        // The import merges the doctors and wards itself.
        for (const char* table : {"Lista_Medici", "Lista_Sectii___Filtrat"}) {
            const std::string marker = std::string("INSERT INTO ") + table;
            const size_t at = lists.find(marker);
            const size_t with = lists.rfind("WITH", at);
            lists.erase(with, lists.find(";", at) + 1 - with);
        }
        Exec(db, "BEGIN;" + lists + "COMMIT;");
        sqlite3_close(db);
        return target;
    }
};

// Timing starts after the target is created and the shared connection opened, so both are
// excluded. Construction, setup and the import itself are included.
double LibraryImport(ImportFixture& f) {
    const std::string target = f.NewTarget();
    SharedConnectionScope scope(target, f.source.workgroup);
    const auto start = Clock::now();
    tarvelin::ImportIntern i;
    i.Fisier(f.file);
    i.MyFisierMdwAccess(f.source.workgroup);
    i.IdSpital(1);
    i.CodSpital("100");
    int32_t failed = 0;
    // The lambda's third parameter shadows the fixture f; each event overwrites failed, so the
    // last event's count is kept.
    i.Increment.Subscribe([&](int32_t, int32_t, int32_t f) { failed = f; });
    i.ExecutaImport();
    const double seconds = Seconds(start, Clock::now());
    // Any failed sheet aborts the program, so no ratio is ever computed from a partial import.
    if (failed != 0) {
        std::fprintf(stderr, "%d sheets failed\n", failed);
        std::abort();
    }
    return seconds;
}

double DirectImport(ImportFixture& f) {
    const std::string target = f.NewTarget();
    const auto start = Clock::now();
    sqlite3* db = OpenPlain(target);
    Exec(db,
         "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON; PRAGMA "
         "secure_delete=ON; ATTACH '" +
             f.file + "' AS src");
    // Doctors, and the wards of hospital '100' under IdSpital 1, are merged before the sheet loop,
    // so the doctor and ward look-ups below can find them.
    Exec(db,
         "BEGIN; INSERT INTO Lista_Medici (DenMedic, CodParafa, IdSpecialitate) SELECT "
         "DenMedic, CodParafa, IdSpecialitate FROM src.Lista_Medici; INSERT INTO "
         "Lista_Sectii___Filtrat (IdSpital, CodSectie, NumarSectie, IdTipFinantareSectie) SELECT "
         "1, CodSectie, NumarSectie, IdTipFinantareSectie FROM src.Lista_Sectii___Filtrat WHERE "
         "CodSpital = '100'; COMMIT");
    Prepared doctor(db, "SELECT IdMedic FROM Lista_Medici WHERE CodParafa = ?");
    Prepared diagnosis(db, "SELECT IdDiagnostic FROM Lista_Diagnostice WHERE CodDiagnostic = ?");
    Prepared procedure(db, "SELECT IdProcedura FROM Lista_Proceduri WHERE CodProcedura2011 = ?");
    Prepared drg(db, "SELECT IdDRG FROM Lista_CoduriDRG WHERE CodDRG2011 = ?");
    Prepared ward(db,
                  "SELECT IdSectie FROM Lista_Sectii___Filtrat WHERE IdSpital = 1 AND CodSectie "
                  "= ? AND NumarSectie = ?");
    // A sheet whose CazID already exists in the target is skipped, along with its child rows.
    Prepared exists(db, "SELECT IdPacientFisa FROM Pacient_Fisa WHERE CazID = ?");
    Prepared sheet(db,
                   "INSERT INTO Pacient_Fisa (CazID, IdSpital, NFO, DataInternare, "
                   "IdSectieInternare, DataExternare, IdSectieExternare, CNP, Nume, Prenume, "
                   "Strada, Sex, IdMedicCurant, IdDI, IdDP1, IdDP2, IdICP, IdMedicOperator, "
                   "IdDRG, Finalizat, IdStareValidare, IdUtilizator) VALUES (?, 1, ?, ?, ?, ?, "
                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
    Prepared stay(db,
                  "INSERT INTO Pacient_Sectii (IdPacientFisa, IdSectie, DataInternare, "
                  "DataExternare) VALUES (?, ?, ?, ?)");
    Prepared proc(db,
                  "INSERT INTO Pacient_Proceduri (IdPacientFisa, IdProcedura, Cantitate, Invalid) "
                  "VALUES (?, ?, ?, ?)");
    Prepared diag(db,
                  "INSERT INTO Pacient_DiagnosticeSecundare (IdPacientFisa, "
                  "IdDiagnosticSecundar, Invalid) VALUES (?, ?, ?)");
    Prepared sheets(db,
                    "SELECT CazID, NFO, DataInternare, CodSectieInternare, NrSectieInternare, "
                    "DataExternare, CodSectieExternare, NrSectieExternare, CNP, Nume, Prenume, "
                    "Strada, Sex, CodMedicCurant, CodDI, CodDP1, CodDP2, CodICP, "
                    "CodMedicOperator, CodDRG, Finalizat, IdStareValidare FROM src.Pacient_Fisa "
                    "WHERE CodSpital = '100'");
    Prepared stays(db,
                   "SELECT CodSectie, NumarSectie, DataInternare, DataExternare FROM "
                   "src.Pacient_Sectii WHERE CazID = ? ORDER BY IdPacientSectie");
    Prepared procs(db,
                   "SELECT CodProcedura, Cantitate, Invalid FROM src.Pacient_Proceduri WHERE "
                   "CazID = ? ORDER BY IdPacientProcedura");
    Prepared diags(db,
                   "SELECT CodDiagnosticSecundar, Invalid FROM src.Pacient_DiagnosticeSecundare "
                   "WHERE CazID = ? ORDER BY IdPacientDiagnosticSecundar");
    // Binds the source column's value as the look-up key and returns the look-up's answer through
    // First.
    auto code = [](Prepared& lookup, sqlite3_stmt* from, int column) {
        sqlite3_bind_value(lookup.stmt, 1, sqlite3_column_value(from, column));
        return lookup.First();
    };
    sqlite3_stmt* s = sheets.stmt;
    // Each source sheet gets its own BEGIN and COMMIT, including sheets that are skipped.
    while (sqlite3_step(s) == SQLITE_ROW) {
        Exec(db, "BEGIN");
        sqlite3_bind_value(exists.stmt, 1, sqlite3_column_value(s, 0));
        if (exists.First(-1) < 0) {
            // to[c] is the INSERT parameter for source column c. For example, column 0 (CazID)
            // goes to ?1, column 5 (DataExternare) to ?5, and columns 20 and 21 to ?19 and ?20.
            // Zero entries are columns bound elsewhere and are never read through this table.
            for (int c : {0, 1, 2, 5, 8, 9, 10, 11, 12, 20, 21}) {
                static const int to[22] = {1,  2,  3, 0, 0, 5, 0, 0, 7, 8,  9,
                                           10, 11, 0, 0, 0, 0, 0, 0, 0, 19, 20};
                sqlite3_bind_value(sheet.stmt, to[c], sqlite3_column_value(s, c));
            }
            // Each tuple is (code column, number column, parameter): the admission ward comes from
            // columns 3 and 4 into ?4, the discharge ward from columns 6 and 7 into ?6.
            for (auto [from, number, at] : {std::tuple{3, 4, 4}, std::tuple{6, 7, 6}}) {
                sqlite3_bind_value(ward.stmt, 1, sqlite3_column_value(s, from));
                sqlite3_bind_int64(ward.stmt, 2, sqlite3_column_int64(s, number));
                sqlite3_bind_int64(sheet.stmt, at, ward.First(-1));
            }
            sqlite3_bind_int64(sheet.stmt, 12, code(doctor, s, 13));
            sqlite3_bind_int64(sheet.stmt, 13, code(diagnosis, s, 14));
            sqlite3_bind_int64(sheet.stmt, 14, code(diagnosis, s, 15));
            // A NULL source code stays NULL in the sheet instead of being looked up.
            auto optional = [&](int at, Prepared& lookup, int column) {
                if (sqlite3_column_type(s, column) == SQLITE_NULL)
                    sqlite3_bind_null(sheet.stmt, at);
                else
                    sqlite3_bind_int64(sheet.stmt, at, code(lookup, s, column));
            };
            optional(15, diagnosis, 16);
            optional(16, procedure, 17);
            optional(17, doctor, 18);
            optional(18, drg, 19);
            sheet.First();
            // The new sheet's rowid becomes IdPacientFisa for all of its child rows.
            const int64_t id = sqlite3_last_insert_rowid(db);
            // Each child query is bound to the sheet's CazID, stepped to the end, then reset so it
            // can be bound again for the next sheet.
            for (Prepared* rows : {&stays, &procs, &diags}) {
                sqlite3_bind_value(rows->stmt, 1, sqlite3_column_value(s, 0));
                while (sqlite3_step(rows->stmt) == SQLITE_ROW) {
                    sqlite3_stmt* r = rows->stmt;
                    if (rows == &stays) {
                        sqlite3_bind_int64(stay.stmt, 1, id);
                        sqlite3_bind_value(ward.stmt, 1, sqlite3_column_value(r, 0));
                        sqlite3_bind_int64(ward.stmt, 2, sqlite3_column_int64(r, 1));
                        sqlite3_bind_int64(stay.stmt, 2, ward.First(-1));
                        sqlite3_bind_value(stay.stmt, 3, sqlite3_column_value(r, 2));
                        sqlite3_bind_value(stay.stmt, 4, sqlite3_column_value(r, 3));
                        stay.First();
                    } else if (rows == &procs) {
                        sqlite3_bind_int64(proc.stmt, 1, id);
                        sqlite3_bind_int64(proc.stmt, 2, code(procedure, r, 0));
                        sqlite3_bind_value(proc.stmt, 3, sqlite3_column_value(r, 1));
                        sqlite3_bind_value(proc.stmt, 4, sqlite3_column_value(r, 2));
                        proc.First();
                    } else {
                        sqlite3_bind_int64(diag.stmt, 1, id);
                        sqlite3_bind_int64(diag.stmt, 2, code(diagnosis, r, 0));
                        sqlite3_bind_value(diag.stmt, 3, sqlite3_column_value(r, 1));
                        diag.First();
                    }
                }
                sqlite3_reset(rows->stmt);
            }
        }
        Exec(db, "COMMIT");
    }
    // The source query is reset before closing, as it is still open after its last step.
    sqlite3_reset(s);
    sqlite3_close(db);
    return Seconds(start, Clock::now());
}

void BM_InternalImport(benchmark::State& state) {
    // The import fixture, including the export that writes its internal file, is built before the
    // timed loop and kept for later calls with the same size.
    static std::map<int, std::unique_ptr<ImportFixture>> fixtures;
    const int n = static_cast<int>(state.range(0));
    auto& f = fixtures[n];
    if (!f) f = std::make_unique<ImportFixture>(n);
    double library = 0, direct = 0;
    bool libraryFirst = true;
    for (auto _ : state) {
        double l, d;
        if (libraryFirst) {
            l = LibraryImport(*f);
            d = DirectImport(*f);
        } else {
            d = DirectImport(*f);
            l = LibraryImport(*f);
        }
        libraryFirst = !libraryFirst;
        library += l, direct += d;
        // As in the export benchmark, only the library's time is reported; the direct time feeds
        // only the ratio.
        state.SetIterationTime(l);
    }
    state.counters["ratio"] = library / direct;
    // Sheets imported by the library divided by its total time: 10,000 sheets over 2 iterations
    // taking 4 s in all gives 5,000.
    state.counters["sheets_per_s"] = n * state.iterations() / library;
}
BENCHMARK(BM_InternalImport)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
