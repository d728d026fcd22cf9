// A long caller transaction: 20,000 new sheets with five diagnoses each, saved one after the
// other inside one transaction of the caller's, with Save(False) and with Save(True) (a
// savepoint each, committed into the caller's). Each sheet object is gone after its save,
// as a front end's form moves on. Reported: the time of a save among the last 2,000 against
// one among the first 2,000 (goal: `ratio` within 1.2), and the heap the transaction holds
// just before the caller commits, beyond what was held at its start (goal: `heap_MB` under
// 10), so that what a rollback would put back costs
// the same per save at the end of a long transaction as at its start, and is held only for
// objects still alive.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/observation_sheet.h"
#include "bench/support.h"
#include "core/global_bl.h"
#include "platform/ado/connection.h"
#include "schema/application_database.h"

namespace {

using bench_support::Clock;

constexpr int kSheets = 20000;
constexpr int kEdge = 2000;

constexpr const char* kData = R"(
INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital) VALUES (1, '100', 'Spital');
INSERT INTO Lista_Sectii (CodSectie, DenSectie) VALUES ('1010', 'Interne'), ('1020', 'Chirurgie');
INSERT INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, NumarSectie)
    VALUES (1, 1, '1010', 1), (2, 1, '1020', 2);
INSERT INTO Lista_Medici (IdMedic, DenMedic, CodParafa, IdSpecialitate) VALUES (1, 'Medic', 'A1', 1);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)
INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic)
    SELECT i, 'A' || i, 'Diagnostic ' || i FROM n;
INSERT INTO Lista_Localitati (CodLocalitateSIRUTA, IdJudet) VALUES (54975, 12);
)";

double Mean(const std::vector<double>& v, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += v[i];
    return sum / static_cast<double>(to - from);
}

void BM_LongCallerTransaction(benchmark::State& state) {
    const bool savepoints = state.range(0) != 0;
    for (auto _ : state) {
        bench_support::TempFolder folder;
        const std::string app = folder.File("app.db");
        schema::CreateApplicationDatabase(app);
        {
            sqlite3* db = bench_support::OpenPlain(app);
            bench_support::Exec(db, std::string("BEGIN; ") + kData + " COMMIT;");
            sqlite3_close(db);
        }
        bench_support::SharedConnectionScope scope(app);
        auto connection = tarvelin::SharedConnection();
        std::vector<double> seconds;
        seconds.reserve(kSheets);
        connection->BeginTrans();
        const double before = static_cast<double>(mallinfo2().uordblks);
        for (int n = 1; n <= kSheets; ++n) {
            auto sheet = bench_support::NewSheet(n, 45000, true);
            const Clock::time_point start = Clock::now();
            if (!sheet->Save(savepoints)) state.SkipWithError("refused");
            seconds.push_back(bench_support::Seconds(Clock::now() - start));
        }
        const double held = static_cast<double>(mallinfo2().uordblks) - before;
        connection->CommitTrans();
        const double first = Mean(seconds, 0, kEdge);
        const double last = Mean(seconds, kSheets - kEdge, kSheets);
        state.counters["first_ms"] = first * 1e3;
        state.counters["last_ms"] = last * 1e3;
        state.counters["ratio"] = last / first;
        state.counters["heap_MB"] = held / 1e6;
    }
}
BENCHMARK(BM_LongCallerTransaction)
    ->ArgName("savepoints")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
