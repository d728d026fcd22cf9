#include "core/broken_rule.h"

namespace tarvelin {

std::shared_ptr<BrokenRule> BrokenRule::CopyMe() const {
    auto copy = std::make_shared<BrokenRule>();
    copy->Rule(rule_);
    return copy;
}

}  // namespace tarvelin
