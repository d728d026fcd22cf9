#include "platform/ado/internal/outside_files.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "platform/ado/internal/compile_scope.h"
#include "platform/ado/internal/pending_reads.h"
#include "platform/ado/internal/schema_code.h"
#include "platform/ado/internal/testing_hooks.h"
#include "platform/ado/jet_sql.h"
#include "platform/ado/outside_file.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/quoted_text.h"
#include "platform/ado/statement.h"
#include "platform/automation/automation_error.h"
#include "platform/jet/jet_copy.h"
#include "platform/jet/read_only_guard.h"

namespace ado {

namespace {

using automation::RaiseError;
namespace aerr = automation::errors;

std::function<void(const std::string&)>& AfterCheck() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

bool IsSchemaTable(const char* table) {
    const std::string_view name(table);
    return name == "sqlite_master" || name == "sqlite_schema" || name == "sqlite_temp_master" ||
           name == "sqlite_temp_schema";
}

bool ValidSchemaName(std::string_view name) {
    if (name.size() != 17 || name[0] != 'x') return false;
    return std::all_of(name.begin() + 1, name.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

OutsideFiles::OutsideFiles(std::function<void()> changed) : changed_(std::move(changed)) {}

OutsideFiles::~OutsideFiles() = default;

std::vector<std::string> OutsideFiles::JetTablesOf(const std::string& path) const {
    auto it = jetTables_.find(NormalPath(path));
    return it == jetTables_.end() ? std::vector<std::string>{} : it->second;
}

void OutsideFiles::JetTables(const std::string& jetPath, std::vector<std::string> tables,
                             bool inTransaction) {
    const std::string key = NormalPath(jetPath);
    auto copy = jetCopies_.find(key);
    if (copy != jetCopies_.end() && copy->second->Tables() != tables) {
        // The copy with other tables goes: outside a transaction with its attachment.
        bool attached = false;
        for (auto it = attached_.begin(); it != attached_.end();) {
            const std::string schema = it->first;
            const bool same = !it->second.sameAsMain && NormalPath(it->second.path) == key;
            ++it;
            if (same && (inTransaction || !TryDetach(schema))) attached = true;
        }
        if (!attached && mainJetKey_ != key) jetCopies_.erase(copy);
    }
    if (tables.empty()) {
        jetTables_.erase(key);
    } else {
        jetTables_[key] = std::move(tables);
    }
}

std::shared_ptr<jet::JetCopy> OutsideFiles::JetCopyOf(const std::string& path) {
    if (!jet::IsJet(FileKindOf(path))) return nullptr;
    const std::string key = NormalPath(path);
    std::vector<std::string> tables = JetTablesOf(path);
    auto it = jetCopies_.find(key);
    if (it != jetCopies_.end() && it->second->IsCurrent() && it->second->Tables() == tables)
        return it->second;
    // The copy is made once and read again at every attachment until the connection
    // closes, unless the Jet file or the tables asked for changed.
    std::shared_ptr<jet::JetCopy> copy = jet::JetCopy::Create(path, {std::move(tables), {}});
    jetCopies_[key] = copy;
    return copy;
}

void OutsideFiles::Protect(const std::string& schema, const std::string& jetPath) {
    if (!readOnly_) readOnly_ = std::make_unique<jet::ReadOnlyGuard>();
    readOnly_->Protect(schema, jetPath);
}

void OutsideFiles::Opened(sqlite3* db, const std::string& mainPath, const FileId& main,
                          std::shared_ptr<jet::JetCopy> mainCopy) {
    db_ = db;
    main_ = main;
    mainPath_ = mainPath;
    attached_.clear();
    mainJetKey_.clear();
    if (mainCopy) {
        mainJetKey_ = NormalPath(mainPath);
        jetCopies_[mainJetKey_] = std::move(mainCopy);
        Protect("main", mainPath);
    }
    UpdateGuardedSchemas();
}

void OutsideFiles::Closing() noexcept {
    readOnly_.reset();
}

void OutsideFiles::Closed() noexcept {
    db_ = nullptr;
    attached_.clear();
    jetCopies_.clear();  // removes the copies of Jet files
    mainJetKey_.clear();
    mainPath_.clear();
    guardedSchemas_.clear();
}

void OutsideFiles::GuardCallerFile(const std::string& path) {
    if (!path.empty()) guarded_.insert(NormalPath(path));
    UpdateGuardedSchemas();
}

bool OutsideFiles::IsGuarded(const std::string& path) const {
    return !guarded_.empty() && !path.empty() && guarded_.count(NormalPath(path));
}

void OutsideFiles::UpdateGuardedSchemas() {
    guardedSchemas_.clear();
    if (!db_) return;
    if (IsGuarded(mainPath_)) guardedSchemas_.insert("main");
    for (const auto& [schema, e] : attached_) {
        if (IsGuarded(e.path)) guardedSchemas_.insert(e.sameAsMain ? "main" : schema);
    }
}

void OutsideFiles::RefuseCode(sqlite3* db, const std::string& path,
                              const std::string& schema) const {
    if (!IsGuarded(path)) return;
    CompileScope checking(db, CompileScope::Purpose::Check);
    const std::string refusal = CodeInSchema(db, schema);
    if (!refusal.empty()) RaiseError(aerr::kBusiness, refusal);
    if (AfterCheck()) AfterCheck()(path);
}

void OutsideFiles::RefuseCodeAfterCompile(const std::set<std::string>& schemas, bool metCode) {
    CompileScope checking(db_, CompileScope::Purpose::Check);
    for (const std::string& schema : guardedSchemas_) {
        if (!metCode && !schemas.count(schema)) continue;
        const std::string refusal = CodeInSchema(db_, schema);
        if (!refusal.empty()) RaiseError(aerr::kBusiness, refusal);
    }
}

int OutsideFiles::Authorize(int action, const char* a, const char* b, const char* schema,
                            const char* inner) {
    if (readOnly_) {
        const int rc = readOnly_->Authorize(action, a, b, schema);
        if (rc != SQLITE_OK) return rc;
    }
    return AuthorizeCallerFiles(action, a, schema, inner);
}

int OutsideFiles::AuthorizeCallerFiles(int action, const char* a, const char* schema,
                                       const char* inner) {
    if (guardedSchemas_.empty()) return SQLITE_OK;
    switch (action) {
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT:
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
        case SQLITE_PRAGMA:
            return SQLITE_OK;  // they run nothing a schema defines
        default:
            break;
    }
    // Reading the schema's own table runs nothing of it either.
    const bool reads = schema && guardedSchemas_.count(schema) &&
                       !(action == SQLITE_READ && a && IsSchemaTable(a));
    // A view or a trigger does not name its schema in what it reads: it may be a file's.
    if (!reads && !inner) return SQLITE_OK;
    CompileScope* scope = CompileScope::Of(db_);
    if (scope) {
        if (!scope->Checking()) scope->Note(this, reads ? schema : nullptr, inner != nullptr);
        return SQLITE_OK;
    }
    // SQLite recompiles a statement by itself, inside a step: a schema it reads changed
    // since the statement was prepared and checked.
    KeepCompileRefusal(kSchemaChangedText);
    return SQLITE_DENY;
}

std::string OutsideFiles::ResolveSchema(std::string_view schema) const {
    auto it = attached_.find(std::string(schema));
    if (it != attached_.end() && it->second.sameAsMain) return "main";
    return std::string(schema);
}

bool OutsideFiles::ReadsMain(const std::string& schema) const {
    auto it = attached_.find(schema);
    return it != attached_.end() && it->second.sameAsMain;
}

void OutsideFiles::AttachAll(const std::vector<jet_sql::Attachment>& attachments,
                             bool inTransaction) {
    for (const jet_sql::Attachment& a : attachments) {
        if (!ValidSchemaName(a.schema)) {
            RaiseError(aerr::kProviderError,
                       "Invalid name of an outside database: '" + a.schema + "'.");
        }
        auto it = attached_.find(a.schema);
        if (it != attached_.end()) {
            if (it->second.path != a.path) {
                RaiseError(aerr::kProviderError,
                           "Two outside databases share the name " + a.schema + ".");
            }
            if (!it->second.refusal.empty()) {
                // Kept attached by the transaction that read its schema, and never read.
                if (inTransaction || !TryDetach(a.schema))
                    RaiseError(aerr::kBusiness, it->second.refusal);
            } else {
                FileId id = StatFile(a.path);
                bool same =
                    id.exists && id.device == it->second.device && id.inode == it->second.inode;
                if (same || inTransaction) {
                    // Inside a transaction a file that changed under us keeps being read as
                    // it was attached: SQLite cannot detach it before the transaction ends.
                    it->second.lastUse = ++useCounter_;
                    continue;
                }
                // The file was replaced or removed since it was attached: attach it afresh.
                TryDetach(a.schema);
            }
        }
        Attach(a, attachments);
    }
}

void OutsideFiles::Attach(const jet_sql::Attachment& a,
                          const std::vector<jet_sql::Attachment>& needed) {
    std::shared_ptr<jet::JetCopy> jetCopy = JetCopyOf(a.path);
    if (!jetCopy) CheckDatabaseFile(a.path);
    FileId id = StatFile(a.path);
    Attached entry{a.path, id.device, id.inode, ++useCounter_, false, {}};
    if (id.device == main_.device && id.inode == main_.inode) {
        RefuseCode(db_, a.path, "main");
        entry.sameAsMain = true;  // the main file itself: read it as "main"
        attached_[a.schema] = entry;
        UpdateGuardedSchemas();
        return;
    }
    const int limit = sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, -1);
    auto count = [&] {
        return std::count_if(attached_.begin(), attached_.end(),
                             [](const auto& e) { return !e.second.sameAsMain; });
    };
    if (count() >= limit) {
        std::vector<std::pair<uint64_t, std::string>> byUse;
        for (const auto& [schema, e] : attached_) {
            if (!e.sameAsMain) byUse.emplace_back(e.lastUse, schema);
        }
        std::sort(byUse.begin(), byUse.end());
        for (const auto& use : byUse) {
            // The least recently used go first; those the statement needs stay.
            const std::string& schema = use.second;
            bool isNeeded = std::any_of(needed.begin(), needed.end(),
                                        [&](const auto& n) { return n.schema == schema; });
            if (isNeeded) continue;
            if (TryDetach(schema) && count() < limit) break;
        }
        if (count() >= limit) RaiseTooManyAttached(limit, needed);
    }
    std::string sql = "ATTACH DATABASE ? AS " + a.schema;
    {
        Statement st(db_, sql);
        st.Bind(1, automation::Variant(jetCopy ? FileUri(jetCopy->Path(), "ro") : FileUri(a.path)));
        try {
            st.Step();
        } catch (const automation::AutomationError&) {
            RaiseError(aerr::kProviderError, FileNotFoundText(a.path));
        }
    }
    try {
        // Reading the schema makes a damaged or foreign file fail here.
        Statement(db_, "SELECT count(*) FROM " + a.schema + ".sqlite_master").Step();
    } catch (const automation::AutomationError&) {
        sqlite3_exec(db_, ("DETACH DATABASE " + a.schema).c_str(), nullptr, nullptr, nullptr);
        RaiseError(aerr::kProviderError, NotADatabaseText(a.path));
    }
    try {
        // What a caller named is checked as this handle reads it, whatever the name led to
        // when the caller checked it.
        RefuseCode(db_, a.path, a.schema);
    } catch (const automation::AutomationError& refused) {
        // Never read: detached at once, or, inside a transaction that the check's read
        // holds it in, kept refused until it can be.
        const std::string detach = "DETACH DATABASE " + a.schema;
        if (sqlite3_exec(db_, detach.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            entry.refusal = refused.Description();
            attached_[a.schema] = entry;
            UpdateGuardedSchemas();
            changed_();
        }
        throw;
    }
    attached_[a.schema] = entry;
    UpdateGuardedSchemas();
    if (jetCopy) Protect(a.schema, a.path);
    // What a schema name reads, and which writes the guard refuses, changed.
    changed_();
}

bool OutsideFiles::TryDetach(const std::string& schema) {
    auto it = attached_.find(schema);
    if (it == attached_.end()) return true;
    if (!it->second.sameAsMain) {
        StorePendingReads(db_);
        std::string sql = "DETACH DATABASE " + schema;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        changed_();
    }
    if (readOnly_) readOnly_->Release(schema);
    attached_.erase(it);
    UpdateGuardedSchemas();
    return true;
}

void OutsideFiles::RaiseTooManyAttached(int limit,
                                        const std::vector<jet_sql::Attachment>& needed) const {
    std::string text = "Too many outside databases are in use on one connection (at most " +
                       std::to_string(limit) + ").";
    std::string held;
    for (const auto& entry : attached_) {
        const std::string& schema = entry.first;
        const Attached& e = entry.second;
        if (e.sameAsMain) continue;
        const bool isNeeded = std::any_of(needed.begin(), needed.end(),
                                          [&](const auto& n) { return n.schema == schema; });
        if (isNeeded) continue;
        held += (held.empty() ? " " : ", ") + QuoteText(e.path, '\'');
    }
    if (held.empty()) {
        text += " The statement alone reads more.";
    } else {
        text += " The open transaction keeps these attached until it ends:" + held + ".";
    }
    RaiseError(aerr::kProviderError, text);
}

void OutsideFiles::DetachIdle() {
    // BEGIN IMMEDIATE would take a write lock on every attached file, and a file read
    // in a transaction cannot be detached before it ends: only the files the coming
    // transaction reads are attached again, as it reads them.
    std::vector<std::string> schemas;
    for (const auto& [schema, e] : attached_) {
        if (!e.sameAsMain) schemas.push_back(schema);
    }
    for (const std::string& schema : schemas) TryDetach(schema);
}

void AfterCallerFileCheckForTesting(std::function<void(const std::string& path)> changed) {
    AfterCheck() = std::move(changed);
}

}  // namespace ado
