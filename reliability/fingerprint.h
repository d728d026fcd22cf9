// Fingerprint: what a database file and a folder hold, to tell exactly what a call
// changed: every row of every table (the schema included) as a multiset of its values'
// types and bytes, and every file name below the folder.
//
// A value type; use on one thread.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace reliability {

class Fingerprint {
  public:
    // The database at `database` (read through a connection of its own) and the files
    // below `folder` (the database's -wal and -shm files left out).
    Fingerprint(const std::string& database, const std::filesystem::path& folder);

    // The differences from `before`, as lines "table: +row" / "table: -row" and
    // "file: +name" / "file: -name"; `changedTables` answers the tables whose rows differ.
    std::vector<std::string> Since(const Fingerprint& before,
                                   std::set<std::string>* changedTables = nullptr) const;
    // Rows added to `table` since `before`.
    size_t RowsAdded(const Fingerprint& before, const std::string& table) const;

  private:
    std::map<std::string, std::multiset<std::string>> rows_;  // by table
    std::set<std::string> files_;
};

}  // namespace reliability
