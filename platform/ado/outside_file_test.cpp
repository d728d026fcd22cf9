#include "platform/ado/outside_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/ado/connection.h"
#include "platform/ado/connection_test_util.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/quoted_text.h"
#include "platform/ado/sample_schema_test.h"
#include "platform/ado/statement.h"
#include "testing/file_modes.h"
#include "testing/special_files.h"
#include "testing/test_database.h"

namespace ado {
namespace {

namespace fs = std::filesystem;
using test::ErrorOf;
using test_support::PointLink;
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

ConnectionOptions OptionsFor(const std::string& path) {
    ConnectionOptions options;
    options.dataSource = path;
    return options;
}

// The first column of the first row of a Jet statement, which may name other files.
std::string FirstValue(Connection& c, const std::string& jetSql) {
    Statement st = c.Prepare(jetSql);
    if (!st.Step()) return {};
    const unsigned char* text = sqlite3_column_text(st.Handle(), 0);
    return text ? reinterpret_cast<const char*>(text) : "";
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

TEST(OutsideFileTest, CodeInTheSchemaIsFoundWithoutRunningIt) {
    TempFolder folder;
    constexpr const char* kTables =
        "CREATE TABLE Pacient_Fisa (Id INTEGER PRIMARY KEY AUTOINCREMENT, CazID TEXT COLLATE "
        "NOCASE, CNP TEXT); CREATE UNIQUE INDEX ByCase ON Pacient_Fisa (CazID); CREATE INDEX "
        "ByCode ON Pacient_Fisa (CNP); INSERT INTO Pacient_Fisa (CazID) VALUES ('{A}');";
    // Were it computed, a value of 100 MB for each row read or written.
    constexpr const char* kHuge = "printf('%.*c', 100000000, 'x')";
    struct Case {
        const char* label;
        std::string sql;
        std::string_view found;  // the refusal; empty: none
    };
    const std::vector<Case> cases = {
        {"tables and indexes", kTables, {}},
        // Literal defaults and words that only look like a CHECK, as a peer's file may have.
        {"literal defaults and a CHECK in names and texts",
         "CREATE TABLE Pacient_Fisa (CazID TEXT DEFAULT 'CHECK (1)', \"check\" LONG DEFAULT "
         "-1, [Check Date] REAL DEFAULT 1.5e3, CheckOut YESNO NOT NULL DEFAULT 0, Data DATETIME "
         "DEFAULT CURRENT_TIMESTAMP, B BLOB DEFAULT X'00FF', N DEFAULT NULL, P DEFAULT (5), T "
         "DEFAULT Nimic /* CHECK */); INSERT INTO Pacient_Fisa (CazID) VALUES ('{A}'); -- CHECK",
         {}},
        {"a trigger",
         std::string(kTables) + "CREATE TABLE Kept (CNP TEXT); CREATE TRIGGER Keep AFTER INSERT ON "
                                "Pacient_Fisa BEGIN INSERT INTO Kept VALUES (new.CNP); END;",
         kDefinesCodeText},
        // Were it run, the check would never end.
        {"an endless recursive view",
         "CREATE VIEW Pacient_Fisa AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
         "FROM r) SELECT n AS CazID FROM r;",
         kDefinesCodeText},
        {"a view beside the tables",
         std::string(kTables) + "CREATE VIEW Cases AS SELECT CazID FROM Pacient_Fisa;",
         kDefinesCodeText},
        // A row written behind SQLite's back that says "table" but creates a trigger when
        // the schema is loaded.
        {"a trigger disguised as a table",
         std::string(kTables) +
             "PRAGMA writable_schema=ON; INSERT INTO sqlite_master VALUES ('table', 'T', "
             "'Pacient_Fisa', 0, 'CREATE TRIGGER T AFTER INSERT ON Pacient_Fisa BEGIN SELECT 1; "
             "END');",
         kDefinesCodeText},
        {"a virtual generated column",
         "CREATE TABLE Pacient_Fisa (CazID TEXT, Nume TEXT AS (" + std::string(kHuge) +
             ")); INSERT INTO Pacient_Fisa (CazID) VALUES ('{A}');",
         kGeneratedColumnText},
        {"a stored generated column",
         "CREATE TABLE Pacient_Fisa (CazID TEXT, Nume TEXT GENERATED ALWAYS AS (upper(CazID)) "
         "STORED); INSERT INTO Pacient_Fisa (CazID) VALUES ('{A}');",
         kGeneratedColumnText},
        {"a CHECK constraint",
         "CREATE TABLE Pacient_Fisa (CazID TEXT, CNP TEXT, CONSTRAINT c cHeCk (length(CazID) > "
         "0)); INSERT INTO Pacient_Fisa (CazID) VALUES ('{A}');",
         kCheckConstraintText},
        // No code, but a write that meets the clause replaces or drops rows without an error.
        {"conflict clauses on columns",
         "CREATE TABLE Pacient_Fisa (CazID TEXT UNIQUE ON CONFLICT REPLACE, CNP TEXT NOT NULL "
         "on conflict ignore);",
         kConflictClauseText},
        {"a conflict clause on a table's key",
         "CREATE TABLE Pacient_Fisa (CazID TEXT, CNP TEXT, PRIMARY KEY (CazID) ON /* the rows */ "
         "CONFLICT REPLACE);",
         kConflictClauseText},
        // CONFLICT as a name (and a type), ON in texts, comments, a foreign key and an index.
        {"the words alone",
         "CREATE TABLE Conflict (Id INTEGER PRIMARY KEY); CREATE TABLE Pacient_Fisa (CazID TEXT "
         "DEFAULT 'ON CONFLICT', Conflict INTEGER REFERENCES Conflict (Id) ON DELETE CASCADE, "
         "\"on\" conflict, [On Conflict] TEXT /* ON CONFLICT */); CREATE INDEX ByConflict ON "
         "Conflict "
         "(Id); INSERT INTO Pacient_Fisa (CazID) VALUES ('{A}');",
         {}},
        {"a DEFAULT expression",
         "CREATE TABLE Pacient_Fisa (CazID TEXT, CNP TEXT DEFAULT (" + std::string(kHuge) +
             ")); INSERT INTO Pacient_Fisa (CazID, CNP) VALUES ('{A}', '1');",
         kDefaultExpressionText},
        {"an index on an expression",
         std::string(kTables) + "CREATE INDEX ByName ON Pacient_Fisa (lower(CNP));",
         kExpressionIndexText},
        {"an index with a WHERE clause",
         std::string(kTables) + "CREATE INDEX Some ON Pacient_Fisa (CNP) WHERE CNP > '';",
         kPartialIndexText},
    };
    const std::string main = folder.File("main.db");
    MakeFile(main, "CREATE TABLE M (x)");
    Connection app;
    app.Open(OptionsFor(main));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = folder.File("f" + std::to_string(++n) + ".db");
        MakeFile(path, c.sql);
        EXPECT_EQ(CodeInFile(path), c.found);
        // A connection that reads the file as one a caller named finds the same, at the
        // open and at the attach. (SQLite cannot load the disguised trigger's schema: no
        // connection reads that file.)
        if (c.label == std::string_view("a trigger disguised as a table")) continue;
        Connection reader;
        reader.GuardCallerFile(path);
        app.GuardCallerFile(path);
        const std::string in = " FROM Pacient_Fisa IN " + QuoteText(path, '\'');
        if (!c.found.empty()) {
            // The statement reads no row, so that a view that slipped through would end.
            for (const auto& error : {ErrorOf([&] { reader.Open(OptionsFor(path)); }), ErrorOf([&] {
                                          app.Execute("SELECT 1" + in + " WHERE 1=0");
                                      })}) {
                EXPECT_EQ(error.Number(), automation::errors::kBusiness);
                EXPECT_EQ(error.Description(), c.found);
            }
            EXPECT_EQ(reader.State(), adStateClosed);
        } else {
            reader.Open(OptionsFor(path));
            EXPECT_EQ(FirstValue(app, "SELECT Count(*)" + in), "1");
        }
    }

    // What is no SQLite file is left to the open, which reports it.
    std::ofstream(folder.File("text.db")) << "not a database";
    std::ofstream jet(folder.File("jet.mdb"), std::ios::binary);
    jet << std::string("\0\1\0\0Standard Jet DB\0\1", 21) << std::string(2048, '\0');
    jet.close();
    for (const char* name : {"text.db", "jet.mdb", "missing.db"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CodeInFile(folder.File(name)), "");
    }
    EXPECT_EQ(CodeInFile(folder.Path().string()), "");
}

// A name that a caller's check saw lead to a clean file may lead to another by the time a
// connection reads it. The guarded connection checks the schema it reads itself, at the
// open and at every attach (after BeginTrans detached the file too), and refuses the view
// every time; the clean file reads as before.
TEST(OutsideFileTest, AGuardedNameIsCheckedWhereverItLeadsWhenOpenedOrAttached) {
    TempFolder folder;
    const std::string clean = folder.File("clean.db");
    const std::string view = folder.File("view.db");
    const std::string main = folder.File("main.db");
    const std::string link = folder.File("caller.db");
    MakeFile(clean,
             "CREATE TABLE Pacient_Fisa (CazID TEXT); INSERT INTO Pacient_Fisa VALUES ('{A}')");
    MakeFile(view,
             "CREATE TABLE Hidden (CazID TEXT); INSERT INTO Hidden VALUES ('{V}'); CREATE VIEW "
             "Pacient_Fisa AS SELECT CazID FROM Hidden");
    // The main file defines a trigger, as the application database does.
    MakeFile(main,
             "CREATE TABLE M (x); CREATE TRIGGER Touch AFTER INSERT ON M BEGIN SELECT 1; END");
    const auto expectRefused = [](const std::function<void()>& f) {
        const auto error = ErrorOf(f);
        EXPECT_EQ(error.Number(), automation::errors::kBusiness);
        EXPECT_EQ(error.Description(), kDefinesCodeText);
    };

    // The open.
    PointLink(link, clean);
    Connection reader;
    reader.GuardCallerFile(link);
    PointLink(link, view);
    expectRefused([&] { reader.Open(OptionsFor(link)); });
    EXPECT_EQ(reader.State(), adStateClosed);
    PointLink(link, clean);
    reader.Open(OptionsFor(link));
    EXPECT_EQ(FirstValue(reader, "SELECT CazID FROM Pacient_Fisa"), "{A}");
    reader.Close();

    // The attach, round after round.
    Connection app;
    app.Open(OptionsFor(main));
    app.GuardCallerFile(link);
    const std::string read = "SELECT CazID FROM Pacient_Fisa IN " + QuoteText(link, '\'');
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PointLink(link, clean);
        EXPECT_EQ(FirstValue(app, read), "{A}");
        // Replaced since it was attached: attached afresh, and checked.
        PointLink(link, view);
        expectRefused([&] { FirstValue(app, read); });
        // Leading to the main file itself, which is read as "main".
        PointLink(link, main);
        expectRefused([&] { FirstValue(app, read); });
        PointLink(link, clean);
        EXPECT_EQ(FirstValue(app, read), "{A}");
        // BeginTrans detaches it; the attach again inside the transaction reads what the
        // name leads to then. The refused file stays refused until the transaction ends.
        app.BeginTrans();
        PointLink(link, view);
        expectRefused([&] { FirstValue(app, read); });
        expectRefused([&] { FirstValue(app, read); });
        app.RollbackTrans();
    }
    PointLink(link, clean);
    EXPECT_EQ(FirstValue(app, read), "{A}");
}

// Ends a statement after about ten million steps of SQLite's machine: what would never end
// fails instead.
int StopLongWork(void* steps) {
    return ++*static_cast<int*>(steps) > 10000;
}

// Another process changes a caller's file's schema in place after the connection checked
// it: the statement prepared after the change is refused before it runs (the schema is
// checked again after each compile), and one prepared before it fails at its step instead
// of being recompiled by SQLite unseen. Whether the file is the connection's main file or
// attached by an IN clause. The view would never end, the trigger would copy the row.
TEST(OutsideFileTest, ASchemaChangedInPlaceAfterTheCheckNeverRuns) {
    TempFolder folder;
    const std::string file = folder.File("caller.db");
    const std::string main = folder.File("main.db");
    MakeFile(main, "CREATE TABLE M (x)");
    const std::string in = " IN " + QuoteText(file, '\'');
    struct Change {
        const char* label;
        std::string sql;
        const char* statement;  // Jet SQL over T, "<IN>" where the IN clause goes
        const char* other;      // another statement of the run, prepared after the change
    };
    const std::vector<Change> changes = {
        {"a table made an endless view",
         "DROP TABLE T; CREATE VIEW T AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n "
         "+ 1 FROM r) SELECT n AS a FROM r;",
         "SELECT Count(*) FROM T<IN>", "SELECT a FROM T<IN>"},
        {"a trigger added",
         "CREATE TRIGGER Keep AFTER INSERT ON T BEGIN INSERT INTO Kept VALUES "
         "(new.a); END;",
         "INSERT INTO T<IN> (a) VALUES (3)", "DELETE FROM T<IN>"},
    };
    for (const Change& change : changes) {
        for (const bool attached : {false, true}) {
            for (const bool prepared : {false, true}) {
                SCOPED_TRACE(std::string(change.label) + (attached ? ", attached" : ", main") +
                             (prepared ? ", prepared before" : ", prepared after"));
                fs::remove(file);
                MakeFile(file,
                         "CREATE TABLE T (a); CREATE TABLE Kept (a); INSERT INTO T VALUES (1)");
                Connection c;
                c.GuardCallerFile(file);
                c.Open(OptionsFor(attached ? main : file));
                int steps = 0;
                sqlite3_progress_handler(ConnectionTestAccess::Handle(c), 1000, StopLongWork,
                                         &steps);
                const auto sql = [&](std::string text) {
                    const size_t at = text.find("<IN>");
                    return text.replace(at, 4, attached ? in : "");
                };
                Statement before = c.Prepare(sql(change.statement));
                EXPECT_EQ(FirstValue(c, sql("SELECT Count(*) FROM T<IN>")), "1");
                MakeFile(file, change.sql);
                const auto error = ErrorOf([&] {
                    if (prepared) {
                        before.Step();
                    } else {
                        c.Execute(sql(change.other));
                    }
                });
                if (prepared) {
                    EXPECT_EQ(error.Number(), automation::errors::kProviderError);
                    EXPECT_EQ(error.Description(), kSchemaChangedText);
                } else {
                    EXPECT_EQ(error.Number(), automation::errors::kBusiness);
                    EXPECT_EQ(error.Description(), kDefinesCodeText);
                }
                EXPECT_EQ(steps, 0);
                c.Close();
                Connection check;
                check.Open(OptionsFor(file));
                EXPECT_EQ(test::Scalar(check, "SELECT count(*) FROM Kept"), "0");
            }
        }
    }
}

// What does not change a caller's file's schema reads as before: rows another process adds
// under a prepared statement, and a change of a file no caller named, which SQLite
// recompiles the statement for by itself.
TEST(OutsideFileTest, RowsAddedOrAnotherFileChangedReadAsBefore) {
    TempFolder folder;
    const std::string file = folder.File("caller.db");
    const std::string other = folder.File("other.db");
    const std::string main = folder.File("main.db");
    MakeFile(main, "CREATE TABLE M (x)");
    MakeFile(file, "CREATE TABLE T (a); INSERT INTO T VALUES (1)");
    MakeFile(other, "CREATE TABLE U (a); INSERT INTO U VALUES (1)");
    Connection c;
    c.GuardCallerFile(file);
    c.Open(OptionsFor(main));
    Statement rows = c.Prepare("SELECT Count(*) FROM T IN " + QuoteText(file, '\''));
    Statement another = c.Prepare("SELECT Count(*) FROM U IN " + QuoteText(other, '\''));
    MakeFile(file, "INSERT INTO T VALUES (2)");
    MakeFile(other, "CREATE INDEX ByA ON U (a); INSERT INTO U VALUES (2)");
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.Integer(0), 2);
    ASSERT_TRUE(another.Step());
    EXPECT_EQ(another.Integer(0), 2);
}

// A FIFO, a socket or a device is told by its status and never opened: nothing waits on
// it, and an open or attach of it finds no file.
TEST(OutsideFileTest, WhatIsNoRegularFileIsNeverOpened) {
    TempFolder folder;
    const std::string main = folder.File("main.db");
    MakeFile(main, "CREATE TABLE M (x)");
    test_support::MakeFifo(folder.File("fifo.db"));
    test_support::MakeSocket(folder.File("socket.db"));
    fs::create_symlink("/dev/null", folder.File("device.db"));
    fs::create_symlink(folder.File("fifo.db"), folder.File("fifo-link.db"));
    Connection app;
    app.Open(OptionsFor(main));
    for (const char* name : {"fifo.db", "socket.db", "device.db", "fifo-link.db"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.File(name);
        EXPECT_TRUE(IsSpecialFile(path));
        EXPECT_EQ(CodeInFile(path), "");
        Connection reader;
        EXPECT_EQ(ErrorOf([&] { reader.Open(OptionsFor(path)); }).Description(),
                  FileNotFoundText(path));
        EXPECT_EQ(ErrorOf([&] {
                      app.Execute("SELECT Count(*) FROM T IN " + QuoteText(path, '\''));
                  }).Description(),
                  FileNotFoundText(path));
    }
    fs::create_symlink(main, folder.File("main-link.db"));
    for (const std::string& path : {main, folder.File("main-link.db"), folder.Path().string(),
                                    folder.File("none.db"), std::string()})
        EXPECT_FALSE(IsSpecialFile(path)) << path;
}

// A file this process may not read is refused with the provider's sentence for it, at the
// open and at the attach, never as a file of an unknown format.
TEST(OutsideFileTest, AFileThatMayNotBeReadIsRefusedForWantOfPermission) {
    TempFolder folder;
    fs::permissions(folder.Path(), fs::perms(0711));  // reachable by an unprivileged user
    const std::string main = folder.File("main.db");
    const std::string locked = folder.File("locked.db");
    MakeFile(main, "CREATE TABLE M (x)");
    MakeFile(locked, "CREATE TABLE T (x)");
    fs::permissions(locked, fs::perms::none);
    Connection app;
    app.Open(OptionsFor(main));
    test_support::ScopedUnprivileged unprivileged;
    if (!test_support::ScopedUnprivileged::Binding(locked))
        GTEST_SKIP() << "this process reads a file whatever its mode";
    const std::string expected =
        "The database engine cannot open the file '" + locked +
        "'. It is already opened exclusively by another user, or you need permission to view "
        "its data.";
    Connection reader;
    EXPECT_EQ(ErrorOf([&] { reader.Open(OptionsFor(locked)); }).Description(), expected);
    EXPECT_EQ(ErrorOf([&] {
                  app.Execute("SELECT Count(*) FROM T IN " + QuoteText(locked, '\''));
              }).Description(),
              expected);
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
