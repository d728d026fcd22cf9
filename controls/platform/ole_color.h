// OleColor: the controls' colours are 32-bit values in the 0x00BBGGRR form, or system
// colours 0x800000nn (nn the index of a system colour: 5 window background, 8 window text,
// ...), as hosts set and form files keep them. This is the one place that turns them into
// QColors (system colours through the application's palette) and back.
// Pure functions over the palette given; use on the GUI thread.
#pragma once

#include <cstdint>

#include <QColor>
#include <QPalette>
#include <QWidget>

#include "platform/automation/variant.h"

namespace quillet {

using OleColorValue = uint32_t;

class OleColor {
  public:
    static constexpr OleColorValue kScrollBar = 0x80000000u;
    static constexpr OleColorValue kWindowBackground = 0x80000005u;
    static constexpr OleColorValue kWindowText = 0x80000008u;
    static constexpr OleColorValue kActiveBorder = 0x8000000Au;
    static constexpr OleColorValue kInactiveBorder = 0x8000000Bu;
    static constexpr OleColorValue kButtonFace = 0x8000000Fu;

    static bool IsSystemColor(OleColorValue color) { return (color & 0xFF000000u) == 0x80000000u; }
    // The colour shown for `color`; a system colour is looked up in `palette` (the
    // application's when none is given).
    static QColor ToQColor(OleColorValue color);
    static QColor ToQColor(OleColorValue color, const QPalette& palette);
    // The 0x00BBGGRR form of an RGB colour (alpha dropped).
    static OleColorValue FromQColor(const QColor& color);

    // Paints a widget's background (the palette's base and window roles) or its text.
    static void SetBackground(QWidget* widget, OleColorValue color);
    static void SetForeground(QWidget* widget, OleColorValue color);

    // How colours travel in a Variant and a property bag: a 32-bit Long holding the bits.
    static automation::Variant ToVariant(OleColorValue color) {
        return automation::Variant(static_cast<int32_t>(color));
    }
    static OleColorValue FromVariant(const automation::Variant& value) {
        return static_cast<OleColorValue>(automation::CLng(value));
    }
};

}  // namespace quillet
