// RowCollectionBase: what every row collection shares, whatever its row class: it is the
// row set that the grid control binds to (`ModelLinii`), it keeps the row at position n
// under the key ":n", it is registered in this thread's live-object registry for as long
// as it lives, and it turns a row's change of dirty state into `OnDirtyGrid`, which its
// owner (the header) handles by setting its own dirty flag.
//
// Rows never hold their collection: a row keeps the collection's address and reaches it
// only while the registry holds that address (row_base.h). A serial number, compared at
// every such use, keeps a row from reaching a new collection that happens to be created
// at the address of its released one.
//
// A collection owns its rows (shared with whoever holds them); the header owns the
// collection, and the grid may share it. Used on the thread that created it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "business/sheet_stamp.h"
#include "platform/automation/event.h"
#include "platform/automation/variant.h"
#include "platform/lintemor/model_linie.h"

namespace tarvelin {

class RowBase;

class RowCollectionBase : public automation::Object, public lintemor::ModelLinii {
  public:
    RowCollectionBase(const RowCollectionBase&) = delete;
    RowCollectionBase& operator=(const RowCollectionBase&) = delete;
    ~RowCollectionBase() override;

    // Raised when a row of the collection becomes dirty or clean: the row's IsDirty, its key.
    automation::Event<bool, std::string> OnDirtyGrid;

    virtual int32_t Count() const = 0;
    // Reads the rows of one header from the database, keyed ":1" to ":n" in load order.
    virtual bool LoadRelated(int32_t parentId) = 0;

    // The rows belong to the sheet object of `stamp` (sheet_stamp.h): the collection and
    // each of its rows share it, and so does every row that joins the collection from now
    // on. A null stamp (an owner that no sheet object owns) changes nothing.
    void StampSheet(const std::shared_ptr<const SheetStamp>& stamp);

    // ModelLinii.
    void SetData(int32_t field, int32_t record, const automation::Variant& value,
                 bool flag) override;
    std::string GetFieldName(int32_t field) override;
    int32_t GetRecordCount() override { return Count(); }
    automation::Variant GetData(int32_t field, int32_t record) override;
    int32_t GetFieldCount() override { return ControlCount(); }
    void Delete(int32_t record) override;
    void UnDelete(int32_t record) override;
    bool IsDeleted(int32_t record) override;

  protected:
    // The pattern's classes reach a collection's internals: its rows (the protocol), its
    // owner's collections (saving, copying, deleting, snapshots), tests
    // (business/pattern_test_util.h).
    friend class RowBase;
    friend class OwnedCollections;
    friend struct PatternTestAccess;

    RowCollectionBase();

    // The owner's answer to a row's question; raised by ChildMethod. Collections whose rows
    // ask (none in the nomenclatures) publish it with a using-declaration.
    automation::Event<std::string, automation::Variant&> ObtainValues;

    // Untyped access for the owner's Save, ReSetBrokenRule and CopyMe.
    virtual RowBase* RowAt(int32_t position) const = 0;  // 1-based; nullptr outside
    virtual std::shared_ptr<RowBase> SharedRowAt(int32_t position) const = 0;
    virtual bool AddExistingRow(std::shared_ptr<RowBase> row, const std::string& key) = 0;
    // The row added at the end as `Add` adds a row without a key (AddedRowKey).
    virtual void AppendRow(std::shared_ptr<RowBase> row) = 0;
    virtual void RemoveAt(int32_t position) = 0;
    // A function that puts the rows (which rows, under which keys, and their data and
    // flags) back as they are now: a Save whose transaction rolled back.
    virtual std::function<void()> Snapshot() = 0;
    virtual RowBase* RowUnder(std::string_view key) const = 0;
    // A new, blank row for the grid's append.
    virtual std::shared_ptr<RowBase> NewRow() const = 0;
    virtual int32_t ControlCount() const = 0;
    virtual std::string_view ControlName(int32_t index) const = 0;  // 0-based

    // The key of a row that `Add` adds without one: ":" and its position, as the grid's
    // append keys it; "" (added without a key, as before) when a removal left that key to
    // another row.
    std::string AddedRowKey() const;
    // A row joining the collection shares its sheet stamp, when it has one.
    void Joined(RowBase& row) const;

  private:
    void DeleteAll();
    void UnDeleteAll();
    // A row's message (EVENT_INDEXES) about itself, `Key` being its Cheie.
    void ChildEvent(int32_t EventIndex, const std::string& Key);
    // A row's question to the collection's owner (METHOD_INDEXES); Empty when nobody answers.
    automation::Variant ChildMethod(int32_t MethodIndex, const std::string& NumeProprietate);
    // The identity a row checks before it uses its collection's address.
    uint64_t Serial() const { return serial_; }

    uint64_t serial_;
    std::shared_ptr<const SheetStamp> sheet_;
};

}  // namespace tarvelin
