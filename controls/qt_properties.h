// The controls' values in Qt's types, for their Qt properties (QObject::property,
// QDataWidgetMapper, style sheets): an automation Variant as a QVariant and back, the
// NOTIFY signal of a property emitted with the property's new value, and the one write
// path of the properties that can fail. GUI thread.
#pragma once

#include <type_traits>
#include <utility>

#include <QObject>
#include <QVariant>

#include "controls/guarded_call.h"
#include "platform/automation/variant.h"

namespace quillet {

// Empty, Null and an object give an invalid QVariant; a date a QDateTime that shows the
// stored day and time (HostDateTime: local, or at a fixed offset where the zone skips that
// time), a Currency a double, a text a QString, the other values their own type.
QVariant ToQVariant(const automation::Variant& value);
// An invalid or null QVariant gives Empty; booleans, numbers, dates and texts their own
// automation type (a whole number beyond 32 bits a Double; a QDateTime its date() and time()
// as they read, a QDate at 00:00); anything else its text.
automation::Variant FromQVariant(const QVariant& value);

// Emits the NOTIFY signal of `control`'s property `name` with the property's current value
// (or without one, for a signal that takes none); nothing for a name that is no property
// or has no NOTIFY signal.
void EmitNotifySignal(QObject& control, const char* name);

// The WRITE accessor of a Qt property whose C++ setter can raise. Qt's callers
// (QObject::setProperty, QDataWidgetMapper, Designer's forms) are not written for
// exceptions passing through them, so what the setter raises (a value it refuses, or a
// handler failing on the way) goes to the control's HandlerError instead. A setter that
// refuses a value leaves the property as it was; the C++ setter itself keeps raising.
template <class Control, class Write>
void WriteFromQt(Control& control, Write&& write) {
    GuardedCall(control.HandlerError, std::forward<Write>(write));
}
template <class Control, class T>
void WriteFromQt(Control& control, void (Control::*setter)(T), std::type_identity_t<T> value) {
    WriteFromQt(control, [&] { (control.*setter)(value); });
}

}  // namespace quillet
