// Widget test steps shared by the controls' tests: showing a form as the active window, and
// keystrokes as a user types them, each to the widget that has the focus with the event
// loop run after it, so that posted and queued keys arrive in between. Header-only; GUI
// thread.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace test_support {

// Shows `form` and makes it the active window; false when it does not become active.
inline bool ShowActive(QWidget& form) {
    form.show();
    QApplication::setActiveWindow(&form);
    return QTest::qWaitForWindowActive(&form);
}

inline void Type(const char* keys) {
    for (const char* k = keys; *k; ++k) {
        QTest::keyClick(QApplication::focusWidget(), *k);
        QApplication::processEvents();
    }
}

inline void Press(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
    QApplication::processEvents();
}

}  // namespace test_support
