// DateField: the date picker of the value editor and of its property page: a masked date
// field showing "dd/MM/yyyy" or "dd/MM/yyyy HH:mm", with an optional check box and a state
// without a date (Null). The typing is its DateTyping's: the field hands it every event (the
// focus, a click on a part, each key, the check box, SetValue) and shows what it holds, the
// active part selected while the field has the focus. Around a key the field raises its
// control's KeyDown and KeyPress where the typing's rules put them (KeyEvents); Tab, Enter
// and Esc go on to the form. valueChanged reports the user's changes only, never SetValue.
// A child widget of its control; GUI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>

#include "controls/date_typing.h"

namespace quillet {

class DateField : public QLineEdit {
    Q_OBJECT

  public:
    using Part = DateTyping::Part;
    static constexpr Part kNone = DateTyping::kNone, kDay = DateTyping::kDay,
                          kMonth = DateTyping::kMonth, kYear = DateTyping::kYear,
                          kHour = DateTyping::kHour, kMinute = DateTyping::kMinute;

    // The control's events around a key: KeyDown with the key code and shift state, and
    // KeyPress with the character code, which answers the character (0 cancels it). Each
    // may be left empty.
    struct KeyEvents {
        std::function<void(int16_t keyCode, int16_t shift)> keyDown;
        std::function<int16_t(int16_t keyAscii)> keyPress;
    };

    explicit DateField(QWidget* parent = nullptr);

    void SetKeyEvents(KeyEvents events) { keyEvents_ = std::move(events); }
    void SetWithMinutes(bool withMinutes);
    void SetCheckBox(bool shown);
    bool CheckBox() const { return checkBoxShown_; }

    // The value, nullopt for Null, a clock reading (clock_date.h); the date shown stays when
    // the value becomes Null.
    std::optional<QDateTime> Value() const { return typing_.Value(); }
    void SetValue(const std::optional<QDateTime>& value);

    Part ActivePart() const { return typing_.ActivePart(); }
    const DateTyping& Typing() const { return typing_; }

  Q_SIGNALS:
    void valueChanged();
    // After the field's own handling of the focus and of a mouse press.
    void focusEntered();
    void focusLeft();
    void clicked();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Runs one event of the typing, shows its result and reports a change of the value.
    template <typename Event>
    auto Apply(Event&& event);
    void RaiseKeyDown(const QKeyEvent& event);
    void Render();

    DateTyping typing_;
    KeyEvents keyEvents_;
    QCheckBox* check_;
    bool checkBoxShown_ = false;
};

}  // namespace quillet
