// TableSink: where the tables read from a Jet file go, one table at a time: its name and
// columns, then its rows, then its end. The reader calls it; a sink may write the rows to
// SQLite, to a pipe, or nowhere. A sink may throw to stop the reading.
//
// Values are in the form the data layer stores them (see platform/ado/jet_types.h): Yes/No
// -1 or 0, dates as the automation date, Currency as ten-thousandths, text as UTF-8.
// Not thread-safe: one reader feeds one sink.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jet {

struct ColumnInfo {
    std::string name;
    std::string declaredType;  // the SQLite declared type: "LONG", "TEXT(50)", "DATETIME", ...
};

struct CellValue {
    enum class Kind : uint8_t { Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Null;
    int64_t integer = 0;
    double real = 0;
    std::string bytes;  // UTF-8 text or raw bytes
};

class TableSink {
  public:
    virtual ~TableSink() = default;
    virtual void BeginTable(const std::string& name, const std::vector<ColumnInfo>& columns) = 0;
    // One value per column, in the columns' order.
    virtual void Row(const std::vector<CellValue>& values) = 0;
    virtual void EndTable() = 0;
};

}  // namespace jet
