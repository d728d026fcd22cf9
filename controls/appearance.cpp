#include "controls/appearance.h"

#include <QApplication>

#include "controls/platform/standard_properties.h"

namespace quillet {

Appearance::Appearance(QWidget& control)
    : control_(control),
      font_(control.parentWidget() ? control.parentWidget()->font() : QApplication::font()),
      ambientFont_(font_) {}

void Appearance::SetEnabled(bool enabled) {
    applied_ = enabled;
    control_.setEnabled(enabled);
}

bool Appearance::TakeEnabledChange() {
    if (Enabled() == applied_) return false;
    applied_ = Enabled();
    return true;
}

QFont Appearance::ReadFont(const PropertyBag& bag) const {
    return StandardProperties::ReadFont(bag, "Font", ambientFont_);
}

void Appearance::WriteFont(PropertyBag& bag) const {
    StandardProperties::WriteFont(bag, "Font", font_, ambientFont_);
}

bool Appearance::ReadEnabled(const PropertyBag& bag) const {
    return automation::CBool(bag.ReadProperty("Enabled", automation::Variant(true)));
}

void Appearance::WriteEnabled(PropertyBag& bag) const {
    bag.WriteProperty("Enabled", automation::Variant(Enabled()), automation::Variant(true));
}

}  // namespace quillet
