#include "business/owned_collections.h"

#include <string>
#include <utility>

#include "business/row_base.h"

namespace tarvelin {

size_t OwnedCollections::Add(std::string_view property, Make make, OnRowDirty onRowDirty) {
    slots_.push_back(Slot{property, std::move(make), std::move(onRowDirty), nullptr, {}});
    Set(slots_.size() - 1, nullptr);
    return slots_.size() - 1;
}

const std::shared_ptr<RowCollectionBase>& OwnedCollections::Get(size_t slot) const {
    return slots_.at(slot).collection;
}

void OwnedCollections::Set(size_t slot, std::shared_ptr<RowCollectionBase> collection) {
    Slot& s = slots_.at(slot);
    s.onDirtyGrid.Reset();
    s.collection = collection ? std::move(collection) : s.make();
    s.onDirtyGrid = s.collection->OnDirtyGrid.Connect(
        [onRowDirty = s.onRowDirty](bool newValue, const std::string&) { onRowDirty(newValue); });
}

std::shared_ptr<RowCollectionBase> OwnedCollections::Find(std::string_view property) const {
    for (const Slot& s : slots_)
        if (s.property == property) return s.collection;
    return nullptr;
}

RowBase* OwnedCollections::RowAt(size_t slot, int32_t position) const {
    return Get(slot)->RowAt(position);
}

void OwnedCollections::Renew() {
    for (size_t i = 0; i < slots_.size(); ++i) Set(i, nullptr);
}

void OwnedCollections::ReSetBrokenRule(bool BrokenAll) {
    for (const Slot& s : slots_)
        for (int32_t i = 1; i <= s.collection->Count(); ++i)
            s.collection->RowAt(i)->ReSetBrokenRule(BrokenAll);
}

void OwnedCollections::DeleteAll() {
    for (const Slot& s : slots_) s.collection->DeleteAll();
}

void OwnedCollections::UnDeleteAll() {
    for (const Slot& s : slots_) s.collection->UnDeleteAll();
}

void OwnedCollections::CopyRowsTo(OwnedCollections& copy) const {
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
        const RowCollectionBase& rows = *slots_[slot].collection;
        for (int32_t i = 1; i <= rows.Count(); ++i) {
            const RowBase& row = *rows.RowAt(i);
            copy.Get(slot)->AddExistingRow(row.CopyRow(), row.Cheie());
        }
    }
}

std::vector<std::function<void()>> OwnedCollections::Snapshot() const {
    std::vector<std::function<void()>> parts;
    for (const Slot& s : slots_) parts.push_back(s.collection->Snapshot());
    return parts;
}

bool OwnedCollections::SaveRows(int32_t ownerId, const std::function<bool(RowBase&)>& save) {
    for (const Slot& s : slots_) {
        RowCollectionBase& rows = *s.collection;
        int32_t i = 1;
        while (i <= rows.Count()) {
            RowBase& row = *rows.RowAt(i);
            if (row.IsDeleted()) {
                if (!save(row)) return false;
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

void OwnedCollections::LoadRelated(int32_t ownerId) {
    for (const Slot& s : slots_) s.collection->LoadRelated(ownerId);
}

}  // namespace tarvelin
