// ReadOnlyRecord<Derived, D, List>: one record of a national list that the library only
// reads (a diagnosis code, a procedure code). It holds values only: no flags, rules or
// events, and its lets only store. A class derives from it, keeps its values in the
// record D and states its table once in a static `Describe(FieldTable<D>&)`: its fields
// (each read from the column of its load name), its identifier, and its queries (listSql
// and listOrder around the caller's clause; loadWhere after listSql for Load, the
// identifier bound). This base gives Clear, Load and LoadList from that table:
//
// Load(id): Clear, then the one row read into this object; false when there is none.
// LoadList(clause): a List of new objects, one per row in the query's order, each keyed
// ":" and its identifier (a row whose key is taken is left out); this object unchanged.
// A Null in a column fails the read with the conversion's error (94): after a failed
// Load the object holds its blanks and the columns read before the failure. Failures are
// kept in LastErrorNumber / LastErrorDescription and raised again.
//
// Creatable by the front end; used on the thread that created it, with that thread's
// shared connection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "business/field_record.h"
#include "business/field_table.h"
#include "core/error_handler.h"
#include "core/queries.h"
#include "platform/ado/recordset.h"
#include "platform/automation/variant.h"

namespace tarvelin {

template <class Derived, class D, class List>
class ReadOnlyRecord : public automation::Object {
  public:
    // Every value blank (identifiers 0, texts empty).
    void Clear() {
        for (const auto& f : Particulars().Fields()) f.Set(d_, f.blank);
    }

    bool Load(int32_t id) {
        Clear();
        return WithHandler([&] {
            const FieldTable<D>& t = Particulars();
            return ReadFirstRow(
                std::string(t.listSql) + std::string(t.loadWhere),
                [&](ado::Recordset& rs) { Read(rs, MapColumns(rs, t, LoadQuery::Load)); },
                {automation::Variant(id)});
        });
    }

    std::shared_ptr<List> LoadList(const std::string& SQLWhereClause = "") const {
        return WithHandler([&] {
            const FieldTable<D>& t = Particulars();
            auto list = std::make_shared<List>();
            auto rs =
                OpenReadOnly(std::string(t.listSql) + SQLWhereClause + std::string(t.listOrder));
            const ColumnMap map = MapColumns(*rs, t, LoadQuery::LoadList);
            while (!rs->Eof()) {
                auto item = std::make_shared<Derived>();
                item->Read(*rs, map);
                list->AddExisting(item, ":" + std::to_string(item->Identifier()));
                rs->MoveNext();
            }
            rs->Close();
            return list;
        });
    }

    // The class's table, built once from its static Describe(FieldTable<D>&).
    static const FieldTable<D>& Particulars() { return DescribedTable<Derived, D>(); }

  protected:
    ReadOnlyRecord() { Clear(); }

    // The let of a value: it only stores.
    template <class T>
    void Store(T D::*member, std::type_identity_t<T> value) {
        d_.*member = std::move(value);
    }

    D d_{};

  private:
    int32_t Identifier() const {
        const FieldTable<D>& t = Particulars();
        return t.At(t.IdentifierIndex()).Get(d_).ToLong();
    }
    // The current row, field by field in the table's order.
    void Read(ado::Recordset& rs, const ColumnMap& map) {
        const FieldTable<D>& t = Particulars();
        for (int32_t i = 0; i < t.Count(); ++i) {
            const int32_t c = map.load[static_cast<size_t>(i)];
            if (c >= 0) t.At(i).Set(d_, rs.Fields(c).Value());
        }
    }
};

}  // namespace tarvelin
