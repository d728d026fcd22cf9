#include "controls/grid/internal/data_combo_list.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"

namespace quillet {

DataComboList DataComboList::Open(const std::string& query, const std::string& connection) {
    // One client-side, forward-only recordset over a connection of its own, which is
    // closed again once the rows are read: the list keeps no connection.
    ado::Recordset rs;
    rs.ActiveConnection(connection);
    rs.CursorLocation(ado::adUseClient);
    rs.CursorType(ado::adOpenForwardOnly);
    rs.Source(query);
    rs.Open();
    DataComboList list;
    const int32_t n = rs.FieldCount();
    for (int32_t i = 0; i < n; ++i) list.fields.push_back(rs.Fields(i).Name());
    if (n >= 2) {
        for (; !rs.Eof(); rs.MoveNext()) {
            std::vector<automation::Variant> row;
            row.reserve(static_cast<size_t>(n));
            for (int32_t i = 0; i < n; ++i) row.push_back(rs.Fields(i).Value());
            list.rows.push_back(std::move(row));
        }
    }
    rs.ActiveConnection(nullptr);
    if (n < 2)
        automation::RaiseError(automation::errors::kSubscriptOutOfRange,
                               "The list's query returns fewer than two fields");
    return list;
}

}  // namespace quillet
