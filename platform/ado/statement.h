// Statement: one prepared SQLite statement, finalized when it goes out of scope (or, when
// it came from a connection's statement cache, given back to it reset). Binds Variants the
// way the layer stores values (Boolean as -1/0, Date as the automation date, Currency as
// ten-thousandths) and maps every failure to an AutomationError.
// Owned by the code that prepared it; used on the connection's thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/jet_types.h"
#include "platform/automation/variant.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ado {

class StatementCache;
struct ColumnSet;
struct StatementEffects;

class Statement {
  public:
    // Prepares exactly one statement; trailing text other than blanks, comments and ';'
    // is refused.
    Statement(sqlite3* db, std::string_view sql);
    // The same, taking an idle statement of the same text from `cache` when it has one;
    // the statement goes back to the cache when this object goes.
    Statement(sqlite3* db, std::string_view sql, const std::shared_ptr<StatementCache>& cache);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int32_t ParameterCount() const;
    void Bind(int32_t index, const automation::Variant& value);  // 1-based
    void BindAll(const std::vector<automation::Variant>& values);
    // Runs to the next row: true while a row is there, false when done.
    bool Step();
    void Reset();
    int32_t ColumnCount() const;
    // The current row's column `column` (0-based): whether it is Null; its value as a
    // 64-bit integer (SQLite's conversion: Null is 0); its Variant, typed by the column's
    // declared type as ColumnValue types it.
    bool IsNull(int32_t column) const;
    int64_t Integer(int32_t column) const;
    automation::Variant Value(int32_t column) const;
    sqlite3_stmt* Handle() const { return stmt_; }
    const std::string& Sql() const { return sql_; }
    // The column descriptions kept with a cached statement (null until a recordset sets
    // them); they go back to the cache with the statement.
    std::unique_ptr<ColumnSet>& Columns() { return columns_; }
    // The cache the statement goes back to (empty for an uncached one) and the cache's
    // generation it came from.
    const std::weak_ptr<StatementCache>& Cache() const { return cache_; }
    uint64_t Generation() const { return generation_; }

  private:
    void Prepare();
    void Release() noexcept;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;
    std::weak_ptr<StatementCache> cache_;
    uint64_t generation_ = 0;
    std::unique_ptr<ColumnSet> columns_;
    // What its compile recorded that it does (internal/statement_effects.h); null: nothing.
    std::unique_ptr<StatementEffects> effects_;
};

// A value as SQLite stores it, before the column's type gives it its Variant form.
struct StoredValue {
    int storage = 5;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    int64_t integer = 0;
    double real = 0;
    std::string_view text;
};
// The Variant of a stored value in a column of `type` (see jet_types.h).
automation::Variant TypedValue(const StoredValue& value, JetType type);

// The Variant of a column of the current row, typed by the column's declared type (see
// jet_types.h); a column of no declared type by its stored value.
automation::Variant ColumnValue(sqlite3_stmt* stmt, int32_t column);
// The same with the column's Jet type already known.
automation::Variant ColumnValue(sqlite3_stmt* stmt, int32_t column, JetType type);

// The first column of every row that a statement answers, as text ("" for Null).
std::vector<std::string> FirstColumnTexts(sqlite3* db, std::string_view sql,
                                          const std::vector<automation::Variant>& params = {});

}  // namespace ado
