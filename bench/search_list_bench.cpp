// The observation-sheet search list through the library against the same query read
// directly through the data layer (a forward-only recordset, every column's value read),
// in one run, both forms alternating: kListed sheets, every one listed. Times are the
// thread's CPU time (the machine is shared).
// Target: at most 1.5x (counter "ratio"). Also reported: the heap the library's list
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

#include "bench/temp_folder.h"
#include "inpatient/focg_search.h"
#include "inpatient/focg_search_s.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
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

// The list's query as the library runs it, with an empty clause.
constexpr const char* kQuery =
    "SELECT a.IdPacientFisa, a.CazID, a.NFO, Format(a.DataInternare,'dd/mm/yyyy hh:nn') AS "
    "DataInternare, c1.DenSectie & ' -- ' & b1.NumarSectie & ' -- ' & b1.CodSectie  As "
    "SectieInternare, Format(a.DataExternare,'dd/mm/yyyy hh:nn') AS DataExternare, "
    "c2.DenSectie & ' -- ' & b2.NumarSectie & ' -- ' & b2.CodSectie As SectieExternare, "
    "a.SelectieExport FROM Lista_Sectii AS c1 INNER JOIN (Lista_Sectii___Filtrat AS b1 INNER "
    "JOIN ((Lista_Sectii___Filtrat AS b2 INNER JOIN Pacient_Fisa AS a ON b2.IdSectie = "
    "a.IdSectieExternare) INNER JOIN Lista_Sectii AS c2 ON b2.CodSectie = c2.CodSectie) ON "
    "b1.IdSectie = a.IdSectieInternare) ON c1.CodSectie = b1.CodSectie  ORDER By a.NFO";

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

// This thread's shared connection on the application database while the benchmark runs.
struct SharedConnectionScope {
    explicit SharedConnectionScope(const Fixture& f) {
        const auto& settings = automation::Settings::Get();
        ado::ConnectionOptions options;
        options.dataSource = f.app;
        options.workgroupFile = f.workgroup;
        options.userId = settings.WorkgroupDefaultAccount();
        options.password = settings.WorkgroupDefaultPassword();
        options.applicationDatabase = true;
        auto shared = std::make_shared<ado::Connection>();
        shared->Open(options);
        com::CurrentThreadState().SharedConnection = shared;
    }
    ~SharedConnectionScope() { com::CurrentThreadState().SharedConnection.reset(); }
};

// The same query through the data layer: every value of every row read.
int ReadDirect() {
    ado::Recordset rs;
    rs.Open(kQuery, com::CurrentThreadState().SharedConnection);
    int rows = 0;
    while (!rs.Eof()) {
        for (int32_t c = 0; c < 8; ++c) benchmark::DoNotOptimize(rs.Fields(c).Value());
        ++rows;
        rs.MoveNext();
    }
    rs.Close();
    return rows;
}

void BM_SearchList(benchmark::State& state) {
    Fixture fixture;
    SharedConnectionScope scope(fixture);
    double lib = 0, dir = 0, bytes = 0;
    tarvelin::FOCGSearch probe;
    for (auto _ : state) {
        const size_t heapBefore = mallinfo2().uordblks;
        const auto t0 = Clock::now();
        auto list = probe.LoadList("");
        const auto t1 = Clock::now();
        bytes += static_cast<double>(mallinfo2().uordblks - heapBefore) / list->Count();
        if (list->Count() != kListed) state.SkipWithError("the list lacks sheets");
        list.reset();
        const auto t2 = Clock::now();
        if (ReadDirect() != kListed) state.SkipWithError("the query lacks sheets");
        const auto t3 = Clock::now();
        lib += t1 - t0;
        dir += t3 - t2;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["library_ms"] = lib * 1000 / n;
    state.counters["direct_ms"] = dir * 1000 / n;
    state.counters["ratio"] = dir > 0 ? lib / dir : 0;
    state.counters["bytes_per_line"] = bytes / n;
}
BENCHMARK(BM_SearchList)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
