// ChildSlot<C>: one row collection an object owns, declared as a typed member of the
// owner's class, a header (`ChildSlot<SectiiFiltrat> sectii_{*this, "SectiiFiltrat"}`) or
// a row owning rows (a day-case visit's procedures): the slot registers the collection
// with its owner under the name of its public property, and its Get and Set are the
// property's get and set, without an index or a cast.
//
// The owner handles the collection's OnDirtyGrid: a row's change of dirty state becomes
// the owner's (passed on to whoever follows the owner, unless the slot says otherwise).
// Slots are registered in the order the members are declared: the owner's rules,
// deletions, copies, saves and loads go through its collections in that order; the reload
// after a save goes by `reloadRank` first.
//
// The owner owns the collection (its Clear replaces it); the slot only names it. A member
// of its owner, used on the owner's thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "business/business_object.h"
#include "business/owned_collections.h"

namespace tarvelin {

template <class C>
struct ChildOptions {
    // A row's change of dirty state, made the owner's, is told to the owner's followers
    // (a header's OnDirty, a row's collection); false keeps it to the owner.
    bool passOn = true;
    // The reload after a save takes the collections by rank, lowest first, then in the
    // order they were declared.
    int reloadRank = 0;
    // Told every collection the slot takes (made when first needed, or set): the owner
    // answers its rows' questions, say.
    std::function<void(C&)> onSet{};
};

template <class C>
class ChildSlot {
  public:
    // `owner` is a HeaderBase or an OwningRow, still being constructed.
    template <class Owner>
    ChildSlot(Owner& owner, std::string_view property, ChildOptions<C> options = {})
        : collections_(owner.Children()),
          slot_(collections_.Add(
              property, [] { return std::make_shared<C>(); },
              [&object = static_cast<BusinessObject&>(owner), quiet = !options.passOn](bool dirty) {
                  object.MarkDirty(dirty, quiet);
              },
              options.reloadRank, Typed(std::move(options.onSet)))) {}
    ChildSlot(const ChildSlot&) = delete;
    ChildSlot& operator=(const ChildSlot&) = delete;

    std::shared_ptr<C> Get() const { return std::static_pointer_cast<C>(collections_.Get(slot_)); }
    // The owner handles the new collection's OnDirtyGrid from then on (a null one is
    // replaced by a new, empty one).
    void Set(std::shared_ptr<C> value) { collections_.Set(slot_, std::move(value)); }

  private:
    static OwnedCollections::OnSet Typed(std::function<void(C&)> onSet) {
        if (!onSet) return {};
        return [onSet = std::move(onSet)](const std::shared_ptr<RowCollectionBase>& collection) {
            onSet(static_cast<C&>(*collection));
        };
    }

    OwnedCollections& collections_;
    size_t slot_;
};

}  // namespace tarvelin
