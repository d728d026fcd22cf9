#include "controls/typed_value.h"

#include "controls/platform/locale_info.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"

namespace quillet {

using automation::Variant;

namespace {

bool IsNullOrEmptyText(const Variant& v) {
    return v.IsNull() || (v.IsString() && v.ToString().empty());
}

// The stored number of a Numar value: 0 for Null or "", a text read by the locale's rules.
double NumberOf(const Variant& v) {
    if (IsNullOrEmptyText(v)) return 0;
    if (v.IsString()) {
        double d = 0;
        if (!LocaleInfo::Current().ParseNumber(v.ToString(), d))
            automation::RaiseError(automation::errors::kTypeMismatch);
        return d;
    }
    return automation::CDbl(v);
}

}  // namespace

bool TypedValue::IsKnownType() const {
    return static_cast<int32_t>(type_) >= 0 && static_cast<int32_t>(type_) <= 3;
}

void TypedValue::SetType(TipData type) {
    type_ = type;
    Clear();
}

Variant TypedValue::Read() const {
    switch (type_) {
        case TipData::Text:
            return stored_.IsNull() ? Variant("") : stored_;
        case TipData::Data:
            return stored_;
        case TipData::Selectie:
            return Variant(std::to_string(selectionId_) + "|" +
                           (stored_.IsString() ? stored_.ToString() : std::string()));
        case TipData::Numar:
            return IsNullOrEmptyText(stored_) ? Variant(int16_t{0}) : stored_;
    }
    return Variant();
}

void TypedValue::Store(const Variant& value) {
    switch (type_) {
        case TipData::Selectie: {
            Variant v = value;
            if (v.IsString() && v.ToString().empty()) v = Variant("0|");
            const auto pieces = automation::Split(automation::CStr(v), "|");
            if (pieces.size() < 2) automation::RaiseError(automation::errors::kSubscriptOutOfRange);
            stored_ = Variant(pieces[1]);
            selectionId_ = automation::CLng(Variant(pieces[0]));
            return;
        }
        case TipData::Data: {
            if (value.IsNull() || value.IsEmpty()) {
                stored_ = Variant(automation::Null);
                return;
            }
            const automation::OleDate d = LocaleInfo::Current().ToDate(value);
            stored_ = d.value == 0 ? Variant(automation::Null) : Variant(d);
            return;
        }
        case TipData::Text:
        case TipData::Numar:
            stored_ = value;
            return;
    }
}

void TypedValue::Clear() {
    selectionId_ = 0;
    switch (type_) {
        case TipData::Text:
        case TipData::Selectie:
            stored_ = Variant("");
            return;
        case TipData::Data:
            stored_ = Variant(automation::Null);
            return;
        case TipData::Numar:
            stored_ = Variant(int16_t{0});
            return;
    }
    stored_ = Variant();
}

std::optional<automation::OleDate> TypedValue::Date() const {
    if (stored_.Type() != automation::VarType::Date) return std::nullopt;
    return std::get<automation::OleDate>(stored_.Raw());
}

std::string TypedValue::DisplayText() const {
    switch (type_) {
        case TipData::Text:
        case TipData::Selectie:
            return stored_.IsNull() ? std::string() : automation::CStr(stored_);
        case TipData::Numar:
            if (IsNullOrEmptyText(stored_))
                return LocaleInfo::Current().FormatNumber(0, decimals_, grouping_);
            return NumberText(grouping_);
        case TipData::Data:
            break;
    }
    return std::string();
}

std::string TypedValue::NumberText(bool grouping) const {
    return LocaleInfo::Current().FormatValue(stored_, decimals_, grouping);
}

std::string TypedValue::FocusText() const {
    const double n = NumberOf(stored_);
    return n == 0 ? std::string() : LocaleInfo::Current().FormatNumber(n, decimals_, false);
}

std::optional<Variant> TypedValue::ValueOfTypedText(const std::string& text) const {
    switch (type_) {
        case TipData::Text:
            return text.empty() ? Variant(automation::Null) : Variant(text);
        case TipData::Selectie:
            return Variant("0|" + text);
        case TipData::Numar: {
            if (text.empty() || text == "-") return Variant(int16_t{0});
            double d = 0;
            if (!LocaleInfo::Current().ParseNumber(text, d)) return std::nullopt;
            return Variant(d);
        }
        case TipData::Data:
            break;
    }
    return Variant(text);
}

}  // namespace quillet
