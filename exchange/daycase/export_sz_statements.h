// The statements with which ExportSZ copies day-case sheets and their rows into a
// day-case exchange file: one INSERT ... SELECT per file table, run on the file's
// connection and reading the application database named by an IN clause (its path
// quoted, so that the data layer attaches it by a bound path).
// The sheet statement takes its columns from the sheet kind's column table (daycase_columns.h).
//
// Pure functions; thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation/variant.h"

namespace tarvelin {

struct ExportSZSelection {
    int16_t TipFisierExport = 0;  // 1 national file, 2 internal file
    int32_t IdSpital = 0;
    automation::OleDate Data1{};
    automation::OleDate Data2{};  // the whole day counts
    bool IsSelectieExport = false;
    std::string applicationDatabase;  // path of the application database
};

// The selection clause (alias a: the application's day-case sheets); "" for a file kind
// other than 1 and 2.
std::string ExportSZWhere(const ExportSZSelection& selection);

// The sheet, secondary-diagnosis, visit, procedure, analysis and service statements, in
// that order; empty for a file kind other than 1 and 2.
std::vector<std::string> ExportSZStatements(const ExportSZSelection& selection);

}  // namespace tarvelin
