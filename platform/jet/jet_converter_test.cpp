// Converting genuine Jet files: counts and chosen values compared exactly, in the forms the
// data layer stores; damaged files fail with an error and leave the caller running.
#include "platform/jet/jet_converter.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/automation/automation_error.h"
#include "platform/automation/c_number.h"
#include "platform/automation/ole_date.h"
#include "platform/jet/genuine_files_test.h"
#include "platform/jet/sqlite_copy_writer.h"
#include "testing/test_database.h"

namespace jet {
namespace {

using automation::AutomationError;

// The SQLite copy of a Jet file, with a one-value query.
class Copy {
  public:
    Copy(const std::string& jetPath, const ReadOptions& options = {})
        : path_(folder_.File("copy.sqlite")) {
        result = ConvertJetFile(jetPath, path_, options);
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    }
    ~Copy() { sqlite3_close_v2(db_); }

    // The first column of the first row as text ("NULL" for Null).
    std::string Value(const std::string& sql) const {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return std::string("error: ") + sqlite3_errmsg(db_);
        std::string out = "no row";
        if (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "NULL";
        }
        sqlite3_finalize(st);
        return out;
    }

    ConversionResult result;

  private:
    test_support::TempFolder folder_;
    std::string path_;
    sqlite3* db_ = nullptr;
};

TEST(JetConverterTest, Jet4DatesOfAnyYearAndUnicodeText) {
    REQUIRE_GENUINE_FILE(file, "DateTestDatabase.mdb");
    Copy copy(file);
    EXPECT_EQ(1, copy.result.tables);
    EXPECT_EQ(6, copy.result.rows);
    // Automation dates as stored: whole days since 30/12/1899.
    struct Case {
        int id;
        const char* dateTime;
        int year;
        const char* shortText;
    };
    for (const Case& c : {
             Case{1, "44532", 2021, "Hello"},
             Case{2, "2958101", 9999, "Year 1999"},
             Case{3, "-728", 1898, "Pre-1900 years"},
             Case{4, "-463126", 632, "Pre-1000 years"},
         }) {
        std::string where = " FROM DateTest WHERE IDCol=" + std::to_string(c.id);
        std::string stored = copy.Value("SELECT DateTimeCol" + where);
        EXPECT_EQ(c.dateTime, stored) << c.id;
        EXPECT_EQ(c.year, automation::ToParts({automation::ParseDouble(stored)}).year) << c.id;
        EXPECT_EQ(c.shortText, copy.Value("SELECT ShortTextCol" + where)) << c.id;
    }
    EXPECT_EQ("New line\r\nin field", copy.Value("SELECT LongTextCol FROM DateTest WHERE IDCol=6"));
    EXPECT_EQ("-462395", copy.Value("SELECT TimeCol FROM DateTest WHERE IDCol=4"));
}

TEST(JetConverterTest, Jet3CountsCurrencyYesNoMemoAndAccentedText) {
    REQUIRE_GENUINE_FILE(file, "nwind.mdb");
    Copy copy(file, {{}, "windows-1252"});
    for (auto [table, count] : {std::pair{"Customers", "91"},
                                {"Orders", "830"},
                                {"\"Order Details\"", "2155"},
                                {"Products", "77"}}) {
        EXPECT_EQ(count, copy.Value(std::string("SELECT count(*) FROM ") + table)) << table;
    }
    EXPECT_EQ("Océano Atlántico Ltda.",
              copy.Value("SELECT CompanyName FROM Customers WHERE CustomerID='OCEAN'"));
    EXPECT_EQ("São Paulo", copy.Value("SELECT City FROM Customers WHERE CustomerID='COMMI'"));
    EXPECT_EQ("WILMK", copy.Value("SELECT CustomerID FROM Customers WHERE City='Helsinki'"));
    EXPECT_EQ("NULL", copy.Value("SELECT Region FROM Customers WHERE CustomerID='OCEAN'"));
    // Currency as its count of ten-thousandths, Yes/No as -1/0.
    EXPECT_EQ("180000|0", copy.Value("SELECT UnitPrice || '|' || Discontinued FROM Products "
                                     "WHERE ProductName='Chai'"));
    EXPECT_EQ("213500|-1", copy.Value("SELECT UnitPrice || '|' || Discontinued FROM Products "
                                      "WHERE ProductID=5"));
    EXPECT_EQ("565009100", copy.Value("SELECT sum(UnitPrice) FROM \"Order Details\""));
    // 8 December 1948; the memo whole, past its first page; the OLE picture as its bytes.
    EXPECT_EQ("17875", copy.Value("SELECT BirthDate FROM Employees WHERE LastName='Davolio'"));
    EXPECT_EQ("448|d the Pacific Rim Importers Association.",
              copy.Value("SELECT length(Notes) || '|' || substr(Notes, -40) FROM Employees "
                         "WHERE EmployeeID=2"));
    EXPECT_EQ("blob|21626",
              copy.Value("SELECT typeof(Photo) || '|' || length(Photo) FROM Employees "
                         "WHERE EmployeeID=2"));
    EXPECT_EQ("830", copy.Value("SELECT count(*) FROM Umsätze"));
    // The layer's types, so that fields get their Variant types.
    EXPECT_EQ(
        "CREATE TABLE \"Products\" (\"ProductID\" LONG, \"ProductName\" TEXT(40) COLLATE "
        "NOCASE, \"SupplierID\" LONG, \"CategoryID\" LONG, \"QuantityPerUnit\" TEXT(20) "
        "COLLATE NOCASE, \"UnitPrice\" CURRENCY, \"UnitsInStock\" SHORT, \"UnitsOnOrder\" "
        "SHORT, \"ReorderLevel\" SHORT, \"Discontinued\" YESNO)",
        copy.Value("SELECT sql FROM sqlite_master WHERE name='Products'"));
    EXPECT_EQ("0", copy.Value("SELECT count(*) FROM sqlite_master WHERE name LIKE 'MSys%'"));
}

TEST(JetConverterTest, Jet3TextGoesThroughTheGivenCodePageAndOnlyTheNamedTablesAreCopied) {
    REQUIRE_GENUINE_FILE(file, "nwind.mdb");
    Copy copy(file, {{"customers", "SHIPPERS", "NoSuchTable"}, "windows-1250"});
    EXPECT_EQ(2, copy.result.tables);
    EXPECT_EQ("Săo Paulo", copy.Value("SELECT City FROM Customers WHERE CustomerID='COMMI'"));
    EXPECT_EQ("3", copy.Value("SELECT count(*) FROM Shippers"));
    EXPECT_EQ("0", copy.Value("SELECT count(*) FROM sqlite_master WHERE name='Orders'"));
}

TEST(JetConverterTest, TheColumnsThatStatementsJoinOnAreIndexed) {
    test_support::TempFolder folder;
    const std::string path = folder.File("copy.sqlite");
    {
        SqliteCopyWriter writer(path);
        writer.BeginTable("Pacient_Fisa", {{"IdPacientFisa", "LONG"},
                                           {"cazid", "TEXT(50) COLLATE NOCASE"},
                                           {"Nume", "TEXT(50) COLLATE NOCASE"},
                                           {"IdDRG", "LONG"}});
        writer.EndTable();
        writer.Finish();
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT group_concat(name, ',') FROM (SELECT i.name FROM sqlite_master m, "
                       "pragma_index_list(m.name) l, pragma_index_info(l.name) i "
                       "WHERE m.type='table' ORDER BY i.name)",
                       -1, &st, nullptr);
    ASSERT_EQ(SQLITE_ROW, sqlite3_step(st));
    EXPECT_EQ("IdDRG,IdPacientFisa,cazid",
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
}

TEST(JetConverterTest, AFileThatIsNoJetDatabaseFailsWithAnError) {
    test_support::TempFolder folder;
    const std::string text = folder.File("text.mdb");
    std::ofstream(text) << "not a database at all";
    const std::string out = folder.File("out.sqlite");
    EXPECT_THROW(ConvertJetFile(text, out), AutomationError);
    EXPECT_THROW(ConvertJetFile(folder.File("missing.mdb"), folder.File("out2.sqlite")),
                 AutomationError);
}

// Damaged copies of a genuine file: each converts or fails with an AutomationError; the
// test process itself never crashes, whatever the reader does.
TEST(JetConverterTest, DamagedFilesFailWithoutTakingTheCallerDown) {
    REQUIRE_GENUINE_FILE(file, "nwind.mdb");
    std::ifstream in(file, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), {});
    test_support::TempFolder folder;
    std::mt19937 random(20261214);
    int failures = 0;
    for (int variant = 0; variant < 12; ++variant) {
        std::string bytes = original;
        if (variant == 0) {
            bytes.resize(70000);  // cut short
        } else {
            // Scribble over the catalog and table definition pages and some data pages.
            for (int i = 0; i < 400; ++i) {
                size_t page = variant % 2 ? 2 + random() % 20 : random() % (bytes.size() / 2048);
                bytes[page * 2048 + random() % 2048] = static_cast<char>(random());
            }
        }
        const std::string damaged = folder.File("damaged" + std::to_string(variant) + ".mdb");
        std::ofstream(damaged, std::ios::binary) << bytes;
        try {
            ConvertJetFile(damaged, folder.File("out" + std::to_string(variant) + ".sqlite"));
        } catch (const AutomationError& e) {
            ++failures;
            EXPECT_EQ(automation::errors::kProviderError, e.Number());
        }
    }
    EXPECT_GE(failures, 1);  // at least the file cut short is refused
}

}  // namespace
}  // namespace jet
