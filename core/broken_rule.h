// BrokenRule: one validation rule of a business object, carried by its message text.
// Held by a BrokenRules collection (shared ownership: the front end may keep an item it
// read). A value-like object without events; used on its owner's thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/automation/variant.h"

namespace tarvelin {

class BrokenRule : public automation::Object {
  public:
    static constexpr std::string_view kClassId = "{340542EF-7848-4E05-82C4-AEC0D8857AED}";
    static constexpr std::string_view kInterfaceId = "{7368FC32-BDD1-4805-9717-61A669940273}";

    BrokenRule() = default;

    void Rule(std::string value) { rule_ = std::move(value); }
    const std::string& Rule() const { return rule_; }
    void Clear() { rule_.clear(); }
    // A new rule with the same text.
    std::shared_ptr<BrokenRule> CopyMe() const;

  private:
    std::string rule_;
};

}  // namespace tarvelin
