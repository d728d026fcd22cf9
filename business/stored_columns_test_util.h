// StoredColumnProblems: a class's field table against what its Save writes through: every
// stored field's column must be read by the class's own-row statement (Save writes into
// that recordset's fields) and be a column of its table in the application database, and
// every column the statement reads must be some field's. Each problem names the class and
// the column, so that a column forgotten in one of the three places fails one test that
// says where (a save through such a statement fails too, naming the class and the column).
// Tests only.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "business/field_table.h"
#include "platform/ado/connection.h"
#include "platform/ado/statement.h"
#include "platform/automation/strings.h"

namespace test_support {

// The column names of a SELECT list ("a.IdX, Cantitate, ..."), as the statement names them.
inline std::vector<std::string> SelectedColumns(std::string_view sql) {
    const std::string upper = automation::UCase(std::string(sql));
    const size_t select = upper.find("SELECT");
    const size_t from = upper.find("FROM", select);
    std::vector<std::string> columns;
    if (select == std::string::npos || from == std::string::npos) return columns;
    for (std::string item :
         automation::Split(std::string(sql.substr(select + 6, from - select - 6)), ",")) {
        item = automation::Trim(item);
        const size_t dot = item.rfind('.');
        columns.push_back(dot == std::string::npos ? item : item.substr(dot + 1));
    }
    return columns;
}

template <class D>
std::vector<std::string> StoredColumnProblems(const tarvelin::FieldTable<D>& t,
                                              ado::Connection& connection) {
    const std::string cls(t.className);
    std::vector<std::string> problems;
    if (t.ownTable.empty()) return {cls + ": names no table of its own"};
    std::vector<std::string> table;
    ado::Statement info = connection.PrepareNative("SELECT name FROM pragma_table_info(?)");
    info.Bind(1, automation::Variant(std::string(t.ownTable)));
    while (info.Step()) table.push_back(info.Value(0).ToString());
    if (table.empty()) return {cls + ": its table " + std::string(t.ownTable) + " does not exist"};
    const std::vector<std::string> selected = SelectedColumns(t.ownRowSql);
    const auto holds = [](const std::vector<std::string>& names, std::string_view column) {
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return automation::EqualsText(n, column); });
    };
    std::vector<std::string> stored;
    for (const auto& f : t.Fields()) {
        if (f.column.empty()) continue;
        const std::string column(f.column);
        stored.push_back(column);
        if (!holds(selected, column))
            problems.push_back(cls + ": column " + column +
                               " is missing from the own-row statement");
        if (!holds(table, column))
            problems.push_back(cls + ": column " + column + " is missing from table " +
                               std::string(t.ownTable));
    }
    // The other way: a column the statement reads that no field stores was added without
    // its field.
    for (const std::string& column : selected)
        if (!holds(stored, column))
            problems.push_back(cls + ": column " + column +
                               " of the own-row statement is stored by no field");
    return problems;
}

}  // namespace test_support
