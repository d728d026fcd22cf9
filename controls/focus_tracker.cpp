#include "controls/focus_tracker.h"

#include <QApplication>

namespace quillet {

FocusTracker::FocusTracker(QWidget* watched, std::function<void()> entered,
                           std::function<void()> left)
    : QObject(watched), watched_(watched), entered_(std::move(entered)), left_(std::move(left)) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        const bool inside = Contains(now);
        if (inside == inside_) return;
        inside_ = inside;
        if (inside)
            entered_();
        else
            left_();
    });
}

bool FocusTracker::Contains(const QWidget* widget) const {
    return widget && watched_ && (widget == watched_ || watched_->isAncestorOf(widget));
}

}  // namespace quillet
