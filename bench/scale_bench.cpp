// Work at a hospital's scale, through the library against the same work written directly
// for SQLite, for a month (June of the last year) and for the last year of a hospital of
// 100,000 sheets a year (bench/hospital.h). The database holds 100,000 sheets (one year);
// TARVELIN_SCALE_SHEETS=1000000 makes it ten years, the size a large hospital reaches,
// so that a month's work at both sizes can be compared (target: within 1.2x).
// - Load: 200 sheets of the period with their rows, against the four statements read
//   typed;
// - LoadList: the period's sheets, against the list query read typed and each doctor's
//   specialty looked up once;
// - the search list (FOCGSearch), against its query read typed;
// - the national export (codes encrypted in its copies, then the financing pass), against
//   bench/national_export.h;
// - the grouper's file, against bench/grouping_file.h;
// - the three summaries into the application tables, against their statements run
//   directly (translated once, one transaction each);
// - the peak memory of the year's LoadList and of the same rows held directly, each
//   built in a child process of its own (the rise of its resident set's high-water mark).
// Each pair alternates which side runs first; the figures are the medians over the
// iterations ("library_ms", "direct_ms", "ratio" of the medians). The machine may be
// shared: read the ratios as such.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "bench/direct_list.h"
#include "bench/grouping_file.h"
#include "bench/hospital.h"
#include "bench/national_export.h"
#include "bench/observation_sheet.h"
#include "bench/search_query.h"
#include "bench/support.h"
#include "core/global_bl.h"
#include "inpatient/focg.h"
#include "inpatient/focg_queries.h"
#include "inpatient/focg_search.h"
#include "inpatient/focg_search_s.h"
#include "inpatient/focgs.h"
#include "platform/ado/jet_sql.h"
#include "reports/centralizator.h"
#include "reports/summary_statement.h"

namespace {

using bench_support::Clock;
using bench_support::Exec;
using bench_support::Hospital;
using bench_support::Period;
using bench_support::Prepared;
using bench_support::Seconds;
using bench_support::SharedConnectionScope;
using bench_support::Sqlite;
namespace q = tarvelin::focg_queries;

int SheetCount() {
    const char* value = std::getenv("TARVELIN_SCALE_SHEETS");
    const int n = value ? std::atoi(value) : 0;
    return n > 0 ? n : bench_support::kSheetsPerYear;
}

Hospital& Shared() {
    static Hospital hospital(SheetCount());
    return hospital;
}

// The period of a benchmark's argument: 0 the month, 1 the year.
Period PeriodOf(const benchmark::State& state) {
    const int last = Shared().years - 1;
    return state.range(0) == 0 ? bench_support::MonthOf(last, 5) : bench_support::YearOf(last);
}

std::string Jet(const Period& p) {
    return "WHERE a.DataExternare Between " + tarvelin::FormatSqlDate({p.first}) + " And " +
           tarvelin::FormatSqlDate({p.last}, true);
}

// A plain connection on the application database, with the layer's functions.
struct Plain {
    sqlite3* db = bench_support::OpenPlain(Shared().app);
    Plain() = default;
    ~Plain() { sqlite3_close(db); }
    Plain(const Plain&) = delete;
    Plain& operator=(const Plain&) = delete;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs both sides once an iteration, alternating which goes first; reports the medians.
template <class Direct, class Layer>
void Compare(benchmark::State& state, Direct&& runDirect, Layer&& runLayer) {
    std::vector<double> direct, layer;
    for (auto _ : state) {
        Clock::duration d{}, l{};
        bench_support::Alternate(state.iterations(), runDirect, runLayer, d, l);
        direct.push_back(Seconds(d));
        layer.push_back(Seconds(l));
    }
    state.counters["library_ms"] = Median(layer) * 1000;
    state.counters["direct_ms"] = Median(direct) * 1000;
    state.counters["ratio"] = Median(layer) / Median(direct);
}

// The ids of up to `count` sheets of the period, evenly spread.
std::vector<int64_t> SheetsOf(sqlite3* db, const Period& p, int count) {
    Prepared all(db, "SELECT IdPacientFisa FROM Pacient_Fisa WHERE DataExternare BETWEEN ? AND ?");
    sqlite3_bind_double(all.stmt, 1, p.first);
    sqlite3_bind_double(all.stmt, 2, p.last);
    std::vector<int64_t> ids;
    while (sqlite3_step(all.stmt) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(all.stmt, 0));
    std::vector<int64_t> picked;
    for (int i = 0; i < count && !ids.empty(); ++i)
        picked.push_back(ids[ids.size() * static_cast<size_t>(i) / static_cast<size_t>(count)]);
    return picked;
}

void BM_Load(benchmark::State& state) {
    SharedConnectionScope scope(Shared().app, Shared().workgroup);
    Plain plain;
    const std::vector<int64_t> ids = SheetsOf(plain.db, PeriodOf(state), 200);
    bench_support::DirectLoad direct(plain.db);
    tarvelin::FOCG sheet;
    Compare(
        state,
        [&] {
            for (int64_t id : ids) direct.Run(id);
        },
        [&] {
            for (int64_t id : ids)
                if (!sheet.Load(static_cast<int32_t>(id))) std::abort();
        });
}
BENCHMARK(BM_Load)->ArgName("year")->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

struct ListStatements {
    Plain plain;
    Prepared list, specialty;
    explicit ListStatements(const Period& p)
        : list(plain.db, Sqlite(std::string(q::kListSql) + Jet(p))),
          specialty(plain.db,
                    Sqlite("SELECT a.IdSpecialitate FROM Lista_Medici a Where a.IdMedic=?")) {}
};

void BM_LoadList(benchmark::State& state) {
    SharedConnectionScope scope(Shared().app, Shared().workgroup);
    const Period p = PeriodOf(state);
    ListStatements direct(p);
    tarvelin::FOCG probe;
    size_t listed = 0;
    Compare(
        state, [&] { listed = bench_support::DirectList(direct.list, direct.specialty).size(); },
        [&] {
            if (static_cast<size_t>(probe.LoadList(Jet(p))->Count()) != listed && listed)
                std::abort();
        });
    state.counters["sheets"] = static_cast<double>(listed);
}
BENCHMARK(BM_LoadList)
    ->ArgName("year")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Kilobytes of a "Name:   N kB" line of /proc/self/status.
long StatusKb(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(name, 0) == 0)
            return std::atol(line.c_str() + std::string_view(name).size());
    return -1;
}

// The memory `work` adds at its peak, in MB, measured in a child process (so that neither
// side finds the heap the other freed): the rise of the resident set's high-water mark,
// reset at the start. No connection may be open in this process.
template <class Work>
double PeakMegabytes(Work&& work) {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    const pid_t pid = ::fork();
    if (pid < 0) std::abort();
    if (pid == 0) {
        ::close(fds[0]);
        // The heap this process was given free but resident goes back first, so that what
        // the work allocates shows in the resident set.
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = StatusKb("VmRSS:");
        work();
        const double mb = static_cast<double>(StatusKb("VmHWM:") - before) / 1024;
        if (::write(fds[1], &mb, sizeof mb) != sizeof mb) ::_exit(1);
        ::_exit(0);
    }
    ::close(fds[1]);
    double mb = -1;
    if (::read(fds[0], &mb, sizeof mb) != sizeof mb) mb = -1;
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return mb;
}

void BM_YearListPeakMemory(benchmark::State& state) {
    Shared();
    const Period p = bench_support::YearOf(Shared().years - 1);
    double library = 0, direct = 0;
    for (auto _ : state) {
        library = PeakMegabytes([&] {
            SharedConnectionScope scope(Shared().app, Shared().workgroup);
            tarvelin::FOCG probe;
            auto list = probe.LoadList(Jet(p));
            benchmark::DoNotOptimize(list->Count());
        });
        direct = PeakMegabytes([&] {
            ListStatements statements(p);
            auto rows = bench_support::DirectList(statements.list, statements.specialty);
            benchmark::DoNotOptimize(rows.size());
        });
    }
    state.counters["library_MB"] = library;
    state.counters["direct_MB"] = direct;
    state.counters["ratio"] = direct > 0 ? library / direct : 0;
}
BENCHMARK(BM_YearListPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SearchList(benchmark::State& state) {
    SharedConnectionScope scope(Shared().app, Shared().workgroup);
    const Period p = PeriodOf(state);
    const std::string clause = std::string(" ").append(Jet(p));
    Plain plain;
    Prepared query(plain.db, Sqlite(bench_support::SearchListQuery(clause)));
    tarvelin::FOCGSearch probe;
    int listed = 0;
    Compare(
        state, [&] { listed = query.Run(); },
        [&] {
            if (probe.LoadList(clause)->Count() != listed && listed) std::abort();
        });
    state.counters["sheets"] = listed;
}
BENCHMARK(BM_SearchList)
    ->ArgName("year")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_NationalExport(benchmark::State& state) {
    const Period p = PeriodOf(state);
    const Hospital& h = Shared();
    auto cipher = sorvadin::CreateCriptareInformatii();
    static int run = 0;  // each file new, over both periods
    std::vector<double> library, libPass, direct, check;
    auto runLayer = [&] {
        const auto s = bench_support::LibraryExport(
            h.app, h.workgroup, h.folder.File(("national" + std::to_string(++run) + ".db").c_str()),
            p.first, static_cast<double>(static_cast<int64_t>(p.last)));
        library.push_back(s.Total());
        libPass.push_back(s.pass);
    };
    auto runDirect = [&] {
        direct.push_back(bench_support::DirectExport(
            h.app, h.folder.File(("direct" + std::to_string(++run) + ".db").c_str()), p.first,
            static_cast<double>(static_cast<int64_t>(p.last)), *cipher));
    };
    for (auto _ : state) {
        bench_support::Alternate(state.iterations(), runDirect, runLayer);
        check.push_back(bench_support::AccountCheck(h.workgroup));
    }
    state.counters["library_ms"] = Median(library) * 1000;
    state.counters["library_pass_ms"] = Median(libPass) * 1000;
    state.counters["check_ms"] = Median(check) * 1000;
    state.counters["direct_ms"] = Median(direct) * 1000;
    state.counters["ratio"] = Median(library) / Median(direct);
    state.counters["ratio_without_check"] = (Median(library) - Median(check)) / Median(direct);
}
BENCHMARK(BM_NationalExport)
    ->ArgName("year")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

void BM_GroupingFile(benchmark::State& state) {
    SharedConnectionScope scope(Shared().app, Shared().workgroup);
    const Period p = PeriodOf(state);
    const double last = static_cast<double>(static_cast<int64_t>(p.last));
    const std::string layerFile = Shared().folder.File("grouping-layer.txt");
    const std::string directFile = Shared().folder.File("grouping-direct.txt");
    Compare(
        state, [&] { bench_support::DirectGroupingFile(Shared().app, directFile, p.first, last); },
        [&] { bench_support::LibraryGroupingFile(layerFile, p.first, last); });
}
BENCHMARK(BM_GroupingFile)
    ->ArgName("year")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

constexpr tarvelin::RaportCentralizator kSummaries[] = {tarvelin::BOLI, tarvelin::CAUZEEXTERNE,
                                                        tarvelin::PROCEDURI};

void BM_Summaries(benchmark::State& state) {
    SharedConnectionScope scope(Shared().app, Shared().workgroup);
    const Period p = PeriodOf(state);
    const automation::OleDate first{p.first};
    const automation::OleDate last{static_cast<double>(static_cast<int64_t>(p.last))};
    Plain plain;
    // The direct side: each summary's delete and insert, translated once, in a transaction.
    struct Direct {
        std::unique_ptr<Prepared> remove, insert;
    };
    std::vector<Direct> direct;
    for (auto kind : kSummaries) {
        const auto statement = tarvelin::BuildSummaryStatement(
            kind, tarvelin::TOTAL, tarvelin::SummaryScope{1, first, last, {}});
        Direct d;
        d.remove = std::make_unique<Prepared>(
            plain.db, "DELETE FROM " + tarvelin::SummaryApplicationTable(kind));
        d.insert = std::make_unique<Prepared>(plain.db, Sqlite(statement.sql));
        sqlite3_bind_double(d.insert->stmt, 1, first.value);
        sqlite3_bind_double(d.insert->stmt, 2, last.value);
        direct.push_back(std::move(d));
    }
    tarvelin::Centralizator c;
    c.IdSpital(1);
    c.Data1(first);
    c.Data2(last);
    Compare(
        state,
        [&] {
            for (Direct& d : direct) {
                Exec(plain.db, "BEGIN IMMEDIATE");
                d.remove->Run();
                sqlite3_reset(d.insert->stmt);
                while (sqlite3_step(d.insert->stmt) == SQLITE_ROW) {
                }
                Exec(plain.db, "COMMIT");
            }
        },
        [&] {
            for (auto kind : kSummaries)
                if (!c.CentralizatorRecordset(kind, tarvelin::TOTAL)) std::abort();
        });
}
BENCHMARK(BM_Summaries)
    ->ArgName("year")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
