// The rows an import takes from an exchange file, read as a stream: the selected sheets one
// at a time, in the file's own order (the order of its rows), each with its child rows, so
// that what is held is one sheet's rows whatever the size of the file. A child row belongs
// to a sheet by the join of its CazID on the sheet's, as the file compares them (ignoring
// the case of ASCII letters; a Null identifier matches nothing).
//
// The queries stay open on the source connection while the stream lives: keep the
// connection open. Depends on the platform layer alone (the file readers' fuzzers build
// it). Use on one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/connection.h"
#include "platform/ado/statement.h"
#include "platform/automation/variant.h"

namespace tarvelin {

using FileRow = std::vector<automation::Variant>;

// One Jet query stepped a row at a time; its first column, an integer, is the row's
// position (kept apart), the others its values.
class FileCursor {
  public:
    FileCursor(const std::shared_ptr<ado::Connection>& source, const std::string& sql,
               const std::vector<automation::Variant>& params);
    // Moves to the next row: false past the last. Raises the data layer's error.
    bool Next();
    int64_t Position() const { return position_; }
    const FileRow& Row() const { return row_; }

  private:
    std::shared_ptr<ado::Connection> source_;
    std::optional<ado::Statement> statement_;
    int64_t position_ = 0;
    FileRow row_;
};

// A child table of the sheets: its select list (alias b, the sheet a), its table name and
// the key that orders a sheet's rows (its rowid serves).
struct ChildRows {
    std::string select, table, key;
};

class SheetStream {
  public:
    // The sheets of `table` (alias a) that `where` selects, with `params` bound, read with
    // `columns`; each child's rows of the selected sheets, joined on `caseColumn`. Counts
    // the sheets first. Raises the data layer's error when a table or column is missing.
    SheetStream(const std::shared_ptr<ado::Connection>& source, const std::string& table,
                const std::vector<std::string_view>& columns, const std::string& where,
                const std::vector<automation::Variant>& params,
                const std::vector<ChildRows>& children, const std::string& caseColumn = "CazID");

    // The number of sheets selected.
    int32_t Count() const { return count_; }
    // Moves to the next sheet, reading its child rows: false past the last.
    bool Next();
    const FileRow& Sheet() const { return sheets_.Row(); }
    // The rows of child i of the current sheet, in the order of its key.
    const std::vector<FileRow>& Children(size_t i) const { return rows_.at(i); }

  private:
    int32_t count_ = 0;
    FileCursor sheets_;
    std::vector<FileCursor> children_;
    std::vector<bool> pending_;  // a child cursor stands on a row not yet taken
    std::vector<bool> ended_;
    std::vector<std::vector<FileRow>> rows_;
};

// "a.C1, a.C2, ..." for the sheet columns of a reader.
std::string SheetSelectList(const std::vector<std::string_view>& columns);
// The value of `column` in a sheet row read with `columns`; raises 3265 for another name.
const automation::Variant& SheetColumnValue(const std::vector<std::string_view>& columns,
                                            const FileRow& row, std::string_view column);

}  // namespace tarvelin
