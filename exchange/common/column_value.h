// A value read from an exchange file, converted to the kind of the local column it goes
// into, as a field assignment would: a text in a number column is converted or refused
// (type mismatch 13, overflow 6), never stored as text. Null stays Null.
//
// Pure function; thread-safe.
#pragma once

#include "platform/automation/variant.h"

namespace tarvelin {

enum class ColumnKind { Text, Long, Short, YesNo, Date, Currency, Double };

automation::Variant AsColumn(const automation::Variant& value, ColumnKind kind);

}  // namespace tarvelin
