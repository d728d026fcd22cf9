/*
 * Runs ImportIntern against a fixture-built internal exchange file and the fixture's application
 * database. SetUp creates the file and fills its doctor and ward lists. AddFileSheet writes a
 * sheet with its stays, procedures and diagnoses as plain SQL, and Prepare points an importer at
 * the file, recording every Increment and EroareImportFOCG in events. Results are checked through
 * LocalSheet and RowsByCode, which turn identifiers back into codes, through the ordered event log
 * and through row counts. The tests cover code mapping, a round trip through Export into a second
 * database, leaving or replacing an existing CazID, rollback of failed sheets, the caller's
 * transactions, failures before the sheets, damaged files, list overwriting, the discharge period,
 * apostrophes and sheets without a CazID.
 */
#include "exchange/inpatient/import_intern.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "exchange/common/import_checks.h"
#include "exchange/common/internal_file_travel_test_util.h"
#include "exchange/inpatient/export.h"
#include "exchange/inpatient/inpatient_columns.h"
#include "exchange/inpatient/inpatient_exchange_file.h"
#include "inpatient/inpatient_test_fixture.h"
#include "inpatient/round_trip_sheet_test_util.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/sample_schema_test.h"
#include "platform/automation/c_number.h"
#include "platform/com/thread_state.h"

namespace tarvelin {
namespace {

using automation::DateSerial;
using automation::OleDate;
using automation::Variant;
using test_support::RaisedBy;

// A file sheet of hospital "100": its values, and the codes of its rows.
struct FileSheet {
    // Written between apostrophes; AddFileSheet doubles any apostrophe inside it. An empty value
    // is stored as '' in the file.
    std::string cazId;
    int nfo = 1;
    std::string doctor = "'A1'";  // SQL literals, so that a case can write NULL
    std::string diagnosis2 = "'A01'";
    // A day number with a time fraction; the period test uses the fraction to show that a bound
    // covers the whole day.
    double discharged = 45366.5;
    // Each entry is the SQL text "ward code, ward number" for one stay.
    std::vector<std::string> stays = {"'1010', 1"};
    std::vector<std::string> procedures = {"'P1'"};
    std::vector<std::string> diagnoses = {"'A01'"};
    // The default empty street arrives as null, as kSheetA's "null" field shows.
    std::string street = "''";
};

class ImportInternTest : public inpatient_test::InpatientTest {
  protected:
    // The file gets doctor A1 (also local) and a new doctor B9, and wards 1010 and 1030 of
    // hospital "100". Its 1010 has financing 5 against the local 3, and a ward of hospital "200"
    // must never be merged.
    void SetUp() override {
        InpatientTest::SetUp();
        file = db->Folder().File("internal.db");
        CreateInternalExchangeFile(file);
        FileExec("INSERT INTO Lista_Medici VALUES ('Pop', 'A1', 7), ('Nou', 'B9', 4)");
        FileExec(
            "INSERT INTO Lista_Sectii___Filtrat VALUES ('100', '1010', 1, 5, 'Interne'), "
            "('100', '1030', 3, 3, 'ATI'), ('200', '9999', 1, 3, 'Alt spital')");
    }
    // Opens its own connection for each statement rather than sharing the importer's.
    void FileExec(const std::string& sql) {
        ado::Connection c;
        c.Open(InpatientExchangeConnectionString(file, db->WorkgroupPath()));
        c.ExecuteNative(sql);
    }
    void AddFileSheet(FileSheet s) {
        // Doubles each apostrophe: "{O'1}" becomes "{O''1}". Stepping by 2 moves past both quotes,
        // so the inserted one is not found again.
        for (size_t at = 0; (at = s.cazId.find('\'', at)) != std::string::npos; at += 2)
            s.cazId.insert(at, 1, '\'');
        // Every sheet gets the same fixed values: hospital "100", admission 45360 in ward 1010/1,
        // discharge in ward 1030/3, DI A00, DP1 A01, ICP P2, DRG D5, VR 12345 and Finalizat -1.
        // Seventeen digits keep the discharge fraction exact.
        FileExec(
            "INSERT INTO Pacient_Fisa (CazID, CodSpital, NFO, DataInternare, CodSectieInternare, "
            "NrSectieInternare, DataExternare, CodSectieExternare, NrSectieExternare, CNP, Nume, "
            "Strada, Sex, CodMedicCurant, CodDI, CodDP1, CodDP2, CodICP, CodDRG, VR, Finalizat, "
            "SelectieExport, CodValiditateICP, CodValiditateDP1, CodValiditateDP2, "
            "ReinternatTransfer, AvizComisie) "
            "VALUES ('" +
            s.cazId + "', '100', " + std::to_string(s.nfo) + ", 45360, '1010', 1, " +
            automation::FormatGeneral(s.discharged, 17) + ", '1030', 3, '1800101223344', 'Pop', " +
            s.street + ", -1, " + s.doctor + ", 'A00', 'A01', " + s.diagnosis2 +
            ", 'P2', 'D5', 12345, -1, 0, 0, 0, 0, 0, 0)");
        // Rows are linked to their sheet only by CazID, with the same escaped text as the sheet.
        for (const auto& stay : s.stays)
            FileExec(
                "INSERT INTO Pacient_Sectii (CazID, CodSpital, CodSectie, NumarSectie, "
                "DataInternare, DataExternare) VALUES ('" +
                s.cazId + "', '100', " + stay + ", 45360, 45366)");
        for (const auto& p : s.procedures)
            FileExec(
                "INSERT INTO Pacient_Proceduri (CazID, CodProcedura, Cantitate, Invalid) "
                "VALUES ('" +
                s.cazId + "', " + p + ", 2, 0)");
        for (const auto& d : s.diagnoses)
            FileExec(
                "INSERT INTO Pacient_DiagnosticeSecundare (CazID, CodDiagnosticSecundar, "
                "Invalid) VALUES ('" +
                s.cazId + "', " + d + ", 0)");
    }
    // Increments are logged as "done/total/failed", interleaved in order with the failure
    // messages.
    void Prepare(ImportIntern& i) {
        i.Fisier(file);
        i.MyFisierMdwAccess(db->WorkgroupPath());
        i.IdSpital(inpatient_test::kSpital);
        i.CodSpital("100");
        i.Increment.Subscribe([this](int32_t done, int32_t total, int32_t failed) {
            events.push_back(std::to_string(done) + "/" + std::to_string(total) + "/" +
                             std::to_string(failed));
        });
        i.EroareImportFOCG.Subscribe([this](const std::string& m) { events.push_back(m); });
    }
    // A sheet as its codes say it, and its rows: "CazID|NFO|hospital|ward in|ward out|
    // doctor|DI|DP1|DP2|ICP|DRG|street|user; stays; procedures; diagnoses".
    std::string LocalSheet(const std::string& cazId) {
        // Each identifier falls back to its raw value when no list row matches it, so the 0 of an
        // unknown doctor and the -1 of an unknown ward show up as such.
        return ado::test::Scalar(
            *SharedConnection(),
            "SELECT a.CazID || '|' || a.NFO || '|' || a.IdSpital || '|' || ifnull(c1.CodSectie, "
            "a.IdSectieInternare) || '|' || ifnull(c2.CodSectie, a.IdSectieExternare) || '|' || "
            "ifnull(m.CodParafa, a.IdMedicCurant) || '|' || ifnull(d1.CodDiagnostic, '') || '|' || "
            "ifnull(d2.CodDiagnostic, '') || '|' || ifnull(d3.CodDiagnostic, ifnull(a.IdDP2, "
            "'null')) || '|' "
            "|| ifnull(p.CodProcedura2011, '') || '|' || ifnull(g.CodDRG2011, '') || '|' || "
            "ifnull(a.Strada, 'null') || "
            "'|' || ifnull(a.IdUtilizator, '') || '; ' || (SELECT "
            "ifnull(group_concat(ifnull(s.CodSectie, "
            "x.IdSectie)), '') FROM Pacient_Sectii x LEFT JOIN Lista_Sectii___Filtrat s ON "
            "s.IdSectie = x.IdSectie WHERE x.IdPacientFisa = a.IdPacientFisa) || '; ' || "
            "(SELECT ifnull(group_concat(ifnull(q.CodProcedura2011, x.IdProcedura)), '') FROM "
            "Pacient_Proceduri x LEFT JOIN Lista_Proceduri q ON q.IdProcedura = x.IdProcedura "
            "WHERE x.IdPacientFisa = a.IdPacientFisa) || '; ' || (SELECT "
            "ifnull(group_concat(ifnull(q.CodDiagnostic, x.IdDiagnosticSecundar)), '') FROM "
            "Pacient_DiagnosticeSecundare x LEFT JOIN Lista_Diagnostice q ON q.IdDiagnostic = "
            "x.IdDiagnosticSecundar WHERE x.IdPacientFisa = a.IdPacientFisa) FROM Pacient_Fisa a "
            "LEFT JOIN Lista_Sectii___Filtrat c1 ON c1.IdSectie = a.IdSectieInternare LEFT JOIN "
            "Lista_Sectii___Filtrat c2 ON c2.IdSectie = a.IdSectieExternare LEFT JOIN "
            "Lista_Medici m ON m.IdMedic = a.IdMedicCurant LEFT JOIN Lista_Diagnostice d1 ON "
            "d1.IdDiagnostic = a.IdDI LEFT JOIN Lista_Diagnostice d2 ON d2.IdDiagnostic = a.IdDP1 "
            "LEFT JOIN Lista_Diagnostice d3 ON d3.IdDiagnostic = a.IdDP2 LEFT JOIN "
            "Lista_Proceduri p ON p.IdProcedura = a.IdICP LEFT JOIN Lista_CoduriDRG g ON g.IdDRG "
            "= a.IdDRG WHERE a.CazID = '" +
                cazId + "'");
    }
    std::string file;
    std::vector<std::string> events;
};

// Sheet {A}: NFO 1, hospital 1, wards 1010 and 1030, doctor A1, DI A00, DP1 A01, DP2 A01, ICP P2,
// DRG D5, a null street and user 1; then its stay 1010, procedure P1 and diagnosis A01.
constexpr const char* kSheetA = "{A}|1|1|1010|1030|A1|A00|A01|A01|P2|D5|null|1; 1010; P1; A01";

TEST_F(ImportInternTest, ASheetComesInWithItsRowsAndCodesBecomeLocalIdentifiers) {
    // Gives every local DRG the code D5, so the file's D5 finds a local DRG.
    Exec("UPDATE Lista_CoduriDRG SET CodDRG2011 = 'D5'");
    AddFileSheet({.cazId = "{A}"});
    // An unknown doctor becomes 0, an unknown ward becomes -1, and a NULL DP2 stays null ("null"
    // in LocalSheet).
    AddFileSheet({.cazId = "{B}",
                  .nfo = 2,
                  .doctor = "'ZZ'",  // no local row: 0
                  .diagnosis2 = "NULL",
                  .stays = {"'7777', 1"},  // no local ward: -1
                  .procedures = {},
                  .diagnoses = {},
                  .street = "'Lunga'"});
    ImportIntern i;
    Prepare(i);
    EXPECT_TRUE(i.ExecutaImport());
    // Two sheets selected, both handled with no failure.
    EXPECT_EQ(events, (std::vector<std::string>{"1/2/0", "2/2/0"}));
    EXPECT_EQ(LocalSheet("{A}"), kSheetA);
    EXPECT_EQ(LocalSheet("{B}"), "{B}|2|1|1010|1030|0|A00|A01|null|P2|D5|Lunga|1; -1; ; ");
    // The merge brought the new doctor and the hospital's new ward, nothing of another.
    EXPECT_EQ(CountOf("Lista_Medici WHERE CodParafa = 'B9'"), 1);
    // Ward 1010 keeps its local financing 3, because SuprascrieSectie is false. 1030 comes from
    // the file, 1020 was already local, and hospital "200"'s 9999 is absent.
    EXPECT_EQ(ado::test::Scalar(*SharedConnection(),
                                "SELECT group_concat(CodSectie || ':' || IdTipFinantareSectie || "
                                "':' || IdSpital) FROM Lista_Sectii___Filtrat"),
              "1010:3:1,1020:3:1,1030:3:1");
    EXPECT_EQ(ado::test::Scalar(*SharedConnection(),
                                "SELECT VR || '|' || Sex || '|' || Finalizat FROM Pacient_Fisa "
                                "WHERE CazID = '{A}'"),
              "12345|-1|-1");
}

// A sheet's rows by their codes: "stays; procedures; secondary diagnoses".
std::string RowsByCode(ado::Connection& c) {
    // Covers all sheets in the database and compares by code, so the two installations' differing
    // identifiers compare equal.
    return ado::test::Scalar(
        c,
        "SELECT ifnull((SELECT group_concat(s.CodSectie || '/' || s.NumarSectie || ' ' || "
        "x.DataInternare || '-' || x.DataExternare, ', ') FROM Pacient_Sectii x JOIN "
        "Lista_Sectii___Filtrat s USING (IdSectie)), '') || '; ' || ifnull((SELECT "
        "group_concat(p.CodProcedura2011 || 'x' || x.Cantitate || ' ' || x.Invalid, ', ') FROM "
        "Pacient_Proceduri x JOIN Lista_Proceduri p USING (IdProcedura)), '') || '; ' || "
        "ifnull((SELECT group_concat(d.CodDiagnostic || ' ' || x.Invalid, ', ') FROM "
        "Pacient_DiagnosticeSecundare x JOIN Lista_Diagnostice d ON d.IdDiagnostic = "
        "x.IdDiagnosticSecundar), '')");
}

// The round trip's sheet (every stored field other than its blank) exported into the
// internal file and imported into a second installation whose lists hold the same codes
// under other identifiers: every field that travels arrives as the import maps it, and one
// that does not is named.
TEST_F(ImportInternTest, EveryFieldThatTravelsArrivesInASecondInstallationAsTheImportMapsIt) {
    // Makes each DRG's code the one that travels, so it maps back in the receiving database.
    Exec("UPDATE Lista_CoduriDRG SET CodDRG2011 = CodDRG");
    auto sent = inpatient_test::EveryFieldSheet(*this, CompleteSheet());
    ASSERT_TRUE(sent->Save());
    // The grouping results, which only the imports write.
    Exec("UPDATE Pacient_Fisa SET VR = 12345, DMS = 4.5, LI = 2, LS = 9");
    const std::string exported = db->Folder().File("exported.db");
    CreateInternalExchangeFile(exported);
    {
        // Writes the saved sheet into the internal file; the "1/1/0" check below confirms exactly
        // one sheet was selected.
        Export e;
        e.TipFisierExport(2);
        e.Fisier(exported);
        e.MyFisierMdwAccess(db->WorkgroupPath());
        e.IdSpital(inpatient_test::kSpital);
        e.IdStareValidare(-3);
        e.Data1(DateSerial(2011, 3, 1));
        e.Data2(DateSerial(2011, 3, 31));
        ASSERT_TRUE(e.ExecutaExport());
    }
    const std::shared_ptr<ado::Connection> sender = SharedConnection();

    test_support::TestDatabase second;
    const std::shared_ptr<ado::Connection> receiver = second.Open();
    // The second database becomes the thread's SharedConnection, so the importer writes there;
    // sender still holds the first one.
    com::CurrentThreadState().SharedConnection = receiver;
    travel_test::SeedUnderOtherIdentifiers(*receiver);
    ImportIntern i;
    Prepare(i);
    i.Fisier(exported);
    i.IdSpital(travel_test::kReceivingHospital);
    EXPECT_TRUE(i.ExecutaImport());
    ASSERT_EQ(events, (std::vector<std::string>{"1/1/0"})) << "FOCG: the sheet did not arrive";
    FOCG arrived;
    try {
        ASSERT_TRUE(arrived.Load(travel_test::Value(*receiver,
                                                    "SELECT IdPacientFisa FROM Pacient_Fisa "
                                                    "WHERE CazID = ?",
                                                    {Variant(sent->CazID())})
                                     .ToLong()));
    } catch (const automation::AutomationError& e) {
        FAIL() << "FOCG: the sheet that arrived does not load: " << e.what();
    }

    // The internal file carries no financing type of the ward: the national export's own
    // pass fills it.
    constexpr std::string_view kArrivesNull[] = {"IdTipFinantareSectie"};
    // Lists the fields whose arrived value differs from the sent one once identifiers are mapped
    // between the databases; only the ward financing type is excused.
    EXPECT_THAT(travel_test::ArrivedOtherwise(
                    FOCG::Particulars(), InpatientSheetColumns(), *sent, arrived,
                    travel_test::ArrivingIdentifiers(*sender, *receiver), kArrivesNull),
                ::testing::IsEmpty());
    // Columns that no field stores, such as the VR, DMS, LI and LS set above, are compared raw
    // between the two databases.
    for (const std::string& column :
         travel_test::ColumnsNoFieldStores(FOCG::Particulars(), InpatientSheetColumns())) {
        const std::string sql = "SELECT " + column + " FROM Pacient_Fisa";
        EXPECT_EQ(travel_test::Value(*receiver, sql), travel_test::Value(*sender, sql))
            << "Pacient_Fisa." << column;
    }
    EXPECT_EQ(arrived.IdUtilizator(), 1);  // the importing user's, as every import's
    EXPECT_EQ(RowsByCode(*receiver), RowsByCode(*sender));
}

TEST_F(ImportInternTest, AnExistingCazIDIsLeftAloneOrReplacedWithItsRows) {
    Exec("UPDATE Lista_CoduriDRG SET CodDRG2011 = 'D5'");
    // A second local hospital, 2 with code "300", to own the existing sheet.
    Exec(
        "INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital) VALUES (2, '300', "
        "'Altul')");
    // The local sheet belongs to another hospital: it counts as existing all the same.
    Exec(
        "INSERT INTO Pacient_Fisa (IdPacientFisa, CazID, IdSpital, NFO, IdSectieInternare, "
        "IdSectieExternare, IdMedicCurant, IdDI, IdDP1) VALUES (50, '{a}', 2, 9, 2, 2, 2, 10, 11)");
    Exec(
        "INSERT INTO Pacient_Proceduri (IdPacientFisa, IdProcedura, Cantitate) VALUES (50, 101, "
        "1)");
    Exec("INSERT INTO Pacient_Sectii (IdPacientFisa, IdSectie) VALUES (50, 2)");
    AddFileSheet({.cazId = "{A}"});
    // Both runs use the same database: the first leaves the sheet, the second replaces it.
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        events.clear();
        ImportIntern i;
        Prepare(i);
        i.SuprascrieFOCG(replace);
        EXPECT_TRUE(i.ExecutaImport());
        EXPECT_EQ(events, (std::vector<std::string>{"1/1/0"}));
        EXPECT_EQ(CountOf("Pacient_Fisa"), 1);
        if (!replace) {
            // The local sheet stays as it was, with hospital 2, ward 1020, doctor A2 and its own
            // stay and procedure.
            EXPECT_EQ(LocalSheet("{A}"), "{a}|9|2|1020|1020|A2|A00|A01|null|||null|; 1020; P2; ");
        } else {
            EXPECT_EQ(LocalSheet("{A}"), kSheetA);
            // The replacement gets a new identifier; row 50 is gone.
            EXPECT_EQ(CountOf("Pacient_Fisa WHERE IdPacientFisa = 50"), 0);
            // The old sheet's rows went with it.
            EXPECT_EQ(CountOf("Pacient_Proceduri"), 1);
            EXPECT_EQ(CountOf("Pacient_Sectii"), 1);
        }
    }
}

TEST_F(ImportInternTest, AFailedSheetLeavesNoTraceAndALaterOneWithItsCazIDComesIn) {
    Exec("UPDATE Lista_CoduriDRG SET CodDRG2011 = 'D5'");
    // A file of another making, whose sheets are not unique by CazID.
    FileExec("DROP INDEX Pacient_Fisa_CazID");
    AddFileSheet({.cazId = "{A}"});
    // Two sheets of one CazID: the file's rows would belong to both, so these have none.
    AddFileSheet({.cazId = "{X}", .nfo = 2, .stays = {}, .procedures = {}, .diagnoses = {}});
    AddFileSheet({.cazId = "{x}", .nfo = 3, .stays = {}, .procedures = {}, .diagnoses = {}});
    // Sheet NFO 2 ({X}) fails on its null Sex, and {x} (NFO 3) comes in after it.
    FileExec("UPDATE Pacient_Fisa SET Sex = NULL WHERE NFO = 2");  // a required value
    ImportIntern i;
    Prepare(i);
    EXPECT_TRUE(i.ExecutaImport());
    // The log reads: {A}'s increment, then the failure message, then the increments after {X} and
    // after {x}.
    ASSERT_EQ(events.size(), 4u) << testing::PrintToString(events);
    EXPECT_EQ(events[0], "1/3/0");
    EXPECT_EQ(events[1].rfind("Foaia 2 nu se poate importa in baza de date!\r\nThe field "
                              "'Pacient_Fisa.Sex' cannot contain a Null value",
                              0),
              0u)
        << events[1];
    EXPECT_EQ(events[2], "1/3/1");
    EXPECT_EQ(events[3], "2/3/1");
    // {x} arrived without rows.
    EXPECT_EQ(LocalSheet("{X}"), "{x}|3|1|1010|1030|A1|A00|A01|A01|P2|D5|null|1; ; ; ");
    // Each sheet's own transaction level was closed, whether committed or rolled back.
    EXPECT_EQ(SharedConnection()->TransactionLevel(), 0);

    // A failed replacement gives the local sheet back with its rows.
    // It fails at its last secondary diagnosis, after its sheet row and stays were written.
    events.clear();
    // The file now selects only the new {X}; the stays, procedures and diagnoses of {A} left in
    // the file belong to no selected sheet.
    FileExec("DELETE FROM Pacient_Fisa");
    AddFileSheet({.cazId = "{X}", .nfo = 4, .diagnoses = {"'A00'", "NULL"}});
    ImportIntern again;
    Prepare(again);
    again.SuprascrieFOCG(true);
    EXPECT_TRUE(again.ExecutaImport());
    // No sheet handled without failure, one selected, one failed.
    EXPECT_EQ(events.back(), "0/1/1");
    EXPECT_EQ(LocalSheet("{X}"), "{x}|3|1|1010|1030|A1|A00|A01|A01|P2|D5|null|1; ; ; ");
    // Only {A}'s stay from the first run remains; the failed replacement's stay was rolled back.
    EXPECT_EQ(CountOf("Pacient_Sectii"), 1);  // sheet {A}'s
}

// Inside a caller's transaction the run closes only the levels it opened. When the database
// ends the caller's transaction part-way, every sheet imported in it is lost: the run stops at
// once with the ended-transaction error, and the caller's RollbackTrans closes its level. When
// the caller rolls back after the run, nothing of the run stays either.
TEST_F(ImportInternTest, InsideACallersTransactionTheRunLeavesTheCallersLevelToTheCaller) {
    for (int n = 1; n <= 4; ++n) AddFileSheet({.cazId = "{" + std::to_string(n) + "}", .nfo = n});
    auto connection = SharedConnection();
    for (const bool ended : {true, false}) {
        SCOPED_TRACE(ended ? "ended by the database" : "rolled back by the caller");
        // RAISE(ROLLBACK) makes SQLite end the whole transaction, the caller's level included,
        // when the third sheet is inserted.
        if (ended)
            Exec(
                "CREATE TRIGGER Plin BEFORE INSERT ON Pacient_Fisa WHEN NEW.NFO = 3 "
                "BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END");
        events.clear();
        ImportIntern i;
        Prepare(i);
        // The caller's level, opened before the run.
        connection->BeginTrans();
        if (ended) {
            // Sheets {1} and {2} are imported inside the caller's transaction, then {3} ends it.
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
            // The run closed none of the caller's levels; the caller's RollbackTrans below closes
            // it.
            EXPECT_EQ(connection->TransactionLevel(), 1);
        } else {
            EXPECT_TRUE(i.ExecutaImport());
            EXPECT_EQ(CountOf("Pacient_Fisa"), 4);
        }
        // In both paths the caller's rollback removes everything the run wrote.
        connection->RollbackTrans();
        EXPECT_EQ(connection->TransactionLevel(), 0);
        for (const char* table : {"Pacient_Fisa", "Pacient_Sectii", "Pacient_Proceduri",
                                  "Pacient_DiagnosticeSecundare"})
            EXPECT_EQ(CountOf(table), 0) << table;
        // Dropped so that the second pass runs without the trigger.
        Exec("DROP TRIGGER IF EXISTS Plin");
    }
}

// The first two cases fail in PrepareSource before any merge. The last two fail after the merge,
// at the source reader and at the destination writer.
TEST_F(ImportInternTest, FailuresBeforeTheSheetsNameTheirStageAndImportNothing) {
    AddFileSheet({.cazId = "{A}"});
    struct Case {
        const char* name;
        std::string fileSql, localSql;
        int32_t number;  // 0: any
        std::string description;
        bool merged;  // the doctors and wards were merged
    } cases[] = {
        {"another version", "UPDATE App SET App = '01012099'", "",
         static_cast<int32_t>(0x80040001u),
         "Eroare la preluare nomenclatoare!\r\nActiveX can't create object", false},
        {"no version row", "DELETE FROM App", "", static_cast<int32_t>(0x80040001u),
         "Eroare la preluare nomenclatoare!\r\n", false},
        {"no stays in the file", "DROP TABLE Pacient_Sectii", "", 0,
         "Eroare la pregatirea tabelelor din fisierul sursa.", true},
        {"no stays here", "", "DROP TABLE Pacient_Sectii", 0,
         "Eroare la pregatirea tabelelor din baza de date pentru operatia de import. ", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case gets a fresh database and file, torn down at its end. The SetUp after the loop
        // gives the fixture's own TearDown something to remove.
        SetUp();
        AddFileSheet({.cazId = "{A}"});
        if (!k.fileSql.empty()) FileExec(k.fileSql);
        if (!k.localSql.empty()) Exec(k.localSql);
        ImportIntern i;
        Prepare(i);
        // Cleared first, so the check below shows which failures record the last error: the staged
        // ones do, the nomenclature ones do not.
        SetLastError(0, "");
        auto r = RaisedBy([&] { i.ExecutaImport(); });
        if (k.number != 0) {
            EXPECT_EQ(r.number, k.number);
        }
        EXPECT_EQ(r.description.rfind(k.description, 0), 0u) << r.description;
        if (k.merged) {
            EXPECT_TRUE(r.description.ends_with("\r\nNu se va importa nimic.")) << r.description;
            EXPECT_EQ(LastErrorDescription().rfind(k.description, 0), 0u);
        } else {
            EXPECT_EQ(LastErrorDescription(), "");
        }
        // B9 is present only when the failure came after the merge committed.
        EXPECT_EQ(CountOf("Lista_Medici WHERE CodParafa = 'B9'"), k.merged ? 1 : 0);
        EXPECT_EQ(CountOf("Pacient_Fisa"), 0);
        EXPECT_TRUE(events.empty());
        TearDown();
    }
    SetUp();
}

// The file is read as the sheets are walked: a table found damaged on the way ends the run
// with the source stage's failure, naming the file, and imports nothing more.
TEST_F(ImportInternTest, AFileDamagedAmidTheWalkEndsTheRunAtTheSourceStage) {
    AddFileSheet({.cazId = "{A}"});
    // Finds the stays table's root page, which only the sheet walk reads.
    int64_t page = 0, pageSize = 0;
    {
        ado::Connection c;
        c.Open(InpatientExchangeConnectionString(file, db->WorkgroupPath()));
        page = std::stoll(ado::test::Scalar(
            c, "SELECT rootpage FROM sqlite_master WHERE name = 'Pacient_Sectii'"));
        pageSize = std::stoll(ado::test::Scalar(c, "PRAGMA page_size"));
    }
    // The stays' table, which only the walk reads, is overwritten.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite pages are numbered from 1, so page p starts at (p-1)*pageSize. For example, root page
    // 5 with 4096-byte pages starts at byte 16384.
    f.seekp((page - 1) * pageSize);
    // Fills the whole page with 0xFF bytes, so the table can no longer be read.
    f << std::string(static_cast<size_t>(pageSize), '\xff');
    f.close();
    ImportIntern i;
    Prepare(i);
    auto r = RaisedBy([&] { i.ExecutaImport(); });
    // The source stage's text, the provider's message naming the file, then CR LF "Nu se va
    // importa nimic.".
    EXPECT_EQ(r.description, "Eroare la pregatirea tabelelor din fisierul sursa." +
                                 ado::NotADatabaseText(file) + "\r\nNu se va importa nimic.");
    EXPECT_EQ(CountOf("Pacient_Fisa"), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(ImportInternTest, ANullVersionPassesAndASecondRunOnTheObjectFailsAtTheOpening) {
    // A null version tag passes the check, as PrepareSource allows.
    FileExec("UPDATE App SET App = NULL");
    ImportIntern i;
    Prepare(i);
    i.Fisier(db->Folder().File("absent.db"));
    // The absent file fails at the opening, inside the nomenclature stage.
    auto missing = RaisedBy([&] { i.ExecutaImport(); });
    EXPECT_EQ(missing.description.rfind("Eroare la preluare nomenclatoare!\r\n", 0), 0u);
    i.Fisier(file);  // the opening failed: a corrected run proceeds
    EXPECT_TRUE(i.ExecutaImport());
    // The connection is still open from the previous run, so a second run on this object fails at
    // the opening.
    auto again = RaisedBy([&] { i.ExecutaImport(); });
    EXPECT_EQ(again.number, static_cast<int32_t>(0x80040001u));
}

TEST_F(ImportInternTest, DoctorsAndWardsAreOverwrittenOnlyWhenAsked) {
    // The file's A1 differs from the local Pop/7, so the overwrite shows in the check.
    FileExec(
        "UPDATE Lista_Medici SET DenMedic = 'Popescu', IdSpecialitate = 9 WHERE CodParafa "
        "= 'A1'");
    for (bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite);
        ImportIntern i;
        Prepare(i);
        i.SuprascrieMedic(overwrite);
        i.SuprascrieSectie(overwrite);
        EXPECT_TRUE(i.ExecutaImport());
        EXPECT_EQ(ado::test::Scalar(*SharedConnection(),
                                    "SELECT DenMedic || IdSpecialitate FROM Lista_Medici WHERE "
                                    "CodParafa = 'A1'"),
                  overwrite ? "Popescu9" : "Pop7");
        // Ward 1010 has financing 5 in the file and 3 locally.
        EXPECT_EQ(ado::test::Scalar(*SharedConnection(),
                                    "SELECT IdTipFinantareSectie FROM Lista_Sectii___Filtrat "
                                    "WHERE CodSectie = '1010'"),
                  overwrite ? "5" : "3");
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(ImportInternTest, ThePeriodBoundsTheDischargeDayAndCodesWithApostrophesAreBound) {
    // A local diagnosis code with an apostrophe, under identifier 12.
    Exec(
        "INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic) VALUES "
        "(12, 'A''2', 'Ghilimea')");
    // Discharge days 45300, 45310 (late in the day, .98) and 45320, with apostrophes in every
    // CazID.
    AddFileSheet({.cazId = "{O'1}", .nfo = 1, .discharged = 45300.5});
    AddFileSheet({.cazId = "{O'2}", .nfo = 2, .discharged = 45310.98, .diagnoses = {"'A''2'"}});
    AddFileSheet({.cazId = "{O'3}", .nfo = 3, .discharged = 45320.5});
    struct Case {
        double from, to;
        const char* imported;
    } cases[] = {{0, 0, "{O'1},{O'2},{O'3}"},
                 {45310, 0, "{O'2},{O'3}"},
                 {0, 45310, "{O'1},{O'2}"},
                 {45310, 45310, "{O'2}"}};
    for (const Case& k : cases) {
        Exec("DELETE FROM Pacient_Fisa");
        ImportIntern i;
        Prepare(i);
        i.Data1(OleDate{k.from});
        i.Data2(OleDate{k.to});
        EXPECT_TRUE(i.ExecutaImport());
        EXPECT_EQ(ado::test::Scalar(*SharedConnection(),
                                    "SELECT group_concat(CazID) FROM (SELECT CazID FROM "
                                    "Pacient_Fisa ORDER BY CazID)"),
                  k.imported);
    }
    // The code A'2 found its identifier 12, so the apostrophe did not break the lookup.
    EXPECT_EQ(ado::test::Scalar(*SharedConnection(),
                                "SELECT IdDiagnosticSecundar FROM Pacient_DiagnosticeSecundare "
                                "x JOIN Pacient_Fisa a ON a.IdPacientFisa = x.IdPacientFisa "
                                "WHERE a.CazID = '{O''2}'"),
              "12");
}

// A sheet without a case identifier (Null, which the file's layout allows, or empty) would
// be stored anew at every import: it is refused through its own failure at every import,
// whatever SuprascrieFOCG says, none of its rows comes in, and the run goes on.
TEST_F(ImportInternTest, ASheetWithoutCaseIdIsRefusedAtEveryImport) {
    // NFO 802 gets a NULL CazID below, 803 an empty one, and 804 is the normal {A}.
    AddFileSheet({.cazId = "{N}", .nfo = 802});
    AddFileSheet({.cazId = "", .nfo = 803});
    AddFileSheet({.cazId = "{A}", .nfo = 804});
    FileExec("UPDATE Pacient_Fisa SET CazID = NULL WHERE NFO = 802");
    const std::string refused =
        " nu se poate importa in baza de date!\r\n" + std::string(kSheetWithoutCaseId);
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        events.clear();
        ImportIntern i;
        Prepare(i);
        i.SuprascrieFOCG(replace);
        EXPECT_TRUE(i.ExecutaImport());
        // Each refused sheet logs its message, then an increment with done still 0; {A} brings
        // done to 1.
        EXPECT_EQ(events, (std::vector<std::string>{"Foaia 802" + refused, "0/3/1",
                                                    "Foaia 803" + refused, "0/3/2", "1/3/2"}));
        EXPECT_EQ(ado::test::Scalar(*SharedConnection(),
                                    "SELECT group_concat(CazID) FROM "
                                    "Pacient_Fisa"),
                  "{A}");
        // Exactly one row in each table, all of them {A}'s.
        for (const char* rows :
             {"Pacient_Sectii", "Pacient_Proceduri", "Pacient_DiagnosticeSecundare"})
            EXPECT_EQ(CountOf(rows), 1) << rows;
        EXPECT_EQ(SharedConnection()->TransactionLevel(), 0);
    }
}

// A receiving hospital that no row of the installation's hospitals has is refused before
// anything of the file is read (a file that is not there is not even looked for) or
// anything is written: nothing merged, no sheet, no event. The object can run again.
TEST_F(ImportInternTest, AnImportIntoAHospitalThatIsNotThereIsRefusedBeforeItBegins) {
    AddFileSheet({.cazId = "{A}"});
    ImportIntern i;
    Prepare(i);
    // Neither 0 nor 99 is a local hospital. For 99 the file is also absent, which shows it is not
    // even looked for.
    for (const int32_t IdSpital : {0, 99}) {
        SCOPED_TRACE(IdSpital);
        i.IdSpital(IdSpital);
        i.Fisier(IdSpital ? db->Folder().File("absent.db") : file);
        SetLastError(0, "");
        auto r = RaisedBy([&] { i.ExecutaImport(); });
        EXPECT_EQ(r.number, static_cast<int32_t>(0x80040001u));
        EXPECT_EQ(r.description, "Eroare la preluare nomenclatoare!\r\nSpitalul ales (IdSpital " +
                                     std::to_string(IdSpital) + ") nu exista in baza de date!");
        // LastErrorDescription stays empty: this refusal does not record the last error.
        EXPECT_EQ(LastErrorDescription(), "");
        EXPECT_EQ(CountOf("Lista_Medici WHERE CodParafa = 'B9'"), 0);
        EXPECT_EQ(CountOf("Lista_Sectii___Filtrat WHERE IdSpital <> 1"), 0);
        EXPECT_EQ(CountOf("Pacient_Fisa"), 0);
        EXPECT_TRUE(events.empty());
    }
    // The refusals left the connection closed, so the same object can still run.
    i.IdSpital(inpatient_test::kSpital);
    i.Fisier(file);
    EXPECT_TRUE(i.ExecutaImport());
    EXPECT_EQ(events, (std::vector<std::string>{"1/1/0"}));
}

}  // namespace
}  // namespace tarvelin
