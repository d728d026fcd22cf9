// The indexes by period: the DDL declares them as the data layer's open step makes them,
// a database made without them gets them when it is opened, and every statement that
// selects sheets by period (the lists, the search lists, the grouper's list, the
// exports, the summaries) reads the sheet table through one of them.
#include "platform/ado/period_indexes.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <regex>
#include <string>
#include <vector>

#include "daycase/fsz.h"
#include "daycase/fsz_search.h"
#include "exchange/daycase/export_sz_statements.h"
#include "exchange/inpatient/export.h"
#include "exchange/inpatient/export_statements.h"
#include "inpatient/focg_search.h"
#include "inpatient/inpatient_test_fixture.h"
#include "platform/ado/connection_test_util.h"
#include "platform/ado/jet_sql.h"
#include "platform/ado/statement.h"
#include "reports/summary_statement.h"
#include "schema/application_database.h"

namespace {

using automation::DateSerial;
using automation::Variant;

// The column names of an index of the connection's main file, in order ("" when none).
std::string IndexColumns(ado::Connection& c, std::string_view name) {
    ado::Statement st(ado::ConnectionTestAccess::Handle(c),
                      "SELECT name FROM pragma_index_info(?)");
    st.Bind(1, Variant(std::string(name)));
    std::string out;
    while (st.Step()) {
        if (!out.empty()) out += ", ";
        out += reinterpret_cast<const char*>(sqlite3_column_text(st.Handle(), 0));
    }
    return out;
}

// The details of a plan, one a line.
std::string Details(ado::Statement& plan) {
    std::string out;
    // Column 3 of an EXPLAIN QUERY PLAN row is SQLite's detail text, such as "SEARCH a USING INDEX
    // ...".
    while (plan.Step())
        out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(plan.Handle(), 3))) +
               "\n";
    return out;
}

// The query plan of SQLite SQL (parameters left unbound).
std::string PlanOfSql(sqlite3* db, const std::string& sql) {
    ado::Statement st(db, "EXPLAIN QUERY PLAN " + sql);
    return Details(st);
}

// The query plan of a Jet statement on `c`.
std::string PlanOfJet(ado::Connection& c, const std::string& jetSql,
                      std::vector<Variant> params = {}) {
    // The Jet text is translated first. When no parameters are given, one empty Variant is
    // supplied per translated parameter, so the plan can be prepared without real values.
    auto t = c.Translate(jetSql);
    if (params.empty()) params.resize(static_cast<size_t>(t->parameterCount));
    ado::Statement st =
        ado::ConnectionTestAccess::PrepareTranslated(c, *t, "EXPLAIN QUERY PLAN " + t->sql, params);
    return Details(st);
}

bool ReadsByPeriod(const std::string& plan) {
    // The trailing space makes the match end at the full index name. An optional COVERING is
    // accepted because a covering index read also counts.
    static const std::regex index(
        "USING (COVERING )?INDEX (Pacient_Fisa_SpitalExternare|Pacient_Fisa_DataExternare|"
        "Pacient_Fisa___SZ_SpitalInchidere|Pacient_Fisa___SZ_DataInchidereFisa) ");
    return std::regex_search(plan, index);
}

// A selection by period in SQLite SQL.
bool SelectsByPeriod(const std::string& sql) {
    // Only statements that compare a period date column, in either letter case, are checked
    // against the plan. Other statements a run makes are ignored.
    static const std::regex period("(DataExternare|DataInchidereFisa)\\s*(BETWEEN|>=|<=|>|<)",
                                   std::regex::icase);
    return std::regex_search(sql, period);
}

// The sqlite3_trace_v2 callback. For SQLITE_TRACE_STMT the third argument is the statement, and
// sqlite3_sql gives its prepared text without parameter values. The return value is ignored by
// SQLite for this event.
int Collect(unsigned type, void* texts, void* stmt, void*) {
    if (type == SQLITE_TRACE_STMT) {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (sql) static_cast<std::vector<std::string>*>(texts)->push_back(sql);
    }
    return 0;
}

class PeriodIndexTest : public inpatient_test::InpatientTest {
  protected:
    // The statements that select by period among those `run` makes on the shared
    // connection; at least one.
    std::vector<std::string> PeriodStatements(const std::function<void()>& run) {
        std::vector<std::string> texts;
        sqlite3* db = ado::ConnectionTestAccess::Handle(*tarvelin::SharedConnection());
        // The trace is set only around `run` and removed right after it, so statements from the
        // test's own setup are not collected.
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Collect, &texts);
        run();
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        std::vector<std::string> period;
        for (const std::string& t : texts)
            if (SelectsByPeriod(t)) period.push_back(t);
        // Fails when a run makes no period selection, so a test cannot pass by checking nothing.
        EXPECT_FALSE(period.empty());
        return period;
    }
};

// Each period index must exist with the declared columns. After the indexes are dropped, the
// connection is closed and this thread's shared connection is reset, so the next Open really
// reopens the file and must recreate them.
TEST_F(PeriodIndexTest, TheDdlDeclaresTheIndexesTheOpenStepMakesAndAnOlderFileGetsThem) {
    auto c = db->Open();
    for (const ado::PeriodIndex& index : ado::kPeriodIndexes) {
        SCOPED_TRACE(index.name);
        EXPECT_EQ(IndexColumns(*c, index.name), index.columns);
    }
    for (const ado::PeriodIndex& index : ado::kPeriodIndexes)
        c->ExecuteNative("DROP INDEX " + std::string(index.name));
    c->Close();
    com::CurrentThreadState().SharedConnection.reset();

    auto reopened = db->Open();
    for (const ado::PeriodIndex& index : ado::kPeriodIndexes) {
        SCOPED_TRACE(index.name);
        EXPECT_EQ(IndexColumns(*reopened, index.name), index.columns);
    }

    // An outside file is left as it is.
    const std::string outside = db->Folder().File("outside.mdb");
    schema::CreateOutsideFile(outside, schema::ExchangeFileDdl("inpatient_national.sql"));
    ado::ConnectionOptions options;
    options.dataSource = outside;
    ado::Connection file;
    file.Open(options);
    // The outside file comes from an exchange layout and is opened without the application flag,
    // so its period index must still be absent.
    EXPECT_EQ(IndexColumns(file, "Pacient_Fisa_DataExternare"), "");
}

TEST_F(PeriodIndexTest, ListsAndSearchListsByPeriodReadThroughAnIndex) {
    // Jet date literals in month/day/year order. The end bound carries 23:59:59 so that the whole
    // last day is included.
    const std::string january = "a.DataExternare Between #1/1/2008# And #1/31/2008 23:59:59#";
    const std::string closed = "a.DataInchidereFisa Between #1/1/2008# And #1/31/2008 23:59:59#";
    const std::vector<std::pair<const char*, std::function<void()>>> runs = {
        {"FOCG.LoadList", [&] { tarvelin::FOCG().LoadList(" Where " + january); }},
        {"FOCG.LoadList of a hospital",
         [&] { tarvelin::FOCG().LoadList(" Where a.IdSpital=1 And " + january); }},
        {"FOCGSearch.LoadList",
         [&] { tarvelin::FOCGSearch().LoadList(" Where " + january, "", ""); }},
        {"FSZ.LoadList", [&] { tarvelin::FSZ().LoadList(" Where " + closed); }},
        {"FSZSearch.LoadList",
         [&] { tarvelin::FSZSearch().LoadList(" Where a.IdSpital=1 And " + closed, "", ""); }},
        {"the grouper's list",
         [&] {
             tarvelin::Export e;
             e.Fisier(db->Folder().File("grupare.txt"));
             e.Data1(DateSerial(2008, 1, 1));
             e.Data2(DateSerial(2008, 1, 31));
             e.ExecutaExportGrupare();
         }},
    };
    // Every collected statement is re-planned on the same shared handle that ran it, so the plan
    // reflects that database's indexes.
    sqlite3* shared = ado::ConnectionTestAccess::Handle(*tarvelin::SharedConnection());
    for (const auto& [name, run] : runs) {
        SCOPED_TRACE(name);
        for (const std::string& sql : PeriodStatements(run)) {
            const std::string plan = PlanOfSql(shared, sql);
            EXPECT_TRUE(ReadsByPeriod(plan)) << sql << "\n" << plan;
        }
    }
}

TEST_F(PeriodIndexTest, ExportsAndSummariesByPeriodReadThroughAnIndex) {
    const auto first = DateSerial(2008, 1, 1), last = DateSerial(2008, 1, 31);
    struct File {
        const char* ddl;
        std::vector<std::string> statements;
    };
    std::vector<File> files;
    // Builds the export statements for each export kind and each listed validation value, plus the
    // day-case statements per kind. All are in the file form, reaching the application database
    // through applicationDatabase.
    for (int16_t kind : {1, 2}) {
        for (int32_t validation : {-3, -2, 1}) {
            tarvelin::ExportSelection s;
            s.TipFisierExport = kind;
            s.IdSpital = 1;
            s.IdStareValidare = validation;
            s.Data1 = first;
            s.Data2 = last;
            s.applicationDatabase = db->DatabasePath();
            files.push_back({kind == 1 ? "inpatient_national.sql" : "inpatient_internal.sql",
                             tarvelin::ExportStatements(s)});
        }
        tarvelin::ExportSZSelection sz;
        sz.TipFisierExport = kind;
        sz.IdSpital = 1;
        sz.Data1 = first;
        sz.Data2 = last;
        sz.applicationDatabase = db->DatabasePath();
        files.push_back({kind == 1 ? "daycase_national.sql" : "daycase_internal.sql",
                         tarvelin::ExportSZStatements(sz)});
    }
    int n = 0;
    for (const File& f : files) {
        // Each statement set gets a fresh numbered file with its layout's DDL, because
        // CreateOutsideFile refuses an existing path.
        const std::string path = db->Folder().File("export" + std::to_string(++n) + ".mdb");
        schema::CreateOutsideFile(path, schema::ExchangeFileDdl(f.ddl));
        ado::ConnectionOptions options;
        options.dataSource = path;
        auto c = std::make_shared<ado::Connection>();
        c->Open(options);
        // The national statements encrypt the codes as they copy them: a plan needs the
        // functions to exist, not the cipher itself.
        for (const char* name : {"CriptareCNP", "CriptareCodParafa"})
            c->RegisterFunction(
                name, 1, [](const std::vector<automation::Variant>& args) { return args[0]; });
        // Plans are taken on the file's own connection, as in the file form. The period index must
        // then be used through the IN clause on the application database.
        for (const std::string& jet : f.statements) {
            const std::string plan = PlanOfJet(*c, jet);
            EXPECT_TRUE(ReadsByPeriod(plan)) << jet << "\n" << plan;
        }
    }

    auto shared = tarvelin::SharedConnection();
    for (auto kind : {tarvelin::BOLI, tarvelin::CAUZEEXTERNE, tarvelin::PROCEDURI}) {
        for (auto tip : {tarvelin::TOTAL, tarvelin::URBAN, tarvelin::RURAL, tarvelin::MASCULIN,
                         tarvelin::FEMININ}) {
            const tarvelin::SummaryStatement s =
                tarvelin::BuildSummaryStatement(kind, tip, {1, first, last, {}});
            const std::string plan = PlanOfJet(*shared, s.sql, s.params);
            EXPECT_TRUE(ReadsByPeriod(plan)) << s.sql << "\n" << plan;
        }
    }
}

}  // namespace
