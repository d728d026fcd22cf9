/*
 * Tests ImportInternSZ against an internal day-case file that each test builds in a temporary
 * folder, importing into the fixture's application database. FileExec puts rows into the file.
 * AddFileSheet writes one sheet with its secondary diagnosis and, for each visit date, a visit
 * holding one analysis, one procedure and one service. Prepare points an importer at that file and
 * records both of its events, in order, into the shared events list. Results are read back through
 * AppRows as pipe-joined text. Looping tests call only the base SetUp inside the loop, so the file
 * keeps its sheets while each pass starts over in the application database, as their expectations
 * rely on.
 */
#include "exchange/daycase/import_intern_sz.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "daycase/round_trip_sheet_test_util.h"
#include "exchange/common/import_checks.h"
#include "exchange/common/internal_file_travel_test_util.h"
#include "exchange/daycase/daycase_columns.h"
#include "exchange/daycase/daycase_exchange_test_fixture.h"
#include "exchange/daycase/export_sz.h"
#include "platform/ado/connection_test_util.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/sample_schema_test.h"
#include "platform/automation/c_number.h"
#include "platform/automation/internal/testing_hooks.h"
#include "platform/automation/settings.h"
#include "schema/application_database.h"
#include "testing/column_lists.h"

namespace tarvelin {
namespace {

using automation::OleDate;
using automation::Variant;
using daycase_exchange_test::Sheet;
using tarvelin::FSZ;
using test_support::RaisedBy;
using Rows = std::vector<std::string>;

// A file sheet of hospital "100": ward 1010/1, doctor A1, diagnosis A00, closed on
// 15/03/2024 at noon, with one visit on 11/03/2024 holding analysis L1, procedure P1 and
// service 3, and secondary diagnosis A01.
struct FileSheet {
    std::string cazId = "{F1}";
    int nfo = 1;
    // The code fields hold SQL literals, quotes included, because they are spliced into the INSERT
    // as they stand; "NULL" stores a Null, as codDP2 does by default and codMedic does for the
    // failing sheet {F2}.
    std::string codSpital = "'100'";
    std::string codSectie = "'1010'";
    std::string codMedic = "'A1'";
    std::string codDP1 = "'A00'";
    std::string codDP2 = "NULL";
    // The fraction of the serial date is the time of day, so 45366.5 is noon; the date tests use
    // 45382.98 for a sheet closed late in the day.
    std::string closed = "45366.5";
    // Each date adds one visit with its three rows; listing a date twice gives two visits on the
    // same date, which the failure test relies on.
    std::vector<std::string> visits = {"45362"};
};

class ImportInternSZTest : public daycase_exchange_test::DaycaseExchangeTest {
  protected:
    // The file is created empty for each test; sheets and list rows are added by the test itself.
    void SetUp() override {
        DaycaseExchangeTest::SetUp();
        file = files.File("internal.db");
        CreateInternalDaycaseFile(file);
    }
    // Each call opens its own connection on the file, so nothing written here waits on a
    // transaction.
    void FileExec(const std::string& sql) {
        ado::Connection c;
        c.Open(DaycaseExchangeConnectionString(file, db->WorkgroupPath()));
        c.ExecuteNative(sql);
    }
    // The sheet goes in by its place in the file's layout, written here by hand: a layout
    // that differs fails naming the first column that does.
    void AddFileSheet(const FileSheet& s) {
        // INSERT ... VALUES names no columns, so the values must follow the table's declared
        // order; the pairs keep each value next to the column it is meant for.
        const std::pair<std::string, std::string> cells[] = {
            {"CazID", "'" + s.cazId + "'"},
            {"CodSpital", s.codSpital},
            {"CodSectie", s.codSectie},
            {"NrSectie", "1"},
            {"NFO", std::to_string(s.nfo)},
            {"DataDeschidereFisa", "45361"},
            {"DataInchidereFisa", s.closed},
            {"CNP", "'2800101223344'"},
            {"Nume", "'Pop'"},
            {"Prenume", "'Ana'"},
            {"IdLocalitate", "54975"},
            {"Strada", "''"},
            {"NrStrada", "''"},
            {"DataNastere", "29221"},
            {"Sex", "-1"},
            {"IdNivelInstruire", "4"},
            {"IdOcupatie", "5"},
            {"IdTipCetatenie", "1"},
            {"IdCetatenie", "6"},
            {"IdStatutAsigurat", "2"},
            {"IdTipAsigurareCNAS", "7"},
            {"IdCAS", "8"},
            {"IdCategorieAsiguratCNAS", "9"},
            {"CodMedic", s.codMedic},
            {"CodDP1", s.codDP1},
            {"CodDP2", s.codDP2},
            {"IdAccident", "2"},
            {"IdStareRecord", "1"},
            {"IdTipFinantare", "3"},
            {"SelectieExport", "-1"},
            {"Finalizat", "-1"},
        };
        std::vector<std::string> names;
        std::string values;
        for (const auto& [name, value] : cells) {
            names.push_back(name);
            // For example, the first two cells give "'{F1}', '100'"; the names are collected
            // separately for the layout check.
            values += (values.empty() ? "" : ", ") + value;
        }
        ASSERT_TRUE(test_support::SameColumns(
            FileRows(file, "SELECT name FROM pragma_table_info('Pacient_Fisa___SZ') ORDER BY cid"),
            names));
        FileExec("INSERT INTO Pacient_Fisa___SZ VALUES (" + values + ")");
        // Every sheet gets secondary diagnosis A01, so the row counts checked in the tests include
        // one diagnosis per stored sheet.
        FileExec(
            "INSERT INTO Pacient_DiagnosticeSecundare___SZ (CazID, CodDiagnosticSecundar) "
            "VALUES ('" +
            s.cazId + "', 'A01')");
        for (const std::string& date : s.visits) {
            // For sheet {F1} and date 45362, head is "('{F1}', 45362". Each of the four inserts
            // appends its own remaining values and the closing parenthesis, so all of a visit's
            // rows share its CazID and date.
            const std::string head = "('" + s.cazId + "', " + date;
            FileExec("INSERT INTO Pacient_Vizite___SZ (CazID, DataVizita, Descriere) VALUES " +
                     head + ", 'v')");
            FileExec(
                "INSERT INTO Pacient_AnalizeLaborator___SZ (CazID, DataVizita, CodAnaliza, "
                "Cantitate) VALUES " +
                head + ", 'L1', 2)");
            FileExec(
                "INSERT INTO Pacient_Proceduri___SZ (CazID, DataVizita, CodProcedura, Cantitate) "
                "VALUES " +
                head + ", 'P1', 3)");
            FileExec(
                "INSERT INTO Pacient_TipServicii___SZ (CazID, DataVizita, IdTipServiciu) "
                "VALUES " +
                head + ", 3)");
        }
    }
    // Hospital 1 receives the sheets, and "100" matches FileSheet's default CodSpital, so a
    // default sheet is selected.
    void Prepare(ImportInternSZ& i) {
        i.Fisier(file);
        i.MyFisierMdwAccess(db->WorkgroupPath());
        i.IdSpital(1);
        i.CodSpital("100");
        // Progress is recorded as "current/total" in the same list as the error texts, so a test
        // can check how reports and progress interleave.
        i.Increment.Subscribe([this](int32_t current, int32_t total) {
            events.push_back(std::to_string(current) + "/" + std::to_string(total));
        });
        i.EroareImportFOCG.Subscribe([this](const std::string& m) { events.push_back(m); });
    }
    // Each application sheet with its lists' identifiers, as "CazID|IdSectie|IdMedic|
    // IdDP1|IdDP2|Strada|NrStrada|IdUtilizator|SelectieExport|Finalizat".
    Rows Sheets() {
        // IdSectie, IdMedic and the diagnoses are compared as this database's identifiers, which
        // shows how each file code was resolved.
        return AppRows(
            "SELECT CazID, IdSpital, IdSectie, IdMedic, IdDP1, IdDP2, Strada, NrStrada, "
            "IdUtilizator, SelectieExport, Finalizat FROM Pacient_Fisa___SZ ORDER BY CazID");
    }
    // Every visit with its rows: "CazID|DataVizita|analyses|procedures|services".
    Rows Visits() {
        // Each visit's analyses and procedures appear as "identifier x quantity", joined by
        // commas; a visit with no rows of a kind shows "-".
        return AppRows(
            "SELECT f.CazID, v.DataVizita, (SELECT group_concat(IdAnaliza || 'x' || Cantitate) "
            "FROM Pacient_AnalizeLaborator___SZ WHERE IdPacientVizita = v.IdPacientVizita), "
            "(SELECT group_concat(IdProcedura || 'x' || Cantitate) FROM Pacient_Proceduri___SZ "
            "WHERE IdPacientVizita = v.IdPacientVizita), (SELECT group_concat(IdTipServiciu) FROM "
            "Pacient_TipServicii___SZ WHERE IdPacientVizita = v.IdPacientVizita) FROM "
            "Pacient_Vizite___SZ v JOIN Pacient_Fisa___SZ f USING (IdPacientFisa) ORDER BY "
            "f.CazID, v.DataVizita");
    }
    Rows AppRows(const std::string& sql) {
        Rows rows;
        // The statement runs on the thread's shared connection, the same one the import writes
        // through, so it sees the imported rows.
        ado::Statement st(ado::ConnectionTestAccess::Handle(*SharedConnection()), sql);
        while (st.Step()) {
            std::string row;
            for (int c = 0; c < st.ColumnCount(); ++c) {
                // sqlite3_column_text returns null for a Null column, which is printed as "-"; an
                // empty text still prints as nothing, so the two stay distinguishable.
                const unsigned char* text = sqlite3_column_text(st.Handle(), c);
                row += (c ? "|" : "") +
                       (text ? std::string(reinterpret_cast<const char*>(text)) : std::string("-"));
            }
            rows.push_back(row);
        }
        return rows;
    }

    test_support::TempFolder files;  // outlives the application databases
    std::string file;
    Rows events;
};

// A sheet's rows by their codes: each visit with its procedures, analyses and services,
// then the secondary diagnoses.
std::string RowsByCode(ado::Connection& c) {
    // Rows are compared by their codes and not by identifiers, so two installations that number
    // their lists differently still give equal text. The query does not filter by sheet, so it
    // describes a single sheet only when the database holds just that one.
    return ado::test::Scalar(
        c,
        "SELECT ifnull((SELECT group_concat(v.DataVizita || ' ' || v.Descriere || ' [' || "
        "ifnull((SELECT group_concat(p.CodProcedura2011 || 'x' || x.Cantitate) FROM "
        "Pacient_Proceduri___SZ x JOIN Lista_Proceduri p USING (IdProcedura) WHERE "
        "x.IdPacientVizita = v.IdPacientVizita), '') || '|' || ifnull((SELECT "
        "group_concat(a.CodAnaliza || 'x' || x.Cantitate) FROM Pacient_AnalizeLaborator___SZ x "
        "JOIN Lista_Analize a USING (IdAnaliza) WHERE x.IdPacientVizita = v.IdPacientVizita), "
        "'') || '|' || ifnull((SELECT group_concat(x.IdTipServiciu) FROM "
        "Pacient_TipServicii___SZ x WHERE x.IdPacientVizita = v.IdPacientVizita), '') || ']', "
        "', ') FROM Pacient_Vizite___SZ v), '') || '; ' || ifnull((SELECT "
        "group_concat(d.CodDiagnostic) FROM Pacient_DiagnosticeSecundare___SZ x JOIN "
        "Lista_Diagnostice d ON d.IdDiagnostic = x.IdDiagnosticSecundar), '')");
}

// The round trip's sheet (every stored field other than its blank) exported into the
// internal file and imported into a second installation whose lists hold the same codes
// under other identifiers: every field that travels arrives as the import maps it, and one
// that does not is named.
TEST_F(ImportInternSZTest, EveryFieldThatTravelsArrivesInASecondInstallationAsTheImportMapsIt) {
    // The sheet is saved in the first installation, which the export reads.
    auto sent = daycase_test::EveryFieldDaycaseSheet();
    ASSERT_TRUE(sent->Save());
    {
        // SetUp's file is removed and created again so that it holds only the exported sheet.
        std::filesystem::remove(file);
        CreateInternalDaycaseFile(file);
        ExportSZ e;
        e.TipFisierExport(2);
        e.Fisier(file);
        e.MyFisierMdwAccess(db->WorkgroupPath());
        e.IdSpital(inpatient_test::kSpital);
        // The export selects sheets from March 2011 only, within the same hospital the round-trip
        // sheet was saved under.
        e.Data1(automation::DateSerial(2011, 3, 1));
        e.Data2(automation::DateSerial(2011, 3, 31));
        ASSERT_TRUE(e.ExecutaExport());
    }
    const std::shared_ptr<ado::Connection> sender = SharedConnection();

    test_support::TestDatabase second;
    const std::shared_ptr<ado::Connection> receiver = second.Open();
    // The import writes through the thread's shared connection, so pointing it at the second
    // database makes that database the receiving installation.
    com::CurrentThreadState().SharedConnection = receiver;
    travel_test::SeedUnderOtherIdentifiers(*receiver);
    ImportInternSZ i;
    Prepare(i);
    i.IdSpital(travel_test::kReceivingHospital);
    EXPECT_TRUE(i.ExecutaImport());
    // A single "1/1" means the one selected sheet was imported without any error report.
    ASSERT_EQ(events, Rows{"1/1"}) << "FSZ: the sheet did not arrive";
    FSZ arrived;
    try {
        // The sheet is found by its CazID, the one value that keeps its meaning across
        // installations; a load failure is reported instead of escaping the test.
        ASSERT_TRUE(arrived.Load(travel_test::Value(*receiver,
                                                    "SELECT IdPacientFisa FROM Pacient_Fisa___SZ "
                                                    "WHERE CazID = ?",
                                                    {Variant(sent->CazID())})
                                     .ToLong()));
    } catch (const automation::AutomationError& e) {
        FAIL() << "FSZ: the sheet that arrived does not load: " << e.what();
    }

    // ArrivedOtherwise lists the fields whose arriving value differs from what the identifier
    // mapping predicts, so an empty list means all of them matched.
    EXPECT_THAT(
        travel_test::ArrivedOtherwise(FSZ::Particulars(), DaycaseSheetColumns(), *sent, arrived,
                                      travel_test::ArrivingIdentifiers(*sender, *receiver)),
        ::testing::IsEmpty());
    EXPECT_THAT(travel_test::ColumnsNoFieldStores(FSZ::Particulars(), DaycaseSheetColumns()),
                ::testing::IsEmpty());
    EXPECT_EQ(arrived.IdUtilizator(), 1);  // the importing user's, as every import's
    // Visits, their rows and the secondary diagnoses must read the same by code on both sides.
    EXPECT_EQ(RowsByCode(*receiver), RowsByCode(*sender));
}

TEST_F(ImportInternSZTest, DoctorsAndWardsMergeByCodeAndOverwriteOnlyWhenAsked) {
    // A1 already exists in the application's lists while B9 does not; in the wards, 1010 exists,
    // 3030 is new, and 4040 belongs to hospital 200.
    FileExec("INSERT INTO Lista_Medici VALUES ('Pop Nou', 'A1', 9), ('Noua', 'B9', 3)");
    FileExec(
        "INSERT INTO Lista_Sectii___Filtrat VALUES ('100', '1010', 1, 5, 'Interne'), ('100', "
        "'3030', 1, 2, 'Noua'), ('200', '4040', 1, 2, 'Alt spital')");
    for (bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite);
        // Only the base SetUp is rerun, so the file's lists stay and the application's lists start
        // over for each pass.
        DaycaseExchangeTest::SetUp();
        ImportInternSZ i;
        Prepare(i);
        i.SuprascrieMedic(overwrite);
        i.SuprascrieSectie(overwrite);
        EXPECT_TRUE(i.ExecutaImport());
        // The file has no sheets, so no progress or error is reported; the merge alone is checked.
        EXPECT_EQ(events, Rows{});
        // A1 takes the file's name and specialty only when overwriting and otherwise keeps "Pop"
        // and 7, while B9 is added either way. Ward 4040 never arrives because its hospital code
        // is not "100".
        EXPECT_EQ(AppRows("SELECT DenMedic, CodParafa, IdSpecialitate FROM Lista_Medici ORDER BY "
                          "IdMedic"),
                  (Rows{overwrite ? "Pop Nou|A1|9" : "Pop|A1|7", "Ion|A2|-", "Noua|B9|3"}));
        EXPECT_EQ(AppRows("SELECT IdSpital, CodSectie, NumarSectie, IdTipFinantareSectie FROM "
                          "Lista_Sectii___Filtrat ORDER BY IdSectie"),
                  (Rows{overwrite ? "1|1010|1|5" : "1|1010|1|3", "1|1020|2|3", "1|3030|1|2"}));
    }
}

TEST_F(ImportInternSZTest, AnExistingCaseIsSkippedOrReplacedWithAllItsRows) {
    // The application already holds {F1}, with NFO 9 and two visits of its own, under
    // IdPacientFisa 1.
    AddSheet({.id = 1, .cazId = "{F1}", .nfo = 9, .visits = {45370, 45371}});
    AddFileSheet({});
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        events.clear();
        ImportInternSZ i;
        Prepare(i);
        i.SuprascrieFOCG(replace);
        EXPECT_TRUE(i.ExecutaImport());
        EXPECT_EQ(events, Rows{"1/1"});  // a skipped sheet counts as imported
        // A replaced sheet is stored as a new row: IdPacientFisa 2 with the file's NFO 1. A
        // skipped sheet leaves row 1 and NFO 9 untouched.
        EXPECT_EQ(AppRows("SELECT IdPacientFisa, NFO FROM Pacient_Fisa___SZ"),
                  Rows{replace ? "2|1" : "1|9"});
        // On replace, only the file's single visit remains, with L1 and P1 resolved to 200 and
        // 100. The two old visits and their rows are gone.
        EXPECT_EQ(Visits(), replace
                                ? Rows{"{F1}|45362|200x2|100x3|3"}
                                : (Rows{"{F1}|45370|200x3|101x2|4", "{F1}|45371|200x3|101x2|4"}));
    }
    // Nothing of the replaced sheet is left behind.
    for (const char* table : {"Pacient_Proceduri___SZ", "Pacient_AnalizeLaborator___SZ",
                              "Pacient_TipServicii___SZ", "Pacient_DiagnosticeSecundare___SZ"})
        EXPECT_EQ(CountOf(table), 1) << table;
}

TEST_F(ImportInternSZTest, AFailedSheetIsReportedAndRolledBackAndTheImportGoesOn) {
    // {F2} has no doctor code, {F4} repeats a visit date, and {F5} gets a text locality below;
    // each of these fails on its own while {F1} and {F3} go in.
    AddFileSheet({.cazId = "{F1}", .nfo = 1});
    AddFileSheet({.cazId = "{F2}", .nfo = 2, .codMedic = "NULL"});
    AddFileSheet({.cazId = "{F3}", .nfo = 3});
    AddFileSheet({.cazId = "{F4}", .nfo = 4, .visits = {"45362", "45362"}});  // one date twice
    AddFileSheet({.cazId = "{F5}", .nfo = 5});
    FileExec("UPDATE Pacient_Fisa___SZ SET IdLocalitate = 'Cluj' WHERE CazID = '{F5}'");
    ImportInternSZ i;
    Prepare(i);
    EXPECT_TRUE(i.ExecutaImport());
    // There are five progress reports, one after each sheet, plus three error texts, and each
    // error comes before its sheet's report. The count stays at 1 after {F2} fails and at 2 after
    // {F4} and {F5} fail.
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0], "1/5");
    EXPECT_EQ(events[1].rfind("Foaia 2 nu se poate importa in baza de date!\r\n", 0), 0u);
    EXPECT_EQ(events[2], "1/5");
    EXPECT_EQ(events[3], "2/5");
    EXPECT_EQ(events[4].rfind("Foaia 4 nu se poate importa in baza de date!\r\n", 0), 0u);
    EXPECT_EQ(events[5], "2/5");
    // A text where the locality's number belongs is refused, never stored as text.
    EXPECT_EQ(events[6].rfind("Foaia 5 nu se poate importa in baza de date!\r\n", 0), 0u);
    EXPECT_EQ(events[7], "2/5");
    // Only {F1} and {F3} are stored, with one visit and one procedure each, so the failed sheets
    // left no rows.
    EXPECT_EQ(AppRows("SELECT CazID FROM Pacient_Fisa___SZ ORDER BY CazID"),
              (Rows{"{F1}", "{F3}"}));
    EXPECT_EQ(CountOf("Pacient_Vizite___SZ"), 2);
    EXPECT_EQ(CountOf("Pacient_Proceduri___SZ"), 2);
}

// Inside a caller's transaction the import closes only the levels it opened. When the
// database ends the caller's transaction part-way, every sheet imported in it is lost: the
// import stops at once with the ended-transaction error, and the caller's RollbackTrans
// closes its level. When the caller rolls back after the import, nothing of it stays either.
TEST_F(ImportInternSZTest, InsideACallersTransactionTheImportLeavesTheCallersLevelToTheCaller) {
    // The four sheets get NFO 1 to 4 and CazIDs {F1} to {F4}.
    for (int n = 1; n <= 4; ++n) AddFileSheet({.cazId = "{F" + std::to_string(n) + "}", .nfo = n});
    auto connection = SharedConnection();
    for (const bool ended : {true, false}) {
        SCOPED_TRACE(ended ? "ended by the database" : "rolled back by the caller");
        // RAISE(ROLLBACK) ends the whole transaction, the caller's level included, once the third
        // sheet's row is inserted.
        if (ended)
            Exec(
                "CREATE TRIGGER Plin BEFORE INSERT ON Pacient_Fisa___SZ WHEN NEW.NFO = 3 "
                "BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END");
        events.clear();
        ImportInternSZ i;
        Prepare(i);
        // The caller's own level is opened before the import, so the import's levels nest inside
        // it.
        connection->BeginTrans();
        if (ended) {
            // The sheet's failure is reported through EroareImportFOCG, and the import then stops,
            // raising with the database preparation stage's text and the ended-transaction error.
            const auto failure = RaisedBy([&] { i.ExecutaImport(); });
            EXPECT_EQ(failure.description.rfind(
                          "Eroare la pregatirea tabelelor din baza de date pentru operatia de "
                          "import. ",
                          0),
                      0u)
                << failure.description;
            EXPECT_NE(failure.description.find(ado::texts::kTransactionEnded), std::string::npos)
                << failure.description;
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events.back().rfind("Foaia 3 nu se poate importa in baza de date!\r\n", 0),
                      0u)
                << events.back();
            EXPECT_EQ(connection->TransactionLevel(), 1);
        } else {
            EXPECT_TRUE(i.ExecutaImport());
            // All four sheets were written inside the caller's transaction, so the rollback below
            // removes them.
            EXPECT_EQ(CountOf("Pacient_Fisa___SZ"), 4);
        }
        connection->RollbackTrans();
        EXPECT_EQ(connection->TransactionLevel(), 0);
        for (const char* table : {"Pacient_Fisa___SZ", "Pacient_Vizite___SZ",
                                  "Pacient_Proceduri___SZ", "Pacient_DiagnosticeSecundare___SZ"})
            EXPECT_EQ(CountOf(table), 0) << table;
        // The trigger is dropped so that the second pass imports all four sheets.
        Exec("DROP TRIGGER IF EXISTS Plin");
    }
}

TEST_F(ImportInternSZTest, CodesThatDoNotResolveBecomeZeroOrNoWard) {
    // Ward 9999, doctor ZZ and diagnosis ZZZ match nothing in the application's lists, while A01
    // does.
    AddFileSheet({.codSectie = "'9999'", .codMedic = "'ZZ'", .codDP1 = "'ZZZ'", .codDP2 = "'A01'"});
    FileExec("UPDATE Pacient_Proceduri___SZ SET CodProcedura = 'ZZ'");
    FileExec("UPDATE Pacient_AnalizeLaborator___SZ SET CodAnaliza = 'ZZ'");
    ImportInternSZ i;
    Prepare(i);
    i.ExecutaImport();
    // The unknown ward becomes -1, while the doctor and first diagnosis become 0; A01 resolves to
    // 11. The empty street texts arrive as Null, and IdUtilizator is the importing user's 1.
    EXPECT_EQ(Sheets(), Rows{"{F1}|1|-1|0|0|11|-|-|1|-1|-1"});
    // Unresolved analysis and procedure codes become identifier 0, and their quantities 2 and 3
    // are kept.
    EXPECT_EQ(Visits(), Rows{"{F1}|45362|0x2|0x3|3"});
}

// Sheets: {A} of hospital 100 closed 15/03, {B} closed at 23:30 on 31/03, {C} closed in
// April, {D} of hospital 200.
TEST_F(ImportInternSZTest, SelectionByHospitalCodeAndClosingDates) {
    // {A} closes at 45366.5, {B} at 45382.98, {C} at 45390; {D} has the default date but hospital
    // 200.
    AddFileSheet({.cazId = "{A}", .nfo = 1});
    AddFileSheet({.cazId = "{B}", .nfo = 2, .closed = "45382.98"});
    AddFileSheet({.cazId = "{C}", .nfo = 3, .closed = "45390"});
    AddFileSheet({.cazId = "{D}", .nfo = 4, .codSpital = "'200'"});
    struct Case {
        std::string codSpital;
        double data1, data2;
        Rows sheets;
    } cases[] = {
        {"100", 0, 0, {"{A}", "{B}", "{C}"}}, {"100", 45370, 0, {"{B}", "{C}"}},
        {"100", 0, 45382, {"{A}", "{B}"}},    {"200", 0, 0, {"{D}"}},
        {"100' OR '1'='1", 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codSpital + " " + automation::FormatGeneral(c.data1, 17) + " " +
                     automation::FormatGeneral(c.data2, 17));
        // The application database starts over for each case, while the file keeps all four
        // sheets.
        DaycaseExchangeTest::SetUp();
        ImportInternSZ i;
        Prepare(i);
        i.CodSpital(c.codSpital);
        i.Data1(OleDate{c.data1});
        i.Data2(OleDate{c.data2});
        EXPECT_TRUE(i.ExecutaImport());
        EXPECT_EQ(AppRows("SELECT CazID FROM Pacient_Fisa___SZ ORDER BY CazID"), c.sheets);
        // The visits of the sheets not taken stay behind too.
        EXPECT_EQ(CountOf("Pacient_Vizite___SZ"), static_cast<int32_t>(c.sheets.size()));
    }
}

// 03/11/2024 and 11/03/2024 read alike under the two orders of day and month: a visit's
// rows must be those of its own date whatever the user's date format.
TEST_F(ImportInternSZTest, AVisitTakesTheRowsOfItsOwnDateUnderEitherDateOrder) {
    AddFileSheet({.visits = {"45362", "45599"}});  // 11/03/2024 and 03/11/2024
    // Only the 45599 visit's procedure becomes P2, so each visit's rows show which date they were
    // matched by.
    FileExec("UPDATE Pacient_Proceduri___SZ SET CodProcedura = 'P2' WHERE DataVizita = 45599");
    for (const char* format : {"dd/MM/yyyy", "MM/dd/yyyy"}) {
        SCOPED_TRACE(format);
        const std::string settings = files.File("settings.ini");
        std::ofstream(settings) << "short_date_format = " << format << "\n";
        // The date format is loaded before the base SetUp and the import, and reset before the
        // checks, so it affects only the import.
        automation::LoadSettingsForTesting(settings);
        DaycaseExchangeTest::SetUp();
        ImportInternSZ i;
        Prepare(i);
        i.ExecutaImport();
        automation::ResetSettingsForTesting();
        // P2 resolves to 101 on the 45599 visit, while the 45362 visit keeps P1 as 100 under both
        // formats.
        EXPECT_EQ(Visits(), (Rows{"{F1}|45362|200x2|100x3|3", "{F1}|45599|200x2|101x3|3"}));
    }
}

TEST_F(ImportInternSZTest, FailuresBeforeTheSheetsNameTheirStage) {
    // Every failure before the sheets raises the stage text, then the cause with no separator,
    // then this tail.
    const std::string tail = "\r\nNu se va importa nimic.";
    const std::string intake =
        "Eroare la deschiderea conexiunii pe fisierul sursa si preluarea nomenclatoarelor.";
    {  // A missing file, and a second run on the same object.
        ImportInternSZ missing;
        Prepare(missing);
        missing.Fisier(files.File("missing.db"));
        // A file that cannot be opened fails in the intake stage with the list-reading cause.
        EXPECT_EQ(RaisedBy([&] { missing.ExecutaImport(); }).description,
                  intake + "Eroare la preluare nomenclatoare!" + tail);
        ImportInternSZ twice;
        Prepare(twice);
        // The first run completes; the second on the same object fails in the intake stage with
        // the same text and number as a missing file.
        twice.ExecutaImport();
        const auto error = RaisedBy([&] { twice.ExecutaImport(); });
        EXPECT_EQ(error.number, static_cast<int32_t>(0x80040001u));
        EXPECT_EQ(error.description, intake + "Eroare la preluare nomenclatoare!" + tail);
    }
    {  // A file without the sheet tables: its doctors are merged all the same.
        const std::string lists = files.File("lists.db");
        // The file has the two list tables but no sheet tables, so intake succeeds and the
        // source-table stage fails.
        schema::CreateOutsideFile(
            lists,
            "CREATE TABLE Lista_Medici (DenMedic TEXT, CodParafa TEXT, IdSpecialitate LONG);"
            "INSERT INTO Lista_Medici VALUES ('Noua', 'B9', 3);"
            "CREATE TABLE Lista_Sectii___Filtrat (CodSpital TEXT, CodSectie TEXT, NumarSectie "
            "LONG, IdTipFinantareSectie LONG);");
        ImportInternSZ i;
        Prepare(i);
        i.Fisier(lists);
        EXPECT_EQ(RaisedBy([&] {
                      i.ExecutaImport();
                  }).description.rfind("Eroare la pregatirea tabelelor din fisierul sursa.", 0),
                  0u);
        // The doctor merged during intake stays although a later stage failed.
        EXPECT_EQ(AppRows("SELECT DenMedic FROM Lista_Medici WHERE CodParafa = 'B9'"),
                  Rows{"Noua"});
    }
    {  // An application database without the visits.
        // With the application's visits table gone, the database preparation stage fails; only the
        // stage prefix is checked.
        Exec("DROP TABLE Pacient_Vizite___SZ");
        ImportInternSZ i;
        Prepare(i);
        EXPECT_EQ(RaisedBy([&] { i.ExecutaImport(); })
                      .description.rfind("Eroare la pregatirea tabelelor din baza de date pentru "
                                         "operatia de import. ",
                                         0),
                  0u);
    }
}

// A sheet without a case identifier (Null, which the file's layout allows, or empty) would
// be stored anew at every import: it is refused through its own failure at every import,
// whatever SuprascrieFOCG says, none of its rows comes in, and the import goes on.
TEST_F(ImportInternSZTest, ASheetWithoutCaseIdIsRefusedAtEveryImport) {
    // AddFileSheet always quotes the CazID, so {N} is inserted and then set to Null below; NFO 803
    // gets an empty CazID.
    AddFileSheet({.cazId = "{N}", .nfo = 802});
    AddFileSheet({.cazId = "", .nfo = 803});
    AddFileSheet({.cazId = "{F1}", .nfo = 804});
    FileExec("UPDATE Pacient_Fisa___SZ SET CazID = NULL WHERE NFO = 802");
    const std::string refused =
        " nu se poate importa in baza de date!\r\n" + std::string(kSheetWithoutCaseId);
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        events.clear();
        ImportInternSZ i;
        Prepare(i);
        i.SuprascrieFOCG(replace);
        EXPECT_TRUE(i.ExecutaImport());
        EXPECT_EQ(events,
                  (Rows{"Foaia 802" + refused, "0/3", "Foaia 803" + refused, "0/3", "1/3"}));
        EXPECT_EQ(AppRows("SELECT CazID FROM Pacient_Fisa___SZ"), Rows{"{F1}"});
        // Only {F1}'s single diagnosis, visit and procedure are present, so nothing of the refused
        // sheets came in.
        for (const char* rows :
             {"Pacient_DiagnosticeSecundare___SZ", "Pacient_Vizite___SZ", "Pacient_Proceduri___SZ"})
            EXPECT_EQ(CountOf(rows), 1) << rows;
    }
}

// A receiving hospital that no row of the installation's hospitals has fails the intake
// stage before anything of the file is read (a file that is not there is not even looked
// for) or anything is written.
TEST_F(ImportInternSZTest, AnImportIntoAHospitalThatIsNotThereIsRefusedBeforeItBegins) {
    AddFileSheet({});
    FileExec("INSERT INTO Lista_Medici VALUES ('Noua', 'B9', 3)");
    const std::string intake =
        "Eroare la deschiderea conexiunii pe fisierul sursa si preluarea nomenclatoarelor.";
    // Neither 0 nor 99 names a local hospital; for 99 the file path points to a file that does not
    // exist.
    for (const int32_t IdSpital : {0, 99}) {
        SCOPED_TRACE(IdSpital);
        ImportInternSZ i;
        Prepare(i);
        i.IdSpital(IdSpital);
        // The refusal text, rather than a missing-file error, shows that the hospital check comes
        // before the file is opened.
        if (IdSpital) i.Fisier(files.File("absent.db"));
        const std::string refusal = intake + "Spitalul ales (IdSpital " + std::to_string(IdSpital) +
                                    ") nu exista in baza de date!";
        const auto error = RaisedBy([&] { i.ExecutaImport(); });
        EXPECT_EQ(error.number, static_cast<int32_t>(0x80040001u));
        EXPECT_EQ(error.description, refusal + "\r\nNu se va importa nimic.");
        // The last error description holds the refusal without the tail that the raised
        // description adds.
        EXPECT_EQ(LastErrorDescription(), refusal);
        // B9 is in the readable file for IdSpital 0, yet no doctor is merged, so nothing was
        // written.
        EXPECT_EQ(CountOf("Lista_Medici WHERE CodParafa = 'B9'"), 0);
        EXPECT_EQ(CountOf("Pacient_Fisa___SZ"), 0);
        EXPECT_TRUE(events.empty());
    }
}

}  // namespace
}  // namespace tarvelin
