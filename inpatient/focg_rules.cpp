/*
 * Decides, from a sheet's current fields, whether each date, weight and main-procedure rule of the
 * FOCG sheet is broken; every function returns true when its rule is broken. Range checks go
 * through sheet_dates::Outside against kFirstSheetDay. A zero date counts as out of range for the
 * three required dates, but as absent for the procedure date. Order checks compare Timeline values
 * and pass whenever a date they read is zero.
 */
#include "inpatient/focg_rules.h"

#include <cmath>
#include <string>

#include "business/sheet_dates.h"
#include "inpatient/focg.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"

namespace tarvelin::focg_rules {

namespace {
using automation::OleDate;
using patient_block::CalendarDays;
using patient_block::Timeline;
using sheet_dates::IsZero;
using sheet_dates::kFirstSheetDay;

// DateValue drops the time of day before the range check, so an admission at 31/12/2050 23:00 is
// inside. A zero date counts as broken.
bool CalendarOutOfRange(OleDate date) {
    return IsZero(date) || sheet_dates::Outside(automation::DateValue(date).value, kFirstSheetDay);
}

// The age at admission in days, by calendar dates.
int32_t AgeAtAdmission(const FOCGFields& d) {
    return CalendarDays(d.DataNastere, d.DataInternare);
}
}  // namespace

bool DataInternareOutOfRange(const FOCGFields& d) {
    return CalendarOutOfRange(d.DataInternare);
}

bool DataExternareOutOfRange(const FOCGFields& d) {
    return CalendarOutOfRange(d.DataExternare);
}

bool DataNastereOutOfRange(const FOCGFields& d) {
    // Unlike the stay dates, the time of day is kept here, so 31/12/2050 12:00 is out of range
    // while 01/01/1800 00:00 is inside.
    return IsZero(d.DataNastere) || sheet_dates::Outside(d.DataNastere.value, kFirstSheetDay);
}

bool ExternareBeforeInternare(const FOCGFields& d) {
    // Full date and time are compared, so a discharge at 10:00 on a 12:00 admission day breaks the
    // rule.
    return !IsZero(d.DataInternare) && !IsZero(d.DataExternare) &&
           Timeline(d.DataExternare) < Timeline(d.DataInternare);
}

bool InternareAfterNow(const FOCGFields& d) {
    return !IsZero(d.DataInternare) && Timeline(d.DataInternare) > Timeline(automation::Now());
}

bool ExternareAfterNow(const FOCGFields& d) {
    return !IsZero(d.DataExternare) && Timeline(d.DataExternare) > Timeline(automation::Now());
}

bool NastereAfterInternare(const FOCGFields& d) {
    return !IsZero(d.DataInternare) && !IsZero(d.DataNastere) &&
           Timeline(d.DataNastere) > Timeline(d.DataInternare);
}

bool GreutateMissing(const FOCGFields& d) {
    const int32_t age = AgeAtAdmission(d);
    // An age of 0..364 days needs a weight of 1..20000: 10 days with 3200 passes, with 20001 it
    // breaks. At 400 days, or at a negative age, any weight but 0 breaks.
    if (age >= 0 && age <= 364) return d.GreutateInternare < 1 || d.GreutateInternare > 20000;
    return d.GreutateInternare != 0;
}

bool ICPOutsideStay(const FOCGFields& d) {
    if (IsZero(d.DataICP) || IsZero(d.DataInternare) || IsZero(d.DataExternare)) return false;
    const double icp = Timeline(d.DataICP);
    // The procedure keeps its time, while the bounds are the admission and discharge days at
    // midnight. A procedure dated the discharge day at 00:00 is therefore inside.
    return icp < Timeline(automation::DateValue(d.DataInternare)) ||
           icp > Timeline(automation::DateValue(d.DataExternare));
}

bool ICPIncomplete(const FOCGFields& d) {
    const bool empty = d.IdICP == 0 && IsZero(d.DataICP) && d.IdMedicOperator == -1;
    const bool complete = d.IdICP != 0 && !IsZero(d.DataICP) && d.IdMedicOperator != -1;
    // All three blank (0, zero date, -1) or all three set passes. Any mix breaks the rule.
    return !empty && !complete;
}

bool DataICPOutOfRange(const FOCGFields& d) {
    // A zero date passes here; only a set date is range-checked.
    return !IsZero(d.DataICP) && sheet_dates::Outside(d.DataICP.value, kFirstSheetDay);
}

}  // namespace tarvelin::focg_rules
