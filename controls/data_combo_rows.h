// DataComboRows: the rows of a list-bound combo's list, as DataComboAutoComplete searches
// them: a count and the value of a named field of a row. A field name that the rows do not
// have raises the owner's error. GUI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/automation/variant.h"

namespace quillet {

class DataComboRows {
  public:
    virtual ~DataComboRows() = default;
    virtual int32_t RecordCount() = 0;
    // The value of `field` in row `record` (1 to RecordCount).
    virtual automation::Variant FieldValue(int32_t record, const std::string& field) = 0;
};

}  // namespace quillet
