// Copying 100,000 rows from an outside file with INSERT ... SELECT ... IN 'file' through
// the layer (translation, attachment cache, execution) against the same copy written
// directly for SQLite with ATTACH. Target: at most 1.2x (counter "ratio" of
// BM_CopyRatio).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <string>

#include "bench/support.h"
#include "platform/ado/connection.h"
#include "schema/application_database.h"

namespace {

using bench_support::Clock;
using bench_support::TempFolder;

constexpr int kRows = 100000;
constexpr const char* kTarget =
    "CREATE TABLE Tinta (Id INTEGER PRIMARY KEY AUTOINCREMENT, Den TEXT(50) COLLATE NOCASE, "
    "Valoare DOUBLE, Data DATETIME);";

struct Fixture {
    TempFolder folder;
    std::string source = folder.File("source.db");
    std::string layerTarget = folder.File("layer.db");
    std::string plainTarget = folder.File("plain.db");
    Fixture() {
        schema::CreateOutsideFile(
            source,
            "CREATE TABLE Sursa (Id INTEGER PRIMARY KEY AUTOINCREMENT, Den TEXT(50) COLLATE "
            "NOCASE, Valoare DOUBLE, Data DATETIME);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(kRows) +
                ") INSERT INTO Sursa (Den, Valoare, Data) SELECT 'Denumire ' || i, i * 1.5, "
                "39000 + i / 10.0 FROM n;");
        schema::CreateOutsideFile(layerTarget, kTarget);
        schema::CreateOutsideFile(plainTarget, kTarget);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

struct Layer {
    std::shared_ptr<ado::Connection> conn = std::make_shared<ado::Connection>();
    std::string sql;
    Layer() {
        ado::ConnectionOptions options;
        options.dataSource = Shared().layerTarget;
        conn->Open(options);
        sql =
            "INSERT INTO Tinta (Den, Valoare, Data) SELECT a.Den, a.Valoare, a.Data FROM Sursa a "
            "IN '" +
            Shared().source + "' ORDER BY a.Id";
    }
    int32_t Copy() { return conn->Execute(sql); }
    void Clear() { conn->Execute("DELETE FROM Tinta"); }
};

struct Plain {
    sqlite3* db = nullptr;
    Plain() {
        sqlite3_open_v2(Shared().plainTarget.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* attach = nullptr;
        sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS src", -1, &attach, nullptr);
        sqlite3_bind_text(attach, 1, Shared().source.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(attach);
        sqlite3_finalize(attach);
    }
    ~Plain() { sqlite3_close(db); }
    int Copy() {
        sqlite3_exec(db,
                     "INSERT INTO main.Tinta (Den, Valoare, Data) SELECT a.Den, a.Valoare, a.Data "
                     "FROM src.Sursa a ORDER BY a.Id",
                     nullptr, nullptr, nullptr);
        return sqlite3_changes(db);
    }
    void Clear() { sqlite3_exec(db, "DELETE FROM main.Tinta", nullptr, nullptr, nullptr); }
};

void BM_CopySqlite(benchmark::State& state) {
    Plain plain;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plain.Copy());
        state.PauseTiming();
        plain.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CopySqlite)->Unit(benchmark::kMillisecond);

void BM_CopyLayer(benchmark::State& state) {
    Layer layer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(layer.Copy());
        state.PauseTiming();
        layer.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CopyLayer)->Unit(benchmark::kMillisecond);

// Both copies in each iteration; "ratio" is the layer's time over the direct copy's.
void BM_CopyRatio(benchmark::State& state) {
    Plain plain;
    Layer layer;
    Clock::duration direct{}, through{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(plain.Copy());
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(layer.Copy());
        auto t2 = Clock::now();
        direct += t1 - t0;
        through += t2 - t1;
        state.PauseTiming();
        plain.Clear();
        layer.Clear();
        state.ResumeTiming();
    }
    state.counters["ratio"] = std::chrono::duration<double>(through).count() /
                              std::chrono::duration<double>(direct).count();
}
BENCHMARK(BM_CopyRatio)->Unit(benchmark::kMillisecond);

}  // namespace
