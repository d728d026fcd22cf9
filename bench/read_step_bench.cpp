// What a read costs at each step through the layer, on an application database of 100,000
// rows: one SELECT stepped over every row (BM_SelectStepped), a forward-only Recordset of 3
// columns walked over every row (BM_RecordsetWalk), and a SELECT by key run once for each
// row (BM_SelectByKey). A statement that writes nothing pays for no bookkeeping of writes at
// its step: compare builds by the instructions of the three reads, with a fixed number of
// iterations each (callgrind_annotate --inclusive=yes of a callgrind run of this program:
// the ReadAll* functions).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/support.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/statement.h"
#include "platform/automation/variant.h"
#include "schema/application_database.h"

namespace {

using bench_support::TempFolder;

constexpr int kRows = 100000;

struct Fixture {
    TempFolder folder;
    std::string path = folder.File("rows.db");
    std::shared_ptr<ado::Connection> conn = std::make_shared<ado::Connection>();
    Fixture() {
        schema::CreateOutsideFile(
            path,
            "CREATE TABLE Date (Id INTEGER PRIMARY KEY AUTOINCREMENT, Den TEXT(50) COLLATE "
            "NOCASE, Valoare DOUBLE);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(kRows) +
                ") INSERT INTO Date (Den, Valoare) SELECT 'Denumire ' || i, i * 1.5 FROM n;");
        ado::ConnectionOptions options;
        options.dataSource = path;
        options.applicationDatabase = true;
        conn->Open(options);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Each read is kept out of line, so that an instruction count names it apart from the setup.
[[gnu::noinline]] double ReadAllStepped(ado::Connection& conn) {
    ado::Statement st = conn.PrepareNative("SELECT Id, Den, Valoare FROM Date");
    double sum = 0;
    while (st.Step()) sum += static_cast<double>(st.Integer(0));
    return sum;
}

[[gnu::noinline]] double ReadAllWalked(const std::shared_ptr<ado::Connection>& conn) {
    ado::Recordset rs;
    rs.Open("SELECT a.Id, a.Den, a.Valoare FROM Date a", conn, ado::adOpenForwardOnly,
            ado::adLockReadOnly);
    ado::Field& id = rs.Fields("Id");
    double sum = 0;
    for (; !rs.Eof(); rs.MoveNext()) sum += automation::CDbl(id.Value());
    return sum;
}

[[gnu::noinline]] double ReadAllByKey(ado::Connection& conn) {
    double sum = 0;
    for (int32_t key = 1; key <= kRows; ++key) {
        ado::Statement st = conn.PrepareNative("SELECT Valoare FROM Date WHERE Id = ?");
        st.Bind(1, automation::Variant(key));
        if (st.Step()) sum += static_cast<double>(st.Integer(0));
    }
    return sum;
}

void BM_SelectStepped(benchmark::State& state) {
    ado::Connection& conn = *Shared().conn;
    for (auto _ : state) benchmark::DoNotOptimize(ReadAllStepped(conn));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SelectStepped)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_RecordsetWalk(benchmark::State& state) {
    const std::shared_ptr<ado::Connection>& conn = Shared().conn;
    for (auto _ : state) benchmark::DoNotOptimize(ReadAllWalked(conn));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RecordsetWalk)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SelectByKey(benchmark::State& state) {
    ado::Connection& conn = *Shared().conn;
    for (auto _ : state) benchmark::DoNotOptimize(ReadAllByKey(conn));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SelectByKey)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
