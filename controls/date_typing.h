// DateTyping: the keyboard state of a typed date field: the digits typed since the field
// got the focus (with "X" for positions the user skipped) and the typing flag. Its
// length tells the field being typed in, by the form "dd/MM/yyyy HH:mm": up to 2 the day, 4
// the month, 8 the year, 10 the hour, beyond that the minute. It decides when the field
// moves on to the next part of the date, which typed characters and which arrow keys reach
// the field. A date is typed as digits alone or with any separators ("05/04/2024",
// "5.4.2024 9:30"): a printable character other than a digit ends the part being typed.
// Backspace takes the last digit back. The field moves on at once, not by a queued key, so
// that keys arriving together reach the parts they reach one by one. Owned by the control
// whose field it drives (the value editor, its property page); GUI thread.
#pragma once

#include <string>

namespace quillet {

class DateField;

class DateTyping {
  public:
    // What becomes of an arrow key: it reaches the field and raises KeyDown, it reaches the
    // field silently, or it is cancelled silently.
    enum class Arrow { PassAndRaise, PassSilently, Cancel };

    // The field got the focus: typing flag set, buffer emptied.
    void FocusIn();
    // The field lost the focus, or its value started from empty: buffer emptied.
    void EmptyBuffer() { buffer_.clear(); }

    // What a typed character does: whether it is a digit for the field, whether the field is
    // to move on to its next part (as by a Right arrow, which fills the part up), whether it
    // takes the last digit back.
    struct Effect {
        bool toField;
        bool moveOn;
        bool takeBack = false;
        int digit = -1;
    };
    // A character was typed. A digit goes into the buffer and on to the field, which moves on
    // when the buffer reaches 2, 4 or 10 characters, or 8 with hours and minutes shown. A
    // separator (a printable character other than a digit, the space included) stays out of
    // both; it moves the field on when the part being typed holds a character, and otherwise
    // does nothing. Backspace is to take back the last digit; other control characters
    // (Esc) go neither into the buffer nor to the field.
    Effect Typed(char32_t character, bool withMinutes);
    // The rest of a typed character, on `field`, once its KeyPress left it standing or
    // cancelled it (`reached` False): the digit goes into the field's part (a cancelled one
    // is counted alone), Backspace takes the last digit back from the buffer and from the
    // field, and a completed or ended part moves the field on.
    void Apply(const Effect& effect, DateField& field, bool reached);
    Arrow LeftArrow(bool withMinutes);
    Arrow RightArrow();
    // Removes the last digit and any "X" after it; false when there was none.
    bool TakeBack();

    const std::string& Buffer() const { return buffer_; }
    bool Typing() const { return typing_; }

  private:
    std::string buffer_;
    bool typing_ = false;
};

}  // namespace quillet
