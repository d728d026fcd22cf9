#include "core/broken_rules.h"

#include "platform/automation/automation_error.h"
#include "platform/automation/collection_index_key.h"

namespace tarvelin {

void BrokenRules::RuleBroken(const std::string& vRule, bool IsBroken) {
    // Any failure ends the call silently, an error raised by a subscriber included.
    try {
        if (IsBroken) {
            if (items_.Exists(vRule)) return;
            auto rule = std::make_shared<tarvelin::BrokenRule>();
            rule->Rule(vRule);
            items_.Add(std::move(rule), vRule);
            BrokenRule.Raise();
        } else {
            const int32_t position = items_.PositionOf(vRule);
            if (position == 0) return;
            items_.Remove(position);
            if (items_.Count() == 0) NoBrokenRules.Raise();
        }
    } catch (const automation::AutomationError&) {
    }
}

std::string BrokenRules::BrokenRulesText() const {
    std::string text;
    for (const auto& rule : items_) {
        text += "\r\n";
        text += rule->Rule();
    }
    return text;
}

std::shared_ptr<tarvelin::BrokenRule> BrokenRules::Item(
    const automation::Variant& vntIndexKey) const {
    return automation::FindByIndexKey(items_, vntIndexKey);
}

std::string BrokenRules::Key(const std::shared_ptr<tarvelin::BrokenRule>& vBrokenRule) const {
    return ":" + (vBrokenRule ? vBrokenRule->Rule() : std::string());
}

std::vector<std::shared_ptr<tarvelin::BrokenRule>> BrokenRules::NewEnum() const {
    return {items_.begin(), items_.end()};
}

bool BrokenRules::AddExisting(const std::shared_ptr<tarvelin::BrokenRule>& vBrokenRule,
                              const std::string& sKey) {
    if (!vBrokenRule) return false;
    if (sKey.empty()) {
        items_.Add(vBrokenRule);
        return true;
    }
    if (items_.Exists(sKey)) return false;
    items_.Add(vBrokenRule, sKey);
    return true;
}

void BrokenRules::Clear() {
    items_.Clear();
}

std::shared_ptr<BrokenRules> BrokenRules::CopyMe() const {
    auto copy = std::make_shared<BrokenRules>();
    for (const auto& rule : items_) copy->AddExisting(rule->CopyMe(), rule->Rule());
    return copy;
}

}  // namespace tarvelin
