// OutsideFiles: the files a connection reads besides its main file, and the Jet files it
// reads through copies.
//
// Attachments: a file that an IN clause names is attached under the statement's schema
// name and stays attached for the next statement. SQLite attaches at most ten files; a new
// one makes room by detaching the least recently used ones that the statement does not
// need, and inside a transaction a file read cannot be detached, so when those fill every
// slot the error names them. A path that names the main file itself is not attached: the
// SQL reads it as "main". A file replaced or removed since it was attached is attached
// afresh outside a transaction; inside one it keeps being read as it was attached.
//
// Caller-named files: a path guarded (GuardCallerFile) is opened or attached only when the
// schema that the connection's handle then reads defines no code (internal/schema_code.h);
// the check runs at every attach of the name, the attach again after a detach included, so
// that a name that leads elsewhere since the caller's check is caught where it is read. A
// refused file that a transaction keeps attached stays refused until it is detached.
// Another process may change the file's schema in place after that check: the authorizer
// that this object installs on the connection has every statement that the layer prepares
// and that reads such a file (main or attached) checked again after its compile, and
// refuses the compile that SQLite makes on its own inside a step when the schema changed
// since (internal/compile_scope.h): a changed schema never runs unseen.
//
// Jet files: a genuine Jet file (the main file or an attachment) is read through a
// temporary SQLite copy (platform/jet/jet_copy.h) made at its first use and kept until the
// connection closes, unless the file or the tables asked of it change; a guard
// (platform/jet/read_only_guard.h) refuses every write to a copy.
//
// Owned by one connection and used on its thread. `changed`, given at construction, is
// called whenever what a schema name reads changes (a file attached or detached): the
// connection then starts its statements and typed translations again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/internal/database_file.h"

struct sqlite3;

namespace jet {
class JetCopy;
class ReadOnlyGuard;
}  // namespace jet

namespace ado {

namespace jet_sql {
struct Attachment;
}

class OutsideFiles {
  public:
    explicit OutsideFiles(std::function<void()> changed);
    ~OutsideFiles();
    OutsideFiles(const OutsideFiles&) = delete;
    OutsideFiles& operator=(const OutsideFiles&) = delete;

    // The tables to copy of the Jet file `jetPath` (empty: every table). A copy made with
    // other tables is dropped, detached first unless `inTransaction`, and the next use
    // makes one anew; the main file's copy stays while it is open.
    void JetTables(const std::string& jetPath, std::vector<std::string> tables, bool inTransaction);
    std::vector<std::string> JetTablesOf(const std::string& path) const;

    // The connection opened `db` on the file `mainPath`, identified by `main`; `mainCopy`,
    // when that file is a Jet file, is the copy opened in its place, kept and guarded.
    void Opened(sqlite3* db, const std::string& mainPath, const FileId& main,
                std::shared_ptr<jet::JetCopy> mainCopy);
    // Before the connection's handle closes: the guard leaves it.
    void Closing() noexcept;
    // After it closed: the attachments are forgotten and the copies removed.
    void Closed() noexcept;
    // Whether the connection reads a guarded file (below) under the schema name `schema` now.
    bool Guards(const std::string& schema) const { return guardedSchemas_.count(schema) > 0; }
    // Whether the open main file is a Jet file's copy.
    bool MainIsJetCopy() const { return !mainJetKey_.empty(); }

    // `path` names a file a caller chose; kept until this object goes.
    void GuardCallerFile(const std::string& path);
    // Raises kBusiness with the refusal's text when `path` is guarded and the schema
    // `schema` of `db` defines code.
    void RefuseCode(sqlite3* db, const std::string& path, const std::string& schema) const;
    // After a prepare whose compile read the guarded files under `schemas` (all of them
    // when `metCode`: it ran into a view or a trigger): raises as RefuseCode when one of
    // them defines code now.
    void RefuseCodeAfterCompile(const std::set<std::string>& schemas, bool metCode);

    // Attaches the files of `attachments` that are not attached yet (or were replaced
    // since, outside a transaction).
    void AttachAll(const std::vector<jet_sql::Attachment>& attachments, bool inTransaction);
    // Detaches every attached file that can be (before a transaction begins, so that it
    // locks only the files it reads).
    void DetachIdle();
    // The schema name the SQL must use for an attachment's schema: "main" for the main
    // file read under an attachment's name.
    std::string ResolveSchema(std::string_view schema) const;
    bool ReadsMain(const std::string& schema) const;

    // The files' part of the connection's authorizer (SQLite's arguments): the Jet copies'
    // guard, then the guarded files' (above). The connection installs it on its handle.
    int Authorize(int action, const char* a, const char* b, const char* schema, const char* inner);

  private:
    struct Attached {
        std::string path;
        uint64_t device = 0, inode = 0;
        uint64_t lastUse = 0;
        bool sameAsMain = false;
        std::string refusal;  // defines code; attached only until it can be detached
    };

    int AuthorizeCallerFiles(int action, const char* a, const char* schema, const char* inner);
    // The schema names under which the connection reads a guarded file now.
    void UpdateGuardedSchemas();
    bool IsGuarded(const std::string& path) const;

    // The copy of `path` when it is a Jet file (made at the first use), else null.
    std::shared_ptr<jet::JetCopy> JetCopyOf(const std::string& path);
    void Protect(const std::string& schema, const std::string& jetPath);
    void Attach(const jet_sql::Attachment& attachment,
                const std::vector<jet_sql::Attachment>& needed);
    bool TryDetach(const std::string& schema);
    [[noreturn]] void RaiseTooManyAttached(int limit,
                                           const std::vector<jet_sql::Attachment>& needed) const;

    std::function<void()> changed_;
    sqlite3* db_ = nullptr;
    FileId main_;
    std::string mainPath_;
    std::string mainJetKey_;  // the main Jet file's key; empty when the main file is SQLite
    uint64_t useCounter_ = 0;
    std::map<std::string, Attached> attached_;  // by schema name
    std::set<std::string> guarded_;             // caller-named files, by NormalPath
    std::set<std::string> guardedSchemas_;      // "main" and attachments reading them
    // Copies of Jet files by the file's key (NormalPath), and the guard that keeps them
    // unwritten.
    std::map<std::string, std::shared_ptr<jet::JetCopy>> jetCopies_;
    std::map<std::string, std::vector<std::string>> jetTables_;  // by the file's key
    std::unique_ptr<jet::ReadOnlyGuard> readOnly_;
};

}  // namespace ado
