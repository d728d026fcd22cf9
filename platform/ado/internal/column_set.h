// ColumnSet: the columns of a recordset's statement (their Fields with names, Jet types
// and sizes, and an index of the names), built once and kept with the statement in its
// connection's cache, so that opening the same statement again builds none of it.
//
// Used by one recordset at a time: the recordset that takes it points its Fields at
// itself. Used on the connection's thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ado/field.h"
#include "platform/ado/jet_types.h"

namespace ado {

struct ColumnSet {
    std::vector<std::unique_ptr<Field>> fields;
    // The folded hash of each column's name with its position, sorted: a look-up bisects
    // numbers, then compares the one name.
    std::vector<std::pair<size_t, int32_t>> nameHashes;
    // What the columns were built for: the types the translation gives computed columns
    // and whether the fields write back to a base table.
    std::vector<JetType> translatedTypes;
    bool updatable = false;
    std::string baseSchema, baseTable;
};

}  // namespace ado
