// Keyboard: the controls' keys in the platform's terms (virtual key codes, the shift mask
// 1 Shift, 2 Ctrl, 4 Alt, and character codes for typed characters) over Qt's key events,
// and the keyboard simulation the controls rely on. Simulated keys are Qt key events sent
// inside this process to our own widgets, never system-wide: SendKeyDown for a key-down sent
// now (a posted one would arrive after the keys already waiting, which Qt delivers first),
// QueueKeystroke for a keystroke queued to whichever widget has the focus when it is
// delivered, SendKeystroke for one typed into the focused widget now, ProcessPendingEvents
// for letting pending messages run. GUI thread only.
#pragma once

#include <memory>

#include <QKeyEvent>
#include <QWidget>

namespace quillet {

class Keyboard {
  public:
    // Virtual key codes.
    static constexpr int kBack = 8, kTab = 9, kReturn = 13, kShiftKey = 16, kControlKey = 17,
                         kMenuKey = 18, kEscape = 27, kSpace = 32, kPageUp = 33, kPageDown = 34,
                         kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39, kDown = 40,
                         kInsert = 45, kDelete = 46, kNumpad0 = 0x60, kF1 = 0x70;
    // Shift state bits.
    static constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

    // The virtual key code of a key event (letters as 'A'..'Z', digits as '0'..'9', keypad
    // digits as kNumpad0..; 0 for a key without one).
    static int KeyCodeOf(const QKeyEvent& event);
    static int ShiftOf(const QKeyEvent& event);
    // The character code a key event types: 13 Enter, 8 Backspace, 27 Esc, 9 Tab, else the
    // first UTF-16 unit of its text; 0 when it types nothing.
    static int KeyAsciiOf(const QKeyEvent& event);

    // A key event for a virtual key code, with the text the key types under `shift`.
    static std::unique_ptr<QKeyEvent> MakeKeyEvent(QEvent::Type type, int keyCode, int shift = 0);
    // A copy of a key-press event that types `keyAscii` in place of its own character.
    static std::unique_ptr<QKeyEvent> Retyped(const QKeyEvent& event, int keyAscii);
    // Settles a key press that typed `typed` once a filter or a handler answered `answer`
    // for it: 0 drops the key; the same character lets the event go on; another one goes
    // to `target` in its place (Retyped), with `retyping` set while it is sent so that the
    // caller's event filter lets it through. Returns whether the event is consumed.
    static bool TypeAnswer(QWidget* target, const QKeyEvent& event, int typed, int answer,
                           bool& retyping);

    // Sends a key-down of `keyCode` to `target` now, ahead of the keys already waiting.
    static void SendKeyDown(QWidget* target, int keyCode, int shift = 0);
    // Queues a keystroke (key-down, key-up) that goes, when delivered, to the widget that
    // then has the focus; nothing when none has it.
    static void QueueKeystroke(int keyCode, int shift = 0);
    // Sends a keystroke (key-down, key-up) now to the widget that has the focus; nothing
    // when none has it.
    static void SendKeystroke(int keyCode, int shift = 0);
    // Delivers what has been posted and queued so far.
    static void ProcessPendingEvents();
};

}  // namespace quillet
