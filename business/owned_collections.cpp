/*
 * Keeps an owner's row collections in numbered slots. Each slot's collection is built by its
 * factory on first access and wired so that a change in its rows' dirty state reaches the owner's
 * callback. Add declares a slot and answers the number later given to Get, Set, RowAt and Append.
 * Operations over every row pass by slots that were never filled, while Get, LoadRelated and
 * Reload fill them. Snapshot captures each slot's collection as closures that put it back, and
 * SaveRows writes deletions and changes slot by slot.
 */
#include "business/owned_collections.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

#include "business/row_base.h"
#include "platform/automation/strings.h"

namespace tarvelin {

// The answer is the slot's index. It stays valid because slots are only appended, and Renew
// empties slots without removing them.
size_t OwnedCollections::Add(std::string_view property, Make make, OnRowDirty onRowDirty,
                             int reloadRank, OnSet onSet) {
    if (slots_.empty()) slots_.reserve(4);  // owners declare a few, one after another
    slots_.push_back(Slot{property,
                          std::move(make),
                          std::move(onRowDirty),
                          reloadRank,
                          std::move(onSet),
                          nullptr,
                          {}});
    return slots_.size() - 1;
}

// Builds the collection through the slot's factory on first access. slots_.at raises
// std::out_of_range for a slot number that Add never answered.
const std::shared_ptr<RowCollectionBase>& OwnedCollections::Get(size_t slot) const {
    Slot& s = slots_.at(slot);
    if (!s.collection) Put(s, nullptr);
    return s.collection;
}

void OwnedCollections::Set(size_t slot, std::shared_ptr<RowCollectionBase> collection) {
    Put(slots_.at(slot), std::move(collection));
}

// The old dirty subscription is dropped before the collection is replaced, so a collection given
// up no longer reaches the owner. The new collection is then connected, stamped when a stamp
// source is set, and passed to onSet.
void OwnedCollections::Put(Slot& s, std::shared_ptr<RowCollectionBase> collection) const {
    s.onDirtyGrid.Reset();
    s.collection = collection ? std::move(collection) : s.make();
    s.onDirtyGrid = s.collection->OnDirtyGrid.Connect(
        [onRowDirty = s.onRowDirty](bool newValue, const std::string&) { onRowDirty(newValue); });
    if (stampSource_) s.collection->StampSheet(stampSource_());
    if (s.onSet) s.onSet(s.collection);
}

// Stamps filled slots only, and a null stamp changes nothing.
void OwnedCollections::Restamp() const {
    if (!stampSource_) return;
    const std::shared_ptr<const SheetStamp> stamp = stampSource_();
    if (!stamp) return;
    for (const Slot& s : slots_)
        if (s.collection) s.collection->StampSheet(stamp);
}

// The first slot with that exact name wins and is filled if empty. The answer is nullptr when no
// slot has the name; FindAnyCase does the same with a case-insensitive comparison.
std::shared_ptr<RowCollectionBase> OwnedCollections::Find(std::string_view property) const {
    for (size_t slot = 0; slot < slots_.size(); ++slot)
        if (slots_[slot].property == property) return Get(slot);
    return nullptr;
}

std::shared_ptr<RowCollectionBase> OwnedCollections::FindAnyCase(std::string_view property) const {
    for (size_t slot = 0; slot < slots_.size(); ++slot)
        if (automation::EqualsText(slots_[slot].property, property)) return Get(slot);
    return nullptr;
}

// Does not fill an empty slot, so any position in a collection not yet built answers nullptr.
RowBase* OwnedCollections::RowAt(size_t slot, int32_t position) const {
    const Slot& s = slots_.at(slot);
    return s.collection ? s.collection->RowAt(position) : nullptr;
}

// Collections are dropped with their subscriptions rather than emptied, so the next Get builds
// fresh ones from the factories.
void OwnedCollections::Renew() {
    for (Slot& s : slots_) {
        s.onDirtyGrid.Reset();
        s.collection.reset();
    }
}

// A slot without a collection has no rows: what goes over every row passes it by.

void OwnedCollections::ReSetBrokenRule(bool BrokenAll) {
    for (const Slot& s : slots_)
        if (s.collection)
            for (int32_t i = 1; i <= s.collection->Count(); ++i)
                s.collection->RowAt(i)->ReSetBrokenRule(BrokenAll);
}

void OwnedCollections::DeleteAll() {
    for (const Slot& s : slots_)
        if (s.collection) s.collection->DeleteAll();
}

void OwnedCollections::UnDeleteAll() {
    for (const Slot& s : slots_)
        if (s.collection) s.collection->UnDeleteAll();
}

// Fills the copy's slot of the same number with a copy of each row under the row's key. The copy
// needs at least as many slots, and source slots that were never built add nothing.
void OwnedCollections::CopyRowsTo(OwnedCollections& copy) const {
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
        if (!slots_[slot].collection) continue;
        const RowCollectionBase& rows = *slots_[slot].collection;
        for (int32_t i = 1; i <= rows.Count(); ++i) {
            const RowBase& row = *rows.RowAt(i);
            copy.Get(slot)->AddExistingRow(row.CopyRow(), row.Cheie());
        }
    }
}

std::vector<std::function<void()>> OwnedCollections::Snapshot() const {
    // Kept until the transaction ends, across whatever the owner does meanwhile (a Clear
    // gives its collections up): each slot's collection is held and put back in its slot.
    std::vector<std::function<void()>> parts;
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
        std::shared_ptr<RowCollectionBase> held = slots_[slot].collection;
        std::function<void()> rows = held ? held->Snapshot() : nullptr;
        parts.push_back([this, slot, held = std::move(held), rows = std::move(rows)] {
            Slot& s = slots_[slot];
            // Only a slot whose collection changed since the snapshot is reset. A held collection
            // goes back through Put, which reconnects and restamps it, and a slot that was empty
            // is emptied again.
            if (s.collection != held) {
                if (held) {
                    Put(s, held);
                } else {
                    s.onDirtyGrid.Reset();
                    s.collection.reset();
                }
            }
            // The collection's own snapshot, if it had one, then puts its rows back.
            if (rows) rows();
        });
    }
    return parts;
}

// Stops at the first row whose save answers false, leaving later rows and slots unsaved. Deleted
// rows are saved, reported to `removed`, then taken out. Dirty rows take ownerId before their
// save, and clean rows are still passed to save.
bool OwnedCollections::SaveRows(int32_t ownerId, const std::function<bool(RowBase&)>& save,
                                const Removed& removed) {
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
        const Slot& s = slots_[slot];
        if (!s.collection) continue;
        RowCollectionBase& rows = *s.collection;
        int32_t i = 1;
        // Count is read on every pass because removals shrink it. With rows 1 to 3 and row 2
        // deleted, i stays 2 after the removal, so the former row 3 is saved next.
        while (i <= rows.Count()) {
            RowBase& row = *rows.RowAt(i);
            if (row.IsDeleted()) {
                if (!save(row)) return false;
                if (removed) removed(slot, rows.SharedRowAt(i));
                rows.RemoveAt(i);  // the next row moves up to position i
            } else {
                if (row.IsDirty()) row.SetParentIdentifier(ownerId);
                if (!save(row)) return false;
                ++i;
            }
        }
    }
    return true;
}

// Removes from the end, so each RemoveAt leaves earlier positions in place. The slots keep their
// now-empty collections.
void OwnedCollections::Empty() {
    for (const Slot& s : slots_)
        if (s.collection)
            while (s.collection->Count() > 0) s.collection->RemoveAt(s.collection->Count());
}

void OwnedCollections::ForEachRow(const std::function<void(RowBase&)>& f) const {
    for (const Slot& s : slots_)
        if (s.collection)
            for (int32_t i = 1; i <= s.collection->Count(); ++i) f(*s.collection->RowAt(i));
}

// Fills the slot first if it was never built.
void OwnedCollections::Append(size_t slot, const std::shared_ptr<RowBase>& row) {
    Get(slot)->AppendRow(row);
}

// True at the first row that NeedsSave. Slots never built count as nothing to save.
bool OwnedCollections::AnyToSave() const {
    for (const Slot& s : slots_)
        if (s.collection)
            for (int32_t i = 1; i <= s.collection->Count(); ++i) {
                if (s.collection->RowAt(i)->NeedsSave()) return true;
            }
    return false;
}

// Fills and loads every slot, in declaration order, for the owner's identifier.
void OwnedCollections::LoadRelated(int32_t ownerId) {
    for (size_t slot = 0; slot < slots_.size(); ++slot) Get(slot)->LoadRelated(ownerId);
}

// Loads like LoadRelated, but in ascending reloadRank. stable_sort keeps declaration order among
// equal ranks, so ranks 1, 0, 1 load slots 1, 0, 2.
void OwnedCollections::Reload(int32_t ownerId) {
    std::vector<size_t> order(slots_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return slots_[a].reloadRank < slots_[b].reloadRank;
    });
    for (size_t slot : order) Get(slot)->LoadRelated(ownerId);
}

}  // namespace tarvelin
