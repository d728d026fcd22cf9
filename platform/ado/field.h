// Field: one column of a Recordset's current row. The recordset owns its fields and
// hands out references that stay valid until it is closed or reopened. Reading gives
// the value typed by the column's Jet type: a table column's declared type (see
// jet_types.h), or the type Jet gives a computed column (see jet_sql.h); writing is
// allowed only while a row is being added (AddNew) or on the current row of an
// updatable recordset (which starts an edit), and converts the value to the column's
// type at once (Yes/No columns take True or False, stored as -1 or 0).
// Used on the recordset's thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ado/jet_types.h"
#include "platform/automation/variant.h"

namespace ado {

class Recordset;

class Field {
  public:
    const std::string& Name() const { return name_; }
    automation::Variant Value() const;               // typed by the declared column type
    void Value(const automation::Variant& v);        // only between AddNew/edit and Update
    Field& operator=(const automation::Variant& v);  // same as Value(v)
    operator automation::Variant() const;            // same as Value()

    JetType Type() const { return type_; }         // Unknown: typed by each stored value
    int32_t DefinedSize() const { return size_; }  // characters of a TEXT column, else 0
    bool Writable() const { return !baseColumn_.empty(); }

    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

  private:
    friend class Recordset;
    Field(Recordset* owner, int32_t index, std::string name, JetType type, int32_t size,
          std::string baseColumn)
        : owner_(owner),
          index_(index),
          name_(std::move(name)),
          type_(type),
          size_(size),
          baseColumn_(std::move(baseColumn)) {}

    Recordset* owner_;
    int32_t index_;
    std::string name_;
    JetType type_;
    int32_t size_;
    std::string baseColumn_;  // the base table's column it reads, "" for an expression
};

// Converts a value to what a column of `type` holds (Empty becomes Null); raises 13 or 6
// as Basic's conversions do.
automation::Variant CoerceToColumn(const automation::Variant& value, JetType type);

}  // namespace ado
