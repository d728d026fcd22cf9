// The selection of an import over an internal file: the sheets (alias a) of the exporting
// hospital's code, optionally within a period of a date column. The code comes from the
// caller and is bound; the period is written as date literals of the caller's dates.
//
// Pure function; thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/variant.h"

namespace tarvelin {

struct SourceSelection {
    std::string where;  // "Where a.CodSpital=?" and the period's conditions
    std::vector<automation::Variant> params;
};

// A zero Data1 or Data2 sets no bound; Data2 counts up to 23:59:59 of its day.
SourceSelection SelectByHospital(const std::string& CodSpital, std::string_view dateColumn,
                                 automation::OleDate Data1, automation::OleDate Data2);

}  // namespace tarvelin
