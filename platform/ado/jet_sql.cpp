/*
 * Translates Jet SQL into SQLite SQL through one process-wide cache of untyped translations
 * guarded by a shared mutex, so that readers look up concurrently. The typed overload reuses the
 * cached parse tree and emits again with a column type source, and its result is never cached.
 * BuildPivotSql expands a translation's pivot plan into one output column per supplied value.
 * SchemaNameForPath hashes a file path into a schema name that depends only on the path.
 */
#include "platform/ado/jet_sql.h"

#include <cstdio>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "platform/ado/internal/collation.h"
#include "platform/ado/internal/jet_sql_emitter.h"
#include "platform/ado/internal/jet_sql_parser.h"
#include "platform/ado/internal/sql_functions.h"
#include "platform/ado/quoted_text.h"
#include "platform/ado/text_key.h"

namespace ado::jet_sql {
namespace {

// Statements built with values in them make new texts all the time; past this many the
// cache starts again rather than grow without end.
constexpr size_t kCacheLimit = 4096;

struct Cache {
    std::shared_mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const Translation>, TextKeyHash, TextKeyEqual>
        map;
};

// A function-local static, built once on first use and shared by every thread.
Cache& TheCache() {
    static Cache cache;
    return cache;
}

std::string PivotColumnName(const automation::Variant& value) {
    using automation::VarType;
    switch (value.Type()) {
        case VarType::Empty:
        case VarType::Null:
            return "<>";
        case VarType::String:
            return value.ToString();
        case VarType::Boolean:
            // A true value names its column -1, a false one 0.
            return value.ToBoolean() ? "-1" : "0";
        case VarType::Date:
            return automation::NumberToText(value.ToDate().value);
        default:
            return automation::NumberToText(value.ToDouble());
    }
}

std::string QuoteAlias(std::string_view text) {
    return QuoteText(text, '"');
}

}  // namespace

std::shared_ptr<const Translation> Translate(std::string_view jetSql) {
    Cache& cache = TheCache();
    {
        std::shared_lock lock(cache.mutex);
        auto it = cache.map.find(jetSql);
        // A hit returns under the read lock alone.
        if (it != cache.map.end()) return it->second;
    }
    // Parsing and emitting run with no lock held, so two threads missing on one text may both
    // translate it; emplace then leaves the first entry in place, and the later call returns its
    // own translation uncached.
    auto tree = std::make_shared<const Statement>(Parse(jetSql));
    auto emitted = std::make_shared<Translation>(Emit(*tree, nullptr));
    emitted->tree = tree;
    std::shared_ptr<const Translation> translation = std::move(emitted);
    std::unique_lock lock(cache.mutex);
    // The whole map is dropped rather than one entry evicted; translations already returned live
    // on through their shared_ptrs.
    if (cache.map.size() >= kCacheLimit) cache.map.clear();
    cache.map.emplace(std::string(jetSql), translation);
    return translation;
}

std::shared_ptr<const Translation> Translate(std::string_view jetSql,
                                             const ColumnTypeSource& types) {
    std::shared_ptr<const Translation> untyped = Translate(jetSql);
    // With no tree, or a passthrough statement, there is nothing to type, so the cached untyped
    // translation serves.
    if (!untyped->tree || untyped->tree->kind == Statement::Kind::Passthrough) return untyped;
    auto typed = std::make_shared<Translation>(Emit(*untyped->tree, &types));
    typed->tree = untyped->tree;
    return typed;
}

std::string BuildPivotSql(const Translation& translation,
                          const std::vector<automation::Variant>& values) {
    if (!translation.pivot) return translation.sql;
    const PivotPlan& plan = *translation.pivot;
    std::string sql = plan.head;
    for (const automation::Variant& value : values) {
        // Null and Empty match rows whose pivot expression IS NULL, since = never matches null;
        // any other value is compared with its SQL literal.
        const std::string condition = value.IsNull() || value.IsEmpty()
                                          ? "(" + plan.pivotSql + " IS NULL)"
                                          : "(" + plan.pivotSql + " = " + SqlLiteral(value) + ")";
        sql += ", ";
        // Each kPivotCondition character in cellSql is replaced by the condition above; all other
        // characters are copied as they are.
        for (char c : plan.cellSql) {
            if (c == kPivotCondition)
                sql += condition;
            else
                sql += c;
        }
        sql += " AS ";
        // The alias is the value's column name in double quotes, so a Null value gives the column
        // "<>".
        sql += QuoteAlias(PivotColumnName(value));
    }
    sql += plan.tail;
    return sql;
}

void RegisterFunctions(sqlite3* db) {
    RegisterSqlFunctions(db);
    RegisterJetTextCollation(db);
}

std::string SchemaNameForPath(std::string_view path) {
    uint64_t hash = 0xcbf29ce484222325ULL;  // 64-bit FNV-1a
    for (unsigned char c : path) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    char buf[20];
    // The result is x followed by the hash as 16 hex digits: 18 bytes with the terminator, within
    // buf's 20.
    std::snprintf(buf, sizeof buf, "x%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

}  // namespace ado::jet_sql
