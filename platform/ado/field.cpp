#include "platform/ado/field.h"

#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"

namespace ado {

using automation::Variant;

Variant Field::Value() const {
    return owner_->FieldValue(index_);
}

void Field::Value(const Variant& v) {
    owner_->SetFieldValue(index_, v);
}

Field& Field::operator=(const Variant& v) {
    Value(v);
    return *this;
}

Field::operator Variant() const {
    return Value();
}

Variant CoerceToColumn(const Variant& value, JetType type) {
    if (value.IsNull() || value.IsEmpty()) return Variant(automation::Null);
    switch (type) {
        case JetType::Text:
        case JetType::Memo:
            return Variant(automation::CStr(value));
        case JetType::Counter:
        case JetType::Long:
            return Variant(automation::CLng(value));
        case JetType::Short:
            return Variant(automation::CInt(value));
        case JetType::Byte: {
            int16_t b = automation::CInt(value);
            if (b < 0 || b > 255) automation::RaiseError(automation::errors::kOverflow);
            return Variant(b);
        }
        case JetType::YesNo:
            return Variant(automation::CBool(value));
        case JetType::DateTime:
            return Variant(automation::CDate(value));
        case JetType::Currency:
            return Variant(automation::CCur(value));
        case JetType::Double:
            return Variant(automation::CDbl(value));
        case JetType::Unknown:
            break;
    }
    return value;
}

}  // namespace ado
