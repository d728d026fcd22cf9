#include "controls/date_field.h"

#include <type_traits>
#include <utility>

#include <QKeyEvent>
#include <QMouseEvent>

#include "controls/platform/keyboard.h"

namespace quillet {

template <typename Event>
auto DateField::Apply(Event&& event) {
    const std::optional<QDateTime> before = typing_.Value();
    const auto report = [&] {
        Render();
        if (typing_.Value() != before) Q_EMIT valueChanged();
    };
    if constexpr (std::is_void_v<decltype(event())>) {
        event();
        report();
    } else {
        const auto result = event();
        report();
        return result;
    }
}

DateField::DateField(QWidget* parent) : QLineEdit(parent), check_(new QCheckBox(this)) {
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    check_->setFocusPolicy(Qt::NoFocus);
    check_->hide();
    connect(check_, &QCheckBox::clicked, this,
            [this](bool checked) { Apply([&] { typing_.Check(checked); }); });
    Render();
}

void DateField::SetWithMinutes(bool withMinutes) {
    typing_.SetWithMinutes(withMinutes);
    Render();
}

void DateField::SetCheckBox(bool shown) {
    checkBoxShown_ = shown;
    check_->setVisible(shown);
    setTextMargins(shown ? check_->sizeHint().width() + 2 : 0, 0, 0, 0);
}

void DateField::SetValue(const std::optional<QDateTime>& value) {
    typing_.SetValue(value);
    Render();
}

void DateField::RaiseKeyDown(const QKeyEvent& event) {
    if (keyEvents_.keyDown)
        keyEvents_.keyDown(static_cast<int16_t>(Keyboard::KeyCodeOf(event)),
                           static_cast<int16_t>(Keyboard::ShiftOf(event)));
}

void DateField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->ignore();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const bool left = event->key() == Qt::Key_Left;
            const DateTyping::Arrow arrow =
                Apply([&] { return left ? typing_.Left() : typing_.Right(); });
            if (arrow == DateTyping::Arrow::PassAndRaise) RaiseKeyDown(*event);
            return;
        }
        default:
            break;
    }
    RaiseKeyDown(*event);
    switch (event->key()) {
        case Qt::Key_Home:
            Apply([&] { typing_.Home(); });
            return;
        case Qt::Key_End:
            Apply([&] { typing_.End(); });
            return;
        case Qt::Key_Up:
            Apply([&] { typing_.Step(1); });
            return;
        case Qt::Key_Down:
            Apply([&] { typing_.Step(-1); });
            return;
        default:
            break;
    }
    const int typed = Keyboard::KeyAsciiOf(*event);
    if (typed == 0) return;
    const int16_t answer = keyEvents_.keyPress ? keyEvents_.keyPress(static_cast<int16_t>(typed))
                                               : static_cast<int16_t>(typed);
    // The typing takes the character typed, not the handler's answer; an answer of 0
    // cancels it.
    Apply([&] { typing_.Type(static_cast<char32_t>(typed), answer != 0); });
    // Esc goes on to the form, unless its KeyPress cancelled it.
    if (event->key() == Qt::Key_Escape && answer != 0) event->ignore();
}

void DateField::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const DateTyping::Part part = typing_.PartAt(cursorPositionAt(event->position().toPoint()));
    Apply([&] { typing_.Click(part); });
    Q_EMIT clicked();
}

void DateField::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void DateField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    typing_.FocusIn();
    Render();
    Q_EMIT focusEntered();
}

void DateField::focusOutEvent(QFocusEvent* event) {
    Apply([&] { typing_.FocusOut(); });
    QLineEdit::focusOutEvent(event);
    Render();
    Q_EMIT focusLeft();
}

void DateField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    const QSize s = check_->sizeHint();
    check_->setGeometry(2, (height() - s.height()) / 2, s.width(), s.height());
}

void DateField::Render() {
    check_->setChecked(typing_.Value().has_value());
    setText(typing_.Shown().toString(typing_.WithMinutes() ? QStringLiteral("dd/MM/yyyy HH:mm")
                                                           : QStringLiteral("dd/MM/yyyy")));
    const DateTyping::Part part = typing_.ActivePart();
    if (hasFocus() && part != kNone)
        setSelection(DateTyping::TextStart(part), DateTyping::Length(part));
    else
        setCursorPosition(0);
}

}  // namespace quillet
