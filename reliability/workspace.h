// Workspace: the folder one reliability run works in, shared by the driver and the child
// processes it starts: the application database (app.db), the workgroup file
// (system.mdw, account pulvesto / pulvesto) and the small nomenclatures the paths' objects
// name (counties 1 and 2, national wards 1 to 4, financing type 1). The default
// application user has logged in once, so that children never race to create it.
// Password hashes use libsodium's minimum limits, so that each child starts quickly.
//
// A value type over a folder path; each process makes its own. Use on one thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/connection.h"
#include "platform/automation/variant.h"

namespace tarvelin {
class Connection;
}

namespace reliability {

class Workspace {
  public:
    explicit Workspace(std::filesystem::path folder);

    // Creates the files above in an empty folder.
    static Workspace CreateIn(const std::filesystem::path& folder);

    const std::filesystem::path& Folder() const { return folder_; }
    std::string File(std::string_view name) const { return (folder_ / name).string(); }
    std::string Database() const { return File("app.db"); }
    std::string Workgroup() const { return File("system.mdw"); }

    // Logs the default application user in on this thread, as a front end does; the
    // thread's shared connection is then the one the business objects use (another
    // tarvelin::Connection made on the thread would replace it: use the one answered).
    std::shared_ptr<tarvelin::Connection> LogIn() const;
    // A connection of its own on the application database (for checks and seeding).
    std::shared_ptr<ado::Connection> Open() const;

  private:
    std::filesystem::path folder_;
};

// The rows of a Jet query on `connection`, each a vector of its fields' values.
std::vector<std::vector<automation::Variant>> Rows(
    const std::shared_ptr<ado::Connection>& connection, const std::string& jetSql,
    const std::vector<automation::Variant>& params = {});

// The problems of a database file's own checks: integrity_check and foreign_key_check
// (empty when it is whole).
std::vector<std::string> DatabaseProblems(const std::string& path);

// Removes the rollback journal of a file when SQLite never synced it (empty, or its magic
// number still zero): a kill before the first sync leaves one that is not hot.
void RemoveJournalNeverSynced(const std::string& journal);

}  // namespace reliability
