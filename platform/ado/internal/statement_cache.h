// StatementCache: the idle prepared statements of one connection, by their SQL text, so
// that a statement run again is not parsed and planned again. A statement is taken out
// while it is used (two users of one text at once get two statements) and comes back
// reset, its bindings cleared, so that an idle one holds no read snapshot or lock. At most
// kCapacity statements stay idle; past that the one given back longest ago is finalized.
//
// An idle statement may keep the column descriptions its last recordset built (see
// column_set.h), and keeps what its compile recorded that it does (statement_effects.h);
// they go out and come back with it.
//
// Clear() finalizes every idle statement and makes those out now finalize when they come
// back: the connection clears it when its schema or its attached files change and when it
// closes. SQLite re-prepares a statement whose schema changed under it by itself, so a
// statement taken out is always current.
//
// Owned by its connection (shared_ptr); Statements out hold it weakly and finalize their
// statement themselves when it is gone. Used on the connection's thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ado/internal/column_set.h"
#include "platform/ado/internal/statement_effects.h"
#include "platform/ado/text_key.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ado {

class StatementCache {
  public:
    static constexpr size_t kCapacity = 128;

    StatementCache() = default;
    ~StatementCache();  // finalizes the idle statements
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // An idle statement of exactly this text, now the caller's, with the columns and the
    // effects kept with it (null when none); nullptr when none.
    sqlite3_stmt* Take(std::string_view sql, std::unique_ptr<ColumnSet>& columns,
                       std::unique_ptr<StatementEffects>& effects);
    // Takes back a statement of `sql` taken or prepared at `generation`, with its columns
    // and effects: reset and kept idle, or finalized when the cache was cleared since.
    void Give(std::string sql, sqlite3_stmt* stmt, uint64_t generation,
              std::unique_ptr<ColumnSet> columns = {},
              std::unique_ptr<StatementEffects> effects = {});
    // Columns of `sql` whose statement went back earlier: kept with an idle statement of
    // that text that has none, else dropped.
    void GiveColumns(std::string_view sql, std::unique_ptr<ColumnSet> columns, uint64_t generation);
    void Clear();
    uint64_t Generation() const { return generation_; }

  private:
    struct Entry {
        sqlite3_stmt* stmt = nullptr;
        uint64_t lastUse = 0;
        std::unique_ptr<ColumnSet> columns;
        std::unique_ptr<StatementEffects> effects;
    };
    void EvictOldest();

    std::unordered_map<std::string, std::vector<Entry>, TextKeyHash, TextKeyEqual> byText_;
    size_t idle_ = 0;
    uint64_t tick_ = 0;
    uint64_t generation_ = 0;
};

}  // namespace ado
