// BrokenRules: the currently broken validation rules of one business object, keyed by
// their text (keys ignore case, so a text is broken at most once). Setters report each
// rule's state through RuleBroken; the collection raises `BrokenRule` when a rule becomes
// broken and `NoBrokenRules` when the removal of a rule leaves it empty. The object is
// valid while Count() is 0. Nothing here raises an error: a missing or duplicate rule is
// ignored, a missing item reads as nullptr.
//
// The owning business object holds it (std::shared_ptr, replaced whenever the owner
// clears itself); items are shared with whoever reads them. Events are raised
// synchronously on the calling thread. Not thread-safe: one object's thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/broken_rule.h"
#include "platform/automation/event.h"
#include "platform/automation/variant.h"

namespace tarvelin {

class BrokenRules : public automation::Object {
  public:
    static constexpr std::string_view kClassId = "{17C92F0F-C359-4E6F-B7E7-95C72EE18FD1}";
    static constexpr std::string_view kInterfaceId = "{CCA76EDC-34AF-4DA7-8311-A3540A33BE01}";
    static constexpr std::string_view kEventInterfaceId = "{5EAE3DEC-8EE3-439E-9DC8-54658512E49E}";

    BrokenRules() = default;

    // Broken: adds the rule under its text, then raises BrokenRule; a text already present
    // changes nothing. Not broken: removes the rule of that text, then raises NoBrokenRules
    // when none is left; an absent text changes nothing.
    void RuleBroken(std::string_view vRule, bool IsBroken);
    // The same for a rule text of static storage (a class's own rule texts), kept without a
    // copy; foldedHash is automation::FoldedHash(vRule) (a table of rules computes it once).
    void StaticRuleBroken(std::string_view vRule, size_t foldedHash, bool IsBroken);

    // Every rule text in collection order, each preceded by CR LF; "" when none.
    // (The property `BrokenRules` of the class; C++ reserves the class's own name.)
    std::string BrokenRulesText() const;

    // The item at a 1-based position (a number) or under a key (a text); nullptr when
    // there is none.
    std::shared_ptr<tarvelin::BrokenRule> Item(const automation::Variant& vntIndexKey) const;
    // ":" followed by the item's rule text (not the key the item is stored under).
    std::string Key(const std::shared_ptr<tarvelin::BrokenRule>& vBrokenRule) const;
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // The items in collection order (a snapshot).
    std::vector<std::shared_ptr<tarvelin::BrokenRule>> NewEnum() const;

    // Adds the object itself under sKey (without a key when sKey is ""); false and no
    // change when the key is present already or the object is null. Raises no event.
    bool AddExisting(const std::shared_ptr<tarvelin::BrokenRule>& vBrokenRule,
                     const std::string& sKey = "");
    // Empties the collection without raising an event.
    void Clear();
    // A new collection holding copies of the items, each keyed by its text; the copy has
    // no subscribers.
    std::shared_ptr<BrokenRules> CopyMe() const;

    // Events, in the order of the source interface.
    automation::Event<> BrokenRule;
    automation::Event<> NoBrokenRules;

  private:
    // A rule broken by RuleBroken is kept as its text alone; its BrokenRule object is made
    // when it is first read. Objects break and clear their rules on every let, most of
    // which nobody reads, and collections stay small: a look-up scans them.
    struct Entry {
        bool keyed = false;
        std::string owned;            // the key's text, unless it is of static storage
        const char* fixed = nullptr;  // a static key's text (its size in fixedSize)
        size_t fixedSize = 0;
        size_t hash = 0;  // of the folded key, compared first
        mutable std::shared_ptr<tarvelin::BrokenRule> item;
        // Compared without regard to case.
        std::string_view Key() const {
            return fixed ? std::string_view(fixed, fixedSize) : std::string_view(owned);
        }
    };

    void Broken(Entry entry);

    // The position of a key (0-based), -1 when absent.
    int32_t IndexOf(std::string_view key) const;
    int32_t IndexOf(std::string_view key, size_t hash) const;
    const std::shared_ptr<tarvelin::BrokenRule>& ItemAt(size_t index) const;

    std::vector<Entry> items_;
};

}  // namespace tarvelin
