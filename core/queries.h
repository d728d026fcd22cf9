// The recordsets that the business objects and the shared services open on this thread's
// shared connection, and the combo-list string that every `GetListaCombo` member answers:
// per row, in query order, the first column as text, "&", the second column (a Null as
// empty text), "|" (also after the last row); the empty string when there is no row.
// Nothing is escaped: an "&" or "|" inside a text is written as it is.
//
// Recordsets are returned open; the caller closes them (or lets them go). Thread: the
// calling thread, on its own shared connection. The row readers below close their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/recordset.h"
#include "platform/automation/variant.h"

namespace tarvelin {

// Forward-only, read-only: loads, lists and lookups.
std::shared_ptr<ado::Recordset> OpenReadOnly(std::string_view jetSql,
                                             const std::vector<automation::Variant>& params = {});
// Keyset cursor, optimistic locking: the own row of a Save.
std::shared_ptr<ado::Recordset> OpenForUpdate(std::string_view jetSql,
                                              const std::vector<automation::Variant>& params = {});

// The combo-list string of a two-column query (the recordset's own conversion, in one
// call). A failing query raises the data layer's error unchanged.
std::string ComboList(std::string_view jetSql, const std::vector<automation::Variant>& params = {});

// Reads the first row of a read-only query with `read(recordset)`; false when the query
// answers no row.
template <class Read>
bool ReadFirstRow(std::string_view jetSql, Read&& read,
                  const std::vector<automation::Variant>& params = {}) {
    auto rs = OpenReadOnly(jetSql, params);
    if (rs->Eof()) {
        rs->Close();
        return false;
    }
    read(*rs);
    rs->Close();
    return true;
}

// Every row of a read-only query, each read by `read(recordset, item)` into a new Item and
// added to a new List under ":" and its identifier `(item.*id)()`.
template <class List, class Item, class Read>
std::shared_ptr<List> ReadList(std::string_view jetSql, Read&& read, int32_t (Item::*id)() const) {
    auto list = std::make_shared<List>();
    auto rs = OpenReadOnly(jetSql);
    while (!rs->Eof()) {
        auto item = std::make_shared<Item>();
        read(*rs, *item);
        list->AddExisting(item, std::string(":").append(std::to_string(((*item).*id)())));
        rs->MoveNext();
    }
    rs->Close();
    return list;
}

}  // namespace tarvelin
