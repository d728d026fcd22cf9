// DateTyping: the keyboard state of a typed date field: the digits typed since the field
// got the focus (with "X" for positions the user skipped) and the typing flag. Its
// length tells the field being typed in, by the form "dd/MM/yyyy HH:mm": up to 2 the day, 4
// the month, 8 the year, 10 the hour, beyond that the minute. The part typed is always the
// part the field shows active, however it got there (the focus, a click, Home, End, an
// arrow, a separator, a completed part): before a character the buffer is padded with "X"
// up to that part's start, or cut back to it, so that the year takes its four digits from
// any start. A Left arrow removes every "X", the padding included, and counts what remains
// from the day as it always does; the next character aligns the buffer with the part the
// field went back to. Home empties the buffer as the focus does; End starts it at the last
// part. It decides when the field moves on to the next part of the date, which typed
// characters and which arrow keys reach the field. A date is typed as digits alone or with
// any separators ("05/04/2024", "5.4.2024 9:30"): a printable character other than a digit
// ends the part being typed. Backspace takes the last digit back. The field moves on at
// once, not by a queued key, so that keys arriving together reach the parts they reach one
// by one. Owned by the control whose field it drives (the value editor, its property page);
// GUI thread.
#pragma once

#include <cstdint>
#include <string>

namespace quillet {

class DateField;

class DateTyping {
  public:
    // What becomes of an arrow key: it reaches the field and raises KeyDown, it reaches the
    // field silently, or it is cancelled silently.
    enum class Arrow { PassAndRaise, PassSilently, Cancel };

    // The field got the focus, a click or Home: typing flag set, buffer emptied.
    void FocusIn();
    // End: the buffer starts at the last part, which the field types again.
    void End(bool withMinutes);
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
    // A character was typed into `field`. A printable one first aligns the buffer with the
    // field's active part. A digit goes into the buffer and on to the field, which moves on
    // when the buffer reaches 2, 4 or 10 characters, or 8 with hours and minutes shown. A
    // separator (a printable character other than a digit, the space included) stays out of
    // both; it moves the field on when the part being typed holds a character, and otherwise
    // does nothing. Backspace is to take back the last digit; other control characters
    // (Esc) go neither into the buffer nor to the field.
    Effect Typed(char32_t character, const DateField& field, bool withMinutes);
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
    // Pads or cuts the buffer to `start`, the first position of a part.
    void StartAt(int32_t start);
    // Starts the buffer at the field's active `part` unless it points into it already.
    void Align(int part, bool withMinutes);

    std::string buffer_;
    bool typing_ = false;
};

}  // namespace quillet
