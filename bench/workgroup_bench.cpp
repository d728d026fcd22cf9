// Refusals of a workgroup account at the production hash limits: a known account with a
// wrong password against an unknown account. Both run the same slow check, so that the
// time of a refusal tells nothing of which names exist. Target: a ratio near 1 (0.9 to
// 1.1); before the unknown name was checked against a stand-in it was about 0.01.
#include <benchmark/benchmark.h>

#include "bench/support.h"
#include "platform/ado/workgroup.h"
#include "platform/automation/automation_error.h"

namespace {

const std::string& Workgroup() {
    static bench_support::TempFolder folder;
    static const std::string path = [] {
        std::string p = folder.File("system.mdw");
        ado::Workgroup::Create(p, {{"pulvesto", "right"}, {"export", "other"}});
        return p;
    }();
    return path;
}

void Refuse(benchmark::State& state, const char* user) {
    const std::string& path = Workgroup();
    for (auto _ : state) {
        try {
            ado::Workgroup::Verify(path, user, "wrong");
            state.SkipWithError("accepted");
        } catch (const automation::AutomationError&) {
        }
    }
}

void BM_RefuseWrongPassword(benchmark::State& state) {
    Refuse(state, "export");
}
BENCHMARK(BM_RefuseWrongPassword)->Unit(benchmark::kMillisecond);

void BM_RefuseUnknownAccount(benchmark::State& state) {
    Refuse(state, "nobody");
}
BENCHMARK(BM_RefuseUnknownAccount)->Unit(benchmark::kMillisecond);

}  // namespace
