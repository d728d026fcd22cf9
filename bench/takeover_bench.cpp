// Taking over 100,000 inpatient sheets (each with a procedure, a secondary diagnosis and
// a stay) from an earlier-version database into an application database that already
// holds them, so that each is replaced: ImportDravel's inpatient pass (the Jet statements
// through the layer) against the same statements, with the same translating sub-selects,
// written directly for SQLite over ATTACH. Target: at most 1.5x (counter "ratio" of
// BM_TakeOverRatio).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/support.h"
#include "core/global_bl.h"
#include "exchange/daycase/import_dravel.h"
#include "exchange/daycase/import_dravel_test_fixture.h"
#include "platform/ado/connection.h"
#include "platform/ado/internal/testing_hooks.h"
#include "platform/ado/recordset.h"
#include "platform/ado/workgroup.h"
#include "platform/com/thread_state.h"
#include "schema/application_database.h"
#include "schema/workgroup_file.h"

namespace {

using bench_support::Clock;
using bench_support::TempFolder;

constexpr int kSheets = 100000;

// The direct statements: one delete and four inserts, as the pass runs them.
const char* const kDirect[] = {
    "DELETE FROM main.Pacient_Fisa WHERE CazID IN (SELECT a.CazID FROM src.Lista_Spitale___Filtrat "
    "b JOIN src.Pacient_Fisa a ON b.IdSpital = a.IdSpital JOIN src.Lista_Sectii___Filtrat c ON "
    "c.IdSectie = a.IdSectieInternare JOIN src.Lista_Sectii___Filtrat d ON d.IdSectie = "
    "a.IdSectieExternare LEFT JOIN src.Lista_CoduriDRG e ON a.IdDRG = e.IdDRG)",
    "INSERT INTO main.Pacient_Fisa (CazID, IdSpital, NFO, DataInternare, IdTipInternare, "
    "IdCriteriuInternare, IdSectieInternare, DataExternare, IdTipExternare, IdStareExternare, "
    "IdSectieExternare, CNP, Nume, Prenume, IdLocalitate, Strada, NrStrada, DataNastere, Sex, "
    "GreutateInternare, IdNivelInstruire, IdOcupatie, IdTipCetatenie, IdCetatenie, "
    "IdStatutAsigurat, IdTipAsigurareCNAS, IdCAS, IdCategorieAsiguratCNAS, IdMedicCurant, IdDI, "
    "IdDP1, IdDP2, IdICP, IdMedicOperator, DataICP, IdAccident, IdStareValidare, IdStareRecord, "
    "IdTipFinantareSectie, SelectieExport, Finalizat, IdDRG, CodValiditateDRG, CodValiditateICP, "
    "CodValiditateDP1, CodValiditateDP2, VR, DMS, LI, LS, RegulaIncalcata, IdUtilizator, "
    "DataOperare, SerieBilet, NumarBilet) "
    "SELECT a.CazID, (SELECT x.IdSpital FROM main.Lista_Spitale___Filtrat x WHERE "
    "x.CodSpital = b.CodSpital), a.NFO, a.DataInternare, a.IdTipInternare, "
    "a.IdCriteriuInternare, (SELECT x.IdSectie FROM main.Lista_Sectii___Filtrat x WHERE "
    "x.IdSpital = (SELECT y.IdSpital FROM main.Lista_Spitale___Filtrat y WHERE y.CodSpital = "
    "b.CodSpital) AND x.CodSectie = c.CodSectie AND x.NumarSectie = c.NumarSectie), "
    "a.DataExternare, a.IdTipExternare, a.IdStareExternare, (SELECT x.IdSectie FROM "
    "main.Lista_Sectii___Filtrat x WHERE x.IdSpital = (SELECT y.IdSpital FROM "
    "main.Lista_Spitale___Filtrat y WHERE y.CodSpital = b.CodSpital) AND x.CodSectie = "
    "d.CodSectie AND x.NumarSectie = d.NumarSectie), a.CNP, a.Nume, a.Prenume, a.IdLocalitate, "
    "a.Strada, a.NrStrada, a.DataNastere, a.Sex, a.GreutateInternare, a.IdNivelInstruire, "
    "a.IdOcupatie, a.IdTipCetatenie, a.IdCetatenie, a.IdStatutAsigurat, a.IdTipAsigurareCNAS, "
    "a.IdCAS, a.IdCategorieAsiguratCNAS, (SELECT x.IdMedic FROM main.Lista_Medici x WHERE "
    "x.CodParafa = (SELECT m.CodParafa FROM src.Lista_Medici m WHERE m.IdMedic = "
    "a.IdMedicCurant)), a.IdDI, a.IdDP1, a.IdDP2, a.IdICP, (SELECT x.IdMedic FROM "
    "main.Lista_Medici x WHERE x.CodParafa = (SELECT m.CodParafa FROM src.Lista_Medici m WHERE "
    "m.IdMedic = a.IdMedicOperator)), a.DataICP, a.IdAccident, a.IdStareValidare, "
    "a.IdStareRecord, a.IdTipFinantareSectie, a.SelectieExport, a.Finalizat, a.IdDRG, "
    "a.CodValiditateDRG, a.CodValiditateICP, a.CodValiditateDP1, a.CodValiditateDP2, e.VR, "
    "e.DMS, e.LI, e.LS, a.RegulaIncalcata, 1, a.DataOperare, a.SerieBilet, a.NumarBilet "
    "FROM src.Lista_Spitale___Filtrat b JOIN src.Pacient_Fisa a ON b.IdSpital = a.IdSpital JOIN "
    "src.Lista_Sectii___Filtrat c ON c.IdSectie = a.IdSectieInternare JOIN "
    "src.Lista_Sectii___Filtrat d ON d.IdSectie = a.IdSectieExternare LEFT JOIN "
    "src.Lista_CoduriDRG e ON a.IdDRG = e.IdDRG",
    "INSERT INTO main.Pacient_Proceduri (IdPacientFisa, IdProcedura, Cantitate, Invalid) "
    "SELECT a.IdPacientFisa, b.IdProcedura, b.Cantitate, b.Invalid FROM main.Pacient_Fisa a "
    "JOIN (SELECT p.IdPacientProcedura, f.CazID, p.IdProcedura, p.Cantitate, p.Invalid FROM "
    "src.Pacient_Proceduri p JOIN src.Pacient_Fisa f ON p.IdPacientFisa = f.IdPacientFisa) b "
    "ON a.CazID = b.CazID WHERE a.IdPacientFisa > ?1 ORDER BY b.CazID, b.IdPacientProcedura",
    "INSERT INTO main.Pacient_DiagnosticeSecundare (IdPacientFisa, IdDiagnosticSecundar, "
    "Invalid) SELECT a.IdPacientFisa, b.IdDiagnosticSecundar, b.Invalid FROM main.Pacient_Fisa a "
    "JOIN (SELECT p.IdPacientDiagnosticSecundar, f.CazID, p.IdDiagnosticSecundar, p.Invalid "
    "FROM src.Pacient_DiagnosticeSecundare p JOIN src.Pacient_Fisa f ON p.IdPacientFisa = "
    "f.IdPacientFisa) b ON a.CazID = b.CazID WHERE a.IdPacientFisa > ?1 ORDER BY b.CazID, "
    "b.IdPacientDiagnosticSecundar",
    "INSERT INTO main.Pacient_Sectii (IdPacientFisa, IdSectie, DataInternare, DataExternare) "
    "SELECT a.IdPacientFisa, (SELECT x.IdSectie FROM main.Lista_Sectii___Filtrat x WHERE "
    "x.IdSpital = (SELECT y.IdSpital FROM main.Lista_Spitale___Filtrat y WHERE y.CodSpital = "
    "b.CodSpital) AND x.CodSectie = b.CodSectie AND x.NumarSectie = b.NumarSectie), "
    "b.DataInternare, b.DataExternare FROM main.Pacient_Fisa a JOIN (SELECT s.IdPacientSectie, "
    "f.CazID, h.CodSpital, w.CodSectie, w.NumarSectie, s.DataInternare, s.DataExternare FROM "
    "src.Lista_Spitale___Filtrat h JOIN src.Lista_Sectii___Filtrat w ON h.IdSpital = w.IdSpital "
    "JOIN src.Pacient_Sectii s ON w.IdSectie = s.IdSectie JOIN src.Pacient_Fisa f ON "
    "s.IdPacientFisa = f.IdPacientFisa) b ON a.CazID = b.CazID WHERE a.IdPacientFisa > ?1 "
    "ORDER BY b.IdPacientSectie",
};

struct Fixture {
    TempFolder folder;
    std::string workgroup = folder.File("system.mdw");
    std::string layerDb = folder.File("layer.db");
    std::string directDb = folder.File("direct.db");
    std::string earlierPath = folder.File("earlier.db");
    bool directListed = false;  // the direct database holds the lists of the earlier one
    Fixture() {
        // Each take-over opens the earlier database with an account check; its cost is
        // the workgroup benchmark's, not this one's.
        ado::UseMinimumHashLimitsForTesting(true);
        schema::CreateWorkgroupFile(workgroup, {{"pulvesto", "pulvesto"}});
        schema::CreateApplicationDatabase(layerDb);
        schema::CreateApplicationDatabase(directDb);
        takeover_test::EarlierDatabase earlier(earlierPath);
        const std::string n = std::to_string(kSheets);
        for (const std::string& sql : {
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
                     ") INSERT INTO Pacient_Fisa (IdPacientFisa, CazID, IdSpital, NFO, "
                     "DataInternare, IdSectieInternare, DataExternare, IdSectieExternare, CNP, "
                     "Nume, Prenume, IdLocalitate, DataNastere, Sex, IdMedicCurant, IdDI, IdDP1, "
                     "IdMedicOperator, IdStareRecord, Finalizat, IdDRG, IdUtilizator, "
                     "DataOperare) SELECT i, '{CASE-' || i || '}', 7, i, 40000 + i % 3000, 70, "
                     "40005 + i % 3000, 71, '1800101223344', 'Nume ' || i, 'Ion', 54975, 29221, "
                     "-1, 5, 10, 10, CASE WHEN i % 3 = 0 THEN 6 ELSE 5 END, 1, -1, CASE WHEN i % "
                     "4 = 0 THEN NULL ELSE 5 END, 42, 39000.5 FROM n",
                 std::string("INSERT INTO Pacient_Proceduri (IdPacientFisa, IdProcedura, "
                             "Cantitate) SELECT IdPacientFisa, 100, 2 FROM Pacient_Fisa"),
                 std::string("INSERT INTO Pacient_DiagnosticeSecundare (IdPacientFisa, "
                             "IdDiagnosticSecundar) SELECT IdPacientFisa, 11 FROM Pacient_Fisa"),
                 std::string(
                     "INSERT INTO Pacient_Sectii (IdPacientFisa, IdSectie, DataInternare, "
                     "DataExternare) SELECT IdPacientFisa, 70, DataInternare, DataExternare "
                     "FROM Pacient_Fisa"),
             })
            earlier.Exec(sql);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

std::shared_ptr<ado::Connection> OpenApplication(const std::string& path) {
    auto c = std::make_shared<ado::Connection>();
    ado::ConnectionOptions options;
    options.dataSource = path;
    options.applicationDatabase = true;
    c->Open(options);
    return c;
}

struct Layer {
    Layer() {
        com::CurrentThreadState().SharedConnection = OpenApplication(Shared().layerDb);
        Run();  // the sheets are there: every later run replaces them all
    }
    ~Layer() { com::CurrentThreadState().SharedConnection.reset(); }
    void Run() {
        tarvelin::ImportDravel import;
        import.Fisier(Shared().earlierPath);
        import.MyFisierMdwAccess(Shared().workgroup);
        // The sheet count of the sheets' progress text: every sheet is replaced.
        import.MesajImportFOCG.Subscribe([this](const std::string& m) {
            const std::string prefix = "Tabela Pacient_Fisa transferata cu succes. Inregistrari "
                                       "noi preluate ";
        if (m.rfind(prefix, 0) == 0) sheets = std::stoi(m.substr(prefix.size()));
    });
    import.ExecutaImport(true, false);
} int sheets = 0;
};  // namespace

struct Direct {
    std::shared_ptr<ado::Connection> c = OpenApplication(Shared().directDb);
    Direct() {
        // The same hospitals, wards and doctors as the layer's nomenclature pass adds.
        c->ExecuteNative("ATTACH DATABASE ? AS src", {automation::Variant(Shared().earlierPath)});
        // Once a program: a second set of lists would break their unique codes.
        if (Shared().directListed) return;
        Shared().directListed = true;
        c->ExecuteNative(
            "INSERT INTO Lista_Spitale___Filtrat (CodSpital, DenSpital, IdJudet, NumarPaturi) "
            "SELECT CodSpital, DenSpital, IdJudet, NumarPaturi FROM src.Lista_Spitale___Filtrat");
        c->ExecuteNative(
            "INSERT INTO Lista_Sectii___Filtrat (IdSpital, CodSectie, NumarSectie) SELECT "
            "(SELECT x.IdSpital FROM Lista_Spitale___Filtrat x WHERE x.CodSpital = h.CodSpital), "
            "w.CodSectie, w.NumarSectie FROM src.Lista_Sectii___Filtrat w JOIN "
            "src.Lista_Spitale___Filtrat h ON h.IdSpital = w.IdSpital");
        c->ExecuteNative(
            "INSERT INTO Lista_Medici (DenMedic, CodParafa, IdSpecialitate) SELECT DenMedic, "
            "CodParafa, IdSpecialitate FROM src.Lista_Medici");
        Run();
    }
    void Run() {
        c->BeginTrans();
        c->ExecuteNative(kDirect[0]);
        automation::Variant mark(0.0);
        {
            ado::Recordset rs;
            rs.Open("SELECT Max(IdPacientFisa) FROM Pacient_Fisa", c);
            if (!rs.Fields(0).Value().IsNull()) mark = rs.Fields(0).Value();
        }
        c->ExecuteNative(kDirect[1]);
        for (int i = 2; i < 5; ++i) c->ExecuteNative(kDirect[i], {mark});
        c->CommitTrans();
    }
};

void BM_TakeOverDirect(benchmark::State& state) {
    Direct direct;
    for (auto _ : state) direct.Run();
    state.SetItemsProcessed(state.iterations() * kSheets);
}
BENCHMARK(BM_TakeOverDirect)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_TakeOverLayer(benchmark::State& state) {
    Layer layer;
    for (auto _ : state) layer.Run();
    state.SetItemsProcessed(state.iterations() * kSheets);
}
BENCHMARK(BM_TakeOverLayer)->Unit(benchmark::kMillisecond)->Iterations(2);

// Both in each iteration; "ratio" is the layer's time over the direct statements'.
void BM_TakeOverRatio(benchmark::State& state) {
    Direct direct;
    Layer layer;
    Clock::duration directTime{}, layerTime{};
    auto runDirect = [&] { direct.Run(); };
    auto runLayer = [&] { layer.Run(); };
    for (auto _ : state)
        bench_support::Alternate(state.iterations(), runDirect, runLayer, directTime, layerTime);
    state.counters["ratio"] = std::chrono::duration<double>(layerTime).count() /
                              std::chrono::duration<double>(directTime).count();
    state.counters["sheets"] = layer.sheets;
}
BENCHMARK(BM_TakeOverRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
