// FocusTracker: tells a composite control when the keyboard focus enters it (moves to it or
// one of its parts from outside) and when it leaves it, as the controls' enter and exit
// notifications. The focus going to another window (a dialog, a popup list or menu) or the
// application losing the active window is no exit: the control is left only for another
// widget of its own window. Owned by the control it watches (a QObject child); the control's
// destructor calls Stop first, since the base destructor moves the focus on and the
// callbacks must not reach a half-destroyed control. GUI thread.
#pragma once

#include <functional>

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace quillet {

class FocusTracker : public QObject {
    Q_OBJECT

  public:
    FocusTracker(QWidget* watched, std::function<void()> entered, std::function<void()> left);

    // Whether the focus is in the watched control now.
    bool Inside() const { return inside_; }
    // No callback runs from now on.
    void Stop();

  private:
    bool Contains(const QWidget* widget) const;
    void FocusMoved();

    QPointer<QWidget> watched_;
    std::function<void()> entered_;
    std::function<void()> left_;
    QMetaObject::Connection connection_;
    bool inside_ = false;
};

}  // namespace quillet
