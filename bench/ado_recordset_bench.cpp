// Reading 100,000 rows through a Recordset against a plain sqlite3 prepared-statement
// loop over the same rows, each reading every value as the caller would use it.
// Target: the layer takes at most 3x the plain loop (counter "ratio" of BM_ReadRatio).
// BM_JoinRatio does the same for a query with a join and a scalar sub-select of a
// Currency column (typed by the layer, read raw as ten-thousandths by the plain loop).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <string>

#include "bench/support.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "schema/application_database.h"

namespace {

using bench_support::Clock;
using bench_support::TempFolder;

constexpr int kRows = 100000;
constexpr const char* kSelect =
    "SELECT a.Id, a.Den, a.Valoare, a.Data, a.Activ FROM Date a ORDER BY a.Id";

struct Fixture {
    TempFolder folder;
    std::string path = folder.File("rows.db");
    Fixture() {
        schema::CreateOutsideFile(
            path,
            "CREATE TABLE Date (Id INTEGER PRIMARY KEY AUTOINCREMENT, Den TEXT(50) COLLATE "
            "NOCASE, Valoare DOUBLE, Data DATETIME, Activ YESNO NOT NULL DEFAULT 0, "
            "IdCategorie LONG);"
            "CREATE TABLE Categorii (IdCategorie INTEGER PRIMARY KEY AUTOINCREMENT, "
            "DenCategorie TEXT(50) COLLATE NOCASE, VR CURRENCY);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
            "INSERT INTO Categorii (DenCategorie, VR) SELECT 'Categoria ' || i, i * 15000 FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(kRows) +
                ") INSERT INTO Date (Den, Valoare, Data, Activ, IdCategorie) SELECT 'Denumire ' "
                "|| i, i * 1.5, 39000 + i / 10.0, -(i % 2), i % 100 + 1 FROM n;");
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// The plain loop: step and read each column into the value a caller keeps.
double ReadSqlite(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT a.Id, a.Den, a.Valoare, a.Data, a.Activ FROM Date a ORDER BY a.Id",
                       -1, &stmt, nullptr);
    double sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        int32_t id = sqlite3_column_int(stmt, 0);
        std::string den(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                        static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
        double value = sqlite3_column_double(stmt, 2);
        double date = sqlite3_column_double(stmt, 3);
        bool active = sqlite3_column_int(stmt, 4) != 0;
        sum += id + static_cast<double>(den.size()) + value + date + (active ? 1 : 0);
    }
    sqlite3_finalize(stmt);
    return sum;
}

double ReadLayer(const std::shared_ptr<ado::Connection>& conn) {
    ado::Recordset rs;
    rs.Open(kSelect, conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    ado::Field& id = rs.Fields("Id");
    ado::Field& den = rs.Fields("Den");
    ado::Field& value = rs.Fields("Valoare");
    ado::Field& date = rs.Fields("Data");
    ado::Field& active = rs.Fields("Activ");
    double sum = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        sum += automation::CLng(id.Value()) + static_cast<double>(den.Value().ToString().size()) +
               automation::CDbl(value.Value()) + automation::CDate(date.Value()).value +
               (automation::CBool(active.Value()) ? 1 : 0);
    }
    return sum;
}

constexpr const char* kJoinSelect =
    "SELECT a.Id, a.Den, c.DenCategorie, (Select x.VR From Categorii x Where x.IdCategorie = "
    "a.IdCategorie) AS VR FROM Date a INNER JOIN Categorii c ON a.IdCategorie = c.IdCategorie "
    "ORDER BY a.Id";

double ReadJoinSqlite(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, kJoinSelect, -1, &stmt, nullptr);
    double sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        int32_t id = sqlite3_column_int(stmt, 0);
        std::string den(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                        static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
        std::string category(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)),
                             static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
        double value = static_cast<double>(sqlite3_column_int64(stmt, 3)) / 10000;
        sum += id + static_cast<double>(den.size() + category.size()) + value;
    }
    sqlite3_finalize(stmt);
    return sum;
}

double ReadJoinLayer(const std::shared_ptr<ado::Connection>& conn) {
    ado::Recordset rs;
    rs.Open(kJoinSelect, conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    ado::Field& id = rs.Fields("Id");
    ado::Field& den = rs.Fields("Den");
    ado::Field& category = rs.Fields("DenCategorie");
    ado::Field& value = rs.Fields("VR");
    double sum = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        sum += automation::CLng(id.Value()) +
               static_cast<double>(den.Value().ToString().size() +
                                   category.Value().ToString().size()) +
               automation::CDbl(value.Value());
    }
    return sum;
}

std::shared_ptr<ado::Connection> OpenLayer() {
    auto conn = std::make_shared<ado::Connection>();
    ado::ConnectionOptions options;
    options.dataSource = Shared().path;
    conn->Open(options);
    return conn;
}

sqlite3* OpenSqlite() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(Shared().path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    return db;
}

void BM_ReadSqlite(benchmark::State& state) {
    sqlite3* db = OpenSqlite();
    for (auto _ : state) benchmark::DoNotOptimize(ReadSqlite(db));
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadSqlite)->Unit(benchmark::kMillisecond);

void BM_ReadLayer(benchmark::State& state) {
    auto conn = OpenLayer();
    for (auto _ : state) benchmark::DoNotOptimize(ReadLayer(conn));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadLayer)->Unit(benchmark::kMillisecond);

// Both loops in each iteration; "ratio" is the layer's time over the plain loop's.
void BM_ReadRatio(benchmark::State& state) {
    sqlite3* db = OpenSqlite();
    auto conn = OpenLayer();
    Clock::duration plain{}, layer{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(ReadSqlite(db));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(ReadLayer(conn));
        auto t2 = Clock::now();
        plain += t1 - t0;
        layer += t2 - t1;
    }
    sqlite3_close(db);
    state.counters["ratio"] =
        std::chrono::duration<double>(layer).count() / std::chrono::duration<double>(plain).count();
}
BENCHMARK(BM_ReadRatio)->Unit(benchmark::kMillisecond);

void BM_JoinRatio(benchmark::State& state) {
    sqlite3* db = OpenSqlite();
    auto conn = OpenLayer();
    Clock::duration plain{}, layer{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(ReadJoinSqlite(db));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(ReadJoinLayer(conn));
        auto t2 = Clock::now();
        plain += t1 - t0;
        layer += t2 - t1;
    }
    sqlite3_close(db);
    state.counters["ratio"] =
        std::chrono::duration<double>(layer).count() / std::chrono::duration<double>(plain).count();
}
BENCHMARK(BM_JoinRatio)->Unit(benchmark::kMillisecond);

}  // namespace
