#include "platform/ado/connection.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/ado/internal/pending_reads.h"
#include "platform/ado/internal/sql_functions.h"
#include "platform/ado/internal/statement_cache.h"
#include "platform/ado/jet_sql.h"
#include "platform/ado/period_indexes.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/quoted_text.h"
#include "platform/ado/statement.h"
#include "platform/ado/table_editor.h"
#include "platform/ado/workgroup.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"
#include "platform/jet/file_kind.h"
#include "platform/jet/jet_copy.h"
#include "platform/jet/read_only_guard.h"

namespace ado {

namespace {

using automation::RaiseError;
namespace aerr = automation::errors;

// Waits for another connection's lock in steps of a millisecond, up to the timeout (in
// milliseconds, the handler's argument). SQLite's own wait sleeps up to 100 ms at a time
// and so misses the short pauses a long run leaves between its units of work; a user's
// save waiting behind such a run would wait for its end. The wait of one statement runs
// on the connection's one thread, so the thread keeps its start.
int WaitForLock(void* timeoutMs, int count) {
    using WaitClock = std::chrono::steady_clock;
    thread_local WaitClock::time_point start;
    const auto now = WaitClock::now();
    if (count == 0) start = now;
    const auto timeout = std::chrono::milliseconds(reinterpret_cast<intptr_t>(timeoutMs));
    if (now - start >= timeout) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

// Typed translations kept per connection before the map starts again.
constexpr size_t kTypedTranslationLimit = 256;

std::string TrimBlanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

struct FileId {
    bool exists = false;
    bool regular = false;
    uint64_t device = 0, inode = 0;
};

FileId StatFile(const std::string& path) {
    FileId id;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.regular = S_ISREG(st.st_mode);
        id.device = static_cast<uint64_t>(st.st_dev);
        id.inode = static_cast<uint64_t>(st.st_ino);
    }
    return id;
}

// The first 100 bytes of an SQLite file: its header. Empty when the file is shorter or
// is no SQLite file.
std::string ReadSqliteHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string header(100, '\0');
    if (!in.read(header.data(), 100)) return {};
    static constexpr char kMagic[] = "SQLite format 3";
    if (header.compare(0, sizeof kMagic, std::string(kMagic, sizeof kMagic)) != 0) return {};
    return header;
}

uint32_t BigEndian32(const std::string& header, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(header[at + i]);
    return value;
}

// True when the file holds fewer bytes than the pages its header counts: a copy broken
// off. SQLite reads such a file until a statement reaches the missing pages, and then
// names its connection's main file, so it is refused where its own name is known. The
// count is read only when the header vouches for it (its change counter matches), and
// never while a journal or write-ahead log beside the file may hold the rest.
bool CutShort(const std::string& path, const std::string& header) {
    const uint32_t pages = BigEndian32(header, 28);
    if (pages == 0 || BigEndian32(header, 92) != BigEndian32(header, 24)) return false;
    if (header[18] == 2 || header[19] == 2) return false;
    if (StatFile(path + "-journal").exists || StatFile(path + "-wal").exists) return false;
    const uint32_t pageSize =
        (static_cast<unsigned char>(header[16]) << 8) | static_cast<unsigned char>(header[17]);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return static_cast<uint64_t>(st.st_size) <
           static_cast<uint64_t>(pages) * (pageSize == 1 ? 65536u : pageSize);
}

// Checks that `path` names an existing, whole SQLite file; answers whether it is in WAL
// mode.
bool CheckDatabaseFile(const std::string& path) {
    FileId id = StatFile(path);
    if (path.empty() || !id.exists || !id.regular)
        RaiseError(aerr::kProviderError, FileNotFoundText(path));
    std::string header = ReadSqliteHeader(path);
    if (header.empty() || CutShort(path, header))
        RaiseError(aerr::kProviderError, NotADatabaseText(path));
    return header[18] == 2 && header[19] == 2;
}

// A path as sqlite3_open_v2 takes it with URI names enabled: a plain path must not look
// like a URI.
std::string PlainPathForOpen(const std::string& path) {
    if (path.rfind("file:", 0) == 0) return "./" + path;
    return path;
}

// A "file:" URI that opens an existing file read-write (or read only) and never creates one.
std::string FileUri(const std::string& path, std::string_view mode = "rw") {
    std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
    std::string out = "file:";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : absolute) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out + "?mode=" + std::string(mode);
}

bool ValidSchemaName(std::string_view name) {
    if (name.size() != 17 || name[0] != 'x') return false;
    return std::all_of(name.begin() + 1, name.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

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

ConnectionStringParts ParseConnectionString(std::string_view s) {
    ConnectionStringParts parts;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ';' || std::isspace(static_cast<unsigned char>(s[i])))) ++i;
        if (i >= s.size()) break;
        size_t eq = s.find('=', i);
        if (eq == std::string_view::npos) break;  // a key without value ends the string
        std::string key = automation::UCase(TrimBlanks(s.substr(i, eq - i)));
        i = eq + 1;
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::string value;
        if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
            ReadQuotedText(s, i, value);              // an unclosed text runs to the end
            while (i < s.size() && s[i] != ';') ++i;  // blanks after the closing quote
        } else {
            size_t end = s.find(';', i);
            if (end == std::string_view::npos) end = s.size();
            value = TrimBlanks(s.substr(i, end - i));
            i = end;
        }
        if (key == "PROVIDER") {
            parts.provider = value;
        } else if (key == "DATA SOURCE") {
            parts.dataSource = value;
        } else if (key == "USER ID" || key == "UID") {
            parts.userId = value;
        } else if (key == "PASSWORD" || key == "PWD") {
            parts.password = value;
            parts.hasPassword = true;
        } else if (key == "JET OLEDB:SYSTEM DATABASE") {
            parts.workgroupFile = value;
        }
    }
    return parts;
}

std::string QuoteConnectionStringValue(std::string_view value) {
    bool needs = value.find_first_of(";\"'") != std::string_view::npos ||
                 (!value.empty() && (std::isspace(static_cast<unsigned char>(value.front())) ||
                                     std::isspace(static_cast<unsigned char>(value.back()))));
    if (!needs) return std::string(value);
    return QuoteText(value, '"');
}

Connection::Connection() = default;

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
    if (jet::IsJet(jet::DetectFileKind(path)) && StatFile(path).regular) {
        // Jet's accounts cannot be checked without Jet: the workgroup file must exist.
        std::error_code ec;
        if (!options.workgroupFile.empty() &&
            !std::filesystem::is_regular_file(options.workgroupFile, ec))
            RaiseError(aerr::kProviderError, std::string(texts::kWorkgroupMissing));
        jetCopy = jet::JetCopy::Create(path, {JetTablesOf(path), {}});
    } else {
        wal = CheckDatabaseFile(path);
        if (!options.workgroupFile.empty()) {
            Workgroup::Verify(options.workgroupFile, options.userId, options.password);
        }
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(PlainPathForOpen(jetCopy ? jetCopy->Path() : path).c_str(), &db,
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
    if (options.busyTimeoutMs > 0)
        sqlite3_busy_handler(db, WaitForLock,
                             reinterpret_cast<void*>(intptr_t{options.busyTimeoutMs}));
    try {
        // Reading the schema makes a damaged or foreign file fail here, at the open.
        QueryText(db, "PRAGMA schema_version");
    } catch (const automation::AutomationError&) {
        RaiseError(aerr::kProviderError, NotADatabaseText(path));
    }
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
    FileId id = StatFile(dataSourceName_);
    mainDevice_ = id.device;
    mainInode_ = id.inode;
    db_ = db;
    db = nullptr;
    level_ = 0;
    attached_.clear();
    statements_ = std::make_shared<StatementCache>();
    typed_.clear();
    typedSchemaVersion_ = -1;
    connectionString_ = connectionString;
    jetMain_ = jetCopy != nullptr;
    readsStepwise_ = options.applicationDatabase && !jetCopy;
    if (jetCopy) {
        jetCopies_[std::filesystem::absolute(path).lexically_normal().string()] = jetCopy;
        ProtectJetCopy("main", path);
    }
}

namespace {

std::string JetKey(const std::string& path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

}  // namespace

std::vector<std::string> Connection::JetTablesOf(const std::string& path) const {
    auto it = jetTables_.find(JetKey(path));
    return it == jetTables_.end() ? std::vector<std::string>{} : it->second;
}

void Connection::JetTables(const std::string& jetPath, std::vector<std::string> tables) {
    const std::string key = JetKey(jetPath);
    auto copy = jetCopies_.find(key);
    if (copy != jetCopies_.end() && copy->second->Tables() != tables) {
        // The copy with other tables goes: outside a transaction with its attachment.
        bool attached = false;
        for (auto it = attached_.begin(); it != attached_.end();) {
            const std::string schema = it->first;
            const bool same = !it->second.sameAsMain && JetKey(it->second.path) == key;
            ++it;
            if (same && (level_ > 0 || !TryDetach(schema))) attached = true;
        }
        if (!attached && !(jetMain_ && JetKey(dataSourceName_) == key)) jetCopies_.erase(copy);
    }
    if (tables.empty()) {
        jetTables_.erase(key);
    } else {
        jetTables_[key] = std::move(tables);
    }
}

std::shared_ptr<jet::JetCopy> Connection::JetCopyOf(const std::string& path) {
    if (!StatFile(path).regular || !jet::IsJet(jet::DetectFileKind(path))) return nullptr;
    const std::string key = JetKey(path);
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

void Connection::ProtectJetCopy(const std::string& schema, const std::string& jetPath) {
    if (!readOnly_) readOnly_ = std::make_unique<jet::ReadOnlyGuard>(db_);
    readOnly_->Protect(schema, jetPath);
}

void Connection::Close() {
    if (!db_) RaiseAdoError(errors::kObjectClosed);
    CloseNoThrow();
}

void Connection::CloseNoThrow() noexcept {
    if (!db_) return;
    // Recordsets reading row by row keep what they have not read yet.
    StorePendingReads(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    readOnly_.reset();
    // Statements still out (a recordset's being read) finalize themselves; the handle
    // goes with the last of them.
    ClearCaches();
    statements_.reset();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    level_ = 0;
    attached_.clear();
    jetCopies_.clear();  // removes the copies of Jet files
    jetMain_ = false;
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
    int64_t before = sqlite3_total_changes64(db_);
    while (st.Step()) {
    }
    SyncTransactionState();
    if (translation->returnsRows || sqlite3_total_changes64(db_) == before) return 0;
    return static_cast<int32_t>(sqlite3_changes64(db_));
}

namespace {

// The declared types of the columns of a connection's files (main and attached).
class SchemaColumnTypes : public jet_sql::ColumnTypeSource {
  public:
    using SchemaResolver = std::function<std::string(std::string_view)>;
    SchemaColumnTypes(sqlite3* db, SchemaResolver resolveSchema)
        : db_(db), resolveSchema_(std::move(resolveSchema)) {}
    std::optional<JetType> ColumnType(std::string_view schema, std::string_view table,
                                      std::string_view column) const override {
        const std::string db = resolveSchema_(schema);
        const std::string tableName(table), columnName(column);
        const char* declared = nullptr;
        if (sqlite3_table_column_metadata(db_, db.c_str(), tableName.c_str(), columnName.c_str(),
                                          &declared, nullptr, nullptr, nullptr,
                                          nullptr) != SQLITE_OK)
            return std::nullopt;
        return declared ? JetTypeFromDeclared(declared) : JetType::Unknown;
    }

  private:
    sqlite3* db_;
    SchemaResolver resolveSchema_;
};

}  // namespace

std::shared_ptr<const jet_sql::Translation> Connection::Translate(std::string_view jetSql) {
    RequireOpen();
    std::shared_ptr<const jet_sql::Translation> untyped = jet_sql::Translate(jetSql);
    if (!untyped->tree) return untyped;
    CheckSchemaVersion();
    // The types of outside files are read afresh: those files change hands.
    const bool keep = untyped->attachments.empty() && typedSchemaVersion_ >= 0;
    if (keep) {
        auto it = typed_.find(jetSql);
        if (it != typed_.end()) return it->second;
    }
    AttachAll(untyped->attachments);
    std::shared_ptr<const jet_sql::Translation> typed = jet_sql::Translate(
        jetSql,
        SchemaColumnTypes(db_, [this](std::string_view schema) { return ResolveSchema(schema); }));
    if (keep) {
        // Statements with values written into them make new texts all the time.
        if (typed_.size() >= kTypedTranslationLimit) typed_.clear();
        typed_.emplace(std::string(jetSql), typed);
    }
    return typed;
}

void Connection::PinSchema() noexcept {
    // The first statement under the pin reads the version (and so fixes the state read).
    if (schemaPins_++ == 0) pinnedVersionRead_ = false;
}

void Connection::UnpinSchema() noexcept {
    if (schemaPins_ > 0 && --schemaPins_ == 0) pinnedVersionRead_ = false;
}

void Connection::CheckSchemaVersion() {
    if (schemaPins_ > 0 && pinnedVersionRead_ && typedSchemaVersion_ >= 0) return;
    pinnedVersionRead_ = schemaPins_ > 0;
    int64_t version = -1;
    {
        // Any change of the schema, by this connection or another, changes the version.
        Statement st(db_, "PRAGMA main.schema_version", statements_);
        try {
            if (st.Step()) version = sqlite3_column_int64(st.Handle(), 0);
        } catch (const automation::AutomationError&) {
            version = -1;  // unknown: nothing is kept
        }
    }
    if (version != typedSchemaVersion_ || version < 0) {
        // The column types the translation reads come from the schema the connection
        // holds in memory, which a change by another connection leaves as it was until a
        // statement reads the file's schema again.
        sqlite3_exec(db_, "SELECT 1 FROM main.sqlite_master LIMIT 0", nullptr, nullptr, nullptr);
        ClearCaches();
        typedSchemaVersion_ = version;
    }
}

void Connection::ClearCaches() {
    if (statements_) statements_->Clear();
    typed_.clear();
    typedSchemaVersion_ = -1;
}

int32_t Connection::ExecuteNative(std::string_view sql,
                                  const std::vector<automation::Variant>& params) {
    Statement st = PrepareNative(sql);
    st.BindAll(params);
    int64_t before = sqlite3_total_changes64(db_);
    while (st.Step()) {
    }
    SyncTransactionState();
    if (sqlite3_total_changes64(db_) == before) return 0;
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
        auto it = attached_.find(a.schema);
        if (it != attached_.end() && it->second.sameAsMain)
            text = ReplaceIdentifier(text, a.schema, "main");
    }
    return Statement(db_, text, statements_);
}

void Connection::EnsureAttached(const std::vector<jet_sql::Attachment>& attachments) {
    RequireOpen();
    AttachAll(attachments);
}

std::string Connection::ResolveSchema(std::string_view schema) const {
    auto it = attached_.find(std::string(schema));
    if (it != attached_.end() && it->second.sameAsMain) return "main";
    return std::string(schema);
}

void Connection::AttachAll(const std::vector<jet_sql::Attachment>& attachments) {
    SyncTransactionState();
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
            FileId id = StatFile(a.path);
            bool same = id.exists && id.device == it->second.device && id.inode == it->second.inode;
            if (same || level_ > 0) {
                // Inside a transaction a file that changed under us keeps being read as
                // it was attached: SQLite cannot detach it before the transaction ends.
                it->second.lastUse = ++useCounter_;
                continue;
            }
            // The file was replaced or removed since it was attached: attach it afresh.
            TryDetach(a.schema);
        }
        Attach(a, attachments);
    }
}

void Connection::Attach(const jet_sql::Attachment& a,
                        const std::vector<jet_sql::Attachment>& needed) {
    std::shared_ptr<jet::JetCopy> jetCopy = JetCopyOf(a.path);
    if (!jetCopy) CheckDatabaseFile(a.path);
    FileId id = StatFile(a.path);
    Attached entry{a.path, id.device, id.inode, ++useCounter_, false};
    if (id.device == mainDevice_ && id.inode == mainInode_) {
        entry.sameAsMain = true;  // the main file itself: read it as "main"
        attached_[a.schema] = entry;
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
        QueryText(db_, "SELECT count(*) FROM " + a.schema + ".sqlite_master");
    } catch (const automation::AutomationError&) {
        sqlite3_exec(db_, ("DETACH DATABASE " + a.schema).c_str(), nullptr, nullptr, nullptr);
        RaiseError(aerr::kProviderError, NotADatabaseText(a.path));
    }
    attached_[a.schema] = entry;
    if (jetCopy) ProtectJetCopy(a.schema, a.path);
    // What a schema name reads, and which writes the guard refuses, changed.
    ClearCaches();
}

bool Connection::TryDetach(const std::string& schema) {
    auto it = attached_.find(schema);
    if (it == attached_.end()) return true;
    if (!it->second.sameAsMain) {
        StorePendingReads(db_);
        std::string sql = "DETACH DATABASE " + schema;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        ClearCaches();
    }
    if (readOnly_) readOnly_->Release(schema);
    attached_.erase(it);
    return true;
}

void Connection::RaiseTooManyAttached(int limit,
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

void Connection::DetachIdle() {
    // BEGIN IMMEDIATE would take a write lock on every attached file, and a file read
    // in a transaction cannot be detached before it ends: only the files the coming
    // transaction reads are attached again, as it reads them.
    std::vector<std::string> schemas;
    for (const auto& [schema, e] : attached_) {
        if (!e.sameAsMain) schemas.push_back(schema);
    }
    for (const std::string& schema : schemas) TryDetach(schema);
}

void Connection::SyncTransactionState() {
    // The engine ends a transaction by itself after some failures (and a trigger's
    // RAISE(ROLLBACK)); the level follows.
    if (db_ && level_ > 0 && sqlite3_get_autocommit(db_)) level_ = 0;
}

void Connection::BeginTrans() {
    RequireOpen();
    StorePendingReads(db_);
    SyncTransactionState();
    if (level_ == 0) {
        DetachIdle();
        // A read-only copy of a Jet file takes no write lock.
        Exec(db_, jetMain_ ? "BEGIN" : "BEGIN IMMEDIATE");
    } else {
        Exec(db_, "SAVEPOINT tarvelin_" + std::to_string(level_ + 1));
    }
    ++level_;
}

void Connection::CommitTrans() {
    RequireOpen();
    StorePendingReads(db_);
    SyncTransactionState();
    if (level_ == 0) RaiseError(aerr::kProviderError, std::string(texts::kNoTransaction));
    if (level_ == 1) {
        Exec(db_, "COMMIT");
    } else {
        Exec(db_, "RELEASE tarvelin_" + std::to_string(level_));
    }
    --level_;
}

void Connection::RollbackTrans() {
    RequireOpen();
    StorePendingReads(db_);
    SyncTransactionState();
    if (level_ == 0) RaiseError(aerr::kProviderError, std::string(texts::kNoTransaction));
    if (level_ == 1) {
        Exec(db_, "ROLLBACK");
    } else {
        std::string name = "tarvelin_" + std::to_string(level_);
        Exec(db_, "ROLLBACK TO " + name);
        Exec(db_, "RELEASE " + name);
    }
    --level_;
}

int32_t Connection::TransactionLevel() const {
    return level_;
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
