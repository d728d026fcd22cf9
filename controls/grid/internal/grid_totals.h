// GridTotals: the arithmetic of the grid's totals row. AdjustTotal rounds both the
// total and the value to the column's decimals before it adds or subtracts, so totals
// never drift from what the cells show; ContainsText tells whether a formula refers to
// a column ("#c#"). Stateless; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "controls/enums.h"
#include "controls/grid/internal/grid_locale.h"
#include "platform/automation/variant.h"

namespace quillet {

class GridTotals {
  public:
    // total ± value (Null counts 0), each rounded to `decimals` first, as number text.
    // Text that reads as no number raises 13.
    static std::string AdjustTotal(TipSemn op, const automation::Variant& total,
                                   const automation::Variant& value, int decimals,
                                   const GridLocale& locale);
    // True when `part` occurs in `text` (case-sensitive).
    static bool ContainsText(std::string_view text, std::string_view part);
};

}  // namespace quillet
