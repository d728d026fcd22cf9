// ReadOnlyGuard: keeps the schemas of an SQLite connection that hold copies of Jet files
// from being written. Through SQLite's authorizer it refuses, when a statement is
// prepared, every insert, update, delete and schema change in such a schema, and the
// refusal's text names the Jet file ("... is a read-only Jet file ..."), so that no write
// is made silently to the copy. The copies are opened read only as well.
//
// The guard belongs to one connection and installs itself as that connection's
// authorizer for its lifetime. Use it on the connection's thread.
#pragma once

#include <map>
#include <string>

struct sqlite3;

namespace jet {

class ReadOnlyGuard {
  public:
    explicit ReadOnlyGuard(sqlite3* db);
    ~ReadOnlyGuard();
    ReadOnlyGuard(const ReadOnlyGuard&) = delete;
    ReadOnlyGuard& operator=(const ReadOnlyGuard&) = delete;

    // Refuses writes to `schema` ("main" or an attachment's name), the copy of `jetPath`.
    void Protect(const std::string& schema, const std::string& jetPath);
    void Release(const std::string& schema);

    // The text of the last refusal on this thread, once (empty when none is pending). The
    // data layer's error mapping takes it for SQLite's "not authorized".
    static std::string TakeRefusal();

  private:
    static int Authorize(void* self, int action, const char* a, const char* b, const char* schema,
                         const char* trigger);

    sqlite3* db_;
    std::map<std::string, std::string> protected_;  // schema -> Jet file
};

// The description of a refused write to `table` of the Jet file `jetPath`.
std::string ReadOnlyJetText(const std::string& jetPath, const std::string& table);

}  // namespace jet
