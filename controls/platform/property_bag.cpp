#include "controls/platform/property_bag.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/automation/automation_error.h"

namespace quillet {

namespace {

using automation::Variant;
using automation::VarType;

bool IsNumber(VarType t) {
    return t == VarType::Boolean || t == VarType::Integer || t == VarType::Long ||
           t == VarType::Double || t == VarType::Currency;
}

[[noreturn]] void InvalidFormat() {
    automation::RaiseError(PropertyBag::kInvalidFormat, "Invalid file format");
}

QJsonObject ToJsonEntry(const std::string& name, const Variant& v) {
    QJsonObject o;
    o["name"] = QString::fromStdString(name);
    o["type"] = QString::fromStdString(automation::TypeName(v));
    const auto& raw = v.Raw();
    switch (v.Type()) {
        case VarType::Empty:
        case VarType::Null:
            break;
        case VarType::Boolean:
            o["value"] = std::get<bool>(raw);
            break;
        case VarType::Integer:
            o["value"] = std::get<int16_t>(raw);
            break;
        case VarType::Long:
            o["value"] = std::get<int32_t>(raw);
            break;
        case VarType::Double:
            o["value"] = std::get<double>(raw);
            break;
        case VarType::Currency:
            o["value"] = QString::number(std::get<automation::Currency>(raw).scaled);
            break;
        case VarType::Date:
            o["value"] = std::get<automation::OleDate>(raw).value;
            break;
        case VarType::String:
            o["value"] = QString::fromStdString(std::get<std::string>(raw));
            break;
        case VarType::Object:
            automation::RaiseError(automation::errors::kTypeMismatch);
    }
    return o;
}

Variant FromJsonEntry(const QJsonObject& o) {
    const QString type = o["type"].toString();
    const QJsonValue value = o["value"];
    auto whole = [&](double lo, double hi) {
        if (!value.isDouble() || value.toDouble() != static_cast<int64_t>(value.toDouble()) ||
            value.toDouble() < lo || value.toDouble() > hi)
            InvalidFormat();
        return static_cast<int64_t>(value.toDouble());
    };
    if (type == "Empty") return Variant();
    if (type == "Null") return Variant(automation::Null);
    if (type == "Boolean") {
        if (!value.isBool()) InvalidFormat();
        return Variant(value.toBool());
    }
    if (type == "Integer") return Variant(static_cast<int16_t>(whole(-32768, 32767)));
    if (type == "Long") return Variant(static_cast<int32_t>(whole(INT32_MIN, INT32_MAX)));
    if (type == "Double" || type == "Date") {
        if (!value.isDouble()) InvalidFormat();
        if (type == "Date") return Variant(automation::OleDate{value.toDouble()});
        return Variant(value.toDouble());
    }
    if (type == "Currency") {
        bool ok = false;
        const qlonglong scaled = value.toString().toLongLong(&ok);
        if (!ok) InvalidFormat();
        return Variant(automation::Currency{scaled});
    }
    if (type == "String") {
        if (!value.isString()) InvalidFormat();
        return Variant(value.toString().toStdString());
    }
    InvalidFormat();
}

}  // namespace

bool PropertyBag::SameValue(const Variant& a, const Variant& b) {
    if (IsNumber(a.Type()) && IsNumber(b.Type())) return automation::CDbl(a) == automation::CDbl(b);
    return a == b;
}

Variant PropertyBag::ReadProperty(const std::string& name, const Variant& defaultValue) const {
    for (const auto& [n, v] : entries_)
        if (n == name) return v;
    return defaultValue;
}

void PropertyBag::WriteProperty(const std::string& name, const Variant& value,
                                const Variant& defaultValue) {
    if (value.IsObject()) automation::RaiseError(automation::errors::kTypeMismatch);
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return e.first == name; });
    if (SameValue(value, defaultValue)) {
        if (it != entries_.end()) entries_.erase(it);
        return;
    }
    if (it != entries_.end())
        it->second = value;
    else
        entries_.emplace_back(name, value);
}

bool PropertyBag::Contains(const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e.first == name; });
}

std::vector<std::string> PropertyBag::Names() const {
    std::vector<std::string> names;
    for (const auto& e : entries_) names.push_back(e.first);
    return names;
}

std::string PropertyBag::ToJson() const {
    QJsonArray list;
    for (const auto& [name, value] : entries_) list.append(ToJsonEntry(name, value));
    QJsonObject root;
    root["properties"] = list;
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

PropertyBag PropertyBag::FromJson(std::string_view json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray(json.data(), static_cast<qsizetype>(json.size())), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) InvalidFormat();
    const QJsonValue list = doc.object()["properties"];
    if (!list.isArray()) InvalidFormat();
    PropertyBag bag;
    for (const QJsonValue& item : list.toArray()) {
        if (!item.isObject()) InvalidFormat();
        const QJsonObject o = item.toObject();
        if (!o["name"].isString()) InvalidFormat();
        const std::string name = o["name"].toString().toStdString();
        if (bag.Contains(name)) InvalidFormat();
        bag.entries_.emplace_back(name, FromJsonEntry(o));
    }
    return bag;
}

}  // namespace quillet
