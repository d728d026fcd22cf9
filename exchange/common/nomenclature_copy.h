// The nomenclatures an export carries into an exchange file from the application
// database: into an internal file every doctor, the exporting hospital and its wards (what
// the receiving installation merges, see nomenclature_merge.h); into a national file the
// hospital's codes alone. The same for the inpatient and the day-case files.
//
// The copies read through the thread's SharedConnection and write on `file`, inside the
// transaction the caller holds there; they raise the first failure, and
// RaiseNomenclatureFailure ends the caller's transaction with the runs' shared report.
#pragma once

#include <cstdint>

#include "platform/ado/connection.h"

namespace tarvelin {

// Lista_Medici (DenMedic, CodParafa, IdSpecialitate) whole; the hospital IdSpital into
// Lista_Spitale___Filtrat (CodSpital, DenSpital, IdJudet, IsPublic, NumarPaturi, CUI) with
// the wards of every installation hospital of its code into Lista_Sectii___Filtrat
// (CodSpital, CodSectie, NumarSectie, IdTipFinantareSectie, DenSectie). An empty CUI
// travels as Null.
void CopyInternalNomenclatures(ado::Connection& file, int32_t IdSpital);

// The hospital IdSpital into Lista_Spitale___Filtrat (CodSpital, IsPublic, CUI).
void CopyHospitalCodes(ado::Connection& file, int32_t IdSpital);

// Inside a catch block: rolls back the transaction on `file` and raises the business
// error with the failure's description, CR LF and "Eroare la preluare nomenclatoare!".
[[noreturn]] void RaiseNomenclatureFailure(ado::Connection& file);

}  // namespace tarvelin
