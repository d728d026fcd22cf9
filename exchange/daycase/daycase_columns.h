// The sheet columns of the day-case exchange files (the national and the internal file's
// Pacient_Fisa___SZ), each written once with its type, its source in the application
// database, its place in each file and its import (see exchange/common/exchange_column.h).
//
// Pure data; thread-safe. Depends on the platform layer alone.
#pragma once

#include <span>

#include "exchange/common/exchange_column.h"

namespace tarvelin {

std::span<const ExchangeColumn> DaycaseSheetColumns();

}  // namespace tarvelin
