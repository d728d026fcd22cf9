// DateTyping: everything a date field knows about the date being typed, and every rule of
// its keyboard, in one object that needs no widget. It holds the date shown and whether the
// date is empty (Null), the part active, the digits typed into that part, the day typed
// (kept while a shorter month or year is typed), the digit buffer with the typing flag, and
// for each digit the buffer holds what Backspace puts back. Every event goes through one of
// its members and changes these together: the focus, a click on a part, Home, End, Left,
// Right, Up, Down, the check box, a typed character (a digit, a separator, Backspace, Esc)
// and a value that the control's host sets. The date field shows what it holds; the value
// editor and its property page drive their fields through it alike.
//
// The parts are "dd/MM/yyyy HH:mm": day, month, year, and when shown hour and minute. The
// buffer holds the digits typed since the focus came, a click or Home, with "X" for the
// positions of a part skipped; its length tells the part being typed (up to 2 the day, 4
// the month, 8 the year, 10 the hour, beyond that the minute). Before a character the
// buffer is brought to the start of the active part (padded with "X", or cut back), so that
// the part typed is the part shown, however it was reached, and the year takes its four
// digits from any start.
//
// The rules:
// - A digit goes into the active part (the day when none is active yet); a date without
//   value is typed into today's. A part's digits that give no such part (day 32, month 13,
//   hour 25) restart it with the last digit. A year is set once it has four digits, or when
//   it is left (Tab, Enter, the focus, Home, End, Left, Right, a click, a separator) with
//   one or two, read as 20xx below 30 and 19xx from 30 ("19" gives 2019, "98" 1998); with
//   three it keeps the year shown (an empty date stays empty). Once the last part is full,
//   digits change nothing. A completed part moves on at once, as Right does.
// - A separator (any printable character but a digit) ends the part under way, as Right
//   does; at a part's start it does nothing. Esc does nothing.
// - Backspace takes back the last digit the buffer holds: it puts back the part that digit
//   went into, with the digits typed into it before, and the day this digit had cut; what
//   was typed into the other parts stays. A digit taken back from an empty date leaves it
//   empty again.
// - Left goes back one part. With two digits or more in the buffer ("X" not counted), the
//   "X" are removed and the buffer is cut back to the start of the part before the one the
//   digits point into, and Left raises no KeyDown. With fewer, Left raises KeyDown, and a
//   lone digit stays in its place only if it went into the part gone back to or one before
//   it ("5/", Left leaves "5", the day's); a digit of a later part leaves the buffer, so that
//   it never counts for another part (a click on the month, "1", Left, "25" gives the 25th
//   of January). The part left keeps what was typed into it, as when it is left by Tab.
// - Right while the typing flag is set: an empty buffer stays; a buffer beyond the hour
//   stays and Right raises KeyDown; otherwise the part it points into is filled with "X"
//   and the flag is cleared. The field moves on one part, unless its last part is full.
//   Right while the flag is clear is cancelled.
// - Home types the date again from the day, as after the focus; End starts the buffer at
//   the last part, which becomes active.
// - Up and Down step the active part; an empty date becomes today instead, exactly, as does
//   an empty date's check box ticked. They end the part being typed: its digits leave the
//   buffer and the next digit types it again. So does a value the host sets while a part is
//   half typed, when it changes the date; the digits before it have nothing left to put
//   back. The check box, ticked or unticked, ends the typing too: the buffer empties, no
//   digit is left to put back, a year half typed is dropped, and the next digit types the
//   day.
// Every change of the date by these rules is the user's; a value the host sets is not.
// GUI thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QDateTime>

namespace quillet {

class DateTyping {
  public:
    enum Part { kNone = -1, kDay = 0, kMonth = 1, kYear = 2, kHour = 3, kMinute = 4 };
    // What becomes of an arrow key: it reaches the field and raises KeyDown, it reaches the
    // field silently, or it is cancelled silently.
    enum class Arrow { PassAndRaise, PassSilently, Cancel };

    // The parts' places: the digits each takes, where it starts in the buffer (the digits
    // before it) and in the text shown (one separator more for each part before it).
    static int Length(Part part);
    static int BufferStart(Part part);
    static int TextStart(Part part);
    // The part shown at a caret position of the text, and the part a buffer position is in.
    Part PartAt(int textPosition) const;
    Part PartOfBuffer(int position) const;

    // Starts on today's date, empty.
    DateTyping();

    void SetWithMinutes(bool withMinutes);
    bool WithMinutes() const { return withMinutes_; }
    Part LastPart() const { return withMinutes_ ? kMinute : kYear; }

    // The value, nullopt for Null; the date shown, which stays when the value becomes Null.
    // Both are clock readings (clock_date.h): a QDateTime in UTC standing for the parts shown.
    std::optional<QDateTime> Value() const;
    const QDateTime& Shown() const { return shown_; }
    Part ActivePart() const { return part_; }
    const std::string& Buffer() const { return buffer_; }
    bool Typing() const { return typing_; }

    // The host's value, never a change of the user's; its date() and time() are taken as they
    // read.
    void SetValue(const std::optional<QDateTime>& value);

    // The events.
    void FocusIn();
    void FocusOut();
    void Click(Part part);
    void Home();
    void End();
    Arrow Left();
    Arrow Right();
    void Step(int delta);  // Up 1, Down -1
    void Check(bool checked);
    // A typed character, by its character code (8 Backspace, 27 Esc); `reached` false when
    // its KeyPress cancelled it: a digit is then counted in the buffer and goes into no part,
    // Backspace takes nothing back.
    void Type(char32_t character, bool reached = true);

  private:
    // What a digit in the buffer puts back when Backspace takes it: the part it went into
    // (kNone: it went into none), that part's number and the day before it, the digits
    // typed into the part before it, and for a digit typed into an empty date that date.
    struct Digit {
        Part part;
        int numberBefore;
        int dayBefore;
        std::string pendingBefore;
        int typedDayBefore;
        bool nullBefore;
        QDateTime shownBefore;
    };

    bool LastPartFull() const;
    // The active part becomes `part`; a year under way is finished first.
    void MoveTo(Part part);
    void FinishYear();
    // Moves on as Right does, after a completed part or a separator.
    void MoveOn();
    void TypeDigit(int digit, bool reached);
    void TakeBack();
    // The buffer padded or cut to `length`; the digits cut lose what they put back.
    void BufferTo(int length);
    // Brings the buffer to the start of the active part unless it points into it already.
    void Align();
    // Ends the part being typed: its digits leave the buffer.
    void EndPart();
    QDateTime WithPart(Part part, int number) const;
    bool ApplyPart(Part part, int number);
    void Commit(const QDateTime& value);

    QDateTime shown_;
    bool null_ = true;
    bool withMinutes_ = false;
    Part part_ = kNone;
    std::string pending_;  // the digits typed into the active part
    int typedDay_ = 0;     // the day typed, kept over shorter months; 0 for none
    std::string buffer_;
    std::vector<Digit> digits_;  // one for each digit of the buffer, in order
    bool typing_ = false;
};

}  // namespace quillet
