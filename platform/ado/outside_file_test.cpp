#include "platform/ado/outside_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/ado/connection.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/quoted_text.h"
#include "platform/ado/sample_schema_test.h"
#include "testing/test_database.h"

namespace ado {
namespace {

namespace fs = std::filesystem;
using test::ErrorOf;
using test_support::TempFolder;

// A fresh SQLite file made with `sql` by SQLite alone.
void MakeFile(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

TEST(OutsideFileTest, SameFileSeesLinksAndOtherSpellings) {
    TempFolder folder;
    const std::string a = folder.File("a.db");
    std::ofstream(a) << "x";
    std::ofstream(folder.File("b.db")) << "x";
    fs::create_directory(folder.Path() / "sub");
    fs::create_hard_link(a, folder.File("hard.db"));
    fs::create_symlink(a, folder.File("soft.db"));
    EXPECT_TRUE(SameFile(a, a));
    EXPECT_TRUE(SameFile(a, (folder.Path() / "sub" / ".." / "a.db").string()));
    EXPECT_TRUE(SameFile(a, folder.File("hard.db")));
    EXPECT_TRUE(SameFile(a, folder.File("soft.db")));
    EXPECT_FALSE(SameFile(a, folder.File("b.db")));  // same bytes, another file
    EXPECT_FALSE(SameFile(a, folder.File("missing.db")));
    EXPECT_FALSE(SameFile(a, ""));
}

TEST(OutsideFileTest, TriggersAndViewsAreFoundWithoutRunningThem) {
    TempFolder folder;
    constexpr const char* kTables =
        "CREATE TABLE Pacient_Fisa (Id INTEGER PRIMARY KEY AUTOINCREMENT, CazID TEXT COLLATE "
        "NOCASE, CNP TEXT); CREATE UNIQUE INDEX ByCase ON Pacient_Fisa (CazID); CREATE INDEX "
        "ByCode ON Pacient_Fisa (CNP); INSERT INTO Pacient_Fisa (CazID) VALUES ('{A}');";
    struct Case {
        const char* label;
        std::string sql;
        bool found;
    };
    const std::vector<Case> cases = {
        {"tables and indexes", kTables, false},
        {"a trigger",
         std::string(kTables) + "CREATE TABLE Kept (CNP TEXT); CREATE TRIGGER Keep AFTER INSERT ON "
                                "Pacient_Fisa BEGIN INSERT INTO Kept VALUES (new.CNP); END;",
         true},
        // Were it run, the check would never end.
        {"an endless recursive view",
         "CREATE VIEW Pacient_Fisa AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
         "FROM r) SELECT n AS CazID FROM r;",
         true},
        {"a view beside the tables",
         std::string(kTables) + "CREATE VIEW Cases AS SELECT CazID FROM Pacient_Fisa;", true},
        // A row written behind SQLite's back that says "table" but creates a trigger when
        // the schema is loaded.
        {"a trigger disguised as a table",
         std::string(kTables) +
             "PRAGMA writable_schema=ON; INSERT INTO sqlite_master VALUES ('table', 'T', "
             "'Pacient_Fisa', 0, 'CREATE TRIGGER T AFTER INSERT ON Pacient_Fisa BEGIN SELECT 1; "
             "END');",
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = folder.File("f" + std::to_string(++n) + ".db");
        MakeFile(path, c.sql);
        EXPECT_EQ(DefinesTriggerOrView(path), c.found);
    }

    // What is no SQLite file is left to the open, which reports it.
    std::ofstream(folder.File("text.db")) << "not a database";
    std::ofstream jet(folder.File("jet.mdb"), std::ios::binary);
    jet << std::string("\0\1\0\0Standard Jet DB\0\1", 21) << std::string(2048, '\0');
    jet.close();
    for (const char* name : {"text.db", "jet.mdb", "missing.db"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(DefinesTriggerOrView(folder.File(name)));
    }
    EXPECT_FALSE(DefinesTriggerOrView(folder.Path().string()));
}

// A file cut short is refused where its own name is known: at the open and when a
// statement's IN clause attaches it, never later amid a statement that would name
// another file.
TEST(OutsideFileTest, AFileCutShortIsRefusedUnderItsOwnName) {
    TempFolder folder;
    const std::string whole = folder.File("whole.db");
    const std::string cut = folder.File("cut.db");
    MakeFile(whole, "CREATE TABLE T (x); INSERT INTO T VALUES ('x');");
    MakeFile(cut,
             "CREATE TABLE T (x); WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM "
             "r WHERE n < 2000) INSERT INTO T SELECT printf('%0200d', n) FROM r;");
    fs::resize_file(cut, fs::file_size(cut) * 97 / 100);

    Connection connection;
    ConnectionOptions options;
    options.dataSource = cut;
    EXPECT_EQ(ErrorOf([&] { connection.Open(options); }).Description(), NotADatabaseText(cut));

    options.dataSource = whole;
    connection.Open(options);
    EXPECT_EQ(ErrorOf([&] {
                  connection.Execute("SELECT Count(*) FROM T IN " + QuoteText(cut, '\''));
              }).Description(),
              NotADatabaseText(cut));
}

}  // namespace
}  // namespace ado
