/*
 * Every test runs twice: with the parameter false, Create first tries an unnamed file and falls
 * back to a named one only where the file system refuses; with true, SetUp forces the named
 * temporary file through the testing hook. The tests check that a created file opens whole in the
 * journal mode asked for, that a taken name is refused, and that a failed build or an unreachable
 * folder leaves nothing. They also check that only stale temporary files of dead processes are
 * swept, that permission bits are exact under any umask, and that leftover journals of a removed
 * database are removed while those of an existing file stay.
 */
#include "platform/ado/new_database_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/ado/connection.h"
#include "platform/ado/internal/testing_hooks.h"
#include "platform/ado/sample_schema_test.h"
#include "testing/file_modes.h"
#include "testing/test_database.h"

namespace ado {
namespace {

namespace fs = std::filesystem;
using test::ErrorOf;
using test::Scalar;

// A set, so that comparisons ignore directory order; the iterator throws if the folder is missing.
std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The identifier of a process that has ended.
pid_t DeadProcess() {
    // The child exits at once and is reaped here, so kill(pid, 0) answers ESRCH; an unreaped
    // zombie would still count as alive and its files would be kept.
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// The fill used by most tests: table A with the single value 7, which the first test reads back.
void Table(sqlite3* db) {
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE A (x LONG); INSERT INTO A VALUES (7);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
}

class NewDatabaseFileTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { UseNamedTemporaryFilesForTesting(GetParam()); }
    // The hook is a process-wide atomic, so it is reset to keep the forced named path out of later
    // tests.
    void TearDown() override { UseNamedTemporaryFilesForTesting(false); }
    test_support::TempFolder folder;
};

// The app file gets header version bytes 2 and reports "wal"; the outside file gets 1 and reports
// "delete". The name check shows no temporary file is left in either publishing path.
TEST_P(NewDatabaseFileTest, AppearsWholeInItsJournalModeAndNeverReplacesAFile) {
    const std::string app = folder.File("app.db"), outside = folder.File("outside.db");
    NewDatabaseFile::Create(app, Table, true, kSharedByGroupMode);
    NewDatabaseFile::Create(outside, Table, false, kOwnerOnlyMode);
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
    // This fill adds nothing, so page_count is 0 and Create writes user_version to give the file
    // its first page.
    NewDatabaseFile::Create(
        empty, [](sqlite3*) {}, false, kOwnerOnlyMode);
    Connection c;
    ConnectionOptions options;
    options.dataSource = empty;
    c.Open(options);
    EXPECT_EQ(Scalar(c, "SELECT count(*) FROM sqlite_master"), "0");

    // "keep me" is 7 bytes, so the size check below proves the refused Create did not replace this
    // non-database file.
    std::ofstream(folder.File("kept")) << "keep me";
    for (const std::string& taken : {app, folder.File("kept")}) {
        EXPECT_NE(ErrorOf([&] { NewDatabaseFile::Create(taken, Table, false, kOwnerOnlyMode); })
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
                true, kSharedByGroupMode);
        }).Description(),
        "no");
    EXPECT_TRUE(NamesIn(folder.Path()).empty());
    EXPECT_NE(ErrorOf([&] {
                  // The folder "missing" does not exist, so opening the unnamed or temporary file
                  // fails and the errno text follows "cannot be created".
                  NewDatabaseFile::Create(folder.File("missing/x.db"), Table, false,
                                          kOwnerOnlyMode);
              })
                  .Description()
                  .find("cannot be created"),
              std::string::npos);
}

TEST_P(NewDatabaseFileTest, RemovesOnlyItsOwnTemporaryFilesThatDeadProcessesLeft) {
    const std::string dead = std::to_string(DeadProcess());
    // The parent of the test process stays alive during the test, so its name must survive the
    // sweep.
    const std::string alive = std::to_string(::getppid());
    const std::string own(NewDatabaseFile::kTemporaryPrefix);
    const std::set<std::string> kept = {
        own + alive + "-12",  // its process may still be building it
        own + dead,           // not a name the system makes
        own + dead + "-x",
        own + dead + "-1-old",
        "x" + own + dead + "-1",
        "thesis.docx.tmp-" + dead + "-1",  // another program's, of the same form
        "a.db.tmp-" + dead + "-12-journal",
    };
    // Only these match "<prefix>PID-N" with digits on both sides of one dash and a dead PID, so
    // only they are removed.
    const std::set<std::string> stale = {own + dead + "-12", own + dead + "-3"};
    for (const auto& name : kept) std::ofstream(folder.File(name)) << "x";
    for (const auto& name : stale) std::ofstream(folder.File(name)) << "x";

    NewDatabaseFile::Create(folder.File("new.db"), Table, false, kOwnerOnlyMode);
    std::set<std::string> expected = kept;
    expected.insert("new.db");
    EXPECT_EQ(NamesIn(folder.Path()), expected);
}

TEST_P(NewDatabaseFileTest, HasExactlyItsModeWhateverTheUmask) {
    // With umask 0277, open would strip group bits and owner write; the fchmod after open restores
    // the exact mode.
    for (const mode_t umask : {0000, 0022, 0277}) {
        test_support::ScopedUmask scoped(umask);
        for (const unsigned mode : {kSharedByGroupMode, kReadByGroupMode, kOwnerOnlyMode}) {
            const std::string path =
                folder.File("f" + std::to_string(umask) + "-" + std::to_string(mode) + ".db");
            NewDatabaseFile::Create(path, Table, mode == kSharedByGroupMode, mode);
            EXPECT_EQ(test_support::PermissionsOf(path), mode) << path;
        }
    }
}

// A WAL (and its index) that a removed database left under a name: SQLite would replay it
// into a new database of that name.
TEST_P(NewDatabaseFileTest, ANewFileNeverInheritsTheJournalOfARemovedOne) {
    const std::string path = folder.File("app.db");
    const std::string saved = folder.File("saved");
    fs::create_directory(saved);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA journal_mode=WAL; CREATE TABLE Old (x); INSERT INTO Old "
                               "VALUES (1);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Copied while open, as a process killed now would leave them.
        for (const char* suffix : {"-wal", "-shm"})
            fs::copy_file(path + suffix, saved + "/app.db" + suffix);
        sqlite3_close(db);
    }
    fs::remove(path);
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::remove(path + suffix);
        fs::copy_file(saved + "/app.db" + suffix, path + suffix);
    }
    std::ofstream(path + "-journal") << "stale";

    NewDatabaseFile::Create(path, Table, true, kSharedByGroupMode);
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(fs::exists(path + suffix)) << suffix;
    Connection c;
    ConnectionOptions options;
    options.dataSource = path;
    options.applicationDatabase = true;
    c.Open(options);
    // Only the new table A is present: the old WAL holding table Old was removed, not replayed.
    EXPECT_EQ(Scalar(c, "SELECT group_concat(name) FROM sqlite_master"), "A");
    EXPECT_EQ(Scalar(c, "PRAGMA integrity_check"), "ok");

    // The journals of a file that exists are its own: a refused creation leaves them.
    std::ofstream(path + "-journal") << "its own";
    // Create refuses at its existence check, before it reaches the journal removal, so the journal
    // survives.
    EXPECT_NE(ErrorOf([&] { NewDatabaseFile::Create(path, Table, true, kSharedByGroupMode); })
                  .Description()
                  .find("already exists"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(path + "-journal"));
}

// Bool() runs each test with false and then true.
INSTANTIATE_TEST_SUITE_P(UnnamedOrNamed, NewDatabaseFileTest, ::testing::Bool());

}  // namespace
}  // namespace ado
