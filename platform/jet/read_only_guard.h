// ReadOnlyGuard: keeps the schemas of an SQLite connection that hold copies of Jet files
// from being written. Asked by the connection's authorizer, it refuses, when a statement
// is compiled, every insert, update, delete and schema change in such a schema, and the
// refusal's text names the Jet file ("... is a read-only Jet file ..."), so that no write
// is made silently to the copy. The copies are opened read only as well.
//
// The guard belongs to one connection, whose authorizer (ado::OutsideFiles, which installs
// it once for the connection's life) asks it first. Use it on the connection's thread.
#pragma once

#include <map>
#include <string>

namespace jet {

class ReadOnlyGuard {
  public:
    ReadOnlyGuard() = default;
    ReadOnlyGuard(const ReadOnlyGuard&) = delete;
    ReadOnlyGuard& operator=(const ReadOnlyGuard&) = delete;

    // Refuses writes to `schema` ("main" or an attachment's name), the copy of `jetPath`.
    void Protect(const std::string& schema, const std::string& jetPath);
    void Release(const std::string& schema);

    // The text of the last refusal on this thread, once (empty when none is pending). The
    // data layer's error mapping takes it for SQLite's "not authorized".
    static std::string TakeRefusal();

    // The authorizer's answer for the action (SQLITE_OK or SQLITE_DENY), with its arguments
    // as SQLite gives them.
    int Authorize(int action, const char* a, const char* b, const char* schema) const;

  private:
    std::map<std::string, std::string> protected_;  // schema -> Jet file
};

// The description of a refused write to `table` of the Jet file `jetPath`.
std::string ReadOnlyJetText(const std::string& jetPath, const std::string& table);

}  // namespace jet
