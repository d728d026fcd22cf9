// SqliteCopyWriter: the sink that writes the tables read from a Jet file into a new
// SQLite file, with the column types of the data layer (see platform/ado/jet_types.h), in
// one transaction. Finish() adds indexes on the columns that the set-based statements join
// on (CazID, IdPacientFisa, IdPacientVizita, IdSectie, IdMedic, IdDRG) and commits; a
// writer destroyed before Finish() leaves a file without the rows (the caller removes it).
//
// The writer owns its SQLite handle. Use it on one thread.
#pragma once

#include <string>
#include <vector>

#include "platform/jet/table_sink.h"

struct sqlite3;
struct sqlite3_stmt;

namespace jet {

class SqliteCopyWriter : public TableSink {
  public:
    // Opens the new, empty file at `path` (created if absent).
    explicit SqliteCopyWriter(const std::string& path);
    ~SqliteCopyWriter() override;
    SqliteCopyWriter(const SqliteCopyWriter&) = delete;
    SqliteCopyWriter& operator=(const SqliteCopyWriter&) = delete;

    void BeginTable(const std::string& name, const std::vector<ColumnInfo>& columns) override;
    void Row(const std::vector<CellValue>& values) override;
    void EndTable() override;
    void Finish();

  private:
    void Exec(const std::string& sql);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    std::string table_;
    std::vector<std::string> indexes_;  // CREATE INDEX statements for Finish
};

}  // namespace jet
