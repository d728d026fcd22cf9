// IstoricModificari: the one writer of the change-history table, which finalised sheets
// and their rows (inpatient and day-case alike) fill with one entry per changed column:
// the case table, the sheet (or, for the rows of a day-case visit, the visit), the column,
// the kind of change, the old and the new value as text, and the user. Values go in as
// bound parameters, so a name with an apostrophe is stored exactly as typed.
//
// Also the text forms of values that every writer uses: numbers in decimal, Yes/No as
// True or False, dates in the one fixed form the platform prints them (the
// short_date_format and time_format settings; the time only when it is not midnight).
//
// Stateless; runs on the calling thread's shared connection, inside whatever transaction
// the caller holds. A failing insert raises the data layer's error to the caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/variant.h"

namespace tarvelin {

class IstoricModificari {
  public:
    // TipModificare codes.
    static constexpr int32_t kNew = 1;      // a row saved for the first time
    static constexpr int32_t kChanged = 2;  // a value written over a stored one
    static constexpr int32_t kDeleted = 3;  // a deletion

    // Inserts one entry. `IdColumn` is "IdPacientFisa" or "IdPacientVizita".
    static void LogChange(std::string_view Tabela, std::string_view IdColumn, int32_t Id,
                          std::string_view CampModificat, int32_t TipModificare,
                          const std::string& OldValue, const std::string& NewValue,
                          int32_t IdUtilizator);

    // A value as the history writes it; "" for Null and Empty.
    static std::string ValueText(const automation::Variant& value);
};

}  // namespace tarvelin
