// The setters of the observation sheet FOCG by field: by the property's name for the row
// interface (SetDataByName: the 47 editable properties, plus the two validity flags
// stored silently), and by the field's place in the sheet's field table for the list
// and the copy, which set every field the way a loaded or copied sheet gets it (the
// setters with their cascades and rules, the sheet number without its duplicate query,
// the internal setters of read-only fields, the plain lets of the grouping result).
// Pure dispatch; used on the sheet's thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/automation/variant.h"

namespace tarvelin {

class FOCG;

namespace focg_setters {

// Runs the setter of the property `name` (exact, case counting) with the value converted
// to its type; false, changing nothing, for any name the row interface does not write.
bool LetByName(FOCG& sheet, std::string_view name, const automation::Variant& value);

// Sets field `index` of FOCG's field table as the list and the copy do.
void LetAsListed(FOCG& sheet, int32_t index, const automation::Variant& value);

}  // namespace focg_setters
}  // namespace tarvelin
