/*
 * Tests database file creation. It checks that the embedded DDL files are ordered and that the
 * database comes out in WAL mode. It checks that an existing file is never overwritten and that
 * failed DDL leaves nothing behind. It also checks that each created file gets its expected
 * permissions under several umasks.
 */
#include "schema/application_database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ado/connection.h"
#include "platform/ado/internal/testing_hooks.h"
#include "platform/ado/sample_schema_test.h"
#include "schema/workgroup_file.h"
#include "testing/file_modes.h"
#include "testing/test_database.h"

namespace schema {
namespace {

namespace fs = std::filesystem;
using ado::test::ErrorOf;
using ado::test::Scalar;

// Counts every entry in the folder. The tests use it to prove that no temporary, journal or WAL
// file remains.
size_t FilesIn(const fs::path& folder) {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(ApplicationDatabaseTest, CreatesTheDatabaseFromTheEmbeddedFilesInOrder) {
    const auto& files = DdlFiles();
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files.front().first, "00_platform.sql");
    // A strict less-than between neighbours checks that the names are sorted and that none
    // repeats.
    for (size_t i = 1; i < files.size(); ++i) EXPECT_LT(files[i - 1].first, files[i].first);

    test_support::TempFolder folder;
    std::string path = folder.File("app.db");
    CreateApplicationDatabase(path);
    EXPECT_EQ(FilesIn(folder.Path()), 1u);  // no temporary file, journal or WAL left
    ado::Connection c;
    ado::ConnectionOptions options;
    options.dataSource = path;
    options.applicationDatabase = true;
    c.Open(options);
    EXPECT_EQ(Scalar(c, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(Scalar(c, "SELECT count(*) FROM sqlite_master WHERE name = 'StoredQueries'"), "1");
}

TEST(ApplicationDatabaseTest, NeverOverwritesAndLeavesNothingHalfMade) {
    test_support::TempFolder folder;
    std::string existing = folder.File("existing.db");
    std::ofstream(existing) << "keep me";
    EXPECT_EQ(ErrorOf([&] { CreateApplicationDatabase(existing); }).Number(),
              automation::errors::kProviderError);
    // "keep me" is 7 bytes, so an unchanged size shows that the failed create left the file alone.
    EXPECT_EQ(fs::file_size(existing), 7u);

    std::string bad = folder.File("bad.db");
    // The second CREATE of table A fails. The folder must then still hold only existing.db, with
    // no bad.db and no leftovers.
    auto e = ErrorOf(
        [&] { CreateOutsideFile(bad, "CREATE TABLE A (x LONG); CREATE TABLE A (y LONG);"); });
    EXPECT_NE(e.Description().find("already exists"), std::string::npos);
    EXPECT_FALSE(fs::exists(bad));
    EXPECT_EQ(FilesIn(folder.Path()), 1u);

    std::string outside = folder.File("outside.db");
    CreateOutsideFile(outside, "CREATE TABLE A (x LONG); INSERT INTO A VALUES (1);");
    ado::Connection c;
    ado::ConnectionOptions options;
    options.dataSource = outside;
    c.Open(options);
    // "delete" is SQLite's rollback-journal mode, as opposed to the application database's "wal".
    EXPECT_EQ(Scalar(c, "PRAGMA journal_mode"), "delete");
    EXPECT_EQ(Scalar(c, "SELECT x FROM A"), "1");
}

// Names and personal codes (the database and its WAL), password hashes (the workgroup
// file) and what a user takes away (outside files): no access for others, whatever the
// umask.
TEST(ApplicationDatabaseTest, FilesGiveNoAccessToOthersWhateverTheUmask) {
    ado::UseMinimumHashLimitsForTesting(true);
    // Octal umasks ranging from none to all group and other bits. The expected modes must come out
    // the same under each.
    for (const mode_t umask : {0000, 0022, 0077}) {
        SCOPED_TRACE("umask " + std::to_string(umask));
        test_support::ScopedUmask scoped(umask);
        test_support::TempFolder folder;
        const std::string app = folder.File("app.db");
        CreateApplicationDatabase(app);
        CreateWorkgroupFile(folder.File("system.mdw"));
        CreateOutsideFile(folder.File("outside.db"), "CREATE TABLE A (x LONG);");

        ado::Connection c;
        ado::ConnectionOptions options;
        options.dataSource = app;
        options.applicationDatabase = true;
        c.Open(options);
        // The write makes SQLite create app.db-wal and app.db-shm, so their modes can be checked
        // as well.
        c.Execute("CREATE TABLE Written (x LONG)");
        // Expected modes: 0660 is owner and group read-write, 0640 adds only group read, and 0600
        // is owner only.
        for (const auto& [name, mode] :
             std::vector<std::pair<std::string, unsigned>>{{"app.db", 0660},
                                                           {"app.db-wal", 0660},
                                                           {"app.db-shm", 0660},
                                                           {"system.mdw", 0640},
                                                           {"outside.db", 0600}})
            EXPECT_EQ(test_support::PermissionsOf(folder.File(name)), mode) << name;
    }
}

}  // namespace
}  // namespace schema
