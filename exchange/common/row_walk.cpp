/*
 * Finds the mark above which a run's rows lie, and walks a query's rows from a client-side static
 * snapshot so the visitor can write back to the walked table.
 */
#include "exchange/common/row_walk.h"

#include "platform/ado/quoted_text.h"
#include "platform/ado/statement.h"

namespace tarvelin {

int64_t HighestKey(ado::Connection& connection, std::string_view table, std::string_view key) {
    ado::Statement statement = connection.PrepareNative("SELECT max(" + ado::QuoteIdentifier(key) +
                                                        ") FROM " + ado::QuoteIdentifier(table));
    // A step with no row, or a Null max on an empty table, gives 0, so every positive key counts
    // as above the mark.
    if (!statement.Step() || statement.IsNull(0)) return 0;
    return statement.Integer(0);
}

void ForEachRow(const std::shared_ptr<ado::Connection>& connection, const std::string& sql,
                const std::vector<automation::Variant>& params,
                const std::function<void(ado::Recordset&)>& visit) {
    ado::Recordset rs;
    // A client cursor with a static snapshot loads the rows up front, so updates made by `visit`
    // do not disturb the walk.
    rs.CursorLocation(ado::adUseClient);
    rs.Open(sql, connection, ado::adOpenStatic, ado::adLockReadOnly, params);
    for (; !rs.Eof(); rs.MoveNext()) visit(rs);
    rs.Close();
}

}  // namespace tarvelin
