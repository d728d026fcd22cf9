#include "core/broken_rules.h"

#include "platform/automation/automation_error.h"
#include "platform/automation/collection.h"
#include "platform/automation/strings.h"

namespace tarvelin {

void BrokenRules::RuleBroken(std::string_view vRule, bool IsBroken) {
    // Clearing a rule of an empty collection needs no hash.
    if (!IsBroken && items_.empty()) return;
    const size_t hash = automation::FoldedHash(vRule);
    if (!IsBroken) return StaticRuleBroken(vRule, hash, false);  // keeps nothing
    if (IndexOf(vRule, hash) >= 0) return;
    Broken(Entry{true, std::string(vRule), nullptr, 0, hash, nullptr});
}

void BrokenRules::StaticRuleBroken(std::string_view vRule, size_t foldedHash, bool IsBroken) {
    // Any failure ends the call silently, an error raised by a subscriber included.
    try {
        if (IsBroken) {
            if (IndexOf(vRule, foldedHash) >= 0) return;
            Broken(Entry{true, {}, vRule.data(), vRule.size(), foldedHash, nullptr});
        } else {
            const int32_t index = IndexOf(vRule, foldedHash);
            if (index < 0) return;
            items_.erase(items_.begin() + index);
            if (items_.empty()) {
                items_.shrink_to_fit();  // a valid object keeps no room for rules
                NoBrokenRules.Raise();
            }
        }
    } catch (const automation::AutomationError&) {
    }
}

void BrokenRules::Broken(Entry entry) {
    try {
        if (items_.capacity() == 0) items_.reserve(16);  // objects break several at once
        items_.push_back(std::move(entry));
        BrokenRule.Raise();
    } catch (const automation::AutomationError&) {
    }
}

int32_t BrokenRules::IndexOf(std::string_view key) const {
    return items_.empty() ? -1 : IndexOf(key, automation::FoldedHash(key));
}

int32_t BrokenRules::IndexOf(std::string_view key, size_t hash) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].keyed && items_[i].hash == hash &&
            // A class's own rule text comes back as the very same text.
            ((items_[i].fixed == key.data() && items_[i].fixedSize == key.size()) ||
             automation::EqualsText(items_[i].Key(), key)))
            return static_cast<int32_t>(i);
    return -1;
}

const std::shared_ptr<tarvelin::BrokenRule>& BrokenRules::ItemAt(size_t index) const {
    const Entry& entry = items_[index];
    if (!entry.item) {
        entry.item = std::make_shared<tarvelin::BrokenRule>();
        entry.item->Rule(std::string(entry.Key()));
    }
    return entry.item;
}

std::string BrokenRules::BrokenRulesText() const {
    std::string text;
    for (const Entry& entry : items_) {
        text += "\r\n";
        if (entry.item)
            text += entry.item->Rule();
        else
            text += entry.Key();
    }
    return text;
}

std::shared_ptr<tarvelin::BrokenRule> BrokenRules::Item(
    const automation::Variant& vntIndexKey) const {
    // Never an error: an argument that is no position and no key finds nothing.
    try {
        if (vntIndexKey.IsString()) {
            const int32_t index = IndexOf(vntIndexKey.ToString());
            return index < 0 ? nullptr : ItemAt(static_cast<size_t>(index));
        }
        const int32_t position = vntIndexKey.ToLong();
        if (position < 1 || position > Count()) return nullptr;
        return ItemAt(static_cast<size_t>(position - 1));
    } catch (const automation::AutomationError&) {
        return nullptr;
    }
}

std::string BrokenRules::Key(const std::shared_ptr<tarvelin::BrokenRule>& vBrokenRule) const {
    return ":" + (vBrokenRule ? vBrokenRule->Rule() : std::string());
}

std::vector<std::shared_ptr<tarvelin::BrokenRule>> BrokenRules::NewEnum() const {
    std::vector<std::shared_ptr<tarvelin::BrokenRule>> items;
    items.reserve(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) items.push_back(ItemAt(i));
    return items;
}

bool BrokenRules::AddExisting(const std::shared_ptr<tarvelin::BrokenRule>& vBrokenRule,
                              const std::string& sKey) {
    if (!vBrokenRule) return false;
    if (sKey.empty()) {
        items_.push_back(Entry{false, {}, nullptr, 0, 0, vBrokenRule});
        return true;
    }
    if (IndexOf(sKey) >= 0) return false;
    items_.push_back(Entry{true, sKey, nullptr, 0, automation::FoldedHash(sKey), vBrokenRule});
    return true;
}

void BrokenRules::Clear() {
    items_.clear();
}

std::shared_ptr<BrokenRules> BrokenRules::CopyMe() const {
    auto copy = std::make_shared<BrokenRules>();
    for (const Entry& entry : items_) {
        if (entry.item)
            copy->AddExisting(entry.item->CopyMe(), entry.item->Rule());
        else if (copy->IndexOf(entry.Key()) < 0)
            copy->items_.push_back(entry);
    }
    return copy;
}

}  // namespace tarvelin
