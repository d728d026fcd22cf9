// TableEditor: the column changes that Jet SQL allows and SQLite lacks. ADD COLUMN runs
// as SQLite's own when it can; a NOT NULL column without a default, a column whose
// default is Now() or Date(), and every ALTER COLUMN rebuild the table: a new table with the
// changed definition, the rows copied, the old table dropped and the new one renamed, its indexes
// and triggers recreated and its AutoNumber counter kept, all in one transaction (so nothing is
// half-changed). Column types are Jet type texts (see jet_types.h). Used by Connection::Execute for
// "ALTER TABLE" statements and by adox::Catalog. Runs on the connection's thread.
#pragma once

#include <string_view>

namespace ado {

class Connection;

class TableEditor {
  public:
    explicit TableEditor(Connection& connection) : connection_(connection) {}

    // Adds a column; existing rows of a NOT NULL column without default get the type's
    // blank value (0, '' or the zero date).
    void AddColumn(std::string_view table, std::string_view column, std::string_view jetType);
    // Gives an existing column a new type, nullability and default, keeping the rows.
    // Refused inside a transaction (the rebuild must switch foreign keys off).
    void AlterColumn(std::string_view table, std::string_view column, std::string_view jetType);

    // Runs "ALTER TABLE t ADD [COLUMN] c type..." or "ALTER TABLE t ALTER [COLUMN] c
    // type..."; false when `jetSql` is no such statement (nothing is done then).
    bool ExecuteAlterTable(std::string_view jetSql);

  private:
    void Rebuild(std::string_view table, std::string_view column, const std::string& definition,
                 bool adding, const std::string& fillSql);

    Connection& connection_;
};

}  // namespace ado
