/*
 * Maps the search grid's cell reads and writes onto its FOCGSearch lines. Writes reach a line
 * through the key ":" plus the 1-based row, reads reach it through the row's position, and field
 * names come from a blank FOCGSearch. A read-only list drops every write.
 */
#include "inpatient/focg_search_s.h"

#include <memory>

#include "platform/automation/automation_error.h"

namespace tarvelin {

void FOCGSearchS::SetData(int32_t field, int32_t record, const automation::Variant& value,
                          bool /*flag*/) {
    if (readOnly_) return;
    const std::string key = ":" + std::to_string(record);
    // With 2 lines, record 2 rewrites line ":2", record 3 appends a new line ":3", and record 5 or
    // 0 is ignored without an error.
    if (record >= 1 && record <= Count()) {
        auto line = Item(automation::Variant(key));
        // The grid writes by position-shaped keys; a list whose keys differ cannot take it.
        if (!line) automation::RaiseError(5);
        line->SetData(field, value, true);
    } else if (record == Count() + 1) {
        auto line = std::make_shared<FOCGSearch>();
        AddExisting(line, key);
        line->SetData(field, value, true);
    }
}

std::string FOCGSearchS::GetFieldName(int32_t field) {
    return FOCGSearch().GetFieldName(field);
}

automation::Variant FOCGSearchS::GetData(int32_t field, int32_t record) {
    if (record < 1 || record > Count()) return automation::Variant(automation::Null);
    return Item(automation::Variant(record))->GetData(field);
}

}  // namespace tarvelin
