// ListCollection<T>: the list a header's LoadList answers (`SpitaleFiltrat1`, `Medici`,
// `UserS`, ...): a keyed collection of independent objects of one class, keyed by the
// loader ":" and the object's identifier. It holds no rules, raises no events, is not
// registered anywhere and is no row set. A class derives from it only to carry its name
// and identifiers.
//
// The list shares its items with whoever holds them. Used on the thread that created it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/automation_error.h"
#include "platform/automation/collection.h"
#include "platform/automation/collection_index_key.h"
#include "platform/automation/variant.h"

namespace tarvelin {

template <class T>
class ListCollection : public automation::Object {
  public:
    // The item at a 1-based position (a number) or under a key (a text); nullptr when
    // there is none, never an error.
    std::shared_ptr<T> Item(const automation::Variant& vntIndexKey) const {
        return automation::FindByIndexKey(items_, vntIndexKey);
    }
    int32_t Count() const { return items_.Count(); }
    // The items in order (the collection's enumerator).
    std::vector<std::shared_ptr<T>> NewEnum() const {
        return std::vector<std::shared_ptr<T>>(items_.begin(), items_.end());
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    // By position or key; an absent one raises the collection's error (5).
    void Remove(const automation::Variant& vntIndexKey) {
        automation::RemoveByIndexKey(items_, vntIndexKey);
    }
    void Clear() { items_.Clear(); }
    // Room for `count` items in all (a loader that knows how many it will add).
    void Reserve(int32_t count) {
        if (count > 0) items_.Reserve(static_cast<size_t>(count));
    }
    // Adds the item under sKey, or without a key when sKey is empty; false (nothing
    // changed, nothing raised) when the key is taken.
    bool AddExisting(const std::shared_ptr<T>& item, const std::string& sKey = "") {
        if (!item) return false;
        try {
            if (sKey.empty())
                items_.Add(item);
            else
                items_.Add(item, sKey);
            return true;
        } catch (const automation::AutomationError&) {
            return false;
        }
    }

  protected:
    // Delete or UnDelete of every item, in order (editable items only): for a list class
    // that offers them.
    void DeleteAll() {
        for (const auto& item : items_) item->Delete();
    }
    void UnDeleteAll() {
        for (const auto& item : items_) item->UnDelete();
    }

  private:
    automation::Collection<std::shared_ptr<T>> items_;
};

}  // namespace tarvelin
