/*
 * Wraps one compiled SQLite statement: it compiles the SQL or takes a compiled handle from a
 * StatementCache, binds automation Variants, steps, and reads columns back as Variants shaped by
 * the column's declared Jet type. A handle taken from a cache goes back to it on release, together
 * with its SQL, the cache generation read when it was taken, its column data and its compile-time
 * effects. When the cache no longer exists, the handle is finalized instead. Step uses those
 * effects to choose between a plain step and a watched one, and it reports to the transaction
 * tracking after a rollback or a failure. FirstColumnTexts runs a whole query with these pieces.
 */
#include "platform/ado/statement.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/ado/internal/compile_scope.h"
#include "platform/ado/internal/pending_reads.h"
#include "platform/ado/internal/statement_cache.h"
#include "platform/ado/internal/statement_effects.h"
#include "platform/ado/internal/transaction_watch.h"
#include "platform/ado/provider_error.h"
#include "platform/automation/automation_error.h"

namespace ado {

namespace {

using automation::Variant;
using automation::VarType;

// True when `tail` holds only blanks, comments and semicolons.
bool EmptyTail(const char* tail) {
    // A null tail means the compiler consumed the whole text.
    if (!tail) return true;
    const char* p = tail;
    while (*p) {
        if (std::isspace(static_cast<unsigned char>(*p)) || *p == ';') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n') ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char* end = std::strstr(p + 2, "*/");
            if (!end) return true;  // an unterminated comment runs to the end
            p = end + 2;
        } else {
            // Any other character starts a second statement, which Prepare refuses.
            return false;
        }
    }
    return true;
}

// Integers that fit in 32 bits become Long. Larger ones become Double, so 3000000000 comes back as
// a double, and values past 2^53 lose precision.
Variant IntegerValue(int64_t v) {
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        return Variant(static_cast<int32_t>(v));
    return Variant(static_cast<double>(v));
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db), sql_(sql) {
    Prepare();
}

Statement::Statement(sqlite3* db, std::string_view sql,
                     const std::shared_ptr<StatementCache>& cache)
    : db_(db), sql_(sql) {
    if (cache) {
        cache_ = cache;
        // The generation is read at take time and handed back to the cache with the handle in
        // Release.
        generation_ = cache->Generation();
        // On a hit, Take also fills columns_ and effects_ with what was stored beside the handle;
        // a null result falls through to a fresh compile.
        stmt_ = cache->Take(sql_, columns_, effects_);
    }
    if (!stmt_) Prepare();
}

void Statement::Prepare() {
    const char* tail = nullptr;
    // A statement that reads a caller's file has that file's schema checked after its
    // compile (internal/compile_scope.h).
    int rc = PrepareStatement(db_, sql_, &stmt_, &tail, &effects_);
    if (rc != SQLITE_OK) {
        // The message is read before finalizing, so it describes the compile failure.
        std::string description = SqliteDescription(db_, rc, sql_);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        automation::RaiseError(automation::errors::kProviderError, description);
    }
    // SQLite returns success with a null statement when the text is empty or holds only comments.
    if (!stmt_) {
        automation::RaiseError(automation::errors::kProviderError,
                               "Command text was not set for the command object.");
    }
    // Only the first statement is compiled, so anything after it except blanks, comments and
    // semicolons is refused rather than silently skipped.
    if (!EmptyTail(tail)) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        automation::RaiseError(automation::errors::kProviderError,
                               "Characters found after end of SQL statement.");
    }
}

Statement::~Statement() {
    Release();
}

void Statement::Release() noexcept {
    if (!stmt_) return;
    // cache_ is weak, so a Statement that outlives its cache finalizes its own handle.
    std::shared_ptr<StatementCache> cache = cache_.lock();
    if (cache)
        cache->Give(std::move(sql_), stmt_, generation_, std::move(columns_), std::move(effects_));
    else
        sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    // These are cleared on both paths, so a released Statement holds nothing and a second Release
    // returns at once.
    columns_.reset();
    effects_.reset();
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_),
      stmt_(other.stmt_),
      sql_(std::move(other.sql_)),
      cache_(std::move(other.cache_)),
      generation_(other.generation_),
      columns_(std::move(other.columns_)),
      effects_(std::move(other.effects_)) {
    // The source keeps no handle, so its destructor releases nothing.
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // This object's own handle is returned or finalized before it takes the other's.
        Release();
        db_ = other.db_;
        stmt_ = other.stmt_;
        sql_ = std::move(other.sql_);
        cache_ = std::move(other.cache_);
        generation_ = other.generation_;
        columns_ = std::move(other.columns_);
        effects_ = std::move(other.effects_);
        other.stmt_ = nullptr;
    }
    return *this;
}

int32_t Statement::ParameterCount() const {
    return sqlite3_bind_parameter_count(stmt_);
}

void Statement::Bind(int32_t index, const Variant& value) {
    int rc = SQLITE_OK;
    switch (value.Type()) {
        case VarType::Empty:
        case VarType::Null:
            rc = sqlite3_bind_null(stmt_, index);
            break;
        case VarType::Boolean:
            // True binds as -1, the automation truth value, so it matches YESNO columns such as
            // the -1 stored in the sample rows.
            rc = sqlite3_bind_int(stmt_, index, std::get<bool>(value.Raw()) ? -1 : 0);
            break;
        case VarType::Integer:
            rc = sqlite3_bind_int(stmt_, index, std::get<int16_t>(value.Raw()));
            break;
        case VarType::Long:
            rc = sqlite3_bind_int(stmt_, index, std::get<int32_t>(value.Raw()));
            break;
        case VarType::Double:
            rc = sqlite3_bind_double(stmt_, index, std::get<double>(value.Raw()));
            break;
        case VarType::Currency:
            // Currency binds as its scaled integer, and TypedValue reads an integer back into
            // Currency unchanged.
            rc = sqlite3_bind_int64(stmt_, index,
                                    std::get<automation::Currency>(value.Raw()).scaled);
            break;
        case VarType::Date:
            rc =
                sqlite3_bind_double(stmt_, index, std::get<automation::OleDate>(value.Raw()).value);
            break;
        case VarType::String: {
            const std::string& s = std::get<std::string>(value.Raw());
            // SQLITE_TRANSIENT makes SQLite copy the text, so the Variant may be destroyed before
            // the step.
            rc = sqlite3_bind_text64(stmt_, index, s.data(), s.size(), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
            break;
        }
        case VarType::Object:
            automation::RaiseError(automation::errors::kTypeMismatch);
    }
    if (rc != SQLITE_OK) RaiseSqliteError(db_, rc, sql_);
}

void Statement::BindAll(const std::vector<Variant>& values) {
    // The count must match exactly. Too many values is refused just like too few.
    if (static_cast<int32_t>(values.size()) != ParameterCount()) {
        automation::RaiseError(automation::errors::kProviderError,
                               "No value given for one or more required parameters.");
    }
    // SQLite numbers parameters from 1.
    for (size_t i = 0; i < values.size(); ++i) Bind(static_cast<int32_t>(i + 1), values[i]);
}

bool Statement::Step() {
    // A recordset reading its rows on this handle reads the rest before a statement that
    // writes, controls a transaction, or attaches or detaches a file; inside a step of such
    // a read the statement is refused instead.
    StorePendingReadsBefore(db_, stmt_, effects_.get());
    // A statement that does nothing the compile records, and writes nothing, has nothing
    // refused at its step and no counters to write before it: most are reads, stepped row
    // by row.
    const int rc = !effects_ && sqlite3_stmt_readonly(stmt_) ? sqlite3_step(stmt_)
                                                             : StepWatched(db_, stmt_, effects_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
        // A plain ROLLBACK may have ended the transaction of the connection's levels.
        if (effects_ && effects_->rollback) TransactionMayHaveEnded(db_);
        return false;
    }
    // The message is read before the reset, while it still describes this failure.
    std::string description = SqliteDescription(db_, rc, sql_);
    // The reset leaves the handle ready to run again or to be returned to the cache.
    sqlite3_reset(stmt_);
    // The engine may have ended the whole transaction with this failure: its connection
    // puts back what was done in it before the error leaves.
    TransactionMayHaveEnded(db_);
    automation::RaiseError(automation::errors::kProviderError, description);
}

void Statement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int32_t Statement::ColumnCount() const {
    return sqlite3_column_count(stmt_);
}

// Column reads are meaningful only after Step has returned true.
bool Statement::IsNull(int32_t column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int64_t Statement::Integer(int32_t column) const {
    return sqlite3_column_int64(stmt_, column);
}

Variant Statement::Value(int32_t column) const {
    return ColumnValue(stmt_, column);
}

Variant ColumnValue(sqlite3_stmt* stmt, int32_t column) {
    // Expression columns have no declared type and are read as Unknown.
    const char* declared = sqlite3_column_decltype(stmt, column);
    return ColumnValue(stmt, column, declared ? JetTypeFromDeclared(declared) : JetType::Unknown);
}

Variant ColumnValue(sqlite3_stmt* stmt, int32_t column, JetType type) {
    StoredValue v;
    v.storage = sqlite3_column_type(stmt, column);
    switch (v.storage) {
        case SQLITE_INTEGER:
            v.integer = sqlite3_column_int64(stmt, column);
            break;
        case SQLITE_FLOAT:
            v.real = sqlite3_column_double(stmt, column);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* p = v.storage == SQLITE_TEXT
                                ? static_cast<const void*>(sqlite3_column_text(stmt, column))
                                : sqlite3_column_blob(stmt, column);
            // The byte count is read after the text or blob pointer, so it measures that form.
            // v.text points into the statement's memory, valid only until the next step, and
            // TypedValue copies it.
            int n = sqlite3_column_bytes(stmt, column);
            v.text = p ? std::string_view(static_cast<const char*>(p), static_cast<size_t>(n))
                       : std::string_view();
            break;
        }
        default:
            break;
    }
    return TypedValue(v, type);
}

// Any nonzero number is a true YesNo. A real in a Currency column is rounded to the nearest scaled
// unit, so 2.5 gives 3 with halves rounded away from zero. A Short or Byte value within 16 bits
// becomes an Integer, for example Nivel 200. An integer outside that range goes through
// IntegerValue, and a real stays a Double.
Variant TypedValue(const StoredValue& v, JetType type) {
    if (v.storage == SQLITE_NULL) return Variant(automation::Null);
    if (v.storage == SQLITE_TEXT || v.storage == SQLITE_BLOB) {
        // Text is text whatever the column says (a number column may hold text when
        // written by a tool that ignores the declared type).
        return Variant(std::string(v.text));
    }
    const bool isInteger = v.storage == SQLITE_INTEGER;
    const double real = isInteger ? static_cast<double>(v.integer) : v.real;
    switch (type) {
        case JetType::Text:
        case JetType::Memo:
            // A number stored in a text column comes back as text: integer 12 gives "12", and a
            // real goes through NumberToText.
            return Variant(isInteger ? std::to_string(v.integer) : automation::NumberToText(real));
        case JetType::YesNo:
            return Variant(real != 0);
        case JetType::DateTime:
            return Variant(automation::OleDate{real});
        case JetType::Currency:
            return Variant(automation::Currency{isInteger ? v.integer : std::llround(real)});
        case JetType::Double:
            return Variant(real);
        case JetType::Short:
        case JetType::Byte:
            if (isInteger && v.integer >= std::numeric_limits<int16_t>::min() &&
                v.integer <= std::numeric_limits<int16_t>::max())
                return Variant(static_cast<int16_t>(v.integer));
            return isInteger ? IntegerValue(v.integer) : Variant(real);
        case JetType::Counter:
        case JetType::Long:
        case JetType::Unknown:
            return isInteger ? IntegerValue(v.integer) : Variant(real);
    }
    // Reached only by a type value outside the cases listed above.
    return Variant(automation::Null);
}

std::vector<std::string> FirstColumnTexts(sqlite3* db, std::string_view sql,
                                          const std::vector<automation::Variant>& params) {
    Statement st(db, sql);
    st.BindAll(params);
    std::vector<std::string> out;
    while (st.Step()) {
        const unsigned char* p = sqlite3_column_text(st.Handle(), 0);
        // A Null in the first column becomes an empty string, so it cannot be told apart from
        // stored empty text.
        out.emplace_back(p ? reinterpret_cast<const char*>(p) : "");
    }
    return out;
}

}  // namespace ado
