/*
 * Keeps the idle prepared statements keyed by SQL text. Each text maps to a stack of entries, so
 * several statements of one text can be idle at once. Take pops an entry together with its column
 * and effect records. Give resets the statement, stamps it with a rising tick and pushes it. Past
 * kCapacity, the entry with the smallest stamp is finalized. The generation, bumped by Clear, lets
 * Give and GiveColumns drop anything handed out before a clear.
 */
#include "platform/ado/internal/statement_cache.h"

#include <sqlite3.h>

namespace ado {

StatementCache::~StatementCache() {
    Clear();
}

sqlite3_stmt* StatementCache::Take(std::string_view sql, std::unique_ptr<ColumnSet>& columns,
                                   std::unique_ptr<StatementEffects>& effects) {
    auto it = byText_.find(sql);
    if (it == byText_.end()) return nullptr;
    // The back entry is the one given back last, so each text's statements are reused last-in
    // first-out.
    sqlite3_stmt* stmt = it->second.back().stmt;
    columns = std::move(it->second.back().columns);
    effects = std::move(it->second.back().effects);
    it->second.pop_back();
    // Empty vectors are removed, so lookups and EvictOldest never meet a key without entries.
    if (it->second.empty()) byText_.erase(it);
    --idle_;
    return stmt;
}

void StatementCache::Give(std::string sql, sqlite3_stmt* stmt, uint64_t generation,
                          std::unique_ptr<ColumnSet> columns,
                          std::unique_ptr<StatementEffects> effects) {
    if (!stmt) return;
    // Clear ran while this statement was out, so it is finalized instead of kept.
    if (generation != generation_) {
        sqlite3_finalize(stmt);
        return;
    }
    // Reset now: a statement left part-way would keep its read snapshot.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    byText_[std::move(sql)].push_back(Entry{stmt, ++tick_, std::move(columns), std::move(effects)});
    // The tick grows on every Give, so lastUse orders entries by return time; the 129th idle
    // statement evicts the earliest returned.
    if (++idle_ > kCapacity) EvictOldest();
}

void StatementCache::GiveColumns(std::string_view sql, std::unique_ptr<ColumnSet> columns,
                                 uint64_t generation) {
    if (!columns || generation != generation_) return;
    auto it = byText_.find(sql);
    if (it == byText_.end()) return;
    // Only the first entry lacking columns takes them; otherwise the set is destroyed when
    // `columns` leaves scope.
    for (Entry& e : it->second) {
        if (!e.columns) {
            e.columns = std::move(columns);
            return;
        }
    }
}

void StatementCache::Clear() {
    for (auto& [sql, entries] : byText_)
        for (const Entry& e : entries) sqlite3_finalize(e.stmt);
    byText_.clear();
    idle_ = 0;
    ++generation_;
}

void StatementCache::EvictOldest() {
    auto oldestText = byText_.end();
    size_t oldestIndex = 0;
    // A linear scan over every idle entry, at most kCapacity plus one.
    uint64_t oldest = UINT64_MAX;
    for (auto it = byText_.begin(); it != byText_.end(); ++it) {
        for (size_t i = 0; i < it->second.size(); ++i) {
            if (it->second[i].lastUse < oldest) {
                oldest = it->second[i].lastUse;
                oldestText = it;
                oldestIndex = i;
            }
        }
    }
    if (oldestText == byText_.end()) return;
    std::vector<Entry>& entries = oldestText->second;
    sqlite3_finalize(entries[oldestIndex].stmt);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(oldestIndex));
    if (entries.empty()) byText_.erase(oldestText);
    --idle_;
}

}  // namespace ado
