// TranslationCache: a connection's typed translations of the Jet statements that read its
// main file only, by Jet text, valid while the main file's schema version is the one they
// were made at; and the schema pin, under which that version is read once.
//
// The version is read with a statement of the connection's statement cache; when it
// changed (by this connection or another), the translations and the idle statements start
// again. The types of outside files are read afresh for every statement: those files
// change hands, so their translations are never kept.
//
// Owned by one connection and used on its thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ado/jet_sql.h"
#include "platform/ado/text_key.h"

struct sqlite3;

namespace ado {

class StatementCache;

class TranslationCache {
  public:
    // Translations kept before the map starts again.
    static constexpr size_t kLimit = 256;

    // Starts again, with `statements`' idle statements, when the schema of `db`'s main
    // file changed since the translations were made (under a pin, only the first call
    // reads the version).
    void CheckSchemaVersion(sqlite3* db, const std::shared_ptr<StatementCache>& statements);
    // Whether the version is known, so that a translation of the main file may be kept.
    bool Current() const { return version_ >= 0; }
    // The kept translation of `jetSql`; null when none.
    std::shared_ptr<const jet_sql::Translation> Find(std::string_view jetSql) const;
    void Keep(std::string_view jetSql, std::shared_ptr<const jet_sql::Translation> typed);
    void Clear();

    void Pin() noexcept;
    void Unpin() noexcept;

  private:
    std::unordered_map<std::string, std::shared_ptr<const jet_sql::Translation>, TextKeyHash,
                       TextKeyEqual>
        typed_;
    int64_t version_ = -1;
    int32_t pins_ = 0;
    bool pinnedVersionRead_ = false;
};

// The declared types of the columns of a connection's files (main and attached), the
// schema name of an attachment resolved by `resolveSchema`.
class SchemaColumnTypes : public jet_sql::ColumnTypeSource {
  public:
    using SchemaResolver = std::function<std::string(std::string_view)>;
    SchemaColumnTypes(sqlite3* db, SchemaResolver resolveSchema)
        : db_(db), resolveSchema_(std::move(resolveSchema)) {}
    std::optional<JetType> ColumnType(std::string_view schema, std::string_view table,
                                      std::string_view column) const override;

  private:
    sqlite3* db_;
    SchemaResolver resolveSchema_;
};

}  // namespace ado
