// DateTyping: the keyboard state of the value editor's date field: the characters typed
// since the field got the focus (with "X" for positions the user skipped) and the typing
// flag. Its length tells the field being typed in, by the form "dd/MM/yyyy HH:mm": up to
// 2 the day, 4 the month, 8 the year, 10 the hour, beyond that the minute. It decides when
// the field moves on to the next part of the date and which arrow keys reach the field.
// Owned by one ControlPersonal; GUI thread.
#pragma once

#include <string>

namespace quillet {

class DateTyping {
  public:
    // What becomes of an arrow key: it reaches the field and raises KeyDown, it reaches the
    // field silently, or it is cancelled silently.
    enum class Arrow { PassAndRaise, PassSilently, Cancel };

    // The field got the focus: typing flag set, buffer emptied.
    void FocusIn();
    // The field lost the focus, or its value started from empty: buffer emptied.
    void EmptyBuffer() { buffer_.clear(); }

    // A character was typed; true when the field is to move on to its next part (the buffer
    // reached 2, 4 or 10 characters, or 8 with hours and minutes shown).
    bool Typed(char32_t character, bool withMinutes);
    Arrow LeftArrow(bool withMinutes);
    Arrow RightArrow();

    const std::string& Buffer() const { return buffer_; }
    bool Typing() const { return typing_; }

  private:
    std::string buffer_;
    bool typing_ = false;
};

}  // namespace quillet
