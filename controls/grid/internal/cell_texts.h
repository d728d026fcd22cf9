// CellTexts: what the grid's cells show for the row set's values. Two halves: which text a
// column shows under each rule (FormatFor: the binding's, which RefreshLine and the value
// editor's own cell after a commit follow too, and the four refreshes of the dependent
// columns after a commit), and the formatting of each text (a number with the column's
// decimals, a date, a plain text, the text part and identifier of a selection value, a
// check box's True or False) in the grid's locale. Selection values are "id|text"; their
// text part ends at a further "|", if any.
// Refers to the controller's locale, which must outlive it; GUI thread (any one in tests).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "controls/grid/internal/column_def.h"
#include "controls/grid/internal/grid_locale.h"
#include "platform/automation/variant.h"

namespace quillet {

// When a cell is written: at binding, or refreshing a dependent column after a commit of
// a combo or DataCombo (numbers and totals), of the code picker (plain), of a selection,
// or of the value editor's focus loss.
enum class CellRule { Binding, NumbersAndTotals, Plain, AfterSelection, AfterFocusLoss };

// The text a column shows under a rule: none (the cell keeps its text), an empty cell,
// the value as text, a date, a number, a selection's text part (its identifier kept in the
// column kind's store), or a check box's state (the value's text, or the value read as a
// Boolean).
enum class CellFormat { None, Empty, Plain, Date, Number, Selection, CheckText, CheckBoolean };

class CellTexts {
  public:
    explicit CellTexts(const GridLocale& locale) : locale_(&locale) {}
    void Locale(const GridLocale& locale) { locale_ = &locale; }

    static CellFormat FormatFor(const ColumnDef& column, CellRule rule);

    // 0 for Null, an empty cell for an empty text.
    std::string Number(const automation::Variant& v, int decimals) const;
    // Empty for Null, an empty text and the zero date.
    std::string Date(const automation::Variant& v) const;
    // Empty for Null.
    static std::string Plain(const automation::Variant& v);
    // Null counts False; `asBoolean` reads the value as a Boolean, else shows its text.
    static std::string Check(const automation::Variant& v, bool asBoolean);
    // The text part of a selection value, its identifier in `id`; 13 when the value has
    // no "|" or its identifier is no number.
    static std::string_view SelectionText(std::string_view value, int32_t& id);
    // A cell's number, an empty cell counting 0 when `emptyIsZero`.
    double ReadNumber(const std::string& text, bool emptyIsZero) const;

  private:
    const GridLocale* locale_;
};

}  // namespace quillet
