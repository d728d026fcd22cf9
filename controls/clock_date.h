// A date in the controls is what the clerk's clock shows: a day and a time of day, in no time
// zone, as an automation date stores it. Inside the controls it travels as a QDateTime in UTC
// whose date() and time() are those parts: no zone skips or repeats a UTC time, so every day
// and time of day is typed, shown, stepped and compared as it is (31.03.2024 03:30 included,
// an hour that the Romanian clock skips). These are the one place where the controls turn
// dates into Qt's types and back. GUI thread or any other: pure functions.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "platform/automation/variant.h"

namespace quillet {

// The clock reading `date` `time`, as the controls hold it.
QDateTime ClockDate(const QDate& date, const QTime& time = QTime(0, 0));
// An automation date as the controls hold it, to the second.
QDateTime ClockDate(automation::OleDate value);
// The automation date of a QDateTime's date() and time() as they read, whatever its zone or
// offset, to the second.
automation::OleDate OleDateOf(const QDateTime& value);

// An automation date for a host that reads Qt's types (a Qt property, a QDataWidgetMapper):
// a local QDateTime wherever the zone's clock shows that time; where it skips it, a valid
// QDateTime at a fixed offset (the zone's offset at that reading taken as UTC) whose date()
// and time() are still the stored ones.
QDateTime HostDateTime(automation::OleDate value);

}  // namespace quillet
