// OwnedCollections: the row collections one object owns, a header's (a hospital's wards)
// or a row's that owns rows of its own (a day-case visit's procedures), and what the owner
// does to all of them: renew them on Clear, re-check, delete and undelete their rows, copy
// them for CopyMe, snapshot them for a Save that rolls back, save their rows by position
// and load them again.
//
// Each collection sits in a slot declared once by the owner's class (a ChildSlot member,
// child_slot.h), with the name of its public property, how to make a new, empty one,
// what a row's change of dirty state (the collection's OnDirtyGrid) does to the owner, and
// its rank in the reload after a save; the slot keeps that handler connected to whichever
// collection it holds.
//
// A member of its owner, which owns the collections through it; used on the owner's
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "business/row_collection_base.h"
#include "platform/automation/event.h"

namespace tarvelin {

class RowBase;

class OwnedCollections {
  public:
    using Make = std::function<std::shared_ptr<RowCollectionBase>()>;
    using OnRowDirty = std::function<void(bool newValue)>;

    OwnedCollections() = default;
    OwnedCollections(const OwnedCollections&) = delete;
    OwnedCollections& operator=(const OwnedCollections&) = delete;

    using OnSet = std::function<void(const std::shared_ptr<RowCollectionBase>&)>;

    // Declares a collection, made when it is first needed (most listed objects never
    // touch their rows); answers its slot. `onSet` is told every collection the slot
    // takes from then on.
    size_t Add(std::string_view property, Make make, OnRowDirty onRowDirty, int reloadRank,
               OnSet onSet);
    size_t Count() const { return slots_.size(); }
    // The slot's collection, a new, empty one made when it has none yet.
    const std::shared_ptr<RowCollectionBase>& Get(size_t slot) const;
    // The collection's set (a null one is replaced by a new, empty one): the owner
    // handles the new collection's OnDirtyGrid from now on.
    void Set(size_t slot, std::shared_ptr<RowCollectionBase> collection);
    // The collection of a property name (exact); nullptr when none.
    std::shared_ptr<RowCollectionBase> Find(std::string_view property) const;
    // The same, the name matched without regard to case.
    std::shared_ptr<RowCollectionBase> FindAnyCase(std::string_view property) const;
    // The row at a 1-based position of a collection; nullptr outside.
    RowBase* RowAt(size_t slot, int32_t position) const;

    // Every collection given up: each slot makes a new, empty one when next used.
    void Renew();
    // ReSetBrokenRule of every row, collection by collection, in order.
    void ReSetBrokenRule(bool BrokenAll);
    void DeleteAll();
    void UnDeleteAll();
    // A copy of every row into the corresponding collection of `copy`, under its key.
    void CopyRowsTo(OwnedCollections& copy) const;
    // Functions that put every collection (its rows, their keys, data and flags) back as
    // it is now.
    std::vector<std::function<void()>> Snapshot() const;
    // The rows of every collection by position, `Count` read again at every turn: a
    // deleted row is saved and taken out (the next one moves up; `removed` is told its
    // slot); another row, when dirty, first gets the owner's identifier. False as soon as
    // a save answers false.
    using Removed = std::function<void(size_t slot, const std::shared_ptr<RowBase>& row)>;
    bool SaveRows(int32_t ownerId, const std::function<bool(RowBase&)>& save,
                  const Removed& removed);
    // Every row of every collection taken out.
    void Empty();
    // Each row of every collection there is, in slot and position order.
    void ForEachRow(const std::function<void(RowBase&)>& f) const;
    // `row` added at the end of the slot's collection, keyed as `Add` keys a row.
    void Append(size_t slot, const std::shared_ptr<RowBase>& row);
    // Whether a Save of a row of a collection would write anything (RowBase::NeedsSave).
    bool AnyToSave() const;
    // Every collection loaded with the owner's rows (keys ":1" to ":n"), in slot order.
    void LoadRelated(int32_t ownerId);
    // The same after a save, by reload rank, then in slot order.
    void Reload(int32_t ownerId);

    // Where the owner's sheet stamp comes from (sheet_stamp.h; a case sheet's own, a
    // visit's, which is its sheet's): each collection a slot takes is stamped with it, as
    // is every collection at Restamp (a visit joining a sheet's collection). Owners that
    // state none, or whose source answers none, stamp nothing.
    using StampSource = std::function<std::shared_ptr<const SheetStamp>()>;
    void StampFrom(StampSource source) { stampSource_ = std::move(source); }
    void Restamp() const;

  private:
    struct Slot {
        std::string_view property;
        Make make;
        OnRowDirty onRowDirty;
        int reloadRank;
        OnSet onSet;
        std::shared_ptr<RowCollectionBase> collection;  // null until needed
        automation::Event<bool, std::string>::Subscription onDirtyGrid;
    };

    // Puts a collection (a new one for null) in the slot.
    void Put(Slot& s, std::shared_ptr<RowCollectionBase> collection) const;

    mutable std::vector<Slot> slots_;  // Get makes a slot's collection when first asked
    StampSource stampSource_;
};

}  // namespace tarvelin
