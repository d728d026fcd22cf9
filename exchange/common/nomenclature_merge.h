// The merge with which an import of an internal file begins: the file's doctors and the
// exporting hospital's wards join the local lists, so that the sheets' stamp codes and
// ward codes find local rows. A doctor is matched by stamp code, a ward by the receiving
// hospital, code and number; a match is overwritten only when asked. Every value read
// from the file is bound.
//
// Both run on the thread's SharedConnection inside the caller's transaction and read the
// file through `source`; they raise the first failure and leave the rollback to the caller.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ado/connection.h"

namespace tarvelin {

// Every doctor of the file's Lista_Medici (DenMedic, CodParafa, IdSpecialitate).
void MergeDoctors(const std::shared_ptr<ado::Connection>& source, bool SuprascrieMedic);

// The wards of the file's Lista_Sectii___Filtrat whose CodSpital is `CodSpital`, as wards
// of the local hospital `IdSpital` (CodSectie, NumarSectie, IdTipFinantareSectie; the
// other columns take the table's defaults). A ward number that is no whole number fails.
void MergeWards(const std::shared_ptr<ado::Connection>& source, const std::string& CodSpital,
                int32_t IdSpital, bool SuprascrieSectie);

}  // namespace tarvelin
