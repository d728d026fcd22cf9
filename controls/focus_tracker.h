// FocusTracker: tells a composite control when the keyboard focus enters it (moves to it or
// one of its parts from outside) and when it leaves it, as the controls' enter and exit
// notifications. Owned by the control it watches (a QObject child); GUI thread.
#pragma once

#include <functional>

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

  private:
    bool Contains(const QWidget* widget) const;

    QPointer<QWidget> watched_;
    std::function<void()> entered_;
    std::function<void()> left_;
    bool inside_ = false;
};

}  // namespace quillet
