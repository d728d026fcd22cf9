// The columns of the day-case exchange files (the national and the internal file's
// Pacient_Fisa___SZ and its child tables), each written once with its type, its source in
// the application database, its place in each file and its import (see
// exchange/common/exchange_column.h).
//
// Pure data; thread-safe. Depends on the platform layer alone.
#pragma once

#include <span>

#include "exchange/common/exchange_column.h"

namespace tarvelin {

std::span<const ExchangeColumn> DaycaseSheetColumns();
// The child tables: Pacient_DiagnosticeSecundare___SZ and Pacient_Vizite___SZ (the sheet's
// rows), Pacient_Proceduri___SZ, Pacient_AnalizeLaborator___SZ and Pacient_TipServicii___SZ
// (a visit's rows, named by the visit's date). The export's sources read the sheet as a, a
// sheet's row or the visit as b, a visit's row as c and a list as c or d.
std::span<const ExchangeColumn> DaycaseDiagnosisColumns();
std::span<const ExchangeColumn> DaycaseVisitColumns();
std::span<const ExchangeColumn> DaycaseProcedureColumns();
std::span<const ExchangeColumn> DaycaseAnalysisColumns();
std::span<const ExchangeColumn> DaycaseServiceColumns();

}  // namespace tarvelin
