// The statements with which Export copies sheets and their rows into an exchange file:
// one INSERT ... SELECT per destination table, reading the application database named by
// an IN clause (its path quoted, so that the data layer attaches it by a bound path).
// The sheet statement takes its columns from the sheet kind's column table (inpatient_columns.h).
//
// Pure functions; thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation/variant.h"

namespace tarvelin {

struct ExportSelection {
    int16_t TipFisierExport = 0;  // 1 national file, 2 internal file
    int32_t IdSpital = 0;
    int32_t IdStareValidare = 0;  // -3 every state, -2 not validated, else that state
    automation::OleDate Data1{};
    automation::OleDate Data2{};
    bool IsSelectieExport = false;
    std::string applicationDatabase;  // path of the application database
};

// The sheet, procedure, secondary-diagnosis and ward-stay statements, in that order;
// empty for a file kind other than 1 and 2.
std::vector<std::string> ExportStatements(const ExportSelection& selection);

}  // namespace tarvelin
