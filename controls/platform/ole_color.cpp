#include "controls/platform/ole_color.h"

#include <QApplication>

namespace quillet {

QColor OleColor::ToQColor(OleColorValue color) {
    return ToQColor(color, QApplication::palette());
}

QColor OleColor::ToQColor(OleColorValue color, const QPalette& palette) {
    if (!IsSystemColor(color))
        return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    // The system colour indexes of the platform mapped to the nearest palette roles.
    switch (color & 0xFF) {
        case 0x00:
            return palette.color(QPalette::Button);  // scroll bar
        case 0x01:
            return palette.color(QPalette::Window);  // desktop
        case 0x02:
            return palette.color(QPalette::Highlight);  // active caption
        case 0x03:
            return palette.color(QPalette::Mid);  // inactive caption
        case 0x04:
            return palette.color(QPalette::Window);  // menu
        case 0x05:
            return palette.color(QPalette::Base);  // window background
        case 0x06:
            return palette.color(QPalette::Shadow);  // window frame
        case 0x07:
            return palette.color(QPalette::WindowText);  // menu text
        case 0x08:
            return palette.color(QPalette::Text);  // window text
        case 0x09:
            return palette.color(QPalette::HighlightedText);  // caption text
        case 0x0A:
            return palette.color(QPalette::Button);  // active border
        case 0x0B:
            return palette.color(QPalette::Window);  // inactive border
        case 0x0C:
            return palette.color(QPalette::Mid);  // application workspace
        case 0x0D:
            return palette.color(QPalette::Highlight);
        case 0x0E:
            return palette.color(QPalette::HighlightedText);
        case 0x0F:
            return palette.color(QPalette::Button);  // button face
        case 0x10:
            return palette.color(QPalette::Dark);  // button shadow
        case 0x11:
            return palette.color(QPalette::Disabled, QPalette::Text);  // grey text
        case 0x12:
            return palette.color(QPalette::ButtonText);
        case 0x13:
            return palette.color(QPalette::Disabled, QPalette::WindowText);
        case 0x14:
            return palette.color(QPalette::Light);  // 3D highlight
        case 0x15:
            return palette.color(QPalette::Shadow);  // 3D dark shadow
        case 0x16:
            return palette.color(QPalette::Midlight);
        case 0x17:
            return palette.color(QPalette::ToolTipText);
        case 0x18:
            return palette.color(QPalette::ToolTipBase);
        default:
            return palette.color(QPalette::Window);
    }
}

void OleColor::SetBackground(QWidget* widget, OleColorValue color) {
    QPalette p = widget->palette();
    const QColor c = ToQColor(color, QApplication::palette());
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

void OleColor::SetForeground(QWidget* widget, OleColorValue color) {
    QPalette p = widget->palette();
    const QColor c = ToQColor(color, QApplication::palette());
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    widget->setPalette(p);
}

OleColorValue OleColor::FromQColor(const QColor& color) {
    const QColor c = color.toRgb();
    return static_cast<OleColorValue>(c.red()) | (static_cast<OleColorValue>(c.green()) << 8) |
           (static_cast<OleColorValue>(c.blue()) << 16);
}

}  // namespace quillet
