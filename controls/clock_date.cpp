#include "controls/clock_date.h"

#include "platform/automation/ole_date.h"

namespace quillet {

QDateTime ClockDate(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::UTC);
}

QDateTime ClockDate(automation::OleDate value) {
    const automation::DateParts p = automation::ToParts(value);
    return ClockDate(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
}

automation::OleDate OleDateOf(const QDateTime& value) {
    automation::DateParts p;
    p.year = value.date().year();
    p.month = value.date().month();
    p.day = value.date().day();
    p.hour = value.time().hour();
    p.minute = value.time().minute();
    p.second = value.time().second();
    return automation::FromParts(p);
}

QDateTime HostDateTime(automation::OleDate value) {
    const QDateTime clock = ClockDate(value);
    const QDateTime local(clock.date(), clock.time(), Qt::LocalTime);
    if (local.isValid() && local.date() == clock.date() && local.time() == clock.time())
        return local;
    return QDateTime(clock.date(), clock.time(), Qt::OffsetFromUTC,
                     clock.toLocalTime().offsetFromUtc());
}

}  // namespace quillet
