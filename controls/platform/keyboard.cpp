/*
 * Translates between Qt key events and the platform's virtual key codes, shift mask and character
 * codes declared in keyboard.h, and delivers synthesized key events. KeyCodeOf and MakeKeyEvent
 * map in opposite directions over the same ranges: letters, digits, keypad digits, function keys
 * and the kSpecial table. Retyped and TypeAnswer replace the character of a key press that a
 * filter answered differently. The Send and Queue functions build events with MakeKeyEvent and
 * deliver them through QApplication.
 */
#include "controls/platform/keyboard.h"

#include <QApplication>
#include <QPointer>

namespace quillet {

namespace {

// One row per key: its virtual code, its Qt key and the character it types (0 when it types none).
struct KeyMap {
    int vk;
    Qt::Key key;
    char16_t text;
};

// Both directions take the first row that matches. Key_Minus and Key_Period each have a keypad row
// and a main-keyboard row; KeyCodeOf takes the keypad row (0x6D, 0x6E) only when the event carries
// KeypadModifier, so a plain minus falls through to 0xBD.
constexpr KeyMap kSpecial[] = {
    {Keyboard::kBack, Qt::Key_Backspace, u'\b'},
    {Keyboard::kTab, Qt::Key_Tab, u'\t'},
    {Keyboard::kReturn, Qt::Key_Return, u'\r'},
    {Keyboard::kShiftKey, Qt::Key_Shift, 0},
    {Keyboard::kControlKey, Qt::Key_Control, 0},
    {Keyboard::kMenuKey, Qt::Key_Alt, 0},
    {Keyboard::kEscape, Qt::Key_Escape, 0x1b},
    {Keyboard::kSpace, Qt::Key_Space, u' '},
    {Keyboard::kPageUp, Qt::Key_PageUp, 0},
    {Keyboard::kPageDown, Qt::Key_PageDown, 0},
    {Keyboard::kEnd, Qt::Key_End, 0},
    {Keyboard::kHome, Qt::Key_Home, 0},
    {Keyboard::kLeft, Qt::Key_Left, 0},
    {Keyboard::kUp, Qt::Key_Up, 0},
    {Keyboard::kRight, Qt::Key_Right, 0},
    {Keyboard::kDown, Qt::Key_Down, 0},
    {Keyboard::kInsert, Qt::Key_Insert, 0},
    {Keyboard::kDelete, Qt::Key_Delete, 0x7f},
    {0x6A, Qt::Key_Asterisk, u'*'},
    {0x6B, Qt::Key_Plus, u'+'},
    {0x6D, Qt::Key_Minus, u'-'},
    {0x6E, Qt::Key_Period, u'.'},
    {0x6F, Qt::Key_Slash, u'/'},
    {0xBC, Qt::Key_Comma, u','},
    {0xBD, Qt::Key_Minus, u'-'},
    {0xBE, Qt::Key_Period, u'.'},
};

}  // namespace

int Keyboard::KeyCodeOf(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    // Letters give the upper-case code whatever the shift state; shift is reported by ShiftOf.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    // A keypad digit is offset from kNumpad0: keypad 3 gives 0x63.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return (keypad ? kNumpad0 : '0') + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return kF1 + (key - Qt::Key_F1);
    if (key == Qt::Key_Enter) return kReturn;
    // Shift+Tab arrives as Backtab and reads back as Tab.
    if (key == Qt::Key_Backtab) return kTab;
    for (const auto& m : kSpecial) {
        // The keypad's signs have codes of their own.
        if (m.key == key && (m.vk < 0x6A || m.vk > 0x6F || keypad)) return m.vk;
    }
    // Asterisk, plus and slash have keypad rows only, so without the keypad modifier they give 0,
    // like any key without a row.
    return 0;
}

int Keyboard::ShiftOf(const QKeyEvent& event) {
    const auto mods = event.modifiers();
    return ((mods & Qt::ShiftModifier) ? kShiftMask : 0) |
           ((mods & Qt::ControlModifier) ? kCtrlMask : 0) |
           ((mods & Qt::AltModifier) ? kAltMask : 0);
}

// Keys whose event text may vary or be empty get fixed codes first.
int Keyboard::KeyAsciiOf(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Delete:
            return 0;  // a key, not a character
        default:
            break;
    }
    const QString text = event.text();
    // Only the first UTF-16 unit is kept, so a character outside the BMP gives its high surrogate.
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

std::unique_ptr<QKeyEvent> Keyboard::MakeKeyEvent(QEvent::Type type, int keyCode, int shift) {
    Qt::KeyboardModifiers mods;
    if (shift & kShiftMask) mods |= Qt::ShiftModifier;
    if (shift & kCtrlMask) mods |= Qt::ControlModifier;
    if (shift & kAltMask) mods |= Qt::AltModifier;
    int key = 0;
    QString text;
    if (keyCode >= 'A' && keyCode <= 'Z') {
        key = Qt::Key_A + (keyCode - 'A');
        // The letter is lower case unless Shift is in the mask; Ctrl and Alt leave the text
        // unchanged.
        text = QChar((shift & kShiftMask) ? keyCode : keyCode - 'A' + 'a');
    } else if (keyCode >= '0' && keyCode <= '9') {
        key = Qt::Key_0 + (keyCode - '0');
        text = QChar(keyCode);
    } else if (keyCode >= kNumpad0 && keyCode <= kNumpad0 + 9) {
        key = Qt::Key_0 + (keyCode - kNumpad0);
        text = QChar('0' + (keyCode - kNumpad0));
        // Keypad digits share the main digits' Qt keys; the modifier lets KeyCodeOf give back the
        // kNumpad0-based code.
        mods |= Qt::KeypadModifier;
    } else if (keyCode >= kF1 && keyCode < kF1 + 24) {
        key = Qt::Key_F1 + (keyCode - kF1);
    } else {
        for (const auto& m : kSpecial) {
            if (m.vk == keyCode) {
                key = m.key;
                if (m.text) text = QChar(m.text);
                // The keypad sign rows get KeypadModifier so that KeyCodeOf maps them back to the
                // same code.
                if (keyCode >= 0x6A && keyCode <= 0x6F) mods |= Qt::KeypadModifier;
                break;
            }
        }
    }
    // Shift+Tab is sent as Backtab, the form Qt delivers it in.
    if (key == Qt::Key_Tab && (shift & kShiftMask)) key = Qt::Key_Backtab;
    return std::make_unique<QKeyEvent>(type, key, mods, text);
}

std::unique_ptr<QKeyEvent> Keyboard::Retyped(const QKeyEvent& event, int keyAscii) {
    QString text = QChar(static_cast<char16_t>(keyAscii));
    int key = event.key();
    // The key follows the new character for letters, digits, comma and period; other characters
    // keep the original key, e.g. '.' answered with ',' becomes Key_Comma typing ",".
    if (keyAscii >= 'a' && keyAscii <= 'z') key = Qt::Key_A + (keyAscii - 'a');
    if (keyAscii >= 'A' && keyAscii <= 'Z') key = Qt::Key_A + (keyAscii - 'A');
    if (keyAscii >= '0' && keyAscii <= '9') key = Qt::Key_0 + (keyAscii - '0');
    if (keyAscii == ',') key = Qt::Key_Comma;
    if (keyAscii == '.') key = Qt::Key_Period;
    return std::make_unique<QKeyEvent>(event.type(), key, event.modifiers(), text,
                                       event.isAutoRepeat(), event.count());
}

bool Keyboard::TypeAnswer(QWidget* target, const QKeyEvent& event, int typed, int answer,
                          bool& retyping) {
    if (answer == 0) return true;
    if (answer == typed) return false;
    auto retyped = Retyped(event, answer);
    // sendEvent is synchronous, so the flag is up only while the replacement is handled and the
    // caller's filter lets it pass instead of filtering it again.
    retyping = true;
    QApplication::sendEvent(target, retyped.get());
    retyping = false;
    return true;
}

void Keyboard::SendKeyDown(QWidget* target, int keyCode, int shift) {
    if (!target) return;
    auto press = MakeKeyEvent(QEvent::KeyPress, keyCode, shift);
    // Sent synchronously, so it is handled before any events already posted.
    QApplication::sendEvent(target, press.get());
}

void Keyboard::QueueKeystroke(int keyCode, int shift) {
    // The focused widget is looked up only when the queued call runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [keyCode, shift]() { SendKeystroke(keyCode, shift); },
        Qt::QueuedConnection);
}

void Keyboard::SendKeystroke(int keyCode, int shift) {
    // QPointer because handling the press may destroy the widget; the release is then not sent.
    QPointer<QWidget> target = QApplication::focusWidget();
    if (!target) return;
    auto press = MakeKeyEvent(QEvent::KeyPress, keyCode, shift);
    QApplication::sendEvent(target, press.get());
    if (!target) return;
    auto release = MakeKeyEvent(QEvent::KeyRelease, keyCode, shift);
    QApplication::sendEvent(target, release.get());
}

void Keyboard::ProcessPendingEvents() {
    QCoreApplication::sendPostedEvents();
}

}  // namespace quillet
