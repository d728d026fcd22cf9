// ChildSlot<C>: one row collection a header owns, declared as a typed member of the
// header's class (`ChildSlot<SectiiFiltrat> sectii_{*this, "SectiiFiltrat"}`): the slot
// registers the collection with the header under the name of its public property, and
// its Get and Set are the property's get and set, without an index or a cast.
//
// The header owns the collection (its Clear replaces it); the slot only names it. A
// member of its header, used on the header's thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

#include "business/header_base.h"

namespace tarvelin {

template <class C>
class ChildSlot {
  public:
    ChildSlot(HeaderBase& owner, std::string_view property)
        : owner_(owner),
          slot_(owner.OwnCollection(property, [] { return std::make_shared<C>(); })) {}
    ChildSlot(const ChildSlot&) = delete;
    ChildSlot& operator=(const ChildSlot&) = delete;

    std::shared_ptr<C> Get() const {
        return std::static_pointer_cast<C>(owner_.OwnedCollection(slot_));
    }
    // The header handles the new collection's OnDirtyGrid from then on.
    void Set(std::shared_ptr<C> value) { owner_.SetOwnedCollection(slot_, std::move(value)); }

  private:
    HeaderBase& owner_;
    size_t slot_;
};

}  // namespace tarvelin
