// The rules the three summary statements share, as Jet SQL pieces: the period's sheets of
// a hospital and breakdown, the completed years at admission, the days of stay, the age
// bands, the IN clause of the file form and the head of the INSERT ... SELECT. Each
// statement builder puts them together with its own joins and groups.
//
// Library-internal. Pure functions and constants; any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/summary_statement.h"

namespace tarvelin::summary {

// Completed years at admission (Null when either date is Null; the birthday counts as
// completed; 29 February moved into a common year is 28 February).
inline constexpr std::string_view kAge =
    "IIf(DateAdd('yyyy',(Year(a.DataNastere)-Year(a.DataInternare)),a.DataInternare)<a."
    "DataNastere,DateDiff('yyyy',a.DataNastere,a.DataInternare)-1,DateDiff('yyyy',a.DataNastere,"
    "a.DataInternare))";

// Calendar days from admission to discharge, at least 1.
inline constexpr std::string_view kDaysOfStay =
    "IIf(DateDiff('d',a.DataInternare,a.DataExternare)<=0,1,DateDiff('d',a.DataInternare,a."
    "DataExternare))";

// Discharged dead (5), or dead during the operation (6).
inline constexpr std::string_view kDeceased = "a.IdStareExternare In (5,6)";

// An age band: the column it fills and the test that follows the age expression.
struct AgeBand {
    std::string_view column;
    std::string_view test;
};
// Diseases and external causes: under 1, 1-4, 5-14, then ten-year bands to 85 and over.
std::span<const AgeBand> DiseaseAgeBands();
// Procedures: 0-4 (a negative age included), 5-14, 15-24, 25-39, 40-59, 60-79, 80 and over.
std::span<const AgeBand> ProcedureAgeBands();

// The breakdown's filter on the sheets, `locality` being the alias the statement gives
// Lista_Localitati (" And a.Sex=-1", " And c.Mediu='Urban'", ...; "" for all sheets).
std::string BreakdownFilter(TipCentralizator tip, std::string_view locality);

// "WHERE a.IdSpital=... And a.IdStareRecord<>2" + the breakdown's filter + the discharge
// period from the first day at 00:00:00 through the last day at 23:59:59.
std::string PeriodWhere(const SummaryScope& scope, TipCentralizator tip, std::string_view locality);

// The file form's "IN '<application database>'" (the path quoted as Jet SQL quotes a
// text); "" in the application form.
std::string InClause(const SummaryScope& scope);

// "INSERT INTO <table> (<period columns>, <kind's columns>)" and "SELECT ?, ?, " with, in
// the application form, the quoted Tip text: the two heads of every statement.
std::string InsertHead(RaportCentralizator kind, TipCentralizator tip, const SummaryScope& scope);
std::string SelectHead(TipCentralizator tip, const SummaryScope& scope);

// Lines joined as the statements join them (CR LF); empty lines (the IN clause of the
// application form) are left out.
std::string JoinLines(std::initializer_list<std::string_view> lines);

// The statements of each kind (the scope's form; the kind and breakdown are valid).
std::string DiseaseStatement(TipCentralizator tip, const SummaryScope& scope);
std::string ExternalCauseStatement(TipCentralizator tip, const SummaryScope& scope);
std::string ProcedureStatement(TipCentralizator tip, const SummaryScope& scope);

}  // namespace tarvelin::summary
