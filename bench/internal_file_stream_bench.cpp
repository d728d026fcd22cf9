// Reading an internal inpatient file as the import reads it, as a stream: the walk over
// every selected sheet with its ward stay, procedure and secondary diagnosis, against the
// same rows read whole into memory, as the reader once did.
// - BM_InternalFileWalk/N: InternalFileReader over N sheets (4N rows: 1,000,000 at the
//   target size). Counters: "rows" read, "walk_rss_mb", by how much the walk raised the
//   process's peak resident size (bounded: about one sheet's rows, whatever N), and
//   "whole_rss_mb", the same for the rows of the four queries read whole (grows with N).
// Run the whole-file form last: the peak it reaches stays the process's.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/support.h"
#include "exchange/inpatient/inpatient_exchange_file.h"
#include "exchange/inpatient/internal_file_reader.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

namespace {

using automation::Variant;
using bench_support::Exec;

double PeakRssMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// An internal file of `sheets` sheets of hospital X9, each with one row of each child table.
void MakeFile(const std::string& path, int64_t sheets) {
    tarvelin::CreateInternalExchangeFile(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    const std::string n = std::to_string(sheets);
    const std::string series =
        "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r "
        "WHERE i < " +
        n + ") ";
    Exec(db, "BEGIN");
    Exec(db, series +
                 "INSERT INTO Pacient_Fisa (CazID, CodSpital, NFO, CNP, Nume, Prenume, Strada, "
                 "CodSectieInternare, NrSectieInternare, CodMedicCurant, CodDI, CodDP1, "
                 "DataInternare, DataExternare) SELECT printf('{%08d-0000-0000-0000-"
                 "000000000000}', i), 'X9', i, '1800101223344', 'Popescu', 'Ion', 'Strada "
                 "Lunga', 'S1', 1, 'M1', 'A01', 'A02', 45000, 45005 FROM r");
    Exec(db, series +
                 "INSERT INTO Pacient_Sectii (CazID, CodSpital, CodSectie, NumarSectie, "
                 "DataInternare, DataExternare) SELECT printf('{%08d-0000-0000-0000-"
                 "000000000000}', i), 'X9', 'S1', 1, 45000, 45005 FROM r");
    Exec(db, series +
                 "INSERT INTO Pacient_Proceduri (CazID, CodProcedura, Cantitate, Invalid) "
                 "SELECT printf('{%08d-0000-0000-0000-000000000000}', i), 'P1', 1, 0 FROM r");
    Exec(db, series +
                 "INSERT INTO Pacient_DiagnosticeSecundare (CazID, CodDiagnosticSecundar, "
                 "Invalid) SELECT printf('{%08d-0000-0000-0000-000000000000}', i), 'D1', 0 "
                 "FROM r");
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

struct File {
    bench_support::TempFolder folder;
    std::string path = folder.File("internal.db");
    std::shared_ptr<ado::Connection> source = std::make_shared<ado::Connection>();
    explicit File(int64_t sheets) {
        MakeFile(path, sheets);
        ado::ConnectionOptions options;
        options.dataSource = path;
        source->Open(options);
    }
};

void BM_InternalFileWalk(benchmark::State& state) {
    File file(state.range(0));
    int64_t rows = 0;
    double walkMb = 0, wholeMb = 0;
    for (auto _ : state) {
        const double before = PeakRssMb();
        tarvelin::InternalFileReader reader(file.source, "Where a.CodSpital=?", {Variant("X9")});
        rows = 0;
        while (reader.NextSheet())
            rows += 1 + static_cast<int64_t>(reader.Stays().size() + reader.Procedures().size() +
                                             reader.Diagnoses().size());
        walkMb = PeakRssMb() - before;
    }
    {
        // The same rows read whole, as the reader read them before it streamed.
        const double before = PeakRssMb();
        std::vector<std::unique_ptr<ado::Recordset>> whole;
        for (const char* sql :
             {"SELECT a.* FROM Pacient_Fisa a", "SELECT b.* FROM Pacient_Sectii b",
              "SELECT b.* FROM Pacient_Proceduri b",
              "SELECT b.* FROM Pacient_DiagnosticeSecundare b"}) {
            whole.push_back(std::make_unique<ado::Recordset>());
            whole.back()->CursorLocation(ado::adUseClient);
            whole.back()->Open(sql, file.source, ado::adOpenKeyset, ado::adLockReadOnly);
        }
        wholeMb = PeakRssMb() - before;
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["walk_rss_mb"] = walkMb;
    state.counters["whole_rss_mb"] = wholeMb;
}
BENCHMARK(BM_InternalFileWalk)->Arg(10000)->Arg(250000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
