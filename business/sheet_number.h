// The sheet-number check shared by the inpatient and day-case sheets: whether another
// sheet of the same hospital and year already holds a number. Every value is bound; the
// table and date column are the sheet class's own constants, never outside text.
// Reads through the calling thread's shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/ole_date.h"

namespace tarvelin {

// True when `table` holds a sheet of hospital `idSpital` whose `dateColumn` falls in
// the year of `date` and whose NFO is `nfo`, other than the sheet with case identifier
// `cazId` (when not empty) and the stored sheet `idPacientFisa` (when not 0).
bool SheetNumberFound(std::string_view table, std::string_view dateColumn, int32_t idSpital,
                      automation::OleDate date, int32_t nfo, const std::string& cazId,
                      int32_t idPacientFisa);

}  // namespace tarvelin
