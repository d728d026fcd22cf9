// Appearance: what the three controls (the value editor, the identifier combo and the code
// picker) keep alike of their looks: the Enabled flag, the font (defaulting to the ambient
// font, the parent's when the control was made), the colours BackColor and ForeColor and
// the focus colours FocusBackColor and FocusForeColor, and their design-time settings.
// Enabled is the control's own flag as QWidget::setEnabled sets it, not the state it
// inherits from a disabled parent; the control runs its Enabled steps when the flag
// changes, whether through its Enabled setter or through setEnabled.
// Each control applies the values to its inner widgets by its own rules. A member of its
// control, which it refers to; GUI thread.
#pragma once

#include <string>

#include <QFont>
#include <QWidget>

#include "controls/platform/ole_color.h"
#include "controls/platform/property_bag.h"

namespace quillet {

class Appearance {
  public:
    explicit Appearance(QWidget& control);

    bool Enabled() const { return !control_.testAttribute(Qt::WA_ForceDisabled); }
    // Sets the flag as the Enabled setter does; the control then runs its steps.
    void SetEnabled(bool enabled);
    // After an enabled-state change reached the control: true when its own flag differs
    // from the one its steps last ran for (a setEnabled from outside), which it then takes.
    bool TakeEnabledChange();

    const QFont& Font() const { return font_; }
    void Font(const QFont& font) { font_ = font; }
    const QFont& AmbientFont() const { return ambientFont_; }

    OleColorValue BackColor() const { return backColor_; }
    void BackColor(OleColorValue color) { backColor_ = color; }
    OleColorValue ForeColor() const { return foreColor_; }
    void ForeColor(OleColorValue color) { foreColor_ = color; }
    OleColorValue FocusBackColor() const { return focusBackColor_; }
    void FocusBackColor(OleColorValue color) { focusBackColor_ = color; }
    OleColorValue FocusForeColor() const { return focusForeColor_; }
    void FocusForeColor(OleColorValue color) { focusForeColor_ = color; }
    // The pair in force: the focus colours while the focus is inside the control.
    OleColorValue Back(bool focused) const { return focused ? focusBackColor_ : backColor_; }

    // The settings, each under its property's name with its default (the ambient font,
    // True, the window's colours); the caller keeps its own order of properties.
    QFont ReadFont(const PropertyBag& bag) const;
    void WriteFont(PropertyBag& bag) const;
    bool ReadEnabled(const PropertyBag& bag) const;
    void WriteEnabled(PropertyBag& bag) const;

  private:
    QWidget& control_;
    bool applied_ = true;
    QFont font_;
    QFont ambientFont_;
    OleColorValue backColor_ = OleColor::kWindowBackground;
    OleColorValue foreColor_ = OleColor::kWindowText;
    OleColorValue focusBackColor_ = OleColor::kWindowBackground;
    OleColorValue focusForeColor_ = OleColor::kWindowText;
};

}  // namespace quillet
