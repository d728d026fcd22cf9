#include "platform/ado/new_database_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/ado/connection.h"
#include "platform/ado/sample_schema_test.h"
#include "testing/test_database.h"

namespace ado {
namespace {

namespace fs = std::filesystem;
using test::ErrorOf;
using test::Scalar;

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The identifier of a process that has ended.
pid_t DeadProcess() {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

void Table(sqlite3* db) {
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE A (x LONG); INSERT INTO A VALUES (7);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
}

class NewDatabaseFileTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { NewDatabaseFile::UseNamedTemporaryFilesForTesting(GetParam()); }
    void TearDown() override { NewDatabaseFile::UseNamedTemporaryFilesForTesting(false); }
    test_support::TempFolder folder;
};

TEST_P(NewDatabaseFileTest, AppearsWholeInItsJournalModeAndNeverReplacesAFile) {
    const std::string app = folder.File("app.db"), outside = folder.File("outside.db");
    NewDatabaseFile::Create(app, Table, true);
    NewDatabaseFile::Create(outside, Table, false);
    EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{"app.db", "outside.db"}));

    // A connection string opens a file in WAL mode as the application database.
    for (const auto& [path, mode] : {std::pair{app, "wal"}, std::pair{outside, "delete"}}) {
        Connection c;
        c.Open("Data Source=" + path);
        EXPECT_EQ(Scalar(c, "PRAGMA journal_mode"), mode);
        EXPECT_EQ(Scalar(c, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(Scalar(c, "SELECT x FROM A"), "7");
    }

    // An empty database is still a database file.
    const std::string empty = folder.File("empty.db");
    NewDatabaseFile::Create(
        empty, [](sqlite3*) {}, false);
    Connection c;
    ConnectionOptions options;
    options.dataSource = empty;
    c.Open(options);
    EXPECT_EQ(Scalar(c, "SELECT count(*) FROM sqlite_master"), "0");

    std::ofstream(folder.File("kept")) << "keep me";
    for (const std::string& taken : {app, folder.File("kept")}) {
        EXPECT_NE(ErrorOf([&] { NewDatabaseFile::Create(taken, Table, false); })
                      .Description()
                      .find("already exists"),
                  std::string::npos);
    }
    EXPECT_EQ(fs::file_size(folder.File("kept")), 7u);
}

TEST_P(NewDatabaseFileTest, AFailedBuildLeavesNothing) {
    const std::string path = folder.File("bad.db");
    EXPECT_EQ(
        ErrorOf([&] {
            NewDatabaseFile::Create(
                path,
                [](sqlite3*) { automation::RaiseError(automation::errors::kProviderError, "no"); },
                true);
        }).Description(),
        "no");
    EXPECT_TRUE(NamesIn(folder.Path()).empty());
    EXPECT_NE(ErrorOf([&] { NewDatabaseFile::Create(folder.File("missing/x.db"), Table, false); })
                  .Description()
                  .find("cannot be created"),
              std::string::npos);
}

TEST_P(NewDatabaseFileTest, RemovesTheTemporaryFilesThatDeadProcessesLeft) {
    const std::string dead = std::to_string(DeadProcess());
    const std::string alive = std::to_string(::getppid());
    const std::set<std::string> kept = {
        "a.db.tmp-" + alive + "-12",  // its process may still be building it
        "notes.tmp-" + dead,          // not a name this layer makes
        "notes.tmp-" + dead + "-x",
        "notes.tmp-" + dead + "-1-old",
    };
    const std::set<std::string> stale = {
        "a.db.tmp-" + dead + "-12",
        "a.db.tmp-" + dead + "-12-journal",
        "w.mdw.tmp-" + dead + "-9-wal",
        "w.mdw.tmp-" + dead + "-9-shm",
    };
    for (const auto& name : kept) std::ofstream(folder.File(name)) << "x";
    for (const auto& name : stale) std::ofstream(folder.File(name)) << "x";

    NewDatabaseFile::Create(folder.File("new.db"), Table, false);
    std::set<std::string> expected = kept;
    expected.insert("new.db");
    EXPECT_EQ(NamesIn(folder.Path()), expected);
}

INSTANTIATE_TEST_SUITE_P(UnnamedOrNamed, NewDatabaseFileTest, ::testing::Bool());

}  // namespace
}  // namespace ado
