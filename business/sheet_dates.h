// The dates of the case sheets and their rows: the blank (the zero date, 30/12/1899 00:00)
// and the ranges their rules accept, 01/01/1800 to 31/12/2050 for a sheet's own dates and
// 01/01/1900 to 31/12/2050 for a row's (a ward stay, a visit), as date numbers. Each rule
// reads a date its own way (its calendar day, its value, its place on the timeline), so
// the rules keep their tests and share these bounds.
//
// Constants and pure functions; any thread.
#pragma once

#include "platform/automation/ole_date.h"

namespace tarvelin::sheet_dates {

inline constexpr double kFirstSheetDay = -36522;  // 01/01/1800
inline constexpr double kFirstRowDay = 2;         // 01/01/1900
inline constexpr double kLastDay = 55153;         // 31/12/2050

// The blank date.
inline bool IsZero(automation::OleDate date) {
    return date.value == 0;
}
// A number outside [first, 31/12/2050 00:00].
inline bool Outside(double value, double first) {
    return value < first || value > kLastDay;
}

}  // namespace tarvelin::sheet_dates
