// RowCollection<Row>: the typed row collection of one row class (an installation
// hospital's wards, a user's logins). A class derives from it, gives the query of one
// header's rows (`RelatedSql`) and its `Add` with the row's fields as parameters; the
// keys, the keyed access, the grid's row set, the registration, `LoadRelated` and the
// protocol come from here and from RowCollectionBase.
//
// Keys: LoadRelated numbers the rows ":1" to ":n" in load order; the grid appends row
// n + 1 under ":n+1", and `Add` without a key does the same, so that the grid, which
// writes the row at position k under ":k", can edit it. `Key(row)` answers ":" and the
// row's stored identifier, the form list collections use; nothing looks rows up by it.
//
// The collection owns its rows (shared). Create collections with std::make_shared: the
// grid shares them. Used on the thread that created it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "business/field_record.h"
#include "business/row_base.h"
#include "business/row_collection_base.h"
#include "core/error_handler.h"
#include "core/queries.h"
#include "platform/automation/collection.h"
#include "platform/automation/collection_index_key.h"

namespace tarvelin {

template <class Row>
class RowCollection : public RowCollectionBase {
  public:
    // The row at a 1-based position (a number) or under a key (a text); nullptr when
    // there is none.
    std::shared_ptr<Row> Item(const automation::Variant& vntIndexKey) const {
        return automation::FindByIndexKey(items_, vntIndexKey);
    }
    std::string Key(const std::shared_ptr<Row>& row) const {
        return ":" + std::to_string(row ? row->Identifier() : 0);
    }
    int32_t Count() const override { return items_.Count(); }
    // The rows in order (the collection's enumerator).
    std::vector<std::shared_ptr<Row>> NewEnum() const {
        return std::vector<std::shared_ptr<Row>>(items_.begin(), items_.end());
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    // By position or key; an absent one raises the collection's error (5).
    void Remove(const automation::Variant& vntIndexKey) {
        automation::RemoveByIndexKey(items_, vntIndexKey);
    }
    // A new, empty collection of rows; the rows keep their key and collection address.
    void Clear() { items_.Clear(); }
    // The row joins the collection under sKey (its collection address and Cheie are set
    // even when the add fails); false when the key is taken.
    bool AddExisting(const std::shared_ptr<Row>& row, const std::string& sKey) {
        if (!row) return false;
        row->ParentAddress(this);
        row->Cheie(sKey);
        Joined(*row);
        try {
            items_.Add(row, sKey);
            return true;
        } catch (const automation::AutomationError&) {
            return false;
        }
    }

    bool LoadRelated(int32_t parentId) override {
        return WithHandler([&] {
            Clear();
            auto rs = OpenReadOnly(RelatedSql(), {automation::Variant(parentId)});
            const ColumnMap map = MapColumns(*rs, Row::Particulars(), LoadQuery::LoadRelated);
            int32_t n = 0;
            while (!rs->Eof()) {
                auto row = std::make_shared<Row>();
                row->ReadRelated(*rs, map);
                const std::string key = ":" + std::to_string(++n);
                row->ParentAddress(this);
                row->Cheie(key);
                Joined(*row);
                static_cast<RowBase&>(*row).MarkStored();
                items_.Add(row, key);
                rs->MoveNext();
            }
            rs->Close();
            return true;
        });
    }

  protected:
    RowCollection() = default;

    RowBase* RowAt(int32_t position) const override {
        const std::shared_ptr<Row>* found = items_.Find(position);
        return found ? found->get() : nullptr;
    }
    std::shared_ptr<RowBase> SharedRowAt(int32_t position) const override {
        const std::shared_ptr<Row>* found = items_.Find(position);
        return found ? *found : nullptr;
    }
    bool AddExistingRow(std::shared_ptr<RowBase> row, const std::string& key) override {
        return AddExisting(std::dynamic_pointer_cast<Row>(std::move(row)), key);
    }
    void AppendRow(std::shared_ptr<RowBase> row) override {
        AddBuilt(std::dynamic_pointer_cast<Row>(std::move(row)), "");
    }
    void RemoveAt(int32_t position) override { items_.Remove(position); }
    std::function<void()> Snapshot() override {
        std::vector<std::function<void()>> rows;
        for (const auto& row : items_) rows.push_back(static_cast<RowBase&>(*row).Snapshot());
        return [this, items = items_, rows = std::move(rows)] {
            items_ = items;
            for (const auto& restore : rows) restore();
        };
    }

    // The query of one header's rows, in the class's order; its one parameter is the
    // header's identifier (bound, so every reload reuses one prepared statement).
    virtual std::string RelatedSql() const = 0;

    // Adds a row that `Add` has built: collection address, key, then the add (a key that
    // is taken raises the collection's error; an empty key becomes AddedRowKey's). The
    // row's lets ran before, so nothing was told to the collection.
    std::shared_ptr<Row> AddBuilt(std::shared_ptr<Row> row, const std::string& sKey) {
        const std::string key = sKey.empty() ? AddedRowKey() : sKey;
        row->ParentAddress(this);
        row->Cheie(key);
        Joined(*row);
        if (key.empty())
            items_.Add(row);
        else
            items_.Add(row, key);
        return row;
    }

    RowBase* RowUnder(std::string_view key) const override {
        const std::shared_ptr<Row>* found = items_.Find(key);
        return found ? found->get() : nullptr;
    }
    std::shared_ptr<RowBase> NewRow() const override { return std::make_shared<Row>(); }
    int32_t ControlCount() const override {
        return static_cast<int32_t>(Row::Particulars().Controls().size());
    }
    std::string_view ControlName(int32_t index) const override {
        return Row::Particulars().Controls()[static_cast<size_t>(index)].name;
    }

  private:
    automation::Collection<std::shared_ptr<Row>> items_;
};

}  // namespace tarvelin
