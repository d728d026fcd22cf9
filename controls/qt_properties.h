// The controls' values in Qt's types, for their Qt properties (QObject::property,
// QDataWidgetMapper, style sheets): an automation Variant as a QVariant and back, and the
// NOTIFY signal of a property emitted with the property's new value. GUI thread.
#pragma once

#include <QObject>
#include <QVariant>

#include "platform/automation/variant.h"

namespace quillet {

// Empty, Null and an object give an invalid QVariant; a date a local QDateTime, a Currency
// a double, a text a QString, the other values their own type.
QVariant ToQVariant(const automation::Variant& value);
// An invalid or null QVariant gives Empty; booleans, numbers, dates and texts their own
// automation type (a whole number beyond 32 bits a Double); anything else its text.
automation::Variant FromQVariant(const QVariant& value);

// Emits the NOTIFY signal of `control`'s property `name` with the property's current value
// (or without one, for a signal that takes none); nothing for a name that is no property
// or has no NOTIFY signal.
void EmitNotifySignal(QObject& control, const char* name);

}  // namespace quillet
