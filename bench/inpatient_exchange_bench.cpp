// The inpatient exchange through the library against the same work written directly for
// SQLite, in one run, both forms alternating:
// - BM_NationalExport/N: Export::ExecutaExport of N sheets (5 secondary diagnoses, 3
//   procedures and 2 stays each) into a fresh national file. Its transfer (opening with
//   the account check, the hospital row and the four INSERT ... SELECT ... IN statements,
//   up to the encryption message) against the same copies with the application database
//   ATTACHed, rows in the same order (the layer's text collation): at most 1.5x
//   (counter "transfer_ratio"); its encryption pass (from the message to the commit)
//   against the same per-row look-up, cipher calls and update prepared once: at most 2x
//   ("pass_ratio").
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

#include "bench/temp_folder.h"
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

using bench_support::TempFolder;
using Clock = std::chrono::steady_clock;

constexpr double kData1 = 45290;
constexpr double kData2 = 45400;

void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n%s\n", message ? message : "sqlite error", sql.c_str());
        std::abort();
    }
}

sqlite3* OpenPlain(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        std::abort();
    ado::jet_sql::RegisterFunctions(db);
    sqlite3_busy_timeout(db, 15000);
    return db;
}

struct Prepared {
    sqlite3_stmt* s = nullptr;
    Prepared(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n%s\n", sqlite3_errmsg(db), sql.c_str());
            std::abort();
        }
    }
    ~Prepared() { sqlite3_finalize(s); }
    void Text(int i, const unsigned char* t) {
        if (t)
            sqlite3_bind_text(s, i, reinterpret_cast<const char*>(t), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(s, i);
    }
    void Text(int i, const std::string& t) {
        sqlite3_bind_text(s, i, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    // Steps to the end; the first column of the first row, or `none`.
    int64_t Run(int64_t none = 0) {
        int64_t first = none;
        if (sqlite3_step(s) == SQLITE_ROW) {
            if (sqlite3_column_type(s, 0) != SQLITE_NULL) first = sqlite3_column_int64(s, 0);
            while (sqlite3_step(s) == SQLITE_ROW) {
            }
        }
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return first;
    }
};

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

std::string WithCount(std::string sql, int n) {
    sql.replace(sql.find("%N%"), 3, std::to_string(n));
    return sql;
}

// An application database of n sheets, and its workgroup file; files of a run beside them.
struct Fixture {
    TempFolder folder;
    std::string app = folder.File("app.db");
    std::string workgroup = folder.File("system.mdw");
    int run = 0;
    explicit Fixture(int n) {
        schema::CreateApplicationDatabase(app);
        schema::CreateWorkgroupFile(workgroup);
        sqlite3* db = OpenPlain(app);
        Exec(db, std::string("BEGIN;") + kLists + WithCount(kSheets, n) + "COMMIT;");
        sqlite3_close(db);
    }
    std::string NewFile(const char* kind) {
        return folder.File((std::string(kind) + std::to_string(++run) + ".db").c_str());
    }
};

Fixture& SheetsOf(int n) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[n];
    if (!f) f = std::make_unique<Fixture>(n);
    return *f;
}

// This thread's shared connection on `path` while a benchmark runs.
struct SharedConnectionScope {
    SharedConnectionScope(const std::string& path, const std::string& workgroup) {
        const auto& settings = automation::Settings::Get();
        auto shared = std::make_shared<ado::Connection>();
        shared->Open(
            "Data Source=" + ado::QuoteConnectionStringValue(path) +
            ";User ID=" + ado::QuoteConnectionStringValue(settings.WorkgroupDefaultAccount()) +
            ";Password=" + ado::QuoteConnectionStringValue(settings.WorkgroupDefaultPassword()) +
            ";Jet OLEDB:System database=" + ado::QuoteConnectionStringValue(workgroup));
        com::CurrentThreadState().SharedConnection = shared;
    }
    ~SharedConnectionScope() { com::CurrentThreadState().SharedConnection.reset(); }
};

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// ---- Export ---------------------------------------------------------------------------

const std::string kSelection =
    " WHERE a.IdSpital = 1 AND a.Finalizat = -1 AND a.DataExternare BETWEEN 45290.0 AND "
    "45400.999988425923";

const std::string kDirectSheets =
    "INSERT INTO main.Pacient_Fisa (CazID, CodSpital, NFO, AnInternare, DataInternare, "
    "IdTipInternare, IdCriteriuInternare, CodSectieInternare, NrSectieInternare, DataExternare, "
    "IdTipExternare, IdStareExternare, CodSectieExternare, NrSectieExternare, CNP, "
    "IdLocalitate, Strada, NrStrada, DataNastere, Sex, GreutateInternare, IdNivelInstruire, "
    "IdOcupatie, IdTipCetatenie, IdCetatenie, IdStatutAsigurat, IdTipAsigurareCNAS, IdCAS, "
    "IdCategorieAsiguratCNAS, CodMedicCurant, IdSpecialitate, CodDI, CodDP1, CodDP2, CodICP, "
    "CodMedicOperator, DataICP, IdStareRecord, IdAccident, IdTipFinantareSectie, CNPMama, "
    "NFOMama, ReinternatTransfer, AvizComisie) SELECT a.CazID, b.CodSpital, a.NFO, "
    "jet_year(a.DataInternare), a.DataInternare, a.IdTipInternare, a.IdCriteriuInternare, "
    "c1.CodSectie, c1.NumarSectie, a.DataExternare, a.IdTipExternare, a.IdStareExternare, "
    "c2.CodSectie, c2.NumarSectie, a.CNP, a.IdLocalitate, a.Strada, a.NrStrada, a.DataNastere, "
    "a.Sex, a.GreutateInternare, a.IdNivelInstruire, a.IdOcupatie, a.IdTipCetatenie, "
    "a.IdCetatenie, a.IdStatutAsigurat, a.IdTipAsigurareCNAS, a.IdCAS, "
    "a.IdCategorieAsiguratCNAS, d1.CodParafa, d1.IdSpecialitate, e1.CodDiagnostic, "
    "e2.CodDiagnostic, e3.CodDiagnostic, f.CodProcedura2011, d2.CodParafa, a.DataICP, "
    "a.IdStareRecord, a.IdAccident, NULL, a.CNPMama, a.NFOMama, a.ReinternatTransfer, "
    "a.AvizComisie FROM app.Pacient_Fisa a JOIN app.Lista_Sectii___Filtrat c1 ON c1.IdSectie "
    "= a.IdSectieInternare JOIN app.Lista_Medici d1 ON d1.IdMedic = a.IdMedicCurant JOIN "
    "app.Lista_Diagnostice e1 ON e1.IdDiagnostic = a.IdDI JOIN app.Lista_Diagnostice e2 ON "
    "e2.IdDiagnostic = a.IdDP1 LEFT JOIN app.Lista_Diagnostice e3 ON e3.IdDiagnostic = a.IdDP2 "
    "LEFT JOIN app.Lista_Medici d2 ON d2.IdMedic = a.IdMedicOperator LEFT JOIN "
    "app.Lista_Proceduri f ON f.IdProcedura = a.IdICP JOIN app.Lista_Sectii___Filtrat c2 ON "
    "c2.IdSectie = a.IdSectieExternare JOIN app.Lista_Spitale___Filtrat b ON b.IdSpital = "
    "a.IdSpital" +
    kSelection;

const std::string kDirectChildren[] = {
    "INSERT INTO main.Pacient_Proceduri (CazID, CodProcedura, Cantitate) SELECT a.CazID, "
    "c.CodProcedura2011, b.Cantitate FROM app.Pacient_Fisa a JOIN app.Pacient_Proceduri b ON "
    "a.IdPacientFisa = b.IdPacientFisa JOIN app.Lista_Proceduri c ON c.IdProcedura = "
    "b.IdProcedura" +
        kSelection + " ORDER BY a.CazID COLLATE JETTEXT, b.IdPacientProcedura",
    "INSERT INTO main.Pacient_DiagnosticeSecundare (CazID, CodDiagnosticSecundar) SELECT "
    "a.CazID, c.CodDiagnostic FROM app.Pacient_Fisa a JOIN app.Pacient_DiagnosticeSecundare b "
    "ON a.IdPacientFisa = b.IdPacientFisa JOIN app.Lista_Diagnostice c ON c.IdDiagnostic = "
    "b.IdDiagnosticSecundar" +
        kSelection + " ORDER BY a.CazID COLLATE JETTEXT, b.IdPacientDiagnosticSecundar",
    "INSERT INTO main.Pacient_Sectii (CazID, CodSpital, CodSectie, NumarSectie, DataInternare, "
    "DataExternare) SELECT a.CazID, d.CodSpital, c.CodSectie, c.NumarSectie, b.DataInternare, "
    "b.DataExternare FROM app.Pacient_Fisa a JOIN app.Pacient_Sectii b ON a.IdPacientFisa = "
    "b.IdPacientFisa JOIN app.Lista_Sectii___Filtrat c ON b.IdSectie = c.IdSectie JOIN "
    "app.Lista_Spitale___Filtrat d ON a.IdSpital = d.IdSpital" +
        kSelection + " ORDER BY a.CazID COLLATE JETTEXT, b.IdPacientSectie",
};

struct Split {
    double transfer = 0, pass = 0;
};

Split LibraryExport(Fixture& f) {
    const std::string file = f.NewFile("national");
    tarvelin::CreateNationalExchangeFile(file);
    SharedConnectionScope scope(f.app, f.workgroup);
    tarvelin::Export e;
    e.TipFisierExport(1);
    e.Fisier(file);
    e.MyFisierMdwAccess(f.workgroup);
    e.IdSpital(1);
    e.IdStareValidare(-3);
    e.Data1(automation::OleDate{kData1});
    e.Data2(automation::OleDate{kData2});
    Clock::time_point passStart;
    e.MesajExportFOCG.Subscribe([&](const std::string& m) {
        if (m.rfind("Criptare", 0) == 0) passStart = Clock::now();
    });
    const auto start = Clock::now();
    if (!e.ExecutaExport()) std::abort();
    const auto end = Clock::now();
    return {Seconds(start, passStart), Seconds(passStart, end)};
}

Split DirectExport(Fixture& f, sorvadin::CodeCipher& cipher) {
    const std::string file = f.NewFile("direct");
    tarvelin::CreateNationalExchangeFile(file);
    const auto start = Clock::now();
    sqlite3* db = OpenPlain(file);
    Exec(db, "PRAGMA foreign_keys=ON; PRAGMA secure_delete=ON; ATTACH '" + f.app + "' AS app");
    Exec(db,
         "BEGIN; INSERT INTO main.Lista_Spitale___Filtrat (CodSpital, IsPublic, CUI) SELECT "
         "CodSpital, IsPublic, CUI FROM app.Lista_Spitale___Filtrat WHERE IdSpital = 1; "
         "COMMIT; BEGIN");
    Exec(db, kDirectSheets);
    for (const std::string& sql : kDirectChildren) Exec(db, sql);
    const auto passStart = Clock::now();
    struct Row {
        int64_t id;
        std::string cnp, curant, operator_, ward, mama;
        bool hasOperator;
        int64_t number;
    };
    std::vector<Row> rows;
    {
        Prepared read(db,
                      "SELECT IdPacientFisa, CNP, CodMedicCurant, CodMedicOperator, "
                      "CodSectieExternare, NrSectieExternare, CNPMama FROM main.Pacient_Fisa "
                      "WHERE IdPacientFisa > 0 ORDER BY IdPacientFisa");
        auto text = [&](int c) {
            const unsigned char* t = sqlite3_column_text(read.s, c);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        while (sqlite3_step(read.s) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int64(read.s, 0), text(1), text(2), text(3), text(4),
                            text(6), sqlite3_column_type(read.s, 3) != SQLITE_NULL,
                            sqlite3_column_int64(read.s, 5)});
    }
    Prepared financing(db,
                       "SELECT IdTipFinantareSectie FROM app.Lista_Sectii___Filtrat WHERE "
                       "IdSpital = 1 AND CodSectie = ? AND NumarSectie = ?");
    Prepared update(db,
                    "UPDATE main.Pacient_Fisa SET CNP = ?, CodMedicCurant = ?, CodMedicOperator "
                    "= ?, CNPMama = ?, IdTipFinantareSectie = ? WHERE IdPacientFisa = ?");
    for (const Row& r : rows) {
        const automation::Variant cnp = cipher.CriptareCNP(r.cnp);
        update.Text(1, cnp.IsNull() ? std::string() : cnp.ToString());
        update.Text(2, cipher.CriptareCodParafa(r.curant));
        if (r.hasOperator)
            update.Text(3, cipher.CriptareCodParafa(r.operator_));
        else
            sqlite3_bind_null(update.s, 3);
        update.Text(4, r.mama);
        financing.Text(1, r.ward);
        sqlite3_bind_int64(financing.s, 2, r.number);
        sqlite3_bind_int64(update.s, 5, financing.Run());
        sqlite3_bind_int64(update.s, 6, r.id);
        update.Run();
    }
    Exec(db, "COMMIT");
    sqlite3_close(db);
    return {Seconds(start, passStart), Seconds(passStart, Clock::now())};
}

void BM_NationalExport(benchmark::State& state) {
    Fixture& f = SheetsOf(static_cast<int>(state.range(0)));
    auto cipher = sorvadin::CreateCriptareInformatii();
    Split library, direct;
    bool libraryFirst = true;
    for (auto _ : state) {
        Split l, d;
        if (libraryFirst) {
            l = LibraryExport(f);
            d = DirectExport(f, *cipher);
        } else {
            d = DirectExport(f, *cipher);
            l = LibraryExport(f);
        }
        libraryFirst = !libraryFirst;
        library.transfer += l.transfer, library.pass += l.pass;
        direct.transfer += d.transfer, direct.pass += d.pass;
        state.SetIterationTime(l.transfer + l.pass);
    }
    state.counters["transfer_ratio"] = library.transfer / direct.transfer;
    state.counters["pass_ratio"] = library.pass / direct.pass;
    state.counters["library_transfer_s"] = library.transfer / state.iterations();
    state.counters["library_pass_s"] = library.pass / state.iterations();
}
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
    Fixture& source;
    std::string file;
    std::string emptyTarget;
    explicit ImportFixture(int n) : source(SheetsOf(n)) {
        file = source.NewFile("internal");
        tarvelin::CreateInternalExchangeFile(file);
        SharedConnectionScope scope(source.app, source.workgroup);
        tarvelin::Export e;
        e.TipFisierExport(2);
        e.Fisier(file);
        e.MyFisierMdwAccess(source.workgroup);
        e.IdSpital(1);
        e.IdStareValidare(-3);
        e.Data1(automation::OleDate{kData1});
        e.Data2(automation::OleDate{kData2});
        e.ExecutaExport();
        // The direct form reads each sheet's rows by CazID.
        sqlite3* db = OpenPlain(file);
        Exec(db,
             "CREATE INDEX s ON Pacient_Sectii (CazID); CREATE INDEX p ON Pacient_Proceduri "
             "(CazID); CREATE INDEX d ON Pacient_DiagnosticeSecundare (CazID)");
        sqlite3_close(db);
    }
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
    i.Increment.Subscribe([&](int32_t, int32_t, int32_t f) { failed = f; });
    i.ExecutaImport();
    const double seconds = Seconds(start, Clock::now());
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
    auto code = [](Prepared& lookup, sqlite3_stmt* from, int column) {
        sqlite3_bind_value(lookup.s, 1, sqlite3_column_value(from, column));
        return lookup.Run();
    };
    sqlite3_stmt* s = sheets.s;
    while (sqlite3_step(s) == SQLITE_ROW) {
        Exec(db, "BEGIN");
        sqlite3_bind_value(exists.s, 1, sqlite3_column_value(s, 0));
        if (exists.Run(-1) < 0) {
            for (int c : {0, 1, 2, 5, 8, 9, 10, 11, 12, 20, 21}) {
                static const int to[22] = {1,  2,  3, 0, 0, 5, 0, 0, 7, 8,  9,
                                           10, 11, 0, 0, 0, 0, 0, 0, 0, 19, 20};
                sqlite3_bind_value(sheet.s, to[c], sqlite3_column_value(s, c));
            }
            for (auto [from, number, at] : {std::tuple{3, 4, 4}, std::tuple{6, 7, 6}}) {
                sqlite3_bind_value(ward.s, 1, sqlite3_column_value(s, from));
                sqlite3_bind_int64(ward.s, 2, sqlite3_column_int64(s, number));
                sqlite3_bind_int64(sheet.s, at, ward.Run(-1));
            }
            sqlite3_bind_int64(sheet.s, 12, code(doctor, s, 13));
            sqlite3_bind_int64(sheet.s, 13, code(diagnosis, s, 14));
            sqlite3_bind_int64(sheet.s, 14, code(diagnosis, s, 15));
            auto optional = [&](int at, Prepared& lookup, int column) {
                if (sqlite3_column_type(s, column) == SQLITE_NULL)
                    sqlite3_bind_null(sheet.s, at);
                else
                    sqlite3_bind_int64(sheet.s, at, code(lookup, s, column));
            };
            optional(15, diagnosis, 16);
            optional(16, procedure, 17);
            optional(17, doctor, 18);
            optional(18, drg, 19);
            sheet.Run();
            const int64_t id = sqlite3_last_insert_rowid(db);
            for (Prepared* rows : {&stays, &procs, &diags}) {
                sqlite3_bind_value(rows->s, 1, sqlite3_column_value(s, 0));
                while (sqlite3_step(rows->s) == SQLITE_ROW) {
                    sqlite3_stmt* r = rows->s;
                    if (rows == &stays) {
                        sqlite3_bind_int64(stay.s, 1, id);
                        sqlite3_bind_value(ward.s, 1, sqlite3_column_value(r, 0));
                        sqlite3_bind_int64(ward.s, 2, sqlite3_column_int64(r, 1));
                        sqlite3_bind_int64(stay.s, 2, ward.Run(-1));
                        sqlite3_bind_value(stay.s, 3, sqlite3_column_value(r, 2));
                        sqlite3_bind_value(stay.s, 4, sqlite3_column_value(r, 3));
                        stay.Run();
                    } else if (rows == &procs) {
                        sqlite3_bind_int64(proc.s, 1, id);
                        sqlite3_bind_int64(proc.s, 2, code(procedure, r, 0));
                        sqlite3_bind_value(proc.s, 3, sqlite3_column_value(r, 1));
                        sqlite3_bind_value(proc.s, 4, sqlite3_column_value(r, 2));
                        proc.Run();
                    } else {
                        sqlite3_bind_int64(diag.s, 1, id);
                        sqlite3_bind_int64(diag.s, 2, code(diagnosis, r, 0));
                        sqlite3_bind_value(diag.s, 3, sqlite3_column_value(r, 1));
                        diag.Run();
                    }
                }
                sqlite3_reset(rows->s);
            }
        }
        Exec(db, "COMMIT");
    }
    sqlite3_reset(s);
    sqlite3_close(db);
    return Seconds(start, Clock::now());
}

void BM_InternalImport(benchmark::State& state) {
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
        state.SetIterationTime(l);
    }
    state.counters["ratio"] = library / direct;
    state.counters["sheets_per_s"] = n * state.iterations() / library;
}
BENCHMARK(BM_InternalImport)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
