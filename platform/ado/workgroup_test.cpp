#include "platform/ado/workgroup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ado/internal/testing_hooks.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/sample_schema_test.h"
#include "testing/special_files.h"
#include "testing/test_database.h"

namespace ado {
namespace {

namespace fs = std::filesystem;

// Runs `sql` on the file at `path` with SQLite alone, `text` bound to ?1 where it is taken.
void Change(const std::string& path, const std::string& sql, const std::string& text = {}) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const char* rest = sql.c_str();
    while (*rest) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, rest, -1, &st, &rest), SQLITE_OK) << sqlite3_errmsg(db);
        if (!st) continue;
        if (sqlite3_bind_parameter_count(st) > 0)
            sqlite3_bind_text(st, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

TEST(WorkgroupTest, KeepsHashesAndChecksAccounts) {
    test_support::TempFolder folder;
    UseMinimumHashLimitsForTesting(true);
    std::string path = folder.File("system.mdw");
    Workgroup::Create(path, {{"pulvesto", "secret word"}, {"Export", "other"}});
    Workgroup::Verify(path, "pulvesto", "secret word");
    Workgroup::Verify(path, "EXPORT", "other");
    EXPECT_EQ(test::ErrorOf([&] { Workgroup::Verify(path, "export", "OTHER"); }).Description(),
              texts::kBadAccount);
    EXPECT_EQ(test::ErrorOf([&] { Workgroup::Verify(path, "nobody", ""); }).Description(),
              texts::kBadAccount);

    std::stringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    EXPECT_EQ(bytes.str().find("secret word"), std::string::npos);
    EXPECT_NE(bytes.str().find("$argon2id$"), std::string::npos);

    // An existing file is never replaced; nothing is left of a refused creation.
    EXPECT_EQ(test::ErrorOf([&] {
                  Workgroup::Create(path, {{"a", "b"}});
              }).Number(),
              automation::errors::kProviderError);
    Workgroup::Verify(path, "pulvesto", "secret word");
    std::string bad = folder.File("bad.mdw");
    EXPECT_EQ(test::ErrorOf([&] {
                  Workgroup::Create(bad, {{"a", "b"}, {"A", "c"}});
              }).Description(),
              texts::kDuplicateValues);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

// The workgroup file is a file its caller names, as the file it is named with: one whose
// schema defines code is refused before an account is read (a view over the accounts may
// never end), with the refusal of any caller's file said of the workgroup file.
TEST(WorkgroupTest, AFileWhoseSchemaDefinesCodeIsRefusedBeforeAnAccountIsRead) {
    test_support::TempFolder folder;
    UseMinimumHashLimitsForTesting(true);
    struct Case {
        const char* label;
        const char* sql;
        int32_t number;
        std::string_view description;
    };
    const Case cases[] = {
        {"the accounts a view",
         "ALTER TABLE Accounts RENAME TO Kept; CREATE VIEW Accounts AS SELECT * FROM Kept",
         automation::errors::kBusiness,
         "Fisierul workgroup ales contine declansatoare sau vederi si nu poate fi folosit!"},
        {"a trigger beside the accounts",
         "CREATE TABLE Log (x); CREATE TRIGGER Keep AFTER UPDATE ON Accounts BEGIN INSERT INTO "
         "Log VALUES (new.Name); END",
         automation::errors::kBusiness,
         "Fisierul workgroup ales contine declansatoare sau vederi si nu poate fi folosit!"},
        {"a trigger disguised as a table",
         "PRAGMA writable_schema=ON; INSERT INTO sqlite_master VALUES ('table', 'T', "
         "'Accounts', 0, 'CREATE TRIGGER T AFTER UPDATE ON Accounts BEGIN SELECT 1; END')",
         automation::errors::kBusiness,
         "Fisierul workgroup ales contine declansatoare sau vederi si nu poate fi folosit!"},
        // Were it computed, 100 MB for each account read.
        {"the hash a generated column",
         "ALTER TABLE Accounts RENAME TO Kept; CREATE TABLE Accounts (Name TEXT COLLATE NOCASE, "
         "Stored TEXT, PasswordHash TEXT AS (Stored || substr(printf('%.*c', 100000000, 'x'), "
         "1, 0))); INSERT INTO Accounts (Name, Stored) SELECT Name, PasswordHash FROM Kept",
         automation::errors::kBusiness,
         "Fisierul workgroup ales contine coloane generate si nu poate fi folosit!"},
        {"no SQLite file", nullptr, automation::errors::kProviderError, texts::kWorkgroupMissing},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = folder.File("system" + std::to_string(++n) + ".mdw");
        if (c.sql) {
            Workgroup::Create(path, {{"pulvesto", "secret word"}});
            Change(path, c.sql);
        } else {
            std::ofstream(path) << "not a database";
        }
        const auto error =
            test::ErrorOf([&] { Workgroup::Verify(path, "pulvesto", "secret word"); });
        EXPECT_EQ(error.Number(), c.number);
        EXPECT_EQ(error.Description(), c.description);
    }
}

// A stored hash names its own cost (a file may ask for 512 MB and 40 passes): one that is
// not Argon2id within the limits Create writes, the interactive ones or the testing
// minimum, is refused as a wrong password without being computed, though it is the
// password's own.
TEST(WorkgroupTest, AHashBeyondTheLimitsCreateWritesIsRefusedAsAWrongPassword) {
    test_support::TempFolder folder;
    UseMinimumHashLimitsForTesting(true);
    const std::string path = folder.File("system.mdw");
    Workgroup::Create(path, {{"pulvesto", "secret word"}});
    const auto hash = [](unsigned long long ops, size_t mem,
                         int alg = crypto_pwhash_ALG_ARGON2ID13) {
        char out[crypto_pwhash_STRBYTES];
        const std::string password = "secret word";
        EXPECT_EQ(crypto_pwhash_str_alg(out, password.data(), password.size(), ops, mem, alg), 0);
        return std::string(out);
    };
    const size_t kMinMem = crypto_pwhash_MEMLIMIT_MIN;
    std::string twoLanes = hash(crypto_pwhash_OPSLIMIT_MIN, kMinMem);
    twoLanes.replace(twoLanes.find(",p=1$"), 5, ",p=2$");
    struct Case {
        const char* label;
        std::string hash;
        bool accepted;
    };
    const Case cases[] = {
        {"the testing minimum", hash(crypto_pwhash_OPSLIMIT_MIN, kMinMem), true},
        {"the interactive limits",
         hash(crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE), true},
        {"one pass more", hash(crypto_pwhash_OPSLIMIT_INTERACTIVE + 1, kMinMem), false},
        {"1 KB more", hash(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_INTERACTIVE + 1024),
         false},
        {"two lanes", twoLanes, false},
        {"Argon2i", hash(3, kMinMem, crypto_pwhash_ALG_ARGON2I13), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label + (": " + c.hash));
        Change(path, "UPDATE Accounts SET PasswordHash = ?1 WHERE Name = 'pulvesto'", c.hash);
        if (c.accepted) {
            EXPECT_NO_THROW(Workgroup::Verify(path, "pulvesto", "secret word"));
        } else {
            const auto error =
                test::ErrorOf([&] { Workgroup::Verify(path, "pulvesto", "secret word"); });
            EXPECT_EQ(error.Number(), automation::errors::kProviderError);
            EXPECT_EQ(error.Description(), texts::kBadAccount);
        }
    }
}

// A workgroup file is a file: a name that begins with "file:" is that file, never a URI
// naming another, and a FIFO under such a name is refused as missing, never waited on.
TEST(WorkgroupTest, APathThatLooksLikeAUriNamesThatFile) {
    test_support::TempFolder folder;
    UseMinimumHashLimitsForTesting(true);
    // The name is relative to the working folder, as a user may type it.
    const fs::path before = fs::current_path();
    fs::current_path(folder.Path());
    struct Back {
        fs::path folder;
        ~Back() { fs::current_path(folder); }
    } back{before};
    Workgroup::Create("file:wg.mdw", {{"pulvesto", "right"}});
    Workgroup::Create("wg.mdw", {{"pulvesto", "other"}});
    Workgroup::Verify("file:wg.mdw", "pulvesto", "right");
    EXPECT_EQ(
        test::ErrorOf([&] { Workgroup::Verify("file:wg.mdw", "pulvesto", "other"); }).Description(),
        texts::kBadAccount);

    // The file the URI would name is a FIFO: held open here, so that a reader never waits.
    fs::remove("wg.mdw");
    test_support::MakeFifo("wg.mdw");
    const int held = ::open("wg.mdw", O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    Workgroup::Verify("file:wg.mdw", "pulvesto", "right");
    fs::remove("file:wg.mdw");
    test_support::MakeFifo("file:wg.mdw");
    const int heldToo = ::open("file:wg.mdw", O_RDWR | O_CLOEXEC);
    ASSERT_GE(heldToo, 0);
    EXPECT_EQ(
        test::ErrorOf([&] { Workgroup::Verify("file:wg.mdw", "pulvesto", "right"); }).Description(),
        texts::kWorkgroupMissing);
    ::close(held);
    ::close(heldToo);
}

}  // namespace
}  // namespace ado
