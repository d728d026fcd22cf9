// What a transaction costs on a hospital's database (100,000 sheets, bench/hospital.h),
// measured as the process spends it: wall time, CPU time (user + system, getrusage), the
// bytes it wrote (/proc/self/io: "disk_MB" the page-cache bytes dirtied, "wchar_MB" the
// bytes handed to write(), "cancelled_MB" the dirtied bytes of files deleted before they
// reached the disk, such as SQLite's temporary files) and the rise of its resident set's
// high-water mark. How the connection opens, commits and rolls back its levels shows in
// these figures long before it shows in a test, and a rollback that the caller asked for
// must stay about as cheap as a commit:
// - BM_InternalImport: ImportIntern::ExecutaImport of an internal file holding a month of
//   the hospital's own sheets (June, about 8,200, each with 5 secondary diagnoses, 3
//   procedures and 2 stays) under new CazIDs, so that every sheet is inserted, each in a
//   transaction of its own;
// - BM_SaveNewSheets: 2,000 new sheets of the same shape, each saved with Save(), its own
//   transaction, as a front end saves one form after the other;
// - BM_CallerRollback/N: the caller's BeginTrans on the shared connection, N new sheets
//   saved with Save(False), then its RollbackTrans, then the next patient's sheet saved
//   with Save(): the figures of the rollback alone ("rollback_*"), of the rollback and that
//   next save, until it is stored for good ("then_*"; the first sync after the rollback
//   also writes out what the rolled-back transaction had spilled into the write-ahead log,
//   whichever of the two makes it), and of the whole run ("run_*").
// Every iteration starts from a fresh copy of the same database, synced before the timed
// work so that its writeback does not land in it; the figures are the medians over the
// iterations (the reported time is the mean, the import's and the saves' whole runs, the
// rollback's alone). Every run is checked to have done its work: a run that stored less,
// or a rollback that left rows, aborts the program. The machine may be shared: compare
// runs of two builds interleaved, the CPU time and the bytes first.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/export_period.h"
#include "bench/hospital.h"
#include "bench/observation_sheet.h"
#include "bench/support.h"
#include "core/global_bl.h"
#include "exchange/inpatient/export.h"
#include "exchange/inpatient/import_intern.h"
#include "exchange/inpatient/inpatient_exchange_file.h"
#include "platform/ado/connection.h"

namespace {

using bench_support::Clock;
using bench_support::Exec;
using bench_support::Hospital;
using bench_support::Seconds;
using bench_support::SharedConnectionScope;

constexpr int kSaves = 2000;
// New sheets are admitted in 2023, a year the hospital's numbers do not reach.
constexpr double kAdmitted = 45000;

// ---- The process's figures ---------------------------------------------------------------

struct Io {
    double wchar = 0, disk = 0, cancelled = 0;
};

Io ReadIo() {
    std::ifstream file("/proc/self/io");
    Io io;
    std::string name;
    double value = 0;
    while (file >> name >> value) {
        if (name == "wchar:") io.wchar = value;
        if (name == "write_bytes:") io.disk = value;
        if (name == "cancelled_write_bytes:") io.cancelled = value;
    }
    return io;
}

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Kilobytes of a "Name:   N kB" line of /proc/self/status.
double StatusKb(std::string_view name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(name, 0) == 0) return std::atof(line.c_str() + name.size());
    return 0;
}

// One stretch of work's figures.
struct Sample {
    double wall = 0, cpu = 0, disk = 0, wchar = 0, cancelled = 0, peak = 0;
};

// The figures from its construction to Stop. With `peak`, the resident set's high-water
// mark is reset first; the heap the allocator holds free goes back beforehand, so that
// what the work allocates shows as a rise.
class Probe {
  public:
    explicit Probe(bool peak = false) {
        if (peak) {
            ::malloc_trim(0);
            std::ofstream("/proc/self/clear_refs") << "5";
            rss_ = StatusKb("VmRSS:");
        }
        io_ = ReadIo();
        cpu_ = CpuSeconds();
        start_ = Clock::now();
    }
    Sample Stop() const {
        Sample s;
        s.wall = Seconds(Clock::now() - start_);
        s.cpu = CpuSeconds() - cpu_;
        const Io io = ReadIo();
        s.wchar = io.wchar - io_.wchar;
        s.disk = io.disk - io_.disk;
        s.cancelled = io.cancelled - io_.cancelled;
        if (rss_ >= 0) s.peak = (StatusKb("VmHWM:") - rss_) * 1024;
        return s;
    }

  private:
    Clock::time_point start_;
    double cpu_ = 0;
    double rss_ = -1;
    Io io_;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The medians of the samples as counters named `prefix` and the figure.
void Report(benchmark::State& state, const std::vector<Sample>& samples, const std::string& prefix,
            bool peak) {
    auto median = [&](double Sample::*field) {
        std::vector<double> values;
        for (const Sample& s : samples) values.push_back(s.*field);
        return Median(values);
    };
    state.counters[prefix + "wall_ms"] = median(&Sample::wall) * 1e3;
    state.counters[prefix + "cpu_ms"] = median(&Sample::cpu) * 1e3;
    state.counters[prefix + "disk_MB"] = median(&Sample::disk) / 1e6;
    state.counters[prefix + "wchar_MB"] = median(&Sample::wchar) / 1e6;
    state.counters[prefix + "cancelled_MB"] = median(&Sample::cancelled) / 1e6;
    if (peak) state.counters[prefix + "peak_rss_MB"] = median(&Sample::peak) / 1e6;
}

// ---- The database ----------------------------------------------------------------------

int64_t CountSheets(const std::string& path) {
    sqlite3* db = bench_support::OpenPlain(path);
    int64_t count = -1;
    {
        bench_support::Prepared all(db, "SELECT COUNT(*) FROM Pacient_Fisa");
        count = all.First(-1);
    }
    sqlite3_close(db);
    return count;
}

void Sync(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) std::abort();
    ::close(fd);
}

// The hospital, its file as every run starts from, and the internal file of June's sheets.
struct Setup {
    Hospital hospital{bench_support::kSheetsPerYear};
    std::string internal = hospital.folder.File("internal.db");
    std::string run = hospital.folder.File("run.db");
    int64_t sheets = 0;
    int64_t exported = 0;

    Setup() {
        const bench_support::Period june = bench_support::MonthOf(0, 5);
        tarvelin::CreateInternalExchangeFile(internal);
        {
            // The export opens the database through the library, which adds what an open
            // adds: every copy starts with it.
            SharedConnectionScope scope(hospital.app, hospital.workgroup);
            tarvelin::Export e;
            bench_support::ExportPeriod(e, 2, internal, hospital.workgroup, june.first,
                                        static_cast<double>(static_cast<int64_t>(june.last)));
            e.ExecutaExport();
        }
        if (std::filesystem::exists(hospital.app + "-wal")) std::abort();
        // The same sheets under CazIDs the database does not hold: each one is inserted.
        sqlite3* db = bench_support::OpenPlain(internal);
        Exec(db,
             "BEGIN; UPDATE Pacient_Fisa SET CazID = 'I' || CazID; UPDATE Pacient_Sectii SET "
             "CazID = 'I' || CazID; UPDATE Pacient_Proceduri SET CazID = 'I' || CazID; UPDATE "
             "Pacient_DiagnosticeSecundare SET CazID = 'I' || CazID; COMMIT;");
        {
            bench_support::Prepared count(db, "SELECT COUNT(*) FROM Pacient_Fisa");
            exported = count.First(-1);
        }
        sqlite3_close(db);
        sheets = CountSheets(hospital.app);
        if (exported < 1000 || sheets != bench_support::kSheetsPerYear) std::abort();
    }

    // A fresh copy of the hospital's database, on disk before the run begins.
    const std::string& FreshCopy() const {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(run + suffix);
        std::filesystem::copy_file(hospital.app, run);
        Sync(run);
        Sync(hospital.folder.path.string());
        return run;
    }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

void Expect(bool done, const char* what) {
    if (done) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// ---- The runs --------------------------------------------------------------------------

void BM_InternalImport(benchmark::State& state) {
    const Setup& s = Shared();
    std::vector<Sample> samples;
    for (auto _ : state) {
        const std::string& db = s.FreshCopy();
        int32_t failed = -1;
        {
            SharedConnectionScope scope(db, s.hospital.workgroup);
            tarvelin::ImportIntern i;
            i.Fisier(s.internal);
            i.MyFisierMdwAccess(s.hospital.workgroup);
            i.IdSpital(1);
            i.CodSpital("100");
            i.Increment.Subscribe([&](int32_t, int32_t, int32_t f) { failed = f; });
            Probe probe(true);
            i.ExecutaImport();
            samples.push_back(probe.Stop());
        }
        Expect(failed == 0, "sheets failed to import");
        Expect(CountSheets(db) == s.sheets + s.exported, "the import stored a different count");
        state.SetIterationTime(samples.back().wall);
    }
    Report(state, samples, "", true);
    state.counters["sheets"] = static_cast<double>(s.exported);
}
BENCHMARK(BM_InternalImport)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SaveNewSheets(benchmark::State& state) {
    const Setup& s = Shared();
    std::vector<Sample> samples;
    for (auto _ : state) {
        const std::string& db = s.FreshCopy();
        {
            SharedConnectionScope scope(db, s.hospital.workgroup);
            Probe probe(true);
            for (int n = 1; n <= kSaves; ++n)
                Expect(bench_support::NewSheet(n, kAdmitted)->Save(), "a save was refused");
            samples.push_back(probe.Stop());
        }
        Expect(CountSheets(db) == s.sheets + kSaves, "the saves stored a different count");
        state.SetIterationTime(samples.back().wall);
    }
    Report(state, samples, "", true);
    state.counters["sheets"] = kSaves;
}
BENCHMARK(BM_SaveNewSheets)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_CallerRollback(benchmark::State& state) {
    const Setup& s = Shared();
    const int n = static_cast<int>(state.range(0));
    std::vector<Sample> runs, rollbacks, thens;
    for (auto _ : state) {
        const std::string& db = s.FreshCopy();
        {
            SharedConnectionScope scope(db, s.hospital.workgroup);
            const auto connection = tarvelin::SharedConnection();
            Probe run(true);
            connection->BeginTrans();
            // Each sheet object is gone after its save, as a front end's form moves on.
            for (int i = 1; i <= n; ++i)
                Expect(bench_support::NewSheet(i, kAdmitted)->Save(false), "a save was refused");
            Probe rollback;
            Probe then;
            connection->RollbackTrans();
            rollbacks.push_back(rollback.Stop());
            Expect(connection->TransactionLevel() == 0, "the rollback left a level open");
            Expect(bench_support::NewSheet(n + 1, kAdmitted)->Save(), "the next save was refused");
            thens.push_back(then.Stop());
            runs.push_back(run.Stop());
        }
        Expect(CountSheets(db) == s.sheets + 1, "the rollback left sheets");
        state.SetIterationTime(rollbacks.back().wall);
    }
    Report(state, rollbacks, "rollback_", false);
    Report(state, thens, "then_", false);
    Report(state, runs, "run_", true);
}
BENCHMARK(BM_CallerRollback)
    ->ArgName("sheets")
    ->Arg(5000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallerRollback)
    ->ArgName("sheets")
    ->Arg(20000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
