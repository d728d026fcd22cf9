// Keys typed in the three ways a form meets them: key by key (the events run after each key),
// in one burst (nothing runs between the keys) and queued (every key waits in the window
// system's queue, then all are delivered, as from a busy terminal server or a fast typist).
// Each key goes to the widget that has the focus when it is delivered, so a control that
// moves the focus on later than at once leaves the keys behind it to the wrong widget.
// Header-only; GUI thread; the test program links Qt6::GuiPrivate for the window system's
// queue.
#pragma once

#include <string_view>

#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

namespace test_support {

enum class Delivery { KeyByKey, Burst, Queued };

inline constexpr Delivery kDeliveries[] = {Delivery::KeyByKey, Delivery::Burst, Delivery::Queued};

inline const char* DeliveryName(Delivery delivery) {
    switch (delivery) {
        case Delivery::KeyByKey:
            return "key by key";
        case Delivery::Burst:
            return "in one burst";
        case Delivery::Queued:
            return "queued";
    }
    return "";
}

// A key click put into the window system's queue for `window`; the event loop delivers it
// later to the widget that has the focus then.
inline void QueueKey(QWindow* window, Qt::Key key, const QString& text) {
    using Queue = QWindowSystemInterface;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        Queue::handleKeyEvent<Queue::AsynchronousDelivery>(window, type, key, Qt::NoModifier, text);
}

// Types `keys` ('\r' is Enter, '\t' Tab, '\b' Backspace; QTest's characters) into whichever
// widget has the focus, delivered as `delivery` says; the events they raise, and what they
// posted, have run when it returns.
inline void TypeKeys(std::string_view keys, Delivery delivery) {
    for (const char k : keys) {
        if (delivery == Delivery::Queued) {
            QueueKey(QGuiApplication::focusWindow(), QTest::asciiToKey(k),
                     QString(QChar::fromLatin1(k)));
            continue;
        }
        QTest::keyClick(QApplication::focusWidget(), k);
        if (delivery == Delivery::KeyByKey) QApplication::processEvents();
    }
    // What the keys posted is delivered too, however the event loop orders it.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

}  // namespace test_support
