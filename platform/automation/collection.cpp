#include "platform/automation/collection.h"

#include "platform/automation/strings.h"

namespace automation {

std::string FoldKey(std::string_view key) {
    return LCase(key);
}

}  // namespace automation
