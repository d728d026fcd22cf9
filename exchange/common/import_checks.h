// What an import of an internal file checks before it writes: that the local hospital
// chosen to receive the file's wards and sheets is there, so that what it writes is found
// again under that hospital; and that a sheet has a case identifier, by which it is
// matched, replaced or left alone (a sheet without one would be stored anew at every
// import, and a second copy could never be saved again).
//
// On the thread's SharedConnection; use on its thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/variant.h"

namespace tarvelin {

inline constexpr std::string_view kSheetWithoutCaseId =
    "Fisa nu are identificator de caz (CazID) si nu poate fi importata!";

// Raises 0x80040001 "Spitalul ales (IdSpital <IdSpital>) nu exista in baza de date!" unless
// `IdSpital` names a row of Lista_Spitale___Filtrat; the data layer's error when the list
// cannot be read.
void CheckReceivingHospital(int32_t IdSpital);

// The sheet's CazID as its text; raises 0x80040001 kSheetWithoutCaseId when it is Null or
// empty.
std::string RequireCaseId(const automation::Variant& CazID);

}  // namespace tarvelin
