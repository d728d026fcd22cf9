// EditableHeader<Derived, D, List>: the typed layer of a header class. A class derives
// from it, keeps its data in the record D, states its particulars in a static
// `Describe(FieldTable<D>&)` (fields, blanks, rules, columns, controls, own-row query,
// Save messages) and declares its owned row collections as ChildSlot members; the base
// clears the object when it is constructed. Its public properties are one-line calls of
// Let and reads of d_. This
// layer adds what needs the concrete class: LoadList (a List of new objects, one per row,
// each filled through its lets and keyed ":" and its identifier) and CopyMe.
//
// Objects are handed around as std::shared_ptr. Used on the thread that created them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "business/field_record.h"
#include "business/header_base.h"
#include "business/row_base.h"
#include "core/error_handler.h"
#include "core/queries.h"

namespace tarvelin {

template <class Derived, class D, class List>
class EditableHeader : public FieldRecord<HeaderBase, D> {
  public:
    // A new, independent object with the same values, flags and rows (each row copied
    // under its key); its broken rules are those its own lets left broken.
    std::shared_ptr<Derived> CopyMe() const {
        auto copy = std::make_shared<Derived>();
        this->CopyFieldsTo(*copy);
        this->CopyStateTo(*copy);
        return copy;
    }

    // The class's table, built once from its static Describe(FieldTable<D>&).
    static const FieldTable<D>& Particulars() { return DescribedTable<Derived, D>(); }

  protected:
    // New and blank, every rule of the table broken: a derived constructor only declares
    // its owned collections (ChildSlot members).
    EditableHeader() { this->Clear(); }
    // For a class that overrides parts of Clear: its own constructor clears the object,
    // once its collections are declared, so that the base's clearing is not done twice.
    struct ClearedByClass {};
    explicit EditableHeader(ClearedByClass) {}

    const FieldTable<D>& Table() const override { return Derived::Particulars(); }
    void ReadRow(ado::Recordset& rs) override { this->ReadFields(rs, LoadQuery::Load, false); }

    // The default Load: the own-row query with the identifier bound.
    bool LoadByIdentifier(int32_t id, bool GetChildren) {
        return this->LoadFrom(std::string(Table().ownRowSql), GetChildren,
                              {automation::Variant(id)});
    }

    // The list query's rows as new objects (constructed, so cleared), each filled through
    // its lets, clean and not new, keyed ":" and its identifier; a row whose key is taken
    // already is left out. Errors are kept and raised again.
    std::shared_ptr<List> LoadListFrom(const std::string& jetSql,
                                       const std::vector<automation::Variant>& params = {}) const {
        return WithHandler([&] {
            auto list = std::make_shared<List>();
            auto rs = OpenReadOnly(jetSql, params);
            const ColumnMap map = MapColumns(*rs, Derived::Particulars(), LoadQuery::LoadList);
            while (!rs->Eof()) {
                auto item = std::make_shared<Derived>();
                item->ReadFields(*rs, map, true);
                item->MarkStored();
                list->AddExisting(item, ":" + std::to_string(item->Identifier()));
                rs->MoveNext();
            }
            rs->Close();
            return list;
        });
    }
};

}  // namespace tarvelin
