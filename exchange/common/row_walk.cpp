#include "exchange/common/row_walk.h"

#include <sqlite3.h>

#include "platform/ado/quoted_text.h"
#include "platform/ado/statement.h"

namespace tarvelin {

int64_t HighestKey(ado::Connection& connection, std::string_view table, std::string_view key) {
    connection.RequireOpen();
    ado::Statement statement(connection.Handle(), "SELECT max(" + ado::QuoteIdentifier(key) +
                                                      ") FROM " + ado::QuoteIdentifier(table));
    if (!statement.Step() || sqlite3_column_type(statement.Handle(), 0) == SQLITE_NULL) return 0;
    return sqlite3_column_int64(statement.Handle(), 0);
}

void ForEachRow(const std::shared_ptr<ado::Connection>& connection, const std::string& sql,
                const std::vector<automation::Variant>& params,
                const std::function<void(ado::Recordset&)>& visit) {
    ado::Recordset rs;
    rs.CursorLocation(ado::adUseClient);
    rs.Open(sql, connection, ado::adOpenStatic, ado::adLockReadOnly, params);
    for (; !rs.Eof(); rs.MoveNext()) visit(rs);
    rs.Close();
}

}  // namespace tarvelin
