// Summaries: each step appends the fifteen summaries of one run to the summary file (one
// export, one transaction), its period ending n seconds after the last day's midnight so
// that the rows of every run are told apart by DataEnd while holding the same counts.
// After a kill every acknowledged run is in the file whole (as many rows in each table as
// a reference run made before the kills), the run in flight is whole or absent, and no
// other run is there.
#include <cmath>
#include <map>

#include "core/connection.h"
#include "platform/ado/connection.h"
#include "platform/automation/ole_date.h"
#include "reliability/path.h"
#include "reports/centralizator.h"
#include "reports/summary_file.h"
#include "reports/summary_statement.h"

namespace reliability {

namespace {

constexpr double kFirstDay = 39814;  // 1 January 2009
constexpr double kLastDay = 40178;   // 31 December 2009

// Sheets of hospital 1 of every breakdown: men and women, urban and rural, injuries with
// external causes, main and listed procedures.
constexpr const char* kData[] = {
    "INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital, IdJudet) VALUES "
    "(1, 'H1', 'Spitalul Unu', 1)",
    "INSERT INTO Lista_Localitati (CodLocalitateSIRUTA, Mediu) VALUES (100, 'Urban'), "
    "(200, 'Rural')",
    "INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic, Traumatism, "
    "CauzaExterna) VALUES (1, 'A01', 'Febra', 0, 0), (2, 'S00.00', 'Leziune', -1, 0), "
    "(3, 'V01', 'Pieton', 0, -1), (4, 'W10', 'Cadere', 0, -1)",
    "INSERT INTO Lista_Proceduri___Capitole VALUES (17, 'Capitolul 17'), (18, 'Capitolul 18')",
    "INSERT INTO Lista_Proceduri___Blocuri VALUES (1, 'Blocul 1', 17), (2, 'Blocul 2', 18)",
    "INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, DenProcedura, IdBloc) VALUES "
    "(1, 'P1', 'Procedura 1', 1), (2, 'P2', 'Procedura 2', 2)",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
    "INSERT INTO Pacient_Fisa (IdPacientFisa, IdSpital, IdStareRecord, DataInternare, "
    "DataExternare, DataNastere, Sex, IdStareExternare, IdLocalitate, IdDP1, IdDP2, IdICP, "
    "DataICP) SELECT i, 1, 1, 39900 + i, 39902 + i, 39900 - i * 800, -(i % 2), "
    "CASE WHEN i % 7 = 0 THEN 5 ELSE 1 END, CASE WHEN i % 3 = 0 THEN 100 ELSE 200 END, "
    "1 + (i / 2) % 2, 3, 1 + i % 2, 39901 + i FROM n",
    "INSERT INTO Pacient_DiagnosticeSecundare (IdPacientFisa, IdDiagnosticSecundar) "
    "SELECT IdPacientFisa, 4 FROM Pacient_Fisa",
    "INSERT INTO Pacient_Proceduri (IdPacientFisa, IdProcedura, Cantitate) "
    "SELECT IdPacientFisa, 2 - IdPacientFisa % 2, 2 FROM Pacient_Fisa",
};

std::string SummaryFile(const Workspace& ws) {
    return ws.File("summary.db");
}
std::string ReferenceFile(const Workspace& ws) {
    return ws.File("reference.db");
}

void Export(const Workspace& ws, const std::string& file, int64_t n) {
    tarvelin::Centralizator c;
    c.IdSpital(1);
    c.Data1({kFirstDay});
    c.Data2({kLastDay + static_cast<double>(n) / 86400});
    c.Fisier(file);
    c.MyFisierMdwAccess(ws.Workgroup());
    c.ExecutaExport();
}

void Prepare(const Workspace& ws) {
    auto c = ws.Open();
    for (const char* sql : kData) c->ExecuteNative(sql);
    tarvelin::CreateSummaryFile(SummaryFile(ws));
    tarvelin::CreateSummaryFile(ReferenceFile(ws));
    auto login = ws.LogIn();
    Export(ws, ReferenceFile(ws), 0);
    login->Disconnect();
}

void Step(const Workspace& ws, int64_t n) {
    Export(ws, SummaryFile(ws), n);
}

// Per table, the rows of each run (its step, from DataEnd).
std::map<std::string, std::map<int64_t, int32_t>> RunsOf(const std::string& file) {
    auto c = std::make_shared<ado::Connection>();
    c->Open("Data Source=" + ado::QuoteConnectionStringValue(file));
    std::map<std::string, std::map<int64_t, int32_t>> runs;
    for (auto kind : {tarvelin::BOLI, tarvelin::CAUZEEXTERNE, tarvelin::PROCEDURI})
        for (auto tip : {tarvelin::TOTAL, tarvelin::URBAN, tarvelin::RURAL, tarvelin::MASCULIN,
                         tarvelin::FEMININ}) {
            const std::string table = tarvelin::SummaryFileTable(kind, tip);
            auto& counts = runs[table];
            for (const auto& row :
                 Rows(c, "SELECT DataEnd, Count(*) FROM " + table + " GROUP BY DataEnd")) {
                const double seconds = (row[0].ToDouble() - kLastDay) * 86400;
                counts[std::llround(seconds)] = row[1].ToLong();
            }
        }
    return runs;
}

std::vector<std::string> Check(const Workspace& ws, const Progress& progress) {
    std::vector<std::string> problems = DatabaseProblems(SummaryFile(ws));
    const auto reference = RunsOf(ReferenceFile(ws));
    const auto runs = RunsOf(SummaryFile(ws));
    for (const auto& [table, counts] : reference)
        if (counts.empty()) problems.push_back(table + " has no rows to tell a run by");
    std::set<int64_t> seen;
    for (const auto& [table, counts] : runs)
        for (const auto& [n, rows] : counts) seen.insert(n);
    for (int64_t n : progress.done) seen.insert(n);
    for (int64_t n : seen) {
        const bool done = progress.done.count(n) > 0;
        const bool uncertain = progress.uncertain.count(n) > 0;
        int32_t whole = 0, absent = 0;
        for (const auto& [table, counts] : reference) {
            const int32_t expected = counts.empty() ? -1 : counts.begin()->second;
            auto it = runs.at(table).find(n);
            const int32_t found = it == runs.at(table).end() ? 0 : it->second;
            if (found == expected) ++whole;
            if (found == 0) ++absent;
        }
        const int32_t tables = static_cast<int32_t>(reference.size());
        const std::string run = "run " + std::to_string(n);
        if (!done && !uncertain)
            problems.push_back(run + " is in the file but never began");
        else if (done && whole != tables)
            problems.push_back(run + " was acknowledged but is not whole");
        else if (uncertain && whole != tables && absent != tables)
            problems.push_back(run + " is half-written");
    }
    return problems;
}

}  // namespace

Path SummariesPath() {
    return {"summaries", Prepare, Step, Check};
}

}  // namespace reliability
