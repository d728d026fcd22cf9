#include "controls/date_field.h"

#include <algorithm>
#include <utility>

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/automation/ole_date.h"

namespace quillet {

namespace {

constexpr int kPartStart[] = {0, 3, 6, 11, 14};
constexpr int kPartLength[] = {2, 2, 4, 2, 2};

int Wrap(int value, int lo, int hi) {
    const int span = hi - lo + 1;
    return lo + ((value - lo) % span + span) % span;
}

}  // namespace

DateField::DateField(QWidget* parent)
    : QLineEdit(parent), check_(new QCheckBox(this)), shown_(FromOleDate(automation::Today())) {
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    check_->setFocusPolicy(Qt::NoFocus);
    check_->hide();
    connect(check_, &QCheckBox::clicked, this, [this](bool checked) {
        null_ = !checked;
        Render();
        Q_EMIT valueChanged();
    });
    Render();
}

void DateField::SetWithMinutes(bool withMinutes) {
    withMinutes_ = withMinutes;
    if (part_ > LastPart()) part_ = static_cast<Part>(LastPart());
    Render();
}

void DateField::SetCheckBox(bool shown) {
    checkBoxShown_ = shown;
    check_->setVisible(shown);
    setTextMargins(shown ? check_->sizeHint().width() + 2 : 0, 0, 0, 0);
}

std::optional<QDateTime> DateField::Value() const {
    if (null_) return std::nullopt;
    return shown_;
}

void DateField::SetValue(const std::optional<QDateTime>& value) {
    null_ = !value.has_value();
    if (value) shown_ = *value;
    check_->setChecked(!null_);
    pending_.clear();
    ForgetTyping();
    Render();
}

void DateField::SetActivePart(Part part) {
    FinishPendingYear();
    part_ = part > LastPart() ? static_cast<Part>(LastPart()) : part;
    pending_.clear();
    Render();
}

void DateField::TypeDigit(int digit) {
    if (part_ == kNone) part_ = kDay;
    // Nothing comes after the last part: once full it keeps what it holds.
    if (LastPartFull()) {
        SkipDigit();
        return;
    }
    typed_.push_back({part_, shown_, null_, pending_, typedDay_});
    // A date without value is typed into today's.
    if (null_) shown_ = FromOleDate(automation::Today());
    const QString d = QString::number(digit);
    pending_ += d;
    if (pending_.size() > kPartLength[part_]) pending_ = d;
    if (part_ == kYear) {
        if (pending_.size() == 4) ApplyPart(kYear, pending_.toInt());
        Render();
        return;
    }
    if (!ApplyPart(part_, pending_.toInt()) && pending_.size() > 1) {
        pending_ = d;
        ApplyPart(part_, digit);
    }
    Render();
}

void DateField::SkipDigit() {
    typed_.push_back({kNone, {}, false, {}, 0});
}

void DateField::TakeBack() {
    if (typed_.empty()) return;
    const TypedDigit t = typed_.back();
    typed_.pop_back();
    if (t.part == kNone) return;
    part_ = t.part;
    pending_ = t.pendingBefore;
    typedDay_ = t.typedDayBefore;
    // The whole date comes back: a day that a month or a year typed after it had cut
    // returns with it, and the first digit taken back leaves an empty date empty.
    if (!t.nullBefore) {
        Commit(t.shownBefore);
        return;
    }
    shown_ = t.shownBefore;
    const bool wasNull = std::exchange(null_, true);
    check_->setChecked(false);
    Render();
    if (!wasNull) Q_EMIT valueChanged();
}

bool DateField::LastPartFull() const {
    return part_ == LastPart() && pending_.size() == kPartLength[part_];
}

void DateField::NextPart() {
    // A full last part stays full: what is typed after it reaches no part.
    if (LastPartFull()) return;
    SetActivePart(part_ == kNone ? kDay : static_cast<Part>(std::min<int>(part_ + 1, LastPart())));
}

automation::OleDate DateField::ToOleDate(const QDateTime& value) {
    automation::DateParts p;
    p.year = value.date().year();
    p.month = value.date().month();
    p.day = value.date().day();
    p.hour = value.time().hour();
    p.minute = value.time().minute();
    p.second = value.time().second();
    return automation::FromParts(p);
}

QDateTime DateField::FromOleDate(automation::OleDate value) {
    const automation::DateParts p = automation::ToParts(value);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
}

void DateField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Right:
            NextPart();
            return;
        case Qt::Key_Left: {
            const Part to =
                part_ == kNone ? kDay : static_cast<Part>(std::max<int>(part_ - 1, kDay));
            // The part left to and those after it are typed again: their digits are no
            // longer there to take back.
            std::erase_if(typed_,
                          [to](const TypedDigit& t) { return t.part == kNone || t.part >= to; });
            SetActivePart(to);
            return;
        }
        case Qt::Key_Home:
            // The date is typed again from the day, as after the focus.
            SetActivePart(kDay);
            ForgetTyping();
            return;
        case Qt::Key_End:
            SetActivePart(static_cast<Part>(LastPart()));
            return;
        case Qt::Key_Up:
            Step(1);
            return;
        case Qt::Key_Down:
            Step(-1);
            return;
        case Qt::Key_Space:
            if (checkBoxShown_) check_->click();
            return;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->ignore();
            return;
        default:
            break;
    }
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128)
        TypeDigit(text.at(0).digitValue());
}

void DateField::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int at = cursorPositionAt(event->position().toPoint());
    int part = kDay;
    while (part < LastPart() && at > kPartStart[part] + kPartLength[part]) ++part;
    // The typing starts over in the part clicked.
    typed_.clear();
    SetActivePart(static_cast<Part>(part));
    Q_EMIT clicked();
}

void DateField::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void DateField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    part_ = kNone;
    pending_.clear();
    ForgetTyping();
    Render();
    Q_EMIT focusEntered();
}

void DateField::focusOutEvent(QFocusEvent* event) {
    FinishPendingYear();
    pending_.clear();
    ForgetTyping();
    QLineEdit::focusOutEvent(event);
    Render();
    Q_EMIT focusLeft();
}

void DateField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    const QSize s = check_->sizeHint();
    check_->setGeometry(2, (height() - s.height()) / 2, s.width(), s.height());
}

// The date shown with one part set to `number`, valid for that part. A day the month does
// not have shows as the month's last; the day typed comes back with a month that has it.
QDateTime DateField::WithPart(Part part, int number) const {
    QDate date = shown_.date();
    QTime time = shown_.time();
    const auto day = [&](int year, int month) {
        const int days = QDate(year, month, 1).daysInMonth();
        return std::min(typedDay_ != 0 ? typedDay_ : date.day(), days);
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
    return QDateTime(date, time);
}

bool DateField::ApplyPart(Part part, int number) {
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

void DateField::FinishPendingYear() {
    if (part_ != kYear || pending_.isEmpty() || pending_.size() == 4) return;
    const QString typed = std::exchange(pending_, QString());
    // Three digits are no year: the year shown stays.
    if (typed.size() == 3) return;
    const int year = typed.toInt();
    ApplyPart(kYear, year + (year < 30 ? 2000 : 1900));
}

void DateField::ForgetTyping() {
    typed_.clear();
    typedDay_ = 0;
}

void DateField::Step(int delta) {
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
            return;
    }
    pending_.clear();
    Render();
}

void DateField::Commit(const QDateTime& value) {
    const bool changed = null_ || value != shown_;
    shown_ = value;
    null_ = false;
    check_->setChecked(true);
    Render();
    if (changed) Q_EMIT valueChanged();
}

void DateField::Render() {
    setText(shown_.toString(withMinutes_ ? QStringLiteral("dd/MM/yyyy HH:mm")
                                         : QStringLiteral("dd/MM/yyyy")));
    if (hasFocus() && part_ != kNone)
        setSelection(kPartStart[part_], kPartLength[part_]);
    else
        setCursorPosition(0);
}

}  // namespace quillet
