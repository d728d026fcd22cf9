// StandardProperties: the design-time settings every control keeps the same way in its
// property bag: a font in Qt's text form, defaulting to the ambient font (a text that is no
// font reads as the ambient font), and the four colours BackColor, ForeColor,
// FocusBackColor and FocusForeColor, defaulting to the window's background and text. The
// colours go through the control's own getters and setters, so each control's rules for
// them still apply. Stateless; GUI thread.
#pragma once

#include <string>

#include <QFont>

#include "controls/platform/ole_color.h"
#include "controls/platform/property_bag.h"

namespace quillet {

class StandardProperties {
  public:
    static QFont ReadFont(const PropertyBag& bag, const std::string& name, const QFont& ambient);
    static void WriteFont(PropertyBag& bag, const std::string& name, const QFont& font,
                          const QFont& ambient);

    // The colours of a control newly placed on a form, set in the order below.
    template <class Control>
    static void SetDefaultColors(Control& control) {
        control.BackColor(OleColor::kWindowBackground);
        control.ForeColor(OleColor::kWindowText);
        control.FocusBackColor(OleColor::kWindowBackground);
        control.FocusForeColor(OleColor::kWindowText);
    }
    // Reads and sets them in the order BackColor, ForeColor, FocusBackColor, FocusForeColor.
    template <class Control>
    static void ReadColors(const PropertyBag& bag, Control& control) {
        control.BackColor(ReadColor(bag, "BackColor", OleColor::kWindowBackground));
        control.ForeColor(ReadColor(bag, "ForeColor", OleColor::kWindowText));
        control.FocusBackColor(ReadColor(bag, "FocusBackColor", OleColor::kWindowBackground));
        control.FocusForeColor(ReadColor(bag, "FocusForeColor", OleColor::kWindowText));
    }
    template <class Control>
    static void WriteColors(PropertyBag& bag, const Control& control) {
        WriteColor(bag, "BackColor", control.BackColor(), OleColor::kWindowBackground);
        WriteColor(bag, "ForeColor", control.ForeColor(), OleColor::kWindowText);
        WriteColor(bag, "FocusBackColor", control.FocusBackColor(), OleColor::kWindowBackground);
        WriteColor(bag, "FocusForeColor", control.FocusForeColor(), OleColor::kWindowText);
    }

  private:
    static OleColorValue ReadColor(const PropertyBag& bag, const std::string& name,
                                   OleColorValue defaultColor);
    static void WriteColor(PropertyBag& bag, const std::string& name, OleColorValue color,
                           OleColorValue defaultColor);
};

}  // namespace quillet
