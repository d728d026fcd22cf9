#include "platform/automation/collection.h"

#include "platform/automation/strings.h"

namespace automation {

std::string FoldKey(std::string_view key) {
    // Most keys are ASCII (":1", rule texts): folded byte by byte.
    std::string folded(key);
    for (char& c : folded) {
        if (static_cast<unsigned char>(c) >= 0x80) return LCase(key);
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

}  // namespace automation
