#include "testing/row_copies.h"

#include "platform/ado/statement.h"

namespace test_support {

void AddCopiesOfFirstRow(ado::Connection& connection, const std::string& table,
                         const std::string& key, int count,
                         const std::vector<std::pair<std::string, std::string>>& overrides) {
    std::vector<std::string> names;
    {
        ado::Statement read = connection.PrepareNative("SELECT name FROM pragma_table_info(?)");
        read.BindAll({table});
        while (read.Step()) names.push_back(read.Value(0).ToString());
    }
    std::string columns = key, values = "i";
    for (const std::string& column : names) {
        if (column == key) continue;
        std::string value = column;
        for (const auto& [name, expression] : overrides)
            if (name == column) value = expression;
        columns += ", " + column;
        values += ", " + value;
    }
    connection.ExecuteNative("INSERT INTO " + table + " (" + columns +
                             ") WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i <= " +
                             std::to_string(count) + ") SELECT " + values + " FROM n, " + table +
                             " WHERE " + key + " = 1");
}

}  // namespace test_support
