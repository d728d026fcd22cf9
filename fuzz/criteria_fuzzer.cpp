// Recordset Filter and Find criteria: any text parses or raises 3001; what parses is
// evaluated against rows of every value kind. Crashes and sanitizer reports are findings.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ado/criteria.h"
#include "platform/automation/automation_error.h"

namespace {

using automation::Variant;

const std::vector<std::vector<Variant>>& Rows() {
    static const std::vector<std::vector<Variant>> rows = {
        {Variant(int32_t{1}), Variant(std::string("Alba")), Variant(1.5)},
        {Variant(automation::Null), Variant(std::string("")), Variant(-2.0)},
        {Variant(int32_t{-7}), Variant(std::string("ș%*?'#")), Variant(automation::Null)},
    };
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool find = data[0] & 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    auto field = [](std::string_view name) -> int32_t {
        static const char* names[] = {"Id", "Nume", "Suma"};
        for (int32_t i = 0; i < 3; ++i)
            if (name == names[i]) return i;
        automation::RaiseError(3265, "Item cannot be found in the collection.");
    };
    try {
        const ado::Criteria criteria = ado::Criteria::Parse(text, field, find);
        for (const auto& row : Rows()) criteria.Matches([&](int32_t i) { return row.at(i); });
    } catch (const automation::AutomationError&) {
    }
    return 0;
}
