#include "controls/date_typing.h"

#include <algorithm>
#include <array>
#include <utility>

#include "controls/clock_date.h"
#include "platform/automation/ole_date.h"

namespace quillet {

namespace {

// The digits of each part of "dd/MM/yyyy HH:mm"; every other place follows from them.
constexpr std::array<int, 5> kLength = {2, 2, 4, 2, 2};

int Wrap(int value, int lo, int hi) {
    const int span = hi - lo + 1;
    return lo + ((value - lo) % span + span) % span;
}

int DaysIn(int year, int month) {
    return QDate(year, month, 1).daysInMonth();
}

int NumberOf(const QDateTime& value, DateTyping::Part part) {
    switch (part) {
        case DateTyping::kDay:
            return value.date().day();
        case DateTyping::kMonth:
            return value.date().month();
        case DateTyping::kYear:
            return value.date().year();
        case DateTyping::kHour:
            return value.time().hour();
        case DateTyping::kMinute:
            return value.time().minute();
        case DateTyping::kNone:
            break;
    }
    return 0;
}

QDateTime Today() {
    return ClockDate(automation::Today());
}

}  // namespace

int DateTyping::Length(Part part) {
    return kLength.at(part);
}

int DateTyping::BufferStart(Part part) {
    int start = 0;
    for (int p = kDay; p < part; ++p) start += kLength.at(p);
    return start;
}

int DateTyping::TextStart(Part part) {
    return BufferStart(part) + part;
}

DateTyping::Part DateTyping::PartAt(int textPosition) const {
    Part part = kDay;
    while (part < LastPart() && textPosition > TextStart(part) + Length(part))
        part = static_cast<Part>(part + 1);
    return part;
}

DateTyping::Part DateTyping::PartOfBuffer(int position) const {
    Part part = kDay;
    while (part < LastPart() && position >= BufferStart(static_cast<Part>(part + 1)))
        part = static_cast<Part>(part + 1);
    return part;
}

DateTyping::DateTyping() : shown_(Today()) {}

void DateTyping::SetWithMinutes(bool withMinutes) {
    withMinutes_ = withMinutes;
    if (part_ > LastPart()) part_ = LastPart();
}

std::optional<QDateTime> DateTyping::Value() const {
    if (null_) return std::nullopt;
    return shown_;
}

void DateTyping::SetValue(const std::optional<QDateTime>& host) {
    std::optional<QDateTime> value;
    if (host) value = ClockDate(host->date(), host->time());
    const bool changed = value != Value();
    null_ = !value.has_value();
    if (value) shown_ = *value;
    if (!changed) return;
    // The host's date replaces what the digits typed: they have nothing left to put back,
    // and a part half typed is typed again.
    for (Digit& d : digits_) d.part = kNone;
    typedDay_ = 0;
    if (!pending_.empty()) EndPart();
}

void DateTyping::FocusIn() {
    part_ = kNone;
    pending_.clear();
    BufferTo(0);
    typedDay_ = 0;
    typing_ = true;
}

void DateTyping::FocusOut() {
    FinishYear();
    pending_.clear();
    BufferTo(0);
    typedDay_ = 0;
}

void DateTyping::Click(Part part) {
    // The typing starts over in the part clicked.
    MoveTo(part);
    BufferTo(0);
    typing_ = true;
}

void DateTyping::Home() {
    // The date is typed again from the day, as after the focus.
    MoveTo(kDay);
    BufferTo(0);
    typedDay_ = 0;
    typing_ = true;
}

void DateTyping::End() {
    MoveTo(LastPart());
    BufferTo(BufferStart(LastPart()));
}

DateTyping::Arrow DateTyping::Left() {
    const Part back = part_ == kNone ? kDay : static_cast<Part>(std::max<int>(part_ - 1, kDay));
    // The part the buffer's digits point into decides the KeyDown, and with two digits or more
    // the cut: back to the start of the part before that one.
    const int n = static_cast<int>(
        std::count_if(buffer_.begin(), buffer_.end(), [](char c) { return c != 'X'; }));
    const Part into = PartOfBuffer(n);
    const Arrow arrow = into == kDay ? Arrow::PassAndRaise : Arrow::PassSilently;
    if (into != kDay) {
        std::erase(buffer_, 'X');
        BufferTo(BufferStart(static_cast<Part>(into - 1)));
    } else {
        // A lone digit stays, in its place, only if it went into the part gone back to or one
        // before it; a digit of a later part would count for the part gone back to.
        const size_t at = buffer_.find_first_not_of('X');
        const bool keep = at != std::string::npos && PartOfBuffer(static_cast<int>(at)) <= back;
        BufferTo(keep ? static_cast<int>(at) + 1 : 0);
    }
    MoveTo(back);
    // The digits the buffer still holds in the part gone back to are its digits typed.
    const int start = BufferStart(part_);
    const int length = static_cast<int>(buffer_.size());
    if (length > start && length < start + Length(part_)) pending_ = buffer_.substr(start);
    return arrow;
}

DateTyping::Arrow DateTyping::Right() {
    if (!typing_) return Arrow::Cancel;
    const int n = static_cast<int>(buffer_.size());
    Arrow arrow = Arrow::PassSilently;
    if (n > BufferStart(kMinute)) {
        arrow = Arrow::PassAndRaise;
    } else if (n != 0) {
        // Skipping the rest of a part: its positions count as typed.
        Part into = kDay;
        while (n > BufferStart(into) + Length(into)) into = static_cast<Part>(into + 1);
        BufferTo(BufferStart(into) + Length(into));
        typing_ = false;
    }
    // A full last part stays full: what is typed after it reaches no part.
    if (!LastPartFull())
        MoveTo(part_ == kNone ? kDay : static_cast<Part>(std::min<int>(part_ + 1, LastPart())));
    return arrow;
}

void DateTyping::Step(int delta) {
    if (null_) {
        // A first change of an empty date, other than by a digit, gives today.
        Commit(Today());
    } else {
        const QDate date = shown_.date();
        const QTime time = shown_.time();
        switch (part_) {
            case kDay:
                ApplyPart(kDay, Wrap(date.day() + delta, 1, date.daysInMonth()));
                break;
            case kMonth:
                ApplyPart(kMonth, Wrap(date.month() + delta, 1, 12));
                break;
            case kYear:
                ApplyPart(kYear, std::clamp(date.year() + delta, 100, 9999));
                break;
            case kHour:
                ApplyPart(kHour, Wrap(time.hour() + delta, 0, 23));
                break;
            case kMinute:
                ApplyPart(kMinute, Wrap(time.minute() + delta, 0, 59));
                break;
            case kNone:
                break;
        }
    }
    EndPart();
}

void DateTyping::Check(bool checked) {
    if (checked && null_) Commit(Today());
    if (!checked) null_ = true;
    // The check box ends the typing under way, wherever it was: none of its digits is left
    // to put back, and the next digit types the day.
    part_ = kDay;
    pending_.clear();
    BufferTo(0);
    typedDay_ = 0;
    typing_ = true;
}

void DateTyping::Type(char32_t character, bool reached) {
    if (character == U'\b') {
        if (reached) TakeBack();
        return;
    }
    if (character < U' ') return;
    Align();
    const int n = static_cast<int>(buffer_.size());
    if (character < U'0' || character > U'9') {
        // A separator ends the part under way, as Right does (also after a Left, which left
        // the typing flag clear); at a part's start there is none.
        bool atStart = false;
        for (int p = kDay; p <= kMinute; ++p) atStart |= n == BufferStart(static_cast<Part>(p));
        if (!atStart) {
            typing_ = true;
            MoveOn();
        }
        return;
    }
    buffer_ += static_cast<char>(character);
    typing_ = true;
    TypeDigit(static_cast<int>(character - U'0'), reached);
    // Where a part before the last ends the field moves on now, so that keys already waiting
    // behind this one go to the next part.
    for (int p = kMonth; p <= LastPart(); ++p)
        if (n + 1 == BufferStart(static_cast<Part>(p))) MoveOn();
}

bool DateTyping::LastPartFull() const {
    return part_ == LastPart() && static_cast<int>(pending_.size()) == Length(part_);
}

void DateTyping::MoveTo(Part part) {
    FinishYear();
    part_ = std::min(part, LastPart());
    pending_.clear();
}

void DateTyping::FinishYear() {
    if (part_ != kYear || pending_.empty() || static_cast<int>(pending_.size()) == Length(kYear))
        return;
    const std::string typed = std::exchange(pending_, std::string());
    // Three digits are no year: the year shown stays.
    if (typed.size() == 3) return;
    const int year = std::stoi(typed);
    ApplyPart(kYear, year + (year < 30 ? 2000 : 1900));
}

void DateTyping::MoveOn() {
    Right();
}

void DateTyping::TypeDigit(int digit, bool reached) {
    if (part_ == kNone) part_ = kDay;
    // A digit cancelled, or typed after a full last part, goes into no part.
    if (!reached || LastPartFull()) {
        digits_.push_back({kNone, 0, 0, {}, 0, false, {}});
        return;
    }
    digits_.push_back(
        {part_, NumberOf(shown_, part_), shown_.date().day(), pending_, typedDay_, null_, shown_});
    // A date without value is typed into today's.
    if (null_) shown_ = Today();
    const char d = static_cast<char>('0' + digit);
    pending_ += d;
    if (static_cast<int>(pending_.size()) > Length(part_)) pending_ = std::string(1, d);
    if (part_ == kYear) {
        if (static_cast<int>(pending_.size()) == Length(kYear))
            ApplyPart(kYear, std::stoi(pending_));
        return;
    }
    if (!ApplyPart(part_, std::stoi(pending_)) && pending_.size() > 1) {
        pending_ = std::string(1, d);
        ApplyPart(part_, digit);
    }
}

void DateTyping::TakeBack() {
    while (!buffer_.empty() && buffer_.back() == 'X') buffer_.pop_back();
    if (buffer_.empty()) return;
    buffer_.pop_back();
    const Digit d = digits_.back();
    digits_.pop_back();
    // The part the digit went into is being typed again.
    typing_ = true;
    if (d.part == kNone) return;
    part_ = d.part;
    pending_ = d.pendingBefore;
    typedDay_ = d.typedDayBefore;
    if (d.nullBefore) {
        shown_ = d.shownBefore;
        null_ = true;
        return;
    }
    // The part comes back, and with a month or a year the day that it had cut.
    QDate date = shown_.date();
    QTime time = shown_.time();
    switch (d.part) {
        case kDay:
            date.setDate(date.year(), date.month(),
                         std::min(d.numberBefore, DaysIn(date.year(), date.month())));
            break;
        case kMonth:
            date.setDate(date.year(), d.numberBefore,
                         std::min(d.dayBefore, DaysIn(date.year(), d.numberBefore)));
            break;
        case kYear:
            date.setDate(d.numberBefore, date.month(),
                         std::min(d.dayBefore, DaysIn(d.numberBefore, date.month())));
            break;
        case kHour:
            time.setHMS(d.numberBefore, time.minute(), time.second());
            break;
        case kMinute:
            time.setHMS(time.hour(), d.numberBefore, time.second());
            break;
        case kNone:
            break;
    }
    Commit(ClockDate(date, time));
}

void DateTyping::BufferTo(int length) {
    const int n = static_cast<int>(buffer_.size());
    if (n < length)
        buffer_.append(static_cast<size_t>(length - n), 'X');
    else
        buffer_.resize(static_cast<size_t>(length));
    digits_.resize(static_cast<size_t>(std::count_if(buffer_.begin(), buffer_.end(),
                                                     [](char c) { return c != 'X'; })),
                   {kNone, 0, 0, {}, 0, false, {}});
}

void DateTyping::Align() {
    // Before a part is active the day is typed; the last part takes whatever follows its
    // start.
    const Part part = std::max(part_, kDay);
    const int n = static_cast<int>(buffer_.size());
    if (n < BufferStart(part) ||
        (part < LastPart() && n >= BufferStart(static_cast<Part>(part + 1))))
        BufferTo(BufferStart(part));
}

void DateTyping::EndPart() {
    pending_.clear();
    if (part_ != kNone && static_cast<int>(buffer_.size()) > BufferStart(part_))
        BufferTo(BufferStart(part_));
}

// The date shown with one part set to `number`, valid for that part. A day the month does
// not have shows as the month's last; the day typed comes back with a month that has it.
QDateTime DateTyping::WithPart(Part part, int number) const {
    QDate date = shown_.date();
    QTime time = shown_.time();
    const auto day = [&](int year, int month) {
        return std::min(typedDay_ != 0 ? typedDay_ : date.day(), DaysIn(year, month));
    };
    switch (part) {
        case kDay:
            date.setDate(date.year(), date.month(), std::min(number, date.daysInMonth()));
            break;
        case kMonth:
            date.setDate(date.year(), number, day(date.year(), number));
            break;
        case kYear:
            date.setDate(number, date.month(), day(number, date.month()));
            break;
        case kHour:
            time.setHMS(number, time.minute(), time.second());
            break;
        case kMinute:
            time.setHMS(time.hour(), number, time.second());
            break;
        case kNone:
            break;
    }
    return ClockDate(date, time);
}

bool DateTyping::ApplyPart(Part part, int number) {
    switch (part) {
        case kDay:
            if (number < 1 || number > 31) return false;
            typedDay_ = number;
            break;
        case kMonth:
            if (number < 1 || number > 12) return false;
            break;
        case kYear:
            if (number < 100 || number > 9999) return false;
            break;
        case kHour:
            if (number > 23) return false;
            break;
        case kMinute:
            if (number > 59) return false;
            break;
        case kNone:
            return false;
    }
    Commit(WithPart(part, number));
    return true;
}

void DateTyping::Commit(const QDateTime& value) {
    shown_ = value;
    null_ = false;
}

}  // namespace quillet
