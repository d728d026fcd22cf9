// LineEdit: the controls' text box: a QLineEdit that lets its control act after the box's
// own handling of the focus arriving (which places the caret or selects the text), so that
// the control's caret and text win. A child of its control; GUI thread.
#pragma once

#include <functional>

#include <QLineEdit>

namespace quillet {

class LineEdit : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

    std::function<void(QFocusEvent*)> afterFocusIn;

  protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        if (afterFocusIn) afterFocusIn(event);
    }
};

}  // namespace quillet
