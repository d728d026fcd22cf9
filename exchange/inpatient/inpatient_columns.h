// The columns of the inpatient exchange files (the national and the internal file's
// Pacient_Fisa and its child tables), each written once with its type, its source in the
// application database, its place in each file and its import (see
// exchange/common/exchange_column.h).
//
// Pure data; thread-safe. Depends on the platform layer alone.
#pragma once

#include <span>

#include "exchange/common/exchange_column.h"

namespace tarvelin {

std::span<const ExchangeColumn> InpatientSheetColumns();
// The child tables: Pacient_Proceduri, Pacient_DiagnosticeSecundare, Pacient_Sectii. The
// export's sources read the sheet as a, the child row as b and its list as c (d: the
// hospital of a ward stay).
std::span<const ExchangeColumn> InpatientProcedureColumns();
std::span<const ExchangeColumn> InpatientDiagnosisColumns();
std::span<const ExchangeColumn> InpatientStayColumns();

}  // namespace tarvelin
