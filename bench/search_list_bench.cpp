// The observation-sheet search list through the library against the same query written
// directly for SQLite (translated and prepared once, every value of every row read as its
// type), in one run, both forms alternating: kListed sheets, every one listed. Times are the
// thread's CPU time (the machine is shared).
// Target: at most 1.3x (counter "ratio"). Also reported: the heap the library's list
// holds per line ("bytes_per_line", the allocator's in-use bytes while the list lives
// less before it was made).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/search_query.h"
#include "bench/support.h"
#include "inpatient/focg_search.h"
#include "inpatient/focg_search_s.h"
#include "platform/ado/connection.h"
#include "platform/ado/jet_sql.h"
#include "platform/automation/settings.h"
#include "platform/com/thread_state.h"
#include "schema/application_database.h"
#include "schema/workgroup_file.h"

namespace {

using bench_support::TempFolder;
// The thread's CPU time: the machine is shared, and waiting for a core is no one's cost.
struct Clock {
    static double now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
};

constexpr int kListed = 100000;

constexpr const char* kData = R"(
INSERT INTO Lista_Sectii (CodSectie, DenSectie) VALUES ('1010', 'Interne'), ('1020', 'Chirurgie');
INSERT INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, NumarSectie)
    VALUES (1, 1, '1010', 1), (2, 1, '1020', 2);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %LISTED%)
INSERT INTO Pacient_Fisa (CazID, IdSpital, NFO, DataInternare, IdSectieInternare,
    DataExternare, IdSectieExternare, SelectieExport)
    SELECT '{' || printf('%08d', i) || '-0000-0000-0000-000000000000}', 1, i,
        40000 + i % 300 + (i % 1440) / 1440.0, 1, 40003 + i % 300, 2, -(i % 2) FROM n;
)";

struct Fixture {
    TempFolder folder;
    std::string app = (folder.path / "app.db").string();
    std::string workgroup = (folder.path / "system.mdw").string();
    Fixture() {
        schema::CreateApplicationDatabase(app);
        schema::CreateWorkgroupFile(workgroup);
        sqlite3* db = nullptr;
        sqlite3_open_v2(app.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        std::string data = kData;
        data.replace(data.find("%LISTED%"), 8, std::to_string(kListed));
        char* message = nullptr;
        if (sqlite3_exec(db, ("BEGIN; " + data + " COMMIT;").c_str(), nullptr, nullptr, &message) !=
            SQLITE_OK) {
            std::fprintf(stderr, "%s\n", message ? message : "sqlite error");
            std::abort();
        }
        sqlite3_close(db);
    }
};

// The same query written directly for SQLite: translated once, prepared once on a plain
// connection with the layer's functions, every value of every row read as its type.
struct Direct {
    sqlite3* db = nullptr;
    std::unique_ptr<bench_support::Prepared> query;
    explicit Direct(const Fixture& f) {
        sqlite3_open_v2(f.app.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        ado::jet_sql::RegisterFunctions(db);
        query = std::make_unique<bench_support::Prepared>(
            db, ado::jet_sql::Translate(bench_support::SearchListQuery(""))->sql);
    }
    ~Direct() {
        query.reset();
        sqlite3_close(db);
    }
    Direct(const Direct&) = delete;
    Direct& operator=(const Direct&) = delete;
    int Read() { return query->Run(); }
};

void BM_SearchList(benchmark::State& state) {
    Fixture fixture;
    bench_support::SharedConnectionScope scope(fixture.app, fixture.workgroup);
    Direct direct(fixture);
    double lib = 0, dir = 0, bytes = 0;
    tarvelin::FOCGSearch probe;
    auto runLayer = [&] {
        const size_t heapBefore = mallinfo2().uordblks;
        const double t0 = Clock::now();
        auto list = probe.LoadList("");
        lib += Clock::now() - t0;
        bytes += static_cast<double>(mallinfo2().uordblks - heapBefore) / list->Count();
        if (list->Count() != kListed) state.SkipWithError("the list lacks sheets");
    };
    auto runDirect = [&] {
        const double t0 = Clock::now();
        const int rows = direct.Read();
        dir += Clock::now() - t0;
        if (rows != kListed) state.SkipWithError("the query lacks sheets");
    };
    for (auto _ : state) bench_support::Alternate(state.iterations(), runDirect, runLayer);
    const double n = static_cast<double>(state.iterations());
    state.counters["library_ms"] = lib * 1000 / n;
    state.counters["direct_ms"] = dir * 1000 / n;
    state.counters["ratio"] = dir > 0 ? lib / dir : 0;
    state.counters["bytes_per_line"] = bytes / n;
}
BENCHMARK(BM_SearchList)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
