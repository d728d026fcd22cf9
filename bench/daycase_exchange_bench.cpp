// The day-case exchange through the library against the same work written directly for
// SQLite, in one run:
// - export: kSheets day-case sheets (each with 3 visits holding 4 procedures, 4 analyses
//   and 4 services, and 3 secondary diagnoses) into a national file by ExportSZ, its
//   transfer (the hospital row and the six INSERT ... SELECT ... IN statements, timed up
//   to the encryption's progress text) against the same copies with the application
//   database ATTACHed; target at most 1.5x (counter "transfer_ratio");
// - the encryption pass (from that text to the commit) against the same per-row work with
//   a prepared select and update and the same cipher; target at most 2x
//   ("encryption_ratio");
// - import: kImportSheets sheets of an internal file into an application database that
//   holds kImportSheets others, by ImportInternSZ, against the same inserts and code
//   look-ups with prepared statements committing once a sheet; target at most 3x
//   ("ratio"), "sheets_per_s" of the library.
// Which form runs first alternates. TARVELIN_BENCH_SHEETS sets kSheets for a short run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/support.h"
#include "cipher/cipher_factory.h"
#include "exchange/daycase/daycase_exchange_file.h"
#include "exchange/daycase/export_sz.h"
#include "exchange/daycase/import_intern_sz.h"
#include "platform/ado/connection.h"
#include "platform/ado/jet_sql.h"
#include "platform/com/thread_state.h"
#include "schema/application_database.h"
#include "schema/workgroup_file.h"

namespace {

using bench_support::Alternate;
using bench_support::Clock;
using bench_support::Exec;
using bench_support::OpenPlain;
using bench_support::TempFolder;

int Sheets() {
    static const int sheets = [] {
        const char* n = std::getenv("TARVELIN_BENCH_SHEETS");
        return n ? std::atoi(n) : 100000;
    }();
    return sheets;
}
constexpr int kImportSheets = 10000;

// The lists, then `sheets` finalised sheets of hospital 1 named '{<prefix><i>}'.
std::string Data(int sheets, const std::string& prefix, bool lists) {
    std::string sql;
    if (lists)
        sql = R"(
INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital) VALUES (1, 'H1', 'Spital');
INSERT OR IGNORE INTO Lista_Sectii (CodSectie, DenSectie) VALUES ('1010', 'Interne');
INSERT INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, NumarSectie) VALUES (1, 1, '1010', 1);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)
INSERT INTO Lista_Medici (IdMedic, DenMedic, CodParafa, IdSpecialitate) SELECT i, 'Medic ' || i, 'M' || i, 1 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic) SELECT i, 'D' || i, 'Diagnostic' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, DenProcedura) SELECT i, 'P' || i, 'Procedura' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)
INSERT INTO Lista_Analize (IdAnaliza, CodAnaliza, DenAnaliza) SELECT i, 'L' || i, 'Analiza' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4)
INSERT INTO Lista_TipServicii (IdTipServiciu, DenTipServiciu) SELECT i, 'Serviciu' FROM n;
)";
    sql += "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(sheets) + ")\n" +
           R"(INSERT INTO Pacient_Fisa___SZ (CazID, IdSpital, IdSectie, IdTipFinantare,
    IdAccident, DataDeschidereFisa, DataInchidereFisa, NFO, CNP, Nume, Prenume, IdLocalitate,
    Strada, NrStrada, DataNastere, Sex, IdMedic, IdDP1, IdDP2, IdStareRecord, SelectieExport,
    Finalizat, IdUtilizator)
    SELECT '{)" +
           prefix +
           R"(' || i || '}', 1, 1, 1, 1, 45300 + i % 60, 45301 + i % 60, i,
    '1800101' || printf('%06d', i), 'Nume', 'Prenume', 54975, 'Strada', '1', 29221,
    -(i % 2), 1 + i % 50, 1 + i % 1000, CASE WHEN i % 3 = 0 THEN NULL ELSE 1 + (i * 7) % 1000 END,
    1, 0, -1, 1 FROM n;
CREATE TEMP TABLE new_sheets AS SELECT IdPacientFisa FROM Pacient_Fisa___SZ WHERE CazID LIKE '{)" +
           prefix + R"(%';
WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < 2)
INSERT INTO Pacient_DiagnosticeSecundare___SZ (IdPacientFisa, IdDiagnosticSecundar)
    SELECT IdPacientFisa, 1 + (IdPacientFisa * 3 + j * 101) % 1000 FROM new_sheets, k;
WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < 2)
INSERT INTO Pacient_Vizite___SZ (IdPacientFisa, DataVizita, Descriere)
    SELECT s.IdPacientFisa, 45300 + s.IdPacientFisa % 60 + j, 'Vizita' FROM new_sheets s, k;
CREATE TEMP TABLE new_visits AS SELECT IdPacientVizita FROM Pacient_Vizite___SZ
    WHERE IdPacientFisa IN (SELECT IdPacientFisa FROM new_sheets);
WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < 3)
INSERT INTO Pacient_Proceduri___SZ (IdPacientVizita, IdProcedura, Cantitate)
    SELECT IdPacientVizita, 1 + (IdPacientVizita * 4 + j) % 1000, 1 + j FROM new_visits, k;
WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < 3)
INSERT INTO Pacient_AnalizeLaborator___SZ (IdPacientVizita, IdAnaliza, Cantitate)
    SELECT IdPacientVizita, 1 + (IdPacientVizita * 4 + j) % 200, 1 FROM new_visits, k;
WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < 3)
INSERT INTO Pacient_TipServicii___SZ (IdPacientVizita, IdTipServiciu)
    SELECT IdPacientVizita, 1 + j FROM new_visits, k;
DROP TABLE new_sheets; DROP TABLE new_visits;
)";
    return sql;
}

void Fill(const std::string& path, const std::string& sql) {
    sqlite3* db = OpenPlain(path);
    Exec(db, "BEGIN; " + sql + " COMMIT; PRAGMA wal_checkpoint(TRUNCATE);");
    sqlite3_close(db);
}

struct Fixture {
    TempFolder folder;
    std::string app = folder.File("app.db");
    std::string workgroup = folder.File("system.mdw");
    std::string internal = folder.File("internal.db");
    Fixture() {
        schema::CreateWorkgroupFile(workgroup);
        schema::CreateApplicationDatabase(app);
        Fill(app, Data(Sheets(), "S", true));
        // The import: an internal file of kImportSheets sheets, written by the export from
        // a second database.
        const std::string source = folder.File("import_source.db");
        schema::CreateApplicationDatabase(source);
        Fill(source, Data(kImportSheets, "N", true));
        tarvelin::CreateInternalDaycaseFile(internal);
        UseDatabase(source);
        tarvelin::ExportSZ e;
        e.TipFisierExport(2);
        e.Fisier(internal);
        e.MyFisierMdwAccess(workgroup);
        e.IdSpital(1);
        e.Data1(automation::OleDate{45000});
        e.Data2(automation::OleDate{46000});
        e.ExecutaExport();
        com::CurrentThreadState().SharedConnection.reset();
        for (int i = 0; i < 4; ++i) {
            importTargets.push_back(folder.File(("import" + std::to_string(i) + ".db").c_str()));
            schema::CreateApplicationDatabase(importTargets.back());
            Fill(importTargets.back(), Data(kImportSheets, "B", true));
        }
    }
    std::vector<std::string> importTargets;  // one database for each import run
    void UseDatabase(const std::string& path) const {
        auto shared = std::make_shared<ado::Connection>();
        shared->Open(tarvelin::DaycaseExchangeConnectionString(path, workgroup));
        com::CurrentThreadState().SharedConnection = shared;
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// ---- Export --------------------------------------------------------------------------

const char* kWhere =
    " WHERE a.IdSpital = 1 AND a.Finalizat = -1 AND a.DataInchidereFisa BETWEEN 45000 AND "
    "46000.99998842";

std::vector<std::string> DirectExport() {
    const std::string w = kWhere;
    return {
        "INSERT INTO Lista_Spitale___Filtrat (CodSpital, IsPublic, CUI) SELECT CodSpital, "
        "IsPublic, nullif(CUI, '') FROM app.Lista_Spitale___Filtrat WHERE IdSpital = 1",
        "INSERT INTO Pacient_Fisa___SZ (CazID, CodSpital, CodSectie, NrSectie, NFO, "
        "DataDeschidereFisa, AnDeschidereFisa, DataInchidereFisa, CNP, IdLocalitate, Strada, "
        "NrStrada, DataNastere, Sex, IdNivelInstruire, IdOcupatie, IdTipCetatenie, IdCetatenie, "
        "IdStatutAsigurat, IdTipAsigurareCNAS, IdCAS, IdCategorieAsiguratCNAS, CodMedic, "
        "IdSpecialitate, CodDP1, CodDP2, IdAccident, IdStareRecord, IdTipFinantare) SELECT "
        "a.CazID, b.CodSpital, c.CodSectie, c.NumarSectie, a.NFO, a.DataDeschidereFisa, "
        "jet_year(a.DataDeschidereFisa), a.DataInchidereFisa, a.CNP, a.IdLocalitate, a.Strada, "
        "a.NrStrada, a.DataNastere, a.Sex, a.IdNivelInstruire, a.IdOcupatie, a.IdTipCetatenie, "
        "a.IdCetatenie, a.IdStatutAsigurat, a.IdTipAsigurareCNAS, a.IdCAS, "
        "a.IdCategorieAsiguratCNAS, m.CodParafa, m.IdSpecialitate, d1.CodDiagnostic, "
        "d2.CodDiagnostic, a.IdAccident, a.IdStareRecord, a.IdTipFinantare FROM "
        "app.Pacient_Fisa___SZ a JOIN app.Lista_Sectii___Filtrat c ON a.IdSectie = c.IdSectie "
        "JOIN app.Lista_Spitale___Filtrat b ON b.IdSpital = c.IdSpital JOIN app.Lista_Medici m "
        "ON a.IdMedic = m.IdMedic JOIN app.Lista_Diagnostice d1 ON d1.IdDiagnostic = a.IdDP1 "
        "LEFT JOIN app.Lista_Diagnostice d2 ON d2.IdDiagnostic = a.IdDP2" +
            w,
        "INSERT INTO Pacient_DiagnosticeSecundare___SZ (CazID, CodDiagnosticSecundar) SELECT "
        "a.CazID, c.CodDiagnostic FROM app.Pacient_Fisa___SZ a JOIN "
        "app.Pacient_DiagnosticeSecundare___SZ b ON a.IdPacientFisa = b.IdPacientFisa JOIN "
        "app.Lista_Diagnostice c ON c.IdDiagnostic = b.IdDiagnosticSecundar" +
            w + " ORDER BY b.IdPacientDiagnosticSecundar",
        "INSERT INTO Pacient_Vizite___SZ (CazID, DataVizita, Descriere) SELECT a.CazID, "
        "b.DataVizita, b.Descriere FROM app.Pacient_Fisa___SZ a JOIN app.Pacient_Vizite___SZ b "
        "ON a.IdPacientFisa = b.IdPacientFisa" +
            w + " ORDER BY b.IdPacientVizita",
        "INSERT INTO Pacient_Proceduri___SZ (CazID, DataVizita, CodProcedura, Cantitate) "
        "SELECT a.CazID, b.DataVizita, d.CodProcedura2011, c.Cantitate FROM "
        "app.Pacient_Fisa___SZ a JOIN app.Pacient_Vizite___SZ b ON a.IdPacientFisa = "
        "b.IdPacientFisa JOIN app.Pacient_Proceduri___SZ c ON b.IdPacientVizita = "
        "c.IdPacientVizita JOIN app.Lista_Proceduri d ON d.IdProcedura = c.IdProcedura" +
            w + " ORDER BY c.IdPacientProcedura",
        "INSERT INTO Pacient_AnalizeLaborator___SZ (CazID, DataVizita, CodAnaliza, Cantitate) "
        "SELECT a.CazID, b.DataVizita, d.CodAnaliza, c.Cantitate FROM app.Pacient_Fisa___SZ a "
        "JOIN app.Pacient_Vizite___SZ b ON a.IdPacientFisa = b.IdPacientFisa JOIN "
        "app.Pacient_AnalizeLaborator___SZ c ON b.IdPacientVizita = c.IdPacientVizita JOIN "
        "app.Lista_Analize d ON c.IdAnaliza = d.IdAnaliza" +
            w + " ORDER BY c.IdPacientAnaliza",
        "INSERT INTO Pacient_TipServicii___SZ (CazID, DataVizita, IdTipServiciu) SELECT "
        "a.CazID, b.DataVizita, c.IdTipServiciu FROM app.Pacient_Fisa___SZ a JOIN "
        "app.Pacient_Vizite___SZ b ON a.IdPacientFisa = b.IdPacientFisa JOIN "
        "app.Pacient_TipServicii___SZ c ON b.IdPacientVizita = c.IdPacientVizita" +
            w + " ORDER BY c.IdPacientTipServiciu",
    };
}

void BM_ExportRatio(benchmark::State& state) {
    Fixture& f = Shared();
    f.UseDatabase(f.app);
    auto cipher = sorvadin::CreateCriptareInformatii();
    const auto statements = DirectExport();
    Clock::duration directTransfer{}, directEncrypt{}, layerTransfer{}, layerEncrypt{};
    int run = 0;
    auto fresh = [&] {
        const std::string file = f.folder.File(("nat" + std::to_string(++run) + ".db").c_str());
        tarvelin::CreateNationalDaycaseFile(file);
        return file;
    };
    auto runDirect = [&] {
        const std::string file = fresh();
        const auto start = Clock::now();
        sqlite3* db = OpenPlain(file);
        sqlite3_stmt* attach = nullptr;
        sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS app", -1, &attach, nullptr);
        sqlite3_bind_text(attach, 1, f.app.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(attach);
        sqlite3_finalize(attach);
        Exec(db, statements[0]);
        Exec(db, "BEGIN");
        for (size_t i = 1; i < statements.size(); ++i) Exec(db, statements[i]);
        const auto middle = Clock::now();
        sqlite3_stmt* select = nullptr;
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(db, "SELECT IdPacientFisa, CNP, CodMedic FROM Pacient_Fisa___SZ", -1,
                           &select, nullptr);
        sqlite3_prepare_v2(db,
                           "UPDATE Pacient_Fisa___SZ SET CNP = ?, CodMedic = ? WHERE "
                           "IdPacientFisa = ?",
                           -1, &update, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            const auto* cnp = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            const auto* medic = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            const automation::Variant code = cipher->CriptareCNP(cnp ? cnp : "");
            if (code.IsNull())
                sqlite3_bind_null(update, 1);
            else
                sqlite3_bind_text(update, 1, code.ToString().c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(update, 2, cipher->CriptareCodParafa(medic ? medic : "").c_str(), -1,
                              SQLITE_TRANSIENT);
            sqlite3_bind_int64(update, 3, sqlite3_column_int64(select, 0));
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_finalize(select);
        sqlite3_finalize(update);
        Exec(db, "COMMIT");
        sqlite3_close(db);
        const auto end = Clock::now();
        directTransfer += middle - start;
        directEncrypt += end - middle;
    };
    auto runLayer = [&] {
        const std::string file = fresh();
        tarvelin::ExportSZ e;
        e.TipFisierExport(1);
        e.Fisier(file);
        e.MyFisierMdwAccess(f.workgroup);
        e.IdSpital(1);
        e.Data1(automation::OleDate{45000});
        e.Data2(automation::OleDate{46000});
        Clock::time_point middle;
        e.MesajExportFOCG.Subscribe([&](const std::string& m) {
            if (m == "Criptare date confidentiale....") middle = Clock::now();
        });
        const auto start = Clock::now();
        e.ExecutaExport();
        const auto end = Clock::now();
        layerTransfer += middle - start;
        layerEncrypt += end - middle;
    };
    for (auto _ : state) Alternate(state.iterations(), runDirect, runLayer);
    state.counters["transfer_ratio"] = Seconds(layerTransfer) / Seconds(directTransfer);
    state.counters["encryption_ratio"] = Seconds(layerEncrypt) / Seconds(directEncrypt);
    state.counters["transfer_s"] = Seconds(layerTransfer) / static_cast<double>(state.iterations());
    com::CurrentThreadState().SharedConnection.reset();
}
BENCHMARK(BM_ExportRatio)->Unit(benchmark::kSecond)->Iterations(2);

// ---- Import --------------------------------------------------------------------------

struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    void Text(int i, const unsigned char* t) {
        if (t)
            sqlite3_bind_text(s, i, reinterpret_cast<const char*>(t), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(s, i);
    }
    void Value(int i, sqlite3_value* v) { sqlite3_bind_value(s, i, v); }
    void Int(int i, int64_t v) { sqlite3_bind_int64(s, i, v); }
    int64_t Id(int64_t none) {
        const int64_t id = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : none;
        sqlite3_reset(s);
        return id;
    }
    void Run() {
        sqlite3_step(s);
        sqlite3_reset(s);
    }
};

// The child rows of the file by CazID: each a copy of its columns.
using Child = std::vector<sqlite3_value*>;
std::map<std::string, std::vector<Child>> ReadChildren(sqlite3* db, const std::string& sql) {
    std::map<std::string, std::vector<Child>> rows;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        Child row;
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            row.push_back(sqlite3_value_dup(sqlite3_column_value(s, c)));
        rows[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))].push_back(row);
    }
    sqlite3_finalize(s);
    return rows;
}

void DirectImport(const std::string& appPath, const std::string& filePath) {
    sqlite3* db = OpenPlain(appPath);
    Exec(db, "PRAGMA synchronous=FULL");
    sqlite3* file = OpenPlain(filePath);
    // Doctors and wards, in one transaction.
    {
        Exec(db, "BEGIN");
        Statement find(db, "SELECT IdMedic FROM Lista_Medici WHERE CodParafa = ?");
        Statement add(db,
                      "INSERT INTO Lista_Medici (DenMedic, CodParafa, IdSpecialitate) VALUES (?, "
                      "?, ?)");
        Statement doctors(file, "SELECT DenMedic, CodParafa, IdSpecialitate FROM Lista_Medici");
        while (sqlite3_step(doctors.s) == SQLITE_ROW) {
            find.Value(1, sqlite3_column_value(doctors.s, 1));
            if (find.Id(0) != 0) continue;
            for (int c = 0; c < 3; ++c) add.Value(c + 1, sqlite3_column_value(doctors.s, c));
            add.Run();
        }
        Exec(db, "COMMIT");
    }
    const std::string join =
        " b JOIN Pacient_Fisa___SZ a ON b.CazID = a.CazID WHERE a.CodSpital = 'H1' ORDER BY "
        "b.CazID, b.";
    auto diagnoses = ReadChildren(file,
                                  "SELECT b.CazID, b.CodDiagnosticSecundar FROM "
                                  "Pacient_DiagnosticeSecundare___SZ" +
                                      join + "IdPacientDiagnosticSecundar");
    auto visits = ReadChildren(file,
                               "SELECT b.CazID, b.DataVizita, b.Descriere FROM "
                               "Pacient_Vizite___SZ" +
                                   join + "IdPacientVizita");
    auto analyses = ReadChildren(file,
                                 "SELECT b.CazID, b.DataVizita, b.CodAnaliza, b.Cantitate FROM "
                                 "Pacient_AnalizeLaborator___SZ" +
                                     join + "IdPacientAnaliza");
    auto procedures = ReadChildren(file,
                                   "SELECT b.CazID, b.DataVizita, b.CodProcedura, b.Cantitate "
                                   "FROM Pacient_Proceduri___SZ" +
                                       join + "IdPacientProcedura");
    auto services = ReadChildren(file,
                                 "SELECT b.CazID, b.DataVizita, b.IdTipServiciu FROM "
                                 "Pacient_TipServicii___SZ" +
                                     join + "IdPacientTipServiciu");
    Statement existing(db, "SELECT IdPacientFisa FROM Pacient_Fisa___SZ WHERE CazID = ?");
    Statement ward(db,
                   "SELECT IdSectie FROM Lista_Sectii___Filtrat WHERE IdSpital = 1 AND "
                   "CodSectie = ? AND NumarSectie = ?");
    Statement doctor(db, "SELECT IdMedic FROM Lista_Medici WHERE CodParafa = ?");
    Statement diagnosis(db, "SELECT IdDiagnostic FROM Lista_Diagnostice WHERE CodDiagnostic = ?");
    Statement analysis(db, "SELECT IdAnaliza FROM Lista_Analize WHERE CodAnaliza = ?");
    Statement procedure(db, "SELECT IdProcedura FROM Lista_Proceduri WHERE CodProcedura2011 = ?");
    Statement sheet(db,
                    "INSERT INTO Pacient_Fisa___SZ (CazID, IdSpital, IdSectie, NFO, "
                    "DataDeschidereFisa, DataInchidereFisa, CNP, Nume, Prenume, IdLocalitate, "
                    "Strada, NrStrada, DataNastere, Sex, IdNivelInstruire, IdOcupatie, "
                    "IdTipCetatenie, IdCetatenie, IdStatutAsigurat, IdTipAsigurareCNAS, IdCAS, "
                    "IdCategorieAsiguratCNAS, IdMedic, IdDP1, IdDP2, IdAccident, IdStareRecord, "
                    "IdTipFinantare, SelectieExport, Finalizat, IdUtilizator) VALUES (?, 1, ?, ?, "
                    "?, ?, ?, ?, ?, ?, nullif(?, ''), nullif(?, ''), ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
    Statement diagnosisRow(db,
                           "INSERT INTO Pacient_DiagnosticeSecundare___SZ (IdPacientFisa, "
                           "IdDiagnosticSecundar) VALUES (?, ?)");
    Statement visitRow(db,
                       "INSERT INTO Pacient_Vizite___SZ (IdPacientFisa, DataVizita, Descriere) "
                       "VALUES (?, ?, ?)");
    Statement analysisRow(db,
                          "INSERT INTO Pacient_AnalizeLaborator___SZ (IdPacientVizita, "
                          "IdAnaliza, Cantitate) VALUES (?, ?, ?)");
    Statement procedureRow(db,
                           "INSERT INTO Pacient_Proceduri___SZ (IdPacientVizita, IdProcedura, "
                           "Cantitate) VALUES (?, ?, ?)");
    Statement serviceRow(db,
                         "INSERT INTO Pacient_TipServicii___SZ (IdPacientVizita, "
                         "IdTipServiciu) VALUES (?, ?)");
    Statement sheets(file,
                     "SELECT CazID, CodSectie, NrSectie, NFO, DataDeschidereFisa, "
                     "DataInchidereFisa, CNP, Nume, Prenume, IdLocalitate, Strada, NrStrada, "
                     "DataNastere, Sex, IdNivelInstruire, IdOcupatie, IdTipCetatenie, "
                     "IdCetatenie, IdStatutAsigurat, IdTipAsigurareCNAS, IdCAS, "
                     "IdCategorieAsiguratCNAS, CodMedic, CodDP1, CodDP2, IdAccident, "
                     "IdStareRecord, IdTipFinantare, SelectieExport, Finalizat FROM "
                     "Pacient_Fisa___SZ a WHERE a.CodSpital = 'H1'");
    auto lookup = [](Statement& s, sqlite3_value* code) {
        s.Value(1, code);
        return s.Id(0);
    };
    while (sqlite3_step(sheets.s) == SQLITE_ROW) {
        sqlite3_stmt* r = sheets.s;
        Exec(db, "BEGIN");
        const std::string cazId = reinterpret_cast<const char*>(sqlite3_column_text(r, 0));
        existing.Text(1, sqlite3_column_text(r, 0));
        if (existing.Id(0) != 0) {
            Exec(db, "COMMIT");
            continue;
        }
        sheet.Value(1, sqlite3_column_value(r, 0));
        ward.Value(1, sqlite3_column_value(r, 1));
        ward.Value(2, sqlite3_column_value(r, 2));
        sheet.Int(2, ward.Id(-1));
        for (int c = 3; c <= 21; ++c) sheet.Value(c, sqlite3_column_value(r, c));
        sheet.Int(22, lookup(doctor, sqlite3_column_value(r, 22)));
        sheet.Int(23, lookup(diagnosis, sqlite3_column_value(r, 23)));
        if (sqlite3_column_type(r, 24) == SQLITE_NULL)
            sqlite3_bind_null(sheet.s, 24);
        else
            sheet.Int(24, lookup(diagnosis, sqlite3_column_value(r, 24)));
        for (int c = 25; c <= 29; ++c) sheet.Value(c, sqlite3_column_value(r, c));
        sheet.Run();
        const int64_t id = sqlite3_last_insert_rowid(db);
        for (const Child& d : diagnoses[cazId]) {
            diagnosisRow.Int(1, id);
            diagnosisRow.Int(2, lookup(diagnosis, d[1]));
            diagnosisRow.Run();
        }
        for (const Child& v : visits[cazId]) {
            visitRow.Int(1, id);
            visitRow.Value(2, v[1]);
            visitRow.Value(3, v[2]);
            visitRow.Run();
            const int64_t visit = sqlite3_last_insert_rowid(db);
            const double day = sqlite3_value_double(v[1]);
            for (const Child& a : analyses[cazId])
                if (sqlite3_value_double(a[1]) == day) {
                    analysisRow.Int(1, visit);
                    analysisRow.Int(2, lookup(analysis, a[2]));
                    analysisRow.Value(3, a[3]);
                    analysisRow.Run();
                }
            for (const Child& p : procedures[cazId])
                if (sqlite3_value_double(p[1]) == day) {
                    procedureRow.Int(1, visit);
                    procedureRow.Int(2, lookup(procedure, p[2]));
                    procedureRow.Value(3, p[3]);
                    procedureRow.Run();
                }
            for (const Child& s : services[cazId])
                if (sqlite3_value_double(s[1]) == day) {
                    serviceRow.Int(1, visit);
                    serviceRow.Value(2, s[2]);
                    serviceRow.Run();
                }
        }
        Exec(db, "COMMIT");
    }
    for (auto* table : {&diagnoses, &visits, &analyses, &procedures, &services})
        for (auto& [key, rows] : *table)
            for (Child& row : rows)
                for (sqlite3_value* v : row) sqlite3_value_free(v);
    sqlite3_close(file);
    sqlite3_close(db);
}

void BM_ImportRatio(benchmark::State& state) {
    Fixture& f = Shared();
    Clock::duration direct{}, layer{};
    std::string directApp, layerApp;
    // Each run imports into a database of its own holding the same kImportSheets sheets.
    size_t next = 0;
    auto copy = [&](std::string& to) { to = f.importTargets.at(next++); };
    auto runDirect = [&] {
        copy(directApp);
        const auto start = Clock::now();
        DirectImport(directApp, f.internal);
        direct += Clock::now() - start;
    };
    auto runLayer = [&] {
        copy(layerApp);
        f.UseDatabase(layerApp);
        tarvelin::ImportInternSZ i;
        i.Fisier(f.internal);
        i.MyFisierMdwAccess(f.workgroup);
        i.CodSpital("H1");
        i.IdSpital(1);
        int32_t imported = 0;
        i.Increment.Subscribe([&](int32_t current, int32_t) { imported = current; });
        const auto start = Clock::now();
        i.ExecutaImport();
        layer += Clock::now() - start;
        com::CurrentThreadState().SharedConnection.reset();
        if (imported != kImportSheets) std::abort();
    };
    for (auto _ : state) Alternate(state.iterations(), runDirect, runLayer);
    state.counters["ratio"] = Seconds(layer) / Seconds(direct);
    state.counters["sheets_per_s"] =
        kImportSheets * static_cast<double>(state.iterations()) / Seconds(layer);
}
BENCHMARK(BM_ImportRatio)->Unit(benchmark::kSecond)->Iterations(2);  // 4 targets

}  // namespace
