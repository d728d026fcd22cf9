// The sheet columns of the inpatient exchange files (the national and the internal file's
// Pacient_Fisa), each written once with its type, its source in the application database,
// its place in each file and its import (see exchange/common/exchange_column.h).
//
// Pure data; thread-safe. Depends on the platform layer alone.
#pragma once

#include <span>

#include "exchange/common/exchange_column.h"

namespace tarvelin {

std::span<const ExchangeColumn> InpatientSheetColumns();

}  // namespace tarvelin
