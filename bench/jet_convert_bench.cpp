// Converting a genuine Jet file (the trading company's database, Jet 3, about 4,000 rows
// with memos and pictures) into its SQLite copy: the reading child, the row stream and the
// writing parent. Reports rows per second of wall time (counter "rows/s"), the child's
// work included.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support.h"
#include "platform/jet/jet_converter.h"

namespace {

std::string GenuineFile(const char* name) {
    const char* dir = std::getenv("TARVELIN_JET_DATA");
    std::filesystem::path path =
        std::filesystem::path(dir && *dir ? dir : TARVELIN_JET_DATA_DIR) / name;
    return std::filesystem::exists(path) ? path.string() : std::string();
}

void BM_ConvertJetFile(benchmark::State& state) {
    const std::string file = GenuineFile("nwind.mdb");
    if (file.empty()) {
        state.SkipWithError("the genuine Jet file nwind.mdb is absent");
        return;
    }
    bench_support::TempFolder folder;
    int64_t rows = 0, n = 0;
    for (auto _ : state) {
        const std::string copy = folder.File(("copy" + std::to_string(++n) + ".sqlite").c_str());
        rows += jet::ConvertJetFile(file, copy).rows;
        state.PauseTiming();
        std::filesystem::remove(copy);
        state.ResumeTiming();
    }
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConvertJetFile)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
