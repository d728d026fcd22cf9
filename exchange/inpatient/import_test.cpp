/*
 * Tests the import of grouping results from a separate result file onto the inpatient sheets of
 * the test database. The fixture builds three sheets with known secondary diagnoses and procedures
 * and writes result rows into the file over a connection of its own. It then runs a configured
 * Import, records its progress and error events as text, and reads the sheets back as bar-joined
 * strings. The tests cover how a failing case is undone, running inside a caller's transaction,
 * what error messages contain, literal matching of case identifiers, and failures that stop a run
 * before any case is processed.
 */
#include "exchange/inpatient/import.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/global_bl.h"
#include "exchange/inpatient/grouping_result_file.h"
#include "inpatient/inpatient_test_fixture.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/quoted_text.h"

namespace tarvelin {
namespace {

using automation::Variant;
using automation::VarType;

// Each test starts from a fresh database and a newly created result file; tests that loop over
// scenarios call TearDown and SetUp themselves to get that same starting state again.
class ImportTest : public inpatient_test::InpatientTest {
  protected:
    void SetUp() override {
        InpatientTest::SetUp();
        // The result file sits in the database's folder and is recreated by every SetUp.
        file = db->Folder().File("grupare.db");
        CreateGroupingResultFile(file);
        // Sheets {A}, {B} and {C}, each with secondary diagnoses A01 and V01 (the second
        // marked invalid) and procedures Q1 (marked invalid) and Q2.
        for (int id : {1, 2, 3}) {
            const std::string n = std::to_string(id);
            // The case identifier is built from the id: 1 gives {A}, 2 gives {B} and 3 gives {C}.
            Exec(
                "INSERT INTO Pacient_Fisa (IdPacientFisa, CazID, IdDRG, RegulaIncalcata) VALUES (" +
                n + ", '{" + std::string(1, static_cast<char>('A' + id - 1)) + "}', NULL, 'x')");
            // Invalid uses -1 for true, so the starting flags read back by Flags are "0110".
            Exec(
                "INSERT INTO Pacient_DiagnosticeSecundare (IdPacientFisa, IdDiagnosticSecundar, "
                "Invalid) VALUES (" +
                n + ", 11, 0), (" + n + ", 20, -1)");
            Exec("INSERT INTO Pacient_Proceduri (IdPacientFisa, IdProcedura, Invalid) VALUES (" +
                 n + ", 100, -1), (" + n + ", 101, 0)");
        }
    }
    // Opens and closes its own connection on each call, so the rows are already in the file when
    // Import opens it.
    void InFile(const std::string& sql) {
        ado::ConnectionOptions options;
        options.dataSource = file;
        ado::Connection c;
        c.Open(options);
        c.ExecuteNative(sql);
    }
    // A result for the case: DRG 5 with the validity codes, VR, DMS, LI, LS and a rule.
    void AddResult(const std::string& cazId) {
        // Applied to a sheet, this row reads back as kApplied: the 1s in the validity columns and
        // in the last column come back as -1. The case id goes through QuoteText so an apostrophe
        // in it reaches the file unchanged.
        InFile("INSERT INTO Pacient_Grouper VALUES (" + ado::QuoteText(cazId, '\'') +
               ", 2, 5, 3, 1, 0, 1, 1234.56789, 6.5, 2, 14, 'R1', 1)");
    }
    void Returned(const std::string& table, const std::string& cazId, const std::string& code,
                  int validity) {
        // A non-zero validity sets the matching row's Invalid flag and zero clears it, as the
        // tests check.
        InFile("INSERT INTO " + table + " VALUES ('" + cazId + "', '" + code + "', " +
               std::to_string(validity) + ")");
    }
    // Every run gets the same settings and appends its events to the shared events list, so a test
    // can compare the whole sequence of reports across several runs.
    std::shared_ptr<Import> Prepared() {
        auto import = std::make_shared<Import>();
        import->Fisier(file);
        import->MyFisierMdwAccess(db->WorkgroupPath());
        import->User("pulvesto");
        import->Parola("pulvesto");
        import->Increment.Subscribe([this](int32_t current, int32_t total) {
            // Progress reads as "applied/total", for example "1/3" once the first case has applied
            // out of three result rows.
            events.push_back(std::to_string(current) + "/" + std::to_string(total));
    });
        import->EroareImport.Subscribe([this](const std::string& caz, const std::string& text) {
            events.push_back("error " + caz + ": " + text);
        });
        return import;
        }  // namespace
        // The sheet's result columns as text.
        std::string SheetResult(int id) {
            // The & operator joins Null as empty text, so an untouched sheet shows empty fields
            // between the bars, as in kUntouched.
            return Scalar(
                       "SELECT IdStareValidare & '|' & IdDRG & '|' & CodValiditateDRG & '|' & "
                       "CodValiditateICP & '|' & CodValiditateDP1 & '|' & CodValiditateDP2 & '|' & "
                       "DMS & '|' & LI & '|' & LS & '|' & RegulaIncalcata & '|' & "
                       "ReinternatTransfer "
                       "FROM Pacient_Fisa WHERE IdPacientFisa=" +
                       std::to_string(id))
                .ToString();
        }
        // The Invalid flags of the sheet's diagnoses A01, V01 then procedures Q1, Q2.
        std::string Flags(int id) {
            const std::string n = std::to_string(id);
            std::string flags;
            // Each query picks one row by its id within the sheet, giving four characters in which
            // 1 means Invalid is set.
            for (const std::string sql :
                 {"SELECT Invalid FROM Pacient_DiagnosticeSecundare WHERE IdDiagnosticSecundar=11",
                  "SELECT Invalid FROM Pacient_DiagnosticeSecundare WHERE IdDiagnosticSecundar=20",
                  "SELECT Invalid FROM Pacient_Proceduri WHERE IdProcedura=100",
                  "SELECT Invalid FROM Pacient_Proceduri WHERE IdProcedura=101"})
                flags += Scalar(sql + " AND IdPacientFisa=" + n).ToBoolean() ? "1" : "0";
            return flags;
        }

        // Path of the result file, set by SetUp and reused by Prepared and by tests that build
        // other paths from it.
        std::string file;
        std::vector<std::string> events;
        // The sheet as SetUp left it: null result columns, unset flags and the rule 'x'.
        static constexpr const char* kUntouched = "|||0|0|0||||x|0";
        // The sheet after AddResult's row has been applied to it.
        static constexpr const char* kApplied = "2|5|3|-1|0|-1|6.5|2|14|R1|-1";
        };  // namespace tarvelin

        TEST_F(ImportTest, ResultsGoOntoTheSheetAndTheRowsTheFileNames) {
            AddResult("{A}");
            AddResult("{none}");  // matches no sheet: nothing written, still counted
            Returned("Pacient_DiagnosticeSecundare", "{A}", "A01", 2);
            Returned("Pacient_Proceduri", "{A}", "Q1", 0);
            ASSERT_TRUE(Prepared()->ExecutaImport());
            // Two result rows give a total of 2, and the row for {none} still advances the count.
            EXPECT_EQ(events, (std::vector<std::string>{"1/2", "2/2"}));
            EXPECT_EQ(SheetResult(1), kApplied);
            const Variant vr = Scalar("SELECT VR FROM Pacient_Fisa WHERE IdPacientFisa=1");
            EXPECT_EQ(vr.Type(), VarType::Currency);
            // VR is read as Currency, whose four decimals round 1234.56789 to 1234.5679.
            EXPECT_EQ(vr.ToString(), "1234.5679");
            // A01 set by validity 2, Q1 cleared by 0; V01 and Q2, not returned, keep their flags.
            EXPECT_EQ(Flags(1), "1100");
            // Sheet 2 had no result row, so its columns and flags stay as SetUp wrote them.
            EXPECT_EQ(SheetResult(2), kUntouched);
            EXPECT_EQ(Flags(2), "0110");
            // Applying results writes no rows to IstoricModificari.
            EXPECT_EQ(CountOf("IstoricModificari"), 0);
            // A sheet holds a secondary diagnosis once, so one code never matches two rows.
            EXPECT_NE(test_support::ErrorNumberOf([&] {
                          Exec(
                              "INSERT INTO Pacient_DiagnosticeSecundare (IdPacientFisa, "
                              "IdDiagnosticSecundar) VALUES (1, 11)");
                      }),
                      0);
        }

        // For each failing code, the whole case for {B} is undone, including the Q2 flag it set
        // first, while {A} before it and {C} after it still apply.
        TEST_F(ImportTest, ACaseThatFailsIsUndoneAndReportedAndTheOthersApply) {
            struct Case {
                const char* why;
                const char* table;
                const char* code;
                const char* message;
            };
            const Case cases[] = {
                {"diagnosis the sheet lacks", "Pacient_DiagnosticeSecundare", "S00",
                 "Diagnosticul secundar S00 nu se afla pe foaie sau in nomenclator."},
                {"diagnosis missing from the list", "Pacient_DiagnosticeSecundare", "Z99",
                 "Diagnosticul secundar Z99 nu se afla pe foaie sau in nomenclator."},
                {"procedure known only by its 2011 code", "Pacient_Proceduri", "P1",
                 "Procedura P1 nu se afla pe foaie sau in nomenclator."},
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(c.why);
                // Rebuilding the database and file lets each code be tried against fresh sheets;
                // events is cleared separately because it belongs to the fixture object.
                TearDown();
                SetUp();
                events.clear();
                for (const char* caz : {"{A}", "{B}", "{C}"}) AddResult(caz);
                // The failing row comes after one the case applies first.
                Returned("Pacient_Proceduri", "{B}", "Q2", 1);
                Returned(c.table, "{B}", c.code, 1);
                ASSERT_TRUE(Prepared()->ExecutaImport());
                // The failed case reports its error and then repeats "1/3" without counting
                // itself, so {C} reports "2/3".
                EXPECT_EQ(events,
                          (std::vector<std::string>{"1/3", std::string("error {B}: ") + c.message,
                                                    "1/3", "2/3"}));
                EXPECT_EQ(SheetResult(1), kApplied);
                EXPECT_EQ(SheetResult(2), kUntouched);
                // If Q2's change had stayed, the flags would read "0111"; "0110" shows the case's
                // first change was rolled back.
                EXPECT_EQ(Flags(2), "0110");
                EXPECT_EQ(SheetResult(3), kApplied);
            }
        }

        // Inside a caller's transaction the run closes only the level of each case. When the
        // database ends the caller's transaction part-way, every case applied in it is lost:
        // the run stops at once with the ended-transaction error, and the caller's
        // RollbackTrans closes its level. When the caller rolls back after the run, nothing
        // of it stays either.
        TEST_F(ImportTest, InsideACallersTransactionTheRunLeavesTheCallersLevelToTheCaller) {
            // The result rows are written once and reused by both passes, since the file is not
            // rebuilt between them.
            for (const char* caz : {"{A}", "{B}", "{C}"}) AddResult(caz);
            auto connection = SharedConnection();
            for (const bool ended : {true, false}) {
                SCOPED_TRACE(ended ? "ended by the database" : "rolled back by the caller");
                // RAISE(ROLLBACK) ends the whole transaction when {B}'s sheet is updated, and the
                // caller's level goes with it.
                if (ended)
                    Exec(
                        "CREATE TRIGGER Plin BEFORE UPDATE ON Pacient_Fisa WHEN OLD.CazID = '{B}' "
                        "BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END");
                events.clear();
                connection->BeginTrans();
                if (ended) {
                    const auto failure =
                        test_support::RaisedBy([&] { Prepared()->ExecutaImport(); });
                    EXPECT_NE(failure.description.find(ado::texts::kTransactionEnded),
                              std::string::npos)
                        << failure.description;
                    // Only {A}'s progress and {B}'s error are reported before the run stops, so
                    // {C} is never tried.
                    EXPECT_EQ(events.size(), 2u) << testing::PrintToString(events);
                    EXPECT_EQ(events.back().rfind("error {B}: ", 0), 0u) << events.back();
                    // The connection still counts the caller's level as open after the run stops.
                    EXPECT_EQ(connection->TransactionLevel(), 1);
                } else {
                    EXPECT_TRUE(Prepared()->ExecutaImport());
                    // Without the trigger, the run applies all three cases inside the caller's
                    // level.
                    EXPECT_EQ(SheetResult(3), kApplied);
                }
                // Rolling back the caller's level removes whatever the run applied, in both
                // passes.
                connection->RollbackTrans();
                EXPECT_EQ(connection->TransactionLevel(), 0);
                for (int id : {1, 2, 3}) {
                    EXPECT_EQ(SheetResult(id), kUntouched) << id;
                    EXPECT_EQ(Flags(id), "0110") << id;
                }
                // IF EXISTS lets the same line run after the pass that created no trigger.
                Exec("DROP TRIGGER IF EXISTS Plin");
            }
        }

        TEST_F(ImportTest, AFailureMessageNeverRepeatsTheAccountOrTheFile) {
            AddResult("{A}");
            Returned("Pacient_DiagnosticeSecundare", "{A}", "pulvesto", 1);  // the account's name
            AddResult("{B}");
            // The file's own path is returned as a diagnosis code for {B}.
            Returned("Pacient_DiagnosticeSecundare", "{B}", file, 1);
            ASSERT_TRUE(Prepared()->ExecutaImport());
            // Both cases fail with the same generic text, which names neither the account nor the
            // path.
            const std::string plain =
                "error {A}: Eroare -2147221503 la aplicarea rezultatului de grupare.";
            // substr(9) drops the nine characters of "error {A}", so the third entry is "error
            // {B}" followed by the same text. Each error is followed by "0/2" because neither case
            // applies.
            EXPECT_EQ(events, (std::vector<std::string>{plain, "0/2", "error {B}" + plain.substr(9),
                                                        "0/2"}));
        }

        TEST_F(ImportTest, ACaseIdentifierIsMatchedLiterally) {
            // The doubled apostrophe stores {O'Brien} as the identifier of sheet 2.
            Exec("UPDATE Pacient_Fisa SET CazID='{O''Brien}' WHERE IdPacientFisa=2");
            AddResult("{O'Brien}");
            // This identifier is compared only as a value, so it matches no sheet and sheets 1 and
            // 3 stay untouched.
            AddResult("x' Or CazID<>'");
            ASSERT_TRUE(Prepared()->ExecutaImport());
            EXPECT_EQ(events, (std::vector<std::string>{"1/2", "2/2"}));
            EXPECT_EQ(SheetResult(1), kUntouched);
            EXPECT_EQ(SheetResult(2), kApplied);
            EXPECT_EQ(SheetResult(3), kUntouched);
        }

        TEST_F(ImportTest, AnEmptyResultFileRaisesNoEvent) {
            ASSERT_TRUE(Prepared()->ExecutaImport());
            EXPECT_TRUE(events.empty());
            // A run over an empty file leaves no transaction level open behind it.
            EXPECT_EQ(SharedConnection()->TransactionLevel(), 0);
        }

        TEST_F(ImportTest, FailuresBeforeTheLoopImportNothingAndLeaveTheLastErrorAlone) {
            AddResult("{A}");
            // This last error must survive every failed and successful run below.
            SetLastError(7, "earlier");
            // Each setup breaks one setting, so the run fails before it processes any case.
            const std::vector<std::pair<const char*, std::function<void(Import&)>>> setups = {
                {"wrong password", [](Import& i) { i.Parola("wrong"); }},
                {"no workgroup file", [](Import& i) { i.MyFisierMdwAccess(""); }},
                {"missing file", [this](Import& i) { i.Fisier(file + ".none"); }},
            };
            for (const auto& [why, setup] : setups) {
                SCOPED_TRACE(why);
                auto import = Prepared();
                setup(*import);
                const auto raised = test_support::RaisedBy([&] { import->ExecutaImport(); });
                EXPECT_NE(raised.number, 0);
                // Each failure is raised with a non-zero number and a description ending in the
                // line saying nothing will be imported.
                EXPECT_TRUE(raised.description.ends_with("\r\nNu se va importa nimic."))
                    << raised.description;
            }
            // A second run on the same object.
            auto import = Prepared();
            ASSERT_TRUE(import->ExecutaImport());
            // A second ExecutaImport on an object that has already run fails the same way as the
            // setup failures.
            const auto again = test_support::RaisedBy([&] { import->ExecutaImport(); });
            EXPECT_TRUE(again.description.ends_with("\r\nNu se va importa nimic."))
                << again.description;
            // Only the one successful run reported progress; the runs that failed before the loop
            // raised no event.
            EXPECT_EQ(events, std::vector<std::string>{"1/1"});
            EXPECT_EQ(LastErrorNumber(), 7);
            EXPECT_EQ(LastErrorDescription(), "earlier");
        }

        TEST_F(ImportTest, ClearEmptiesTheSettingsOnly) {
            auto import = Prepared();
            import->Clear();
            // After Clear, the four getters together return empty text.
            EXPECT_EQ(
                import->Fisier() + import->MyFisierMdwAccess() + import->User() + import->Parola(),
                "");
        }

        }  // namespace
        }  // namespace tarvelin
