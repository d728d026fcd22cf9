// Binding a 10,000-record row set into the grid, against reading the same values straight
// through ModelLinii (the floor any binding pays). Goal: binding at most 3x the reading.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/grid/internal/grid_controller.h"
#include "controls/grid/grid_test_support.h"
#include "platform/automation/ole_date.h"

namespace {

using automation::Variant;
using namespace quillet;
using namespace quillet::testing;

// The row count that both benchmarks build and report as items processed.
constexpr int kRecords = 10000;

// Six columns per row. Suma is null on every 97th row (i = 0, 97, 194, …). Records 1, 51, …, 9951
// are marked deleted, which makes 200 records, so both sides meet nulls and deletions.
std::shared_ptr<TestRows> MakeRows() {
    std::vector<std::vector<Variant>> rows;
    rows.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        rows.push_back({Variant("Diagnostic secundar " + std::to_string(i)),
                        Variant(automation::DateSerial(2024, 1 + i % 12, 1 + i % 28)),
                        Variant(i * 1.25),
                        Variant(std::to_string(i) + "|Medic " + std::to_string(i)),
                        Variant(i % 2 == 0), Variant("401." + std::to_string(i % 10))});
        if (i % 97 == 0) rows.back()[2] = Variant(automation::Null);
    }
    auto set = std::make_shared<TestRows>(
        std::vector<std::string>{"Den", "Data", "Suma", "Medic", "Bifa", "Cont"}, std::move(rows));
    for (int i = 1; i <= kRecords; i += 50) set->MarkDeleted(i);
    return set;
}

// Reads everything a binding would touch: each record's deleted flag, each field name, and each
// cell. k runs to c + 1, so each field is also read at one position past the record count. Summing
// the variant indexes into `seen` keeps the reads in use.
void BM_ReadThroughModelLinii(benchmark::State& state) {
    auto rows = MakeRows();
    lintemor::ModelLinii& s = *rows;
    for (auto _ : state) {
        const int32_t n = s.GetFieldCount(), c = s.GetRecordCount();
        size_t seen = 0;
        for (int32_t k = 1; k <= c; ++k) seen += s.IsDeleted(k);
        for (int32_t f = 1; f <= n; ++f) {
            (void)s.GetFieldName(f);
            for (int32_t k = 1; k <= c + 1; ++k) {
                const Variant v = s.GetData(f, k);
                seen += v.Raw().index();
            }
        }
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadThroughModelLinii)->Unit(benchmark::kMillisecond);

// The columns, totals and new-row option are set once, outside the loop. Each iteration rebinds
// the same row set, and one cell's text is passed to DoNotOptimize so the bound result stays in
// use.
void BM_BindGrid(benchmark::State& state) {
    auto rows = MakeRows();
    Fixture f;
    f.host.columns["Den"] = Col(eControlPersonal, eText);
    f.host.columns["Data"] = Col(eControlPersonal, eData);
    f.host.columns["Suma"] = Col(eControlPersonal, eNumar, 2, true, aSuma);
    f.host.columns["Medic"] = Col(eControlPersonal, eSelect);
    f.host.columns["Bifa"] = Col(eCheckBx);
    f.host.columns["Cont"] = Col(eCont);
    f.grid.AreTotal(true);
    f.grid.PermitRandNou(true);
    for (auto _ : state) {
        f.grid.SursaDate(rows);
        benchmark::DoNotOptimize(f.grid.Grid().TextMatrix(1, 3));
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_BindGrid)->Unit(benchmark::kMillisecond);

}  // namespace
