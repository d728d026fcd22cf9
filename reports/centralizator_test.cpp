// The statistical summaries: exact rows of each kind on small data sets, the breakdowns,
// the file form against the application form, and failures that leave every table as
// it was.
#include "reports/centralizator.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "reports/reports_test_fixture.h"
#include "reports/summary_file.h"
#include "reports/summary_statement.h"
#include "schema/application_database.h"

namespace reports_test {
namespace {

using tarvelin::Centralizator;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Listed in enumeration order, not export order. The agreement test compares table by table, so
// the order of the two loops makes no difference.
constexpr tarvelin::TipCentralizator kTips[] = {tarvelin::TOTAL, tarvelin::URBAN, tarvelin::RURAL,
                                                tarvelin::MASCULIN, tarvelin::FEMININ};
constexpr tarvelin::RaportCentralizator kKinds[] = {tarvelin::BOLI, tarvelin::CAUZEEXTERNE,
                                                    tarvelin::PROCEDURI};

// Fixture over the reports test database. Each helper adds sheets for one summary kind, and the
// expected rows in the tests below are worked out from exactly these sheets.
class CentralizatorTest : public ReportsTest {
  protected:
    // Hospital 1, March 2009; the times of day play no part in the selection.
    void SetPeriod(Centralizator& c) {
        // The odd times of day test that selection goes by day only. R99's sheet, discharged 31
        // March at 23:30, is still counted though Data2 is 08:00. T89.03's sheet, discharged 1
        // March, is counted though Data1 is 10:30.
        c.IdSpital(1);
        c.Data1(D(2009, 3, 1, 10, 30));
        c.Data2(D(2009, 3, 31, 8, 0));
    }
    // The period, and the summary file `file` opened with the fixture's workgroup file.
    void SetExport(Centralizator& c, const std::string& file) {
        SetPeriod(c);
        c.Fisier(file);
        // Without a workgroup path, ExecutaExport fails in the connection stage before opening
        // anything. A later test relies on that.
        c.MyFisierMdwAccess(db->WorkgroupPath());
    }
    // A new, empty summary file in the test's folder.
    std::string NewSummaryFile() {
        // Same name on each call, so a test makes at most one summary file.
        const std::string file = db->Folder().File("summary.db");
        tarvelin::CreateSummaryFile(file);
        return file;
    }

    // The twelve A01 sheets give the TOTAL row's counts. Six are men (this one and five below).
    // Two are dead: states 5 and 6 both count. Four are rural. Each of the eleven age bands gets
    // one sheet, and the sheet without a birth date falls in none.
    void AddDiseaseSheets() {
        // Every age band once on A01 (the first birthday itself in 1-4, the day before it
        // under 1), with stays of 0, 1 and 3 days.
        Add({.man = true,
             .in = D(2009, 3, 10, 10),
             .out = D(2009, 3, 10, 12),
             .born = D(2008, 3, 10)});
        Add({.man = false,
             .state = 5,
             .locality = kRural,
             .in = D(2009, 3, 10),
             .out = D(2009, 3, 11),
             .born = D(2008, 3, 11)});
        Add({.man = false,
             .state = 6,
             .locality = kRural,
             .in = D(2009, 3, 1),
             .out = D(2009, 3, 4),
             .born = D(2004, 1, 1)});
        Add({.man = true, .born = D(1989, 1, 1)});
        Add({.man = true, .born = D(1979, 1, 1)});
        Add({.man = false, .born = D(1969, 1, 1)});
        Add({.man = false, .locality = kRural, .born = D(1959, 1, 1)});
        Add({.man = true, .locality = kRural, .born = D(1949, 1, 1)});
        Add({.man = true, .born = D(1939, 1, 1)});
        Add({.man = false, .born = D(1929, 1, 1)});
        Add({.man = true, .born = D(1919, 1, 1)});
        Add({.man = false, .born = std::nullopt});
        // The bounds of the period and of the code ranges.
        Add({.dp1 = kR99, .in = D(2009, 3, 30), .out = D(2009, 3, 31, 23, 30)});
        // Discharged 1 April, after the period, so no S00.00 row is expected.
        Add({.dp1 = kS0000, .man = false, .in = D(2009, 3, 31), .out = D(2009, 4, 1)});
        // Admitted before the period but discharged on its first day, so it is counted; its DS is
        // 2, from 27 February to 1 March.
        Add({.dp1 = kT8903, .in = D(2009, 2, 27), .out = D(2009, 3, 1), .born = D(1969, 1, 1)});
        // T90.0 and U04.9 lie outside the diagnostic ranges, so neither gets a row.
        Add({.dp1 = kT900});
        Add({.dp1 = kU049});
        Add({.dp1 = kZ999, .man = false, .locality = kRural, .born = D(1959, 1, 1)});
        // Left out: record state 2, an unknown locality, another hospital, discharged
        // before the period.
        Add({.record = 2});
        Add({.locality = kUnknownLocality});
        Add({.hospital = 2});
        Add({.in = D(2009, 2, 20), .out = D(2009, 2, 28, 23, 59)});
    }

    // V01 totals 4 from the occurrences: first sheet 1, second sheet 1, fourth sheet 2. The
    // no-injury sheet and the unknown-locality sheet add nothing. X59 totals 2, from the first and
    // last sheets.
    void AddExternalCauseSheets() {
        // An injured man, dead, rural, 30, three days: one cause as second principal
        // diagnosis and two secondary ones.
        Add({.dp1 = kS0000,
             .man = true,
             .state = 5,
             .locality = kRural,
             .out = D(2009, 3, 13),
             .dp2 = kV01,
             .secondary = {kW10, kX59}});
        // The second principal diagnosis no external cause: the secondary cause alone.
        Add({.dp1 = kT8903, .man = false, .born = D(1989, 1, 1), .dp2 = kA01, .secondary = {kV01}});
        // No injury: nothing.
        Add({.dp1 = kA01, .dp2 = kV01, .secondary = {kW10}});
        // The same cause twice, its days once.
        Add({.dp1 = kS0000, .man = false, .born = D(1959, 1, 1), .dp2 = kV01, .secondary = {kV01}});
        // An unknown locality: nothing.
        Add({.dp1 = kS0000, .locality = kUnknownLocality, .dp2 = kV01});
        // No second principal diagnosis, no birth date.
        Add({.dp1 = kS0000, .born = std::nullopt, .secondary = {kX59}});
    }

    // Main-procedure deaths in the expected rows are 3 for P1 and 2 for P2. They come only from
    // sheets in state 5 or 6 whose main procedure (icp) is that code; the P2 listed on the first
    // sheet adds no death.
    void AddProcedureSheets() {
        Add({.man = true,
             .born = D(1979, 1, 1),
             .icp = kP1,
             .icpDate = D(2009, 3, 10),
             .procedures = {{kP1, 2}, {kP2, 3}}});
        // Dies one day after P1's date, so it fills P1's one-day post-operative column.
        Add({.man = false,
             .state = 5,
             .locality = kRural,
             .out = D(2009, 3, 11),
             .born = D(2007, 1, 1),
             .icp = kP1,
             .icpDate = D(2009, 3, 10),
             .procedures = {{kP2, 1}}});
        // State 6, discharged the same day as P2's date: the one intra-operative death in P2's
        // expected row.
        Add({.man = true,
             .state = 6,
             .out = D(2009, 3, 10, 18),
             .born = D(1939, 1, 1),
             .icp = kP2,
             .icpDate = D(2009, 3, 10)});
        // No procedure date, so this death counts in IsDecedat but in none of the timing columns.
        Add({.man = false, .state = 5, .born = D(1924, 1, 1), .icp = kP2});
        // Unknown locality. Unlike the disease and cause summaries, it still counts in the
        // procedure TOTAL: P1's 7 is URBAN 5 plus RURAL 1 plus this sheet.
        Add({.man = true,
             .state = 5,
             .locality = kUnknownLocality,
             .out = D(2009, 3, 10, 13),
             .born = D(1999, 1, 1),
             .icp = kP1,
             .icpDate = D(2009, 3, 10)});
        // Discharged four days after the procedure date, which gives P1's only two-days-and-over
        // death.
        Add({.man = false,
             .state = 5,
             .out = D(2009, 3, 14),
             .born = D(1959, 1, 1),
             .icp = kP1,
             .icpDate = D(2009, 3, 10)});
        // No main procedure; two listed ones whose block or chapter is missing.
        Add({.man = true, .born = D(1989, 1, 1), .procedures = {{kP3, 1}, {kP4, 1}, {kP1, 1}}});
        Add({.record = 2, .icp = kP1, .icpDate = D(2009, 3, 10)});
    }

    // The rows of an application table after the period columns, ordered by code.
    std::vector<std::string> ApplicationRows(const std::string& table,
                                             const std::string& columns = "*") {
        return Rows("SELECT " + columns + " FROM " + table + " ORDER BY 4, 5, 6, 7, 8");
    }
};

// The disease table's columns in a fixed order, so the expected rows do not depend on the table's
// column layout.
constexpr const char* kDiseaseColumns =
    "Tip, IdSpital, CodSpital, DenSpital, DenJudet, CodDiagnostic, DenDiagnostic, IdSubGrupa, "
    "IdGrupa, Total, Barbati, Decedati, Rural, Sub1An, V1_4Ani, V5_14Ani, V15_24Ani, "
    "V25_34Ani, V35_44Ani, V45_54Ani, V55_64Ani, V65_74Ani, V75_84Ani, V85AniSiPeste, DS";

TEST_F(CentralizatorTest, DiseaseSummaryCountsThePeriodsSheetsByPrincipalDiagnosis) {
    AddDiseaseSheets();
    Centralizator c;
    SetPeriod(c);
    EXPECT_TRUE(c.CentralizatorRecordset(tarvelin::BOLI, tarvelin::TOTAL));
    // DS 23 is the sum of the A01 sheets' stays. The R99 row shows a stay of 1 from 30 to 31
    // March, with the 23:30 time ignored.
    EXPECT_THAT(
        Rows(std::string("SELECT ") + kDiseaseColumns +
             " FROM CentralizatorBoli ORDER BY CodDiagnostic"),
        ElementsAre("TOTAL|1|H1|Spitalul Unu|Cluj|A01|Febra tifoida|(A00.0 - R99)|(A00.0 - "
                    "T89.03)|12|6|2|4|1|1|1|1|1|1|1|1|1|1|1|23",
                    "TOTAL|1|H1|Spitalul Unu|Cluj|R99|Cauze necunoscute|(A00.0 - R99)|(A00.0 - "
                    "T89.03)|1|1|0|0|0|0|0|0|1|0|0|0|0|0|0|1",
                    "TOTAL|1|H1|Spitalul Unu|Cluj|T89.03|Plaga|(S00.00 - T89.03)|(A00.0 - "
                    "T89.03)|1|1|0|0|0|0|0|0|0|1|0|0|0|0|0|2",
                    "TOTAL|1|H1|Spitalul Unu|Cluj|Z99.9|Dependenta|(Z00.0 - Z99.9)|(Z00.0 - "
                    "Z99.9)|1|0|0|1|0|0|0|0|0|0|1|0|0|0|0|2"));
    // The period written into the rows is the one set, with its time of day.
    EXPECT_THAT(Rows("SELECT DISTINCT strftime('%Y-%m-%d %H:%M', Data1 + 2415018.5), "
                     "strftime('%Y-%m-%d %H:%M', Data2 + 2415018.5) FROM CentralizatorBoli"),
                ElementsAre("2009-03-01 10:30|2009-03-31 08:00"));

    // Each breakdown replaces the table's rows: code, Total, Barbati, Rural.
    const std::pair<tarvelin::TipCentralizator, std::vector<std::string>> breakdowns[] = {
        {tarvelin::MASCULIN, {"MASCULIN|A01|6|6|1", "MASCULIN|R99|1|1|0", "MASCULIN|T89.03|1|1|0"}},
        {tarvelin::FEMININ, {"FEMININ|A01|6|0|3", "FEMININ|Z99.9|1|0|1"}},
        {tarvelin::URBAN, {"URBAN|A01|8|5|0", "URBAN|R99|1|1|0", "URBAN|T89.03|1|1|0"}},
        {tarvelin::RURAL, {"RURAL|A01|4|1|4", "RURAL|Z99.9|1|0|1"}},
    };
    // Each call deletes the table's earlier rows. Worked example for URBAN A01: 12 sheets less 4
    // rural gives 8, of which 5 are men.
    for (const auto& [tip, expected] : breakdowns) {
        EXPECT_TRUE(c.CentralizatorRecordset(tarvelin::BOLI, tip));
        EXPECT_EQ(Rows("SELECT Tip, CodDiagnostic, Total, Barbati, Rural FROM "
                       "CentralizatorBoli ORDER BY CodDiagnostic"),
                  expected)
            << tip;
    }
}

TEST_F(CentralizatorTest, ExternalCausesCountEachOccurrenceAndTheDaysOnce) {
    AddExternalCauseSheets();
    Centralizator c;
    SetPeriod(c);
    // In these rows, days are counted only where the cause is the second principal diagnosis.
    // V01's 5 is the first sheet's 3 plus the fourth sheet's days, taken once. W10 and X59 appear
    // only as secondary causes and show 0.
    EXPECT_TRUE(c.CentralizatorRecordset(tarvelin::CAUZEEXTERNE, tarvelin::TOTAL));
    EXPECT_THAT(
        Rows("SELECT Tip, IdSpital, CodSpital, DenSpital, DenJudet, CodDiagnostic, "
             "DenDiagnostic, Total, Barbati, Decedati, Rural, Sub1An, V1_4Ani, V5_14Ani, "
             "V15_24Ani, V25_34Ani, V35_44Ani, V45_54Ani, V55_64Ani, V65_74Ani, V75_84Ani, "
             "V85AniSiPeste, DS FROM CentralizatorCauzeExterne ORDER BY CodDiagnostic"),
        ElementsAre("TOTAL|1|H1|Spitalul Unu|Cluj|V01|Pieton|4|1|1|1|0|0|0|1|1|0|2|0|0|0|0|5",
                    "TOTAL|1|H1|Spitalul Unu|Cluj|W10|Cadere|1|1|1|1|0|0|0|0|1|0|0|0|0|0|0|0",
                    "TOTAL|1|H1|Spitalul Unu|Cluj|X59|Expunere|2|2|1|1|0|0|0|0|1|0|0|0|0|0|0|0"));
    // Only the rural first sheet remains, so V01's DS 3 is its own stay.
    EXPECT_TRUE(c.CentralizatorRecordset(tarvelin::CAUZEEXTERNE, tarvelin::RURAL));
    EXPECT_THAT(Rows("SELECT CodDiagnostic, Total, Rural, DS FROM CentralizatorCauzeExterne "
                     "ORDER BY CodDiagnostic"),
                ElementsAre("V01|1|1|3", "W10|1|1|0", "X59|1|1|0"));
}

TEST_F(CentralizatorTest, ProceduresSumQuantitiesAndCountDeathsOfMainProcedures) {
    AddProcedureSheets();
    Centralizator c;
    SetPeriod(c);
    // P1's 7 is a sum of quantities, with the main procedure counting 1. In the age bands, the
    // first sheet alone puts 3 into V25_39Ani, its main P1 plus a quantity of 2. Empty age bands
    // read '-' here, while empty death columns read 0.
    EXPECT_TRUE(c.CentralizatorRecordset(tarvelin::PROCEDURI, tarvelin::TOTAL));
    EXPECT_THAT(
        Rows("SELECT Tip, IdSpital, CodSpital, DenSpital, DenJudet, CodProcedura, DenProcedura, "
             "IdBloc, DenBloc, IdCapitol, DenCapitol, IdGrupa, Total, V0_4Ani, V5_14Ani, "
             "V15_24Ani, V25_39Ani, V40_59Ani, V60_79Ani, V80AniSiPeste, IsDecedat, "
             "IsDecedatIntraoperator, IsDecedatPostOperator0zile, IsDecedatPostOperator1zile, "
             "IsDecedatPostOperator2zileInSus FROM CentralizatorProceduri ORDER BY "
             "CodProcedura"),
        ElementsAre("TOTAL|1|H1|Spitalul Unu|Cluj|P1|Procedura 1|1|Blocul 1|17|Capitolul 17|"
                    "TOTAL CAPITOLELE 1 - 17|7|1|1|1|3|1|-|-|3|0|1|1|1",
                    "TOTAL|1|H1|Spitalul Unu|Cluj|P2|Procedura 2|2|Blocul 2|18|Capitolul 18|"
                    "TOTAL CAPITOLELE 18 - 20|6|1|-|-|3|-|1|1|2|1|0|0|0"));
    // The residence counts only in its own breakdowns.
    const std::pair<tarvelin::TipCentralizator, std::vector<std::string>> breakdowns[] = {
        {tarvelin::URBAN, {"P1|5", "P2|5"}},
        {tarvelin::RURAL, {"P1|1", "P2|1"}},
        {tarvelin::MASCULIN, {"P1|5", "P2|4"}},
        {tarvelin::FEMININ, {"P1|2", "P2|2"}},
    };
    // For P2, MASCULIN 4 is the first sheet's quantity 3 plus the third sheet's main procedure.
    for (const auto& [tip, expected] : breakdowns) {
        EXPECT_TRUE(c.CentralizatorRecordset(tarvelin::PROCEDURI, tip));
        EXPECT_EQ(Rows("SELECT CodProcedura, Total FROM CentralizatorProceduri ORDER BY "
                       "CodProcedura"),
                  expected)
            << tip;
    }
}

// Fills all three kinds, exports every summary to the file, then rebuilds each one in the
// application and compares the two, fifteen tables in all.
TEST_F(CentralizatorTest, TheFileAndTheApplicationTablesAgree) {
    AddDiseaseSheets();
    AddExternalCauseSheets();
    AddProcedureSheets();
    const std::string file = NewSummaryFile();

    Centralizator c;
    SetExport(c, file);
    // The export succeeds with these set, since no operation reads User or Parola.
    c.User("ignored");
    c.Parola("ignored");
    std::vector<std::string> messages;
    auto subscription =
        c.MesajExportFOCG.Connect([&](const std::string& text) { messages.push_back(text); });
    EXPECT_TRUE(c.ExecutaExport());
    // One message per summary, in the export's order. Index 9 is the last external-cause summary,
    // and index 10 is the procedure TOTAL, whose text has no breakdown suffix.
    ASSERT_EQ(messages.size(), 15u);
    EXPECT_EQ(messages[0], "Generarea centralizatorului de boli (TOTAL) s-a incheiat cu succes!");
    EXPECT_EQ(messages[9],
              "Generarea centralizatorului de cauze externe (Rural) s-a incheiat cu succes!");
    EXPECT_EQ(messages[10], "Generarea centralizatorului de proceduri s-a incheiat cu succes!");

    size_t rows = 0;
    for (auto kind : kKinds) {
        for (auto tip : kTips) {
            const std::string table = tarvelin::SummaryFileTable(kind, tip);
            // The file's rows are read before the rebuild, which replaces the application table
            // for this kind.
            auto inFile = Rows(file, "SELECT * FROM " + table + " ORDER BY 3, 4, 5, 6, 7, 8");
            EXPECT_TRUE(c.CentralizatorRecordset(kind, tip));
            // The application rows after Data1, Data2 and Tip; the file's after the period.
            std::string columns;
            // The shared column list comes from SummaryColumns; Data1 and Data2 are prepended so
            // both sides order by the same positions.
            for (const auto& column : tarvelin::SummaryColumns(kind))
                columns += (columns.empty() ? "" : ", ") + std::string(column.name);
            EXPECT_EQ(Rows("SELECT Data1, Data2, " + columns + " FROM " +
                           tarvelin::SummaryApplicationTable(kind) + " ORDER BY 3, 4, 5, 6, 7, 8"),
                      inFile)
                << table;
            rows += inFile.size();
        }
    }
    // Guards against a pass in which every table was empty on both sides.
    EXPECT_GT(rows, 15u);
}

TEST_F(CentralizatorTest, AFailedExportLeavesTheFileAsItWas) {
    AddDiseaseSheets();
    const std::string file = NewSummaryFile();
    // Makes the ninth export step fail: the fourth external-cause step, URBAN, after five disease
    // and three cause summaries.
    Native(file, "DROP TABLE CentralizatoareCauzeExterne_U");

    Centralizator c;
    SetExport(c, file);
    int events = 0;
    auto subscription = c.MesajExportFOCG.Connect([&](const std::string&) { ++events; });
    const Raised raised = RaisedBy([&] { c.ExecutaExport(); });
    // The stage text comes first, then the engine's description, and the description still names
    // the missing table.
    EXPECT_EQ(raised.number, automation::errors::kProviderError);
    EXPECT_THAT(raised.description,
                StartsWith("Eroare la exportul centralizatoarelor de cauze externe."));
    EXPECT_THAT(raised.description, HasSubstr("CentralizatoareCauzeExterne_U"));
    EXPECT_EQ(tarvelin::LastErrorNumber(), raised.number);
    EXPECT_EQ(tarvelin::LastErrorDescription(), raised.description);
    EXPECT_EQ(events, 8);  // five disease summaries and three external-cause ones
    // Both kinds already written before the failure are gone, because the one transaction was
    // rolled back.
    EXPECT_THAT(Rows(file, "SELECT count(*) FROM CentralizatoareBoala"), ElementsAre("0"));
    EXPECT_THAT(Rows(file, "SELECT count(*) FROM CentralizatoareCauzeExterne"), ElementsAre("0"));
}

TEST_F(CentralizatorTest, TheConnectionStageFailsWithoutTouchingAnything) {
    AddDiseaseSheets();
    const std::string file = NewSummaryFile();
    const std::string missing = db->Folder().File("missing.db");
    // A file that is not there; a summary file without a workgroup file to open it with.
    for (const auto& [fisier, workgroup] :
         {std::pair{missing, db->WorkgroupPath()}, std::pair{file, std::string()}}) {
        Centralizator c;
        SetPeriod(c);
        c.Fisier(fisier);
        c.MyFisierMdwAccess(workgroup);
        EXPECT_THAT(RaisedBy([&] { c.ExecutaExport(); }).description,
                    StartsWith("Eroare la deschiderea conexiunii pe fisierul destinatie."))
            << fisier << " " << workgroup;
    }
    // The failed connection stage did not create the missing file.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_THAT(Rows(file, "SELECT count(*) FROM CentralizatoareBoala"), ElementsAre("0"));

    // A second export on an open connection fails in the same stage; after Clear the next
    // run appends a second set of rows.
    Centralizator c;
    SetExport(c, file);
    c.Data2(D(2009, 3, 15));
    // With Data2 on 15 March, R99 (discharged 31 March) is left out of this first run.
    EXPECT_TRUE(c.ExecutaExport());
    // The destination is still open from the run before, so Open fails in the connection stage. No
    // rollback is attempted, and the first run's rows stay.
    EXPECT_THAT(RaisedBy([&] { c.ExecutaExport(); }).description,
                StartsWith("Eroare la deschiderea conexiunii pe fisierul destinatie."));
    // Clear replaces the destination with a new unopened connection, so the next export can open
    // it again.
    c.Clear();
    SetExport(c, file);
    EXPECT_TRUE(c.ExecutaExport());
    // First run three rows, second run four with R99, ordered by the period's end.
    EXPECT_THAT(
        Rows(file,
             "SELECT CodDiagnostic, Total FROM CentralizatoareBoala ORDER BY "
             "DataEnd, CodDiagnostic"),
        ElementsAre("A01|12", "T89.03|1", "Z99.9|1", "A01|12", "R99|1", "T89.03|1", "Z99.9|1"));
}

TEST_F(CentralizatorTest, AFailedRebuildLeavesTheTableAsItWas) {
    AddDiseaseSheets();
    Centralizator c;
    SetPeriod(c);
    ASSERT_TRUE(c.CentralizatorRecordset(tarvelin::BOLI, tarvelin::TOTAL));
    const auto before = Rows("SELECT * FROM CentralizatorBoli ORDER BY CodDiagnostic");
    ASSERT_EQ(before.size(), 4u);

    // A breakdown of 5 and a kind of 3 are outside their enumerations. Both give an empty
    // statement, so the engine's error for an empty command is raised, and whatever ran before it
    // in the transaction is undone.
    for (auto [kind, tip] :
         {std::pair{tarvelin::BOLI, static_cast<tarvelin::TipCentralizator>(5)},
          std::pair{static_cast<tarvelin::RaportCentralizator>(3), tarvelin::TOTAL}}) {
        const Raised raised = RaisedBy([&] { c.CentralizatorRecordset(kind, tip); });
        EXPECT_EQ(raised.number, automation::errors::kProviderError);
        EXPECT_EQ(tarvelin::LastErrorDescription(), raised.description);
        EXPECT_EQ(Rows("SELECT * FROM CentralizatorBoli ORDER BY CodDiagnostic"), before);
    }

    // An unopened shared connection: the engine's error, before anything is deleted.
    auto open = com::CurrentThreadState().SharedConnection;
    // The closed connection makes PreparedSummaryRows prepare nothing. The failure comes from the
    // engine, with its closed-object error number.
    com::CurrentThreadState().SharedConnection = std::make_shared<ado::Connection>();
    EXPECT_EQ(RaisedBy([&] { c.CentralizatorRecordset(tarvelin::BOLI, tarvelin::TOTAL); }).number,
              automation::errors::kAdoObjectClosed);
    // The thread's open connection is restored so the remaining checks query the same database.
    com::CurrentThreadState().SharedConnection = open;
    EXPECT_EQ(Rows("SELECT * FROM CentralizatorBoli ORDER BY CodDiagnostic"), before);

    // A period without sheets empties the table.
    c.Data1(D(2010, 1, 1));
    c.Data2(D(2010, 1, 31));
    // The delete runs and the copy inserts nothing, so an empty period leaves an empty table
    // rather than the old rows.
    EXPECT_TRUE(c.CentralizatorRecordset(tarvelin::BOLI, tarvelin::URBAN));
    EXPECT_TRUE(Rows("SELECT * FROM CentralizatorBoli").empty());
}

TEST_F(CentralizatorTest, HospitalsSharingACodeRepeatDiseaseAndCauseRowsOnly) {
    // A database that two installation hospitals with one code came into.
    Exec(
        "DROP INDEX Lista_Spitale___Filtrat_CodSpital;"
        "INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital, IdJudet) "
        "VALUES (3, 'H1', 'Spitalul Trei', 2);");
    Add({.dp1 = kS0000, .dp2 = kV01, .icp = kP1, .icpDate = D(2009, 3, 10)});
    Centralizator c;
    SetPeriod(c);
    c.CentralizatorRecordset(tarvelin::BOLI, tarvelin::TOTAL);
    // The disease row appears once per hospital with that code. Both copies keep IdSpital 1 but
    // take the name and county of each.
    EXPECT_THAT(
        Rows("SELECT IdSpital, CodSpital, DenSpital, DenJudet, CodDiagnostic, Total FROM "
             "CentralizatorBoli ORDER BY DenSpital"),
        ElementsAre("1|H1|Spitalul Trei|Salaj|S00.00|1", "1|H1|Spitalul Unu|Cluj|S00.00|1"));
    c.CentralizatorRecordset(tarvelin::CAUZEEXTERNE, tarvelin::TOTAL);
    EXPECT_THAT(Rows("SELECT DenSpital, CodDiagnostic, Total FROM CentralizatorCauzeExterne "
                     "ORDER BY DenSpital"),
                ElementsAre("Spitalul Trei|V01|1", "Spitalul Unu|V01|1"));
    // Procedures do not repeat: only hospital 1's name appears.
    c.CentralizatorRecordset(tarvelin::PROCEDURI, tarvelin::TOTAL);
    EXPECT_THAT(Rows("SELECT DenSpital, CodProcedura, Total FROM CentralizatorProceduri"),
                ElementsAre("Spitalul Unu|P1|1"));
}

TEST_F(CentralizatorTest, AnApplicationDatabasePathWithAQuoteIsNamedSafely) {
    // A quote in the folder name checks how the statements name the application database by the
    // path the shared connection reports.
    std::filesystem::create_directory(db->Folder().Path() / "o'brien");
    const std::string app = (db->Folder().Path() / "o'brien" / "app.db").string();
    schema::CreateApplicationDatabase(app);
    Native(app,
           "INSERT INTO Lista_Judete VALUES (1, 'Cluj');"
           "INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital, IdJudet) "
           "VALUES (1, 'H1', 'Spitalul Unu', 1);"
           "INSERT INTO Lista_Localitati (CodLocalitateSIRUTA, Mediu) VALUES (100, 'Urban');"
           "INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic) "
           "VALUES (1, 'A01', 'Febra tifoida');"
           "INSERT INTO Pacient_Fisa (IdSpital, IdStareRecord, DataInternare, "
           "DataExternare, IdLocalitate, IdDP1) VALUES (1, 1, 39882, 39883, 100, 1);");
    auto shared = std::make_shared<ado::Connection>();
    shared->Open(test_support::TestDatabase::ConnectionStringFor(app, db->WorkgroupPath()));
    // The export's statements now read the sheets from this database through the shared
    // connection's data source name.
    com::CurrentThreadState().SharedConnection = shared;

    const std::string file = NewSummaryFile();
    Centralizator c;
    SetExport(c, file);
    EXPECT_TRUE(c.ExecutaExport());
    EXPECT_THAT(Rows(file, "SELECT CodDiagnostic, Total FROM CentralizatoareBoala"),
                ElementsAre("A01|1"));
}

}  // namespace
}  // namespace reports_test
