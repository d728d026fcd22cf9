#include "controls/platform/standard_properties.h"

namespace quillet {

namespace {

automation::Variant FontValue(const QFont& font) {
    return automation::Variant(font.toString().toStdString());
}

}  // namespace

QFont StandardProperties::ReadFont(const PropertyBag& bag, const std::string& name,
                                   const QFont& ambient) {
    const automation::Variant value = bag.ReadProperty(name, FontValue(ambient));
    QFont font;
    return font.fromString(QString::fromStdString(automation::CStr(value))) ? font : ambient;
}

void StandardProperties::WriteFont(PropertyBag& bag, const std::string& name, const QFont& font,
                                   const QFont& ambient) {
    bag.WriteProperty(name, FontValue(font), FontValue(ambient));
}

OleColorValue StandardProperties::ReadColor(const PropertyBag& bag, const std::string& name,
                                            OleColorValue defaultColor) {
    return OleColor::FromVariant(bag.ReadProperty(name, OleColor::ToVariant(defaultColor)));
}

void StandardProperties::WriteColor(PropertyBag& bag, const std::string& name, OleColorValue color,
                                    OleColorValue defaultColor) {
    bag.WriteProperty(name, OleColor::ToVariant(color), OleColor::ToVariant(defaultColor));
}

}  // namespace quillet
