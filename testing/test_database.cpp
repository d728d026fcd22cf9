/*
 * Builds the per-test environment. TempFolder makes a uniquely named directory with mkdtemp and
 * removes it recursively at destruction, ignoring errors. TestDatabase creates the application
 * database and workgroup file inside it and builds the connection strings that reach them.
 * AsAnotherUser swaps this thread's shared connection for a fresh one while a callback runs.
 * DatabaseTest holds one TestDatabase and one connection per test.
 */
#include "testing/test_database.h"

#include <stdlib.h>

#include <utility>

#include "platform/ado/internal/testing_hooks.h"
#include "platform/ado/workgroup.h"
#include "platform/automation/automation_error.h"
#include "platform/com/thread_state.h"
#include "schema/application_database.h"
#include "schema/workgroup_file.h"

namespace test_support {

namespace fs = std::filesystem;

// The provider settings that precede the account and the file in every connection
// string the system builds.
constexpr std::string_view kProviderText =
    "Provider=Microsoft.Jet.OLEDB.4.0;Mode=Share Deny None;Extended Properties=\"\";"
    "Jet OLEDB:Registry Path=\"\";Jet OLEDB:Engine Type=5;Jet OLEDB:Database Locking Mode=0;"
    "Jet OLEDB:Global Partial Bulk Ops=2;Jet OLEDB:Global Bulk Transactions=1;"
    "Jet OLEDB:New Database Password=\"\";Jet OLEDB:Create System Database=False;"
    "Jet OLEDB:Encrypt Database=False;Jet OLEDB:Don't Copy Locale on Compact=False;"
    "Jet OLEDB:Compact Without Replica Repair=False;Jet OLEDB:SFP=False";

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tarvelin-test-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so pattern holds the created path afterwards.
    if (!::mkdtemp(pattern.data())) {
        automation::RaiseError(automation::errors::kProviderError,
                               "A temporary folder cannot be created.");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

TestDatabase::TestDatabase() {
    database_ = folder_.File("tarvelin.db");
    workgroup_ = folder_.File("system.mdw");
    schema::CreateApplicationDatabase(database_);
    // The limits are lowered before CreateWorkgroupFile runs, so the account is made under them.
    ado::UseMinimumHashLimitsForTesting(true);
    schema::CreateWorkgroupFile(workgroup_, {{std::string(kUser), std::string(kPassword)}});
}

std::string TestDatabase::ConnectionString(std::string_view user, std::string_view password) const {
    return ConnectionStringFor(database_, workgroup_, user, password);
}

std::string TestDatabase::ConnectionStringFor(std::string_view dataSource,
                                              std::string_view workgroup, std::string_view user,
                                              std::string_view password) {
    return std::string(kProviderText) + ";User ID=" + ado::QuoteConnectionStringValue(user) +
           ";Password=" + ado::QuoteConnectionStringValue(password) +
           ";Data Source=" + ado::QuoteConnectionStringValue(dataSource) +
           ";Jet OLEDB:System database=" + ado::QuoteConnectionStringValue(workgroup);
}

std::shared_ptr<ado::Connection> TestDatabase::Open() const {
    auto connection = std::make_shared<ado::Connection>();
    connection->Open(ConnectionString());
    return connection;
}

void TestDatabase::AsAnotherUser(const std::function<void()>& work) const {
    auto& shared = com::CurrentThreadState().SharedConnection;
    struct PutBack {
        std::shared_ptr<ado::Connection>& shared;
        std::shared_ptr<ado::Connection> mine;
        ~PutBack() { shared = std::move(mine); }
    } back{shared, std::exchange(shared, Open())};
    work();
}

void DatabaseTest::SetUp() {
    db = std::make_unique<TestDatabase>();
    conn = db->Open();
}

void DatabaseTest::TearDown() {
    // The connection is released before the database, whose folder is removed with it.
    conn.reset();
    db.reset();
}

}  // namespace test_support
