// ConnectionTestAccess: the members of a connection that only the data layer itself uses,
// for tests and fuzzers that look at or drive the engine under it (its live statements,
// a query plan, a progress handler). Tests only; the layer's own classes reach these
// members as friends.
#pragma once

#include <string>
#include <vector>

#include "platform/ado/connection.h"
#include "platform/ado/jet_sql.h"
#include "platform/ado/statement.h"

namespace ado {

struct ConnectionTestAccess {
    static sqlite3* Handle(const Connection& c) { return c.Handle(); }
    static Statement PrepareTranslated(Connection& c, const jet_sql::Translation& translation,
                                       const std::string& sql,
                                       const std::vector<automation::Variant>& params) {
        return c.PrepareTranslated(translation, sql, params);
    }
};

}  // namespace ado
