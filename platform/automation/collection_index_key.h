// Basic's "index or key" argument on a Collection: a number is a 1-based position, a text
// a key. The system's own collections answer `Item` and `Remove` through these, so that
// every one of them reads the argument the same way.
// Not thread-safe: the collection's own thread.
#pragma once

#include <memory>
#include <string_view>

#include "platform/automation/automation_error.h"
#include "platform/automation/collection.h"
#include "platform/automation/variant.h"

namespace automation {

// The item at that position or under that key; nullptr when there is none or the argument
// converts to neither, never an error.
template <class T>
std::shared_ptr<T> FindByIndexKey(const Collection<std::shared_ptr<T>>& items,
                                  const Variant& vntIndexKey) {
    try {
        const std::shared_ptr<T>* found = vntIndexKey.IsString()
                                              ? items.Find(vntIndexKey.ToString())
                                              : items.Find(vntIndexKey.ToLong());
        return found ? *found : nullptr;
    } catch (const AutomationError&) {
        return nullptr;
    }
}

// Removes the item at that position or under that key; an absent one raises the
// collection's error (5).
template <class T>
void RemoveByIndexKey(Collection<T>& items, const Variant& vntIndexKey) {
    if (vntIndexKey.IsString())
        items.Remove(std::string_view(vntIndexKey.ToString()));
    else
        items.Remove(vntIndexKey.ToLong());
}

}  // namespace automation
