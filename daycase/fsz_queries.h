// The queries the day-case sheet's rows share: how a row saved on its own finds the sheet it
// writes under still carrying the case identifier it was loaded under (business/
// sheet_stamp.h), its parent identifier and that case identifier bound in that order.
// Constants; any thread.
#pragma once

#include <string_view>

namespace tarvelin::fsz_queries {

// A secondary diagnosis or a visit: the sheet is its parent.
inline constexpr std::string_view kRowSheet =
    "SELECT a.IdPacientFisa FROM Pacient_Fisa___SZ a WHERE a.IdPacientFisa=? AND a.CazID=?";
// A visit's procedure, analysis or service: the visit is its parent, and the visit's sheet
// must be the one.
inline constexpr std::string_view kVisitRowSheet =
    "SELECT v.IdPacientVizita FROM Pacient_Vizite___SZ v INNER JOIN Pacient_Fisa___SZ a ON "
    "a.IdPacientFisa = v.IdPacientFisa WHERE v.IdPacientVizita=? AND a.CazID=?";

}  // namespace tarvelin::fsz_queries
