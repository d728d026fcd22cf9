// A user's save while a long run works on the application database. A second process
// saves new observation sheets (5 diagnoses, 3 procedures, 2 stays each) in a loop, as a
// user at another desk would, while this one runs, on a hospital of kSheets sheets:
// - the grouping import of kImported cases (each returning the sheet's 5 diagnoses and 3
//   procedures), one transaction a case;
// - the three summaries (diseases, external causes, procedures) of the year into the
//   application tables, each one transaction.
// Reported: the longest save ("longest_save_ms", the wait behind the run included), the
// median save, the saves made, those that took over half a second, and the run's time; "idle" gives
// the same saves with no run. Target: no save longer than about 1 s.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/hospital.h"
#include "bench/observation_sheet.h"
#include "bench/support.h"
#include "exchange/inpatient/grouping_result_file.h"
#include "exchange/inpatient/import.h"
#include "reports/centralizator.h"

namespace {

using bench_support::Clock;
using bench_support::Exec;
using bench_support::Hospital;
using bench_support::Replaced;
using bench_support::Seconds;
using bench_support::SharedConnectionScope;

constexpr int kSheets = 60000;
constexpr int kImported = 2000;

// The grouper's answer for the first kImported sheets: every secondary diagnosis and
// procedure the sheet carries, with flags that change what is stored.
constexpr const char* kResults = R"(
ATTACH DATABASE '%APP%' AS app;
INSERT INTO Pacient_Grouper SELECT CazID, 2, 1 + IdPacientFisa % 50, 1, 1, 0, 1,
    1234.5 + IdPacientFisa, 6.5, 2, 14, 'R', IdPacientFisa % 2 FROM app.Pacient_Fisa
    WHERE IdPacientFisa <= %N%;
INSERT INTO Pacient_DiagnosticeSecundare SELECT f.CazID, d.CodDiagnostic, f.IdPacientFisa % 2
    FROM app.Pacient_Fisa f JOIN app.Pacient_DiagnosticeSecundare s
        ON s.IdPacientFisa = f.IdPacientFisa
    JOIN app.Lista_Diagnostice d ON d.IdDiagnostic = s.IdDiagnosticSecundar
    WHERE f.IdPacientFisa <= %N%;
INSERT INTO Pacient_Proceduri SELECT f.CazID, l.CodProcedura, (f.IdPacientFisa + 1) % 2
    FROM app.Pacient_Fisa f JOIN app.Pacient_Proceduri p ON p.IdPacientFisa = f.IdPacientFisa
    JOIN app.Lista_Proceduri l ON l.IdProcedura = p.IdProcedura
    WHERE f.IdPacientFisa <= %N%;
)";

struct Fixture {
    Hospital hospital{kSheets};
    std::string results = hospital.folder.File("results.db");
    Fixture() {
        tarvelin::CreateGroupingResultFile(results);
        sqlite3* db = nullptr;
        sqlite3_open_v2(results.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        Exec(db,
             Replaced(Replaced(kResults, "%APP%", hospital.app), "%N%", std::to_string(kImported)));
        sqlite3_close(db);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

struct SaverReport {
    int32_t saves = 0;
    int32_t failures = 0;
    int32_t overHalfSecond = 0;
    double longestMs = 0;
    double medianMs = 0;
};

// The second process: saves until told to stop, then reports. Made before this process
// opens the database, so that no connection crosses the fork.
class Saver {
  public:
    explicit Saver(int32_t firstNumber) {
        int stop[2], report[2];
        if (::pipe(stop) != 0 || ::pipe(report) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ < 0) std::abort();
        if (pid_ == 0) {
            ::close(stop[1]);
            ::close(report[0]);
            try {
                Run(stop[0], report[1], firstNumber);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "the saving process: %s\n", e.what());
                ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(stop[0]);
        ::close(report[1]);
        stop_ = stop[1];
        report_ = report[0];
        char ready = 0;  // after its first save
        if (::read(report_, &ready, 1) != 1) std::abort();
    }
    ~Saver() {
        if (pid_ > 0) Stop();
    }
    Saver(const Saver&) = delete;
    Saver& operator=(const Saver&) = delete;

    SaverReport Stop() {
        SaverReport report;
        ::close(stop_);
        if (::read(report_, &report, sizeof report) != sizeof report) report.failures = -1;
        ::close(report_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
        return report;
    }

  private:
    static void Run(int stop, int report, int32_t number) {
        ::fcntl(stop, F_SETFL, O_NONBLOCK);
        SaverReport result;
        std::vector<double> times;
        {
            SharedConnectionScope scope(Shared().hospital.app, Shared().hospital.workgroup);
            char byte = 0;
            for (bool first = true; ::read(stop, &byte, 1) < 0; first = false) {
                const auto start = Clock::now();
                try {
                    bench_support::NewSheet(number++, bench_support::kFirstDay + 100)->Save();
                } catch (const std::exception& e) {
                    if (result.failures++ == 0)
                        std::fprintf(stderr, "a save failed: %s\n", e.what());
                }
                times.push_back(Seconds(Clock::now() - start) * 1000);
                if (first && ::write(report, &byte, 1) != 1) ::_exit(1);
            }
        }
        result.saves = static_cast<int32_t>(times.size());
        if (!times.empty()) {
            std::sort(times.begin(), times.end());
            result.longestMs = times.back();
            result.medianMs = times[times.size() / 2];
            result.overHalfSecond = static_cast<int32_t>(
                times.end() - std::upper_bound(times.begin(), times.end(), 500.0));
        }
        if (::write(report, &result, sizeof result) != sizeof result) ::_exit(1);
    }

    pid_t pid_ = 0;
    int stop_ = -1, report_ = -1;
};

// Runs `work` on this process's shared connection while the second process saves.
template <class Work>
void WhileSaving(benchmark::State& state, int32_t firstNumber, Work&& work) {
    Shared();
    double runSeconds = 0;
    SaverReport report;
    for (auto _ : state) {
        Saver saver(firstNumber);
        {
            SharedConnectionScope scope(Shared().hospital.app, Shared().hospital.workgroup);
            const auto start = Clock::now();
            work();
            runSeconds += Seconds(Clock::now() - start);
        }
        report = saver.Stop();
    }
    if (report.failures != 0) state.SkipWithError("a user's save failed");
    state.counters["longest_save_ms"] = report.longestMs;
    state.counters["median_save_ms"] = report.medianMs;
    state.counters["saves"] = report.saves;
    state.counters["over_500ms"] = report.overHalfSecond;
    state.counters["run_s"] = runSeconds / static_cast<double>(state.iterations());
}

void BM_Idle(benchmark::State& state) {
    WhileSaving(state, 1000000, [] { std::this_thread::sleep_for(std::chrono::seconds(2)); });
}
BENCHMARK(BM_Idle)->Unit(benchmark::kSecond)->Iterations(1);

void BM_GroupingImport(benchmark::State& state) {
    WhileSaving(state, 2000000, [&] {
        const auto& settings = automation::Settings::Get();
        tarvelin::Import import;
        import.Fisier(Shared().results);
        import.MyFisierMdwAccess(Shared().hospital.workgroup);
        import.User(settings.WorkgroupDefaultAccount());
        import.Parola(settings.WorkgroupDefaultPassword());
        int32_t failed = 0;
        import.EroareImport.Subscribe([&](const std::string&, const std::string&) { ++failed;
    });
    import.ExecutaImport();
    if (failed) state.SkipWithError("cases failed");
});
}
BENCHMARK(BM_GroupingImport)->Unit(benchmark::kSecond)->Iterations(1);

void BM_SummariesIntoApplication(benchmark::State& state) {
    WhileSaving(state, 3000000, [] {
        const auto year = bench_support::YearOf(0);
        tarvelin::Centralizator c;
        c.IdSpital(1);
        c.Data1({year.first});
        c.Data2({year.last});
        for (auto kind : {tarvelin::BOLI, tarvelin::CAUZEEXTERNE, tarvelin::PROCEDURI})
            c.CentralizatorRecordset(kind, tarvelin::TOTAL);
    });
}
BENCHMARK(BM_SummariesIntoApplication)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
