// The Jet SQL translator: a statement already translated comes from the cache (a hash
// lookup and a shared pointer copy; target: under a microsecond), against the full
// translation of a statement seen for the first time, and the typed translation that a
// connection makes of a cached statement for each use.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ado/jet_sql.h"

namespace {

// The sheet list of the day-case search, as the system writes it with a caller's clause.
const std::string kListQuery =
    "SELECT a.IdPacientFisa, a.CazID, a.NFO, Format(a.DataDeschidereFisa,'dd/mm/yyyy hh:nn') AS "
    "DataDeschidereFisa, c.DenSectie & ' -- ' & b.NumarSectie & ' -- ' & b.CodSectie As Sectie, "
    "a.Nume, a.Prenume, a.CNP FROM (Pacient_Fisa___SZ a INNER JOIN Lista_Sectii___Filtrat b ON "
    "a.IdSectie = b.IdSectie) INNER JOIN Lista_Sectii c ON b.CodSectie = c.CodSectie Where "
    "a.IdSpital=12 And a.DataInchidereFisa Between #3/1/2009# And #3/31/2009 23:59:59# ORDER By "
    "a.NFO";

// A login lookup: the shortest statements the system runs most often.
const std::string kLookup =
    "SELECT a.IdUtilizator, a.DenUtilizator, a.Parola FROM Lista_Utilizatori a Where "
    "a.DenUtilizator='pulvesto'";

void BM_TranslateCached(benchmark::State& state, const std::string& sql) {
    ado::jet_sql::Translate(sql);
    for (auto _ : state) benchmark::DoNotOptimize(ado::jet_sql::Translate(sql));
    state.counters["chars"] = static_cast<double>(sql.size());
}
BENCHMARK_CAPTURE(BM_TranslateCached, lookup, kLookup);
BENCHMARK_CAPTURE(BM_TranslateCached, list_query, kListQuery);

void BM_TranslateCachedThreads(benchmark::State& state) {
    ado::jet_sql::Translate(kListQuery);
    for (auto _ : state) benchmark::DoNotOptimize(ado::jet_sql::Translate(kListQuery));
}
BENCHMARK(BM_TranslateCachedThreads)->Threads(4);

void BM_TranslateFirstTime(benchmark::State& state, const std::string& sql) {
    long n = 0;
    for (auto _ : state) {
        // A new text each time, as a statement with a new value in it is.
        benchmark::DoNotOptimize(
            ado::jet_sql::Translate(sql + " And a.IdPacientFisa<>" + std::to_string(++n)));
    }
}
BENCHMARK_CAPTURE(BM_TranslateFirstTime, lookup, kLookup);
BENCHMARK_CAPTURE(BM_TranslateFirstTime, list_query,
                  kListQuery.substr(0, kListQuery.find(" ORDER By")));

// Every column a Long: what the typed translation asks of a connection's schema.
class LongColumns : public ado::jet_sql::ColumnTypeSource {
  public:
    std::optional<ado::JetType> ColumnType(std::string_view, std::string_view,
                                           std::string_view) const override {
        return ado::JetType::Long;
    }
};

void BM_TranslateTyped(benchmark::State& state, const std::string& sql) {
    const LongColumns types;
    for (auto _ : state) benchmark::DoNotOptimize(ado::jet_sql::Translate(sql, types));
}
BENCHMARK_CAPTURE(BM_TranslateTyped, lookup, kLookup);
BENCHMARK_CAPTURE(BM_TranslateTyped, list_query, kListQuery);

}  // namespace
