// Test fixtures: a fresh temporary folder per test holding a fresh application database
// and a workgroup file (account "pulvesto", password "pulvesto", plus the export account
// of the settings), all removed afterwards. TestDatabase is the RAII object (usable from
// benchmarks too); DatabaseTest is the GoogleTest fixture around it.
// Workgroup hashes use libsodium's minimum limits, so that fixtures stay fast.
// Use each object on one thread.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/ado/connection.h"

namespace test_support {

// A fresh temporary folder, removed with everything in it at destruction.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(std::string_view name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

class TestDatabase {
  public:
    static constexpr std::string_view kUser = "pulvesto";
    static constexpr std::string_view kPassword = "pulvesto";

    TestDatabase();  // creates the folder, the application database and the workgroup file

    const TempFolder& Folder() const { return folder_; }
    const std::string& DatabasePath() const { return database_; }
    const std::string& WorkgroupPath() const { return workgroup_; }

    // The Jet connection string the system builds for a file (the provider text, then
    // User ID, Password, Data Source and Jet OLEDB:System database).
    std::string ConnectionString(std::string_view user = kUser,
                                 std::string_view password = kPassword) const;
    static std::string ConnectionStringFor(std::string_view dataSource, std::string_view workgroup,
                                           std::string_view user = kUser,
                                           std::string_view password = kPassword);
    // A new connection opened on the application database.
    std::shared_ptr<ado::Connection> Open() const;
    // Runs `work` as another user: a connection of its own as this thread's shared one,
    // the caller's put back after, also when `work` throws.
    void AsAnotherUser(const std::function<void()>& work) const;

  private:
    TempFolder folder_;
    std::string database_;
    std::string workgroup_;
};

class DatabaseTest : public ::testing::Test {
  protected:
    // The fixture's database and a connection to it, made before each test.
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TestDatabase> db;
    std::shared_ptr<ado::Connection> conn;
};

}  // namespace test_support
