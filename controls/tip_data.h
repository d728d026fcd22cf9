// TipData: the value types of the typed value editor ControlPersonal. A value outside
// 0 to 3 is kept as it is and edits nothing.
#pragma once

#include <cstdint>

namespace quillet {

enum class TipData : int32_t { Text = 0, Data = 1, Selectie = 2, Numar = 3 };

}  // namespace quillet
