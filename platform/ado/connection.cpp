#include "platform/ado/connection.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/ado/internal/counter_writes.h"
#include "platform/ado/internal/database_file.h"
#include "platform/ado/internal/key_counters.h"
#include "platform/ado/internal/level_guard.h"
#include "platform/ado/internal/lock_wait.h"
#include "platform/ado/internal/outside_files.h"
#include "platform/ado/internal/pending_reads.h"
#include "platform/ado/internal/rollback_undo.h"
#include "platform/ado/internal/sql_functions.h"
#include "platform/ado/internal/statement_cache.h"
#include "platform/ado/internal/statement_effects.h"
#include "platform/ado/internal/transaction_watch.h"
#include "platform/ado/internal/translation_cache.h"
#include "platform/ado/jet_sql.h"
#include "platform/ado/period_indexes.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/statement.h"
#include "platform/ado/table_editor.h"
#include "platform/ado/workgroup.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"
#include "platform/jet/file_kind.h"
#include "platform/jet/jet_copy.h"

namespace ado {

namespace {

using automation::RaiseError;
namespace aerr = automation::errors;

bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Replaces the identifier `name` (whole words, outside string literals) by `with`.
std::string ReplaceIdentifier(const std::string& sql, std::string_view name,
                              std::string_view with) {
    std::string out;
    out.reserve(sql.size());
    bool inString = false;
    for (size_t i = 0; i < sql.size();) {
        char c = sql[i];
        if (c == '\'') {
            inString = !inString;
            out += c;
            ++i;
            continue;
        }
        if (!inString && sql.compare(i, name.size(), name) == 0 &&
            (i == 0 || !IsIdentifierChar(sql[i - 1])) &&
            (i + name.size() >= sql.size() || !IsIdentifierChar(sql[i + name.size()]))) {
            out += with;
            i += name.size();
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

std::string FirstWord(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    size_t j = i;
    while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
    return automation::UCase(s.substr(i, j - i));
}

// Runs SQL that takes no parameters; raises the mapped error.
void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK) RaiseSqliteError(db, rc, sql);
}

std::string QueryText(sqlite3* db, const std::string& sql) {
    Statement st(db, sql);
    if (!st.Step()) return {};
    const unsigned char* text = sqlite3_column_text(st.Handle(), 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

Connection::Connection()
    : files_(std::make_unique<OutsideFiles>([this] { ClearCaches(); })),
      translations_(std::make_unique<TranslationCache>()),
      undo_(std::make_unique<RollbackUndo>()),
      // Kept statements on a caller's guarded main file would be compiled again unchecked.
      keys_(std::make_unique<KeyCounters>([this] { return !files_->Guards("main"); })),
      guard_(std::make_unique<LevelGuard>(level_)),
      counters_(std::make_unique<CounterWrites>(*keys_, *guard_, level_)) {}

Connection::~Connection() {
    CloseNoThrow();
}

void Connection::Open(const std::string& connectionString, const std::string& userId,
                      const std::string& password) {
    if (db_) RaiseAdoError(errors::kObjectOpen);
    ConnectionStringParts parts = ParseConnectionString(connectionString);
    ConnectionOptions options;
    options.dataSource = parts.dataSource;
    options.workgroupFile = parts.workgroupFile;
    options.userId = userId.empty() ? parts.userId : userId;
    options.password = password.empty() ? parts.password : password;
    // The system builds the same strings for the application database and for outside
    // files; a file already in WAL mode is the application database.
    options.applicationDatabase =
        !options.dataSource.empty() && StatFile(options.dataSource).regular && [&] {
            std::string header = ReadSqliteHeader(options.dataSource);
            return !header.empty() && header[18] == 2;
        }();
    std::string rebuilt;
    if (!parts.provider.empty())
        rebuilt += "Provider=" + QuoteConnectionStringValue(parts.provider) + ";";
    rebuilt += "Data Source=" + QuoteConnectionStringValue(options.dataSource) + ";";
    if (!options.userId.empty())
        rebuilt += "User ID=" + QuoteConnectionStringValue(options.userId) + ";";
    if (!options.workgroupFile.empty())
        rebuilt +=
            "Jet OLEDB:System database=" + QuoteConnectionStringValue(options.workgroupFile) + ";";
    OpenChecked(options, rebuilt);
}

void Connection::Open(const ConnectionOptions& options) {
    if (db_) RaiseAdoError(errors::kObjectOpen);
    std::string rebuilt = "Data Source=" + QuoteConnectionStringValue(options.dataSource) + ";";
    if (!options.userId.empty())
        rebuilt += "User ID=" + QuoteConnectionStringValue(options.userId) + ";";
    if (!options.workgroupFile.empty())
        rebuilt +=
            "Jet OLEDB:System database=" + QuoteConnectionStringValue(options.workgroupFile) + ";";
    OpenChecked(options, rebuilt);
}

void Connection::OpenChecked(const ConnectionOptions& options,
                             const std::string& connectionString) {
    const std::string& path = options.dataSource;
    std::shared_ptr<jet::JetCopy> jetCopy;
    bool wal = false;
    if (jet::IsJet(FileKindOf(path))) {
        // Jet's accounts cannot be checked without Jet: the workgroup file must exist.
        std::error_code ec;
        if (!options.workgroupFile.empty() &&
            !std::filesystem::is_regular_file(options.workgroupFile, ec))
            RaiseError(aerr::kProviderError, std::string(texts::kWorkgroupMissing));
        jetCopy = jet::JetCopy::Create(path, {files_->JetTablesOf(path), {}});
    } else {
        wal = CheckDatabaseFile(path);
        if (!options.workgroupFile.empty()) {
            Workgroup::Verify(options.workgroupFile, options.userId, options.password);
        }
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(PlainOpenPath(jetCopy ? jetCopy->Path() : path).c_str(), &db,
                             (jetCopy ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                                 SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        std::string description =
            rc == SQLITE_CANTOPEN ? FileNotFoundText(path) : SqliteDescription(db, rc);
        sqlite3_close_v2(db);
        RaiseError(aerr::kProviderError, description);
    }
    struct Guard {
        sqlite3*& db;
        ~Guard() {
            if (db) sqlite3_close_v2(db);
        }
    } guard{db};
    sqlite3_extended_result_codes(db, 1);
    WaitForLocks(db, options.busyTimeoutMs);
    try {
        // Reading the schema makes a damaged or foreign file fail here, at the open.
        QueryText(db, "PRAGMA schema_version");
    } catch (const automation::AutomationError&) {
        RaiseError(aerr::kProviderError, NotADatabaseText(path));
    }
    files_->RefuseCode(db, path, "main");
    Exec(db, "PRAGMA foreign_keys=ON");
    // Deleted and overwritten content (an older form of a password, a removed personal
    // code) is zeroed, not left in free pages; outside files attached later inherit it.
    if (!jetCopy) Exec(db, "PRAGMA secure_delete=ON");
    if (options.applicationDatabase) {
        if (!wal) QueryText(db, "PRAGMA journal_mode=WAL");
        Exec(db, "PRAGMA synchronous=FULL");
    } else if (wal) {
        // Back to one file; another connection that holds the file keeps it in WAL.
        try {
            QueryText(db, "PRAGMA journal_mode=DELETE");
        } catch (const automation::AutomationError&) {
        }
    }
    jet_sql::RegisterFunctions(db);
    if (options.applicationDatabase && !jetCopy) AddPeriodIndexes(db);
    if (mode_ == adModeRead) Exec(db, "PRAGMA query_only=ON");
    const char* name = sqlite3_db_filename(db, "main");
    dataSourceName_ = name && *name && !jetCopy ? name : std::filesystem::absolute(path).string();
    db_ = db;
    db = nullptr;
    level_ = 0;
    counters_->Opened(db_, options.busyTimeoutMs, options.applicationDatabase && !jetCopy);
    WatchHandle(db_, this, &Connection::OnTransactionMayHaveEnded, &Connection::OnWrite, &level_);
    keys_->Watch(db_);
    statements_ = std::make_shared<StatementCache>();
    translations_->Clear();
    connectionString_ = connectionString;
    readsStepwise_ = options.applicationDatabase && !jetCopy;
    // Installed once, before any statement: installing it expires those prepared before.
    sqlite3_set_authorizer(db_, &Connection::Authorize, this);
    files_->Opened(db_, path, StatFile(dataSourceName_), std::move(jetCopy));
}

void Connection::JetTables(const std::string& jetPath, std::vector<std::string> tables) {
    files_->JetTables(jetPath, std::move(tables), level_ > 0);
}

void Connection::GuardCallerFile(const std::string& path) {
    files_->GuardCallerFile(path);
}

void Connection::Close() {
    if (!db_) RaiseAdoError(errors::kObjectClosed);
    // Refused from inside a read's own step, before anything closes.
    StorePendingReads(db_);
    CloseNoThrow();
}

void Connection::CloseNoThrow() noexcept {
    if (!db_) return;
    // Recordsets reading row by row keep what they have not read yet (none is inside its own
    // step here: Close refused that, and a recordset keeps its connection alive).
    try {
        StorePendingReads(db_);
    } catch (const automation::AutomationError&) {
    }
    if (level_ > 0 && !IsEnded(db_)) {
        try {
            RollbackOutermost();
        } catch (const automation::AutomationError&) {
            // Rolled back below, as the handle closes.
        }
    }
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (level_ > 0) keys_->RolledBack();
    // The last chance for the counters: one attempt, then they go with the connection.
    counters_->TryWriteAlone();
    keys_->Unwatch();
    counters_->Closed();
    UnwatchHandle(db_);
    sqlite3_set_authorizer(db_, nullptr, nullptr);
    files_->Closing();
    // Statements still out (a recordset's being read) finalize themselves; the handle
    // goes with the last of them.
    ClearCaches();
    statements_.reset();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    level_ = 0;
    files_->Closed();
    // What was done inside a transaction the close rolled back is undone.
    LevelsRolledBack(1);
}

ObjectStateEnum Connection::State() const {
    return db_ ? adStateOpen : adStateClosed;
}

int32_t Connection::CursorLocation() const {
    return cursorLocation_;
}

void Connection::CursorLocation(int32_t value) {
    if (value != adUseServer && value != adUseClient) RaiseAdoError(errors::kInvalidArgument);
    cursorLocation_ = value;
}

int32_t Connection::Mode() const {
    return mode_;
}

void Connection::Mode(int32_t value) {
    if (value != adModeUnknown && value != adModeRead && value != adModeReadWrite)
        RaiseAdoError(errors::kInvalidArgument);
    if (db_) RaiseAdoError(errors::kObjectOpen);
    mode_ = value;
}

void Connection::RegisterFunction(const std::string& name, int32_t arguments,
                                  ScalarFunction function) {
    RequireOpen();
    jet_sql::RegisterScalarFunction(db_, name, arguments, std::move(function));
}

void Connection::RequireOpen() const {
    if (!db_) RaiseAdoError(errors::kObjectClosed);
}

int32_t Connection::Execute(std::string_view jetSql) {
    return Execute(jetSql, {});
}

int32_t Connection::Execute(std::string_view jetSql,
                            const std::vector<automation::Variant>& params) {
    RequireOpen();
    if (FirstWord(jetSql) == "ALTER" && params.empty()) {
        StorePendingReads(db_);
        if (TableEditor(*this).ExecuteAlterTable(jetSql)) return 0;
    }
    std::shared_ptr<const jet_sql::Translation> translation = Translate(jetSql);
    Statement st = PrepareTranslated(*translation, translation->sql, params);
    const int64_t mark = ChangesMark();
    while (st.Step()) {
    }
    SyncTransactionState();
    if (translation->returnsRows || ChangesMark() == mark) return 0;
    return static_cast<int32_t>(sqlite3_changes64(db_));
}

std::shared_ptr<const jet_sql::Translation> Connection::Translate(std::string_view jetSql) {
    RequireOpen();
    std::shared_ptr<const jet_sql::Translation> untyped = jet_sql::Translate(jetSql);
    if (!untyped->tree) return untyped;
    translations_->CheckSchemaVersion(db_, statements_);
    // The types of outside files are read afresh: those files change hands.
    const bool keep = untyped->attachments.empty() && translations_->Current();
    if (keep) {
        if (auto kept = translations_->Find(jetSql)) return kept;
    }
    AttachAll(untyped->attachments);
    std::shared_ptr<const jet_sql::Translation> typed =
        jet_sql::Translate(jetSql, SchemaColumnTypes(db_, [this](std::string_view schema) {
                               return files_->ResolveSchema(schema);
                           }));
    if (keep) translations_->Keep(jetSql, typed);
    return typed;
}

void Connection::PinSchema() noexcept {
    translations_->Pin();
}

void Connection::UnpinSchema() noexcept {
    translations_->Unpin();
}

void Connection::ClearCaches() {
    if (statements_) statements_->Clear();
    keys_->ClearStatements();
    translations_->Clear();
}

int32_t Connection::ExecuteNative(std::string_view sql,
                                  const std::vector<automation::Variant>& params) {
    Statement st = PrepareNative(sql);
    st.BindAll(params);
    const int64_t mark = ChangesMark();
    while (st.Step()) {
    }
    SyncTransactionState();
    if (ChangesMark() == mark) return 0;
    return static_cast<int32_t>(sqlite3_changes64(db_));
}

Statement Connection::PrepareNative(std::string_view sql) {
    RequireOpen();
    // Only the statements that read and write rows are kept; others run once.
    const std::string verb = FirstWord(sql);
    const bool keep = verb == "SELECT" || verb == "INSERT" || verb == "UPDATE" || verb == "DELETE";
    return keep ? Statement(db_, sql, statements_) : Statement(db_, sql);
}

int64_t Connection::LastInsertedKey() const {
    RequireOpen();
    return sqlite3_last_insert_rowid(db_);
}

Statement Connection::Prepare(std::string_view jetSql) {
    std::shared_ptr<const jet_sql::Translation> translation = Translate(jetSql);
    return PrepareUnbound(*translation, translation->sql);
}

Statement Connection::PrepareTranslated(const jet_sql::Translation& translation,
                                        const std::string& sql,
                                        const std::vector<automation::Variant>& params) {
    Statement st = PrepareUnbound(translation, sql);
    st.BindAll(params);
    return st;
}

Statement Connection::PrepareUnbound(const jet_sql::Translation& translation,
                                     const std::string& sql) {
    RequireOpen();
    AttachAll(translation.attachments);
    std::string text = sql;
    for (const jet_sql::Attachment& a : translation.attachments) {
        if (files_->ReadsMain(a.schema)) text = ReplaceIdentifier(text, a.schema, "main");
    }
    return Statement(db_, text, statements_);
}

void Connection::EnsureAttached(const std::vector<jet_sql::Attachment>& attachments) {
    RequireOpen();
    AttachAll(attachments);
}

std::string Connection::ResolveSchema(std::string_view schema) const {
    return files_->ResolveSchema(schema);
}

void Connection::AttachAll(const std::vector<jet_sql::Attachment>& attachments) {
    SyncTransactionState();
    files_->AttachAll(attachments, level_ > 0);
}

void Connection::OnTransactionMayHaveEnded(void* connection) noexcept {
    static_cast<Connection*>(connection)->SyncTransactionState();
}

int Connection::Authorize(void* self, int action, const char* a, const char* b, const char* schema,
                          const char* inner) {
    auto* connection = static_cast<Connection*>(self);
    // What the statement being compiled does is recorded (internal/statement_effects.h); a
    // statement compiled again inside its step may wait for the counters of a file.
    StepScope* recompiled = NoteEffects(connection->db_, action, a, schema);
    if (recompiled && connection->counters_->RefusesRecompiledWrite(*recompiled, schema))
        return SQLITE_DENY;
    const int rc = connection->guard_->Authorize(action, a);
    if (rc != SQLITE_OK) return rc;
    return connection->files_->Authorize(action, a, b, schema, inner);
}

void Connection::ExecOwn(const std::string& sql) {
    guard_->ExecOwn(db_, sql);
}

int64_t Connection::ChangesMark() const {
    // The counters' own writes are no change of the caller's statement.
    return sqlite3_total_changes64(db_) - keys_->ChangesMade();
}

void Connection::SyncTransactionState() noexcept {
    // The engine ends a transaction by itself after some failures (and a trigger's
    // RAISE(ROLLBACK)). Its levels stay, ended, for the caller to roll back: a write now
    // would run outside any transaction, and a later commit would report as kept what the
    // engine threw away.
    if (!db_ || level_ == 0 || !sqlite3_get_autocommit(db_) || IsEnded(db_)) return;
    MarkEnded(db_, true);
    LevelsRolledBack(1);
    // The lock went with the transaction: the counters are written in a transaction of
    // their own, once now and else before the next write.
    keys_->RolledBack();
    counters_->TryWriteAlone();
}

void Connection::RaiseIfEnded() const {
    if (IsEnded(db_)) RaiseError(aerr::kProviderError, std::string(texts::kTransactionEnded));
}

void Connection::LevelsRolledBack(int32_t level) noexcept {
    undo_->RolledBack(level);
}

bool Connection::UndoOnRollback(const std::weak_ptr<const void>& owner,
                                const std::function<std::function<void()>()>& make) {
    SyncTransactionState();
    RaiseIfEnded();
    return undo_->Add(level_, owner, make);
}

void Connection::BeginTrans() {
    RequireOpen();
    StorePendingReads(db_);
    SyncTransactionState();
    RaiseIfEnded();
    if (level_ == 0) {
        files_->DetachIdle();
        // A read-only copy of a Jet file takes no write lock.
        ExecOwn(files_->MainIsJetCopy() ? "BEGIN" : "BEGIN IMMEDIATE");
        // Counters a rollback left unwritten go in before the transaction's first write into
        // their files.
        keys_->Start();
    } else {
        ExecOwn("SAVEPOINT tarvelin_" + std::to_string(level_ + 1));
    }
    ++level_;
}

void Connection::CommitTrans() {
    RequireOpen();
    StorePendingReads(db_);
    SyncTransactionState();
    if (level_ == 0) RaiseError(aerr::kProviderError, std::string(texts::kNoTransaction));
    RaiseIfEnded();
    try {
        ExecOwn(level_ == 1 ? std::string("COMMIT") : "RELEASE tarvelin_" + std::to_string(level_));
    } catch (const automation::AutomationError&) {
        // A commit that fails may have ended the transaction (an I/O error, a full disk).
        SyncTransactionState();
        throw;
    }
    undo_->Committed(level_);
    if (--level_ == 0) keys_->Committed();
}

void Connection::RollbackTrans() {
    RequireOpen();
    StorePendingReads(db_);
    SyncTransactionState();
    if (level_ == 0) RaiseError(aerr::kProviderError, std::string(texts::kNoTransaction));
    if (IsEnded(db_)) {
        // Nothing is left to roll back: the engine did, and what was done in it is undone.
        if (--level_ == 0) {
            MarkEnded(db_, false);
            // The counters the notice could not write: one more attempt, now that the
            // connection may write again.
            counters_->TryWriteAlone();
        }
        return;
    }
    if (level_ == 1) {
        RollbackOutermost();
        --level_;
        LevelsRolledBack(1);
        // Its lock is gone: the counters are written in a transaction of their own, at once
        // or before the next write.
        counters_->TryWriteAlone();
        return;
    }
    std::string name = "tarvelin_" + std::to_string(level_);
    ExecOwn("ROLLBACK TO " + name);
    keys_->SavepointRolledBack();
    try {
        keys_->WriteDueOfTransaction();
    } catch (const automation::AutomationError&) {
        // The rollback happens all the same; the counters stay due for the next write.
    }
    // A write that failed may have ended the whole transaction (SyncTransactionState).
    if (!sqlite3_get_autocommit(db_)) ExecOwn("RELEASE " + name);
    --level_;
    LevelsRolledBack(level_ + 1);
    SyncTransactionState();
}

void Connection::RollbackOutermost() {
    // A plain rollback: the transaction's changes are dropped, never copied aside first.
    if (!sqlite3_get_autocommit(db_)) ExecOwn("ROLLBACK");
    keys_->RolledBack();
}

void Connection::OnWrite(void* connection, const StatementEffects& effects) {
    static_cast<Connection*>(connection)->counters_->BeforeWrite(effects.writes);
}

int32_t Connection::TransactionLevel() const {
    return level_;
}

bool Connection::TransactionEnded() noexcept {
    SyncTransactionState();
    return db_ && IsEnded(db_);
}

std::string Connection::Property(std::string_view name) const {
    RequireOpen();
    if (automation::EqualsText(name, "Data Source Name") ||
        automation::EqualsText(name, "Data Source"))
        return dataSourceName_;
    RaiseAdoError(errors::kItemNotFound);
}

std::string Connection::ConnectionString() const {
    return connectionString_;
}

sqlite3* Connection::Handle() const {
    return db_;
}

bool Connection::ReadsStepwise() const {
    return db_ && readsStepwise_;
}

}  // namespace ado
