// The change history of a stored, finalised header (a sheet): which of its fields a save
// logs, and how each kind of field compares its stored column with its property and turns
// both into text. The kinds:
// - Plain: a stored Null never counts as a change; old text the stored value.
// - IdentifierWithBlank: a stored Null compares as the field's blank and gives an empty
//   old text; the new text is empty when the property holds the blank.
// - Text: a stored Null compares as the field's blank text and gives it as the old text.
// - ZeroDate: a stored Null compares as the zero date and gives an empty old text; the new
//   text is empty for the zero date.
// - YesNoCode: a Yes/No column against a code property (1 is True, anything else False);
//   a stored Null writes nothing; old text True or False, new text -1 or 0.
//
// Another user's save is respected: the caller leaves out a field this save does not
// write when its stored column changed since the load.
//
// Pure functions and tables; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "business/field_table.h"
#include "platform/ado/recordset.h"
#include "platform/automation/variant.h"

namespace tarvelin {

struct HistoryField {
    std::string_view column;
    HistoryKind kind;
    automation::Variant blank;  // IdentifierWithBlank and Text
};

struct HistoryEntry {
    std::string oldText;
    std::string newText;
};

// The entry one field writes, or nothing when it did not change.
std::optional<HistoryEntry> CompareForHistory(const HistoryField& field,
                                              const automation::Variant& stored,
                                              const automation::Variant& property);

// Whether two column values are the same: Null only equals Null, texts compare exactly,
// numbers, dates and Yes/No values by value.
bool SameColumnValue(const automation::Variant& a, const automation::Variant& b);

// Compares the fields the table logs, in its history order, between the stored row (the
// current row of `stored`, read before anything is written) and `current`, and calls `log`
// with each changed column. `skip(field index, stored column)` leaves a field out (a column
// another save changed and this one does not write).
template <class D>
void LogChangedFields(const FieldTable<D>& table, const D& current, ado::Recordset& stored,
                      const std::function<bool(int32_t, const automation::Variant&)>& skip,
                      const std::function<void(std::string_view, const HistoryEntry&)>& log) {
    for (int32_t i : table.Logged()) {
        const FieldDef<D>& f = table.At(i);
        const HistoryField h{f.column, *f.history, f.blank};
        const automation::Variant column = stored.Fields(h.column).Value();
        if (skip(i, column)) continue;
        if (auto entry = CompareForHistory(h, column, f.Get(current))) log(h.column, *entry);
    }
}

}  // namespace tarvelin
