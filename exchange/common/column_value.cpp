/*
 * Converts a value from an exchange file to a local column's kind with the variant's own
 * conversions, turning Null and Empty into Null.
 */
#include "exchange/common/column_value.h"

namespace tarvelin {

automation::Variant AsColumn(const automation::Variant& value, ColumnKind kind) {
    using automation::Variant;
    // Empty counts as Null, so an unset value never reaches a conversion.
    if (value.IsNull() || value.IsEmpty()) return Variant(automation::Null);
    switch (kind) {
        case ColumnKind::Text:
            return Variant(value.ToString());
        case ColumnKind::Long:
            return Variant(value.ToLong());
        case ColumnKind::Short:
            return Variant(value.ToInteger());
        case ColumnKind::YesNo:
            return Variant(value.ToBoolean());
        case ColumnKind::Date:
            return Variant(value.ToDate());
        case ColumnKind::Currency:
            return Variant(value.ToCurrency());
        case ColumnKind::Double:
            return Variant(value.ToDouble());
    }
    // Reached only for a kind outside the enumerators, and the value then comes back unchanged.
    return value;
}

}  // namespace tarvelin
