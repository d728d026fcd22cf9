#include "controls/focus_tracker.h"

#include <QApplication>

namespace quillet {

FocusTracker::FocusTracker(QWidget* watched, std::function<void()> entered,
                           std::function<void()> left)
    : QObject(watched), watched_(watched), entered_(std::move(entered)), left_(std::move(left)) {
    connection_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget*, QWidget*) { FocusMoved(); });
}

void FocusTracker::Stop() {
    disconnect(connection_);
    entered_ = nullptr;
    left_ = nullptr;
}

void FocusTracker::FocusMoved() {
    // The focus as it stands now: a handler of an earlier notice may already have moved it
    // again (an editor that gives the focus back to its grid), and this notice is then stale.
    const QWidget* now = QApplication::focusWidget();
    if (!watched_) return;
    if (!now && !QApplication::activeWindow()) return;       // the application was left
    if (now && now->window() != watched_->window()) return;  // a dialog, a popup
    const bool inside = Contains(now);
    if (inside == inside_) return;
    inside_ = inside;
    const auto notify = inside ? entered_ : left_;  // a callback may Stop
    if (notify) notify();
}

bool FocusTracker::Contains(const QWidget* widget) const {
    return widget && watched_ && (widget == watched_ || watched_->isAncestorOf(widget));
}

}  // namespace quillet
