// DateField: the date picker of the value editor: a masked date field with the parts day,
// month, year and, when shown, hour and minute ("dd/MM/yyyy" or "dd/MM/yyyy HH:mm"), an
// optional check box and a state without a date (Null). One part is active at a time: typed
// digits fill it and stay in it (the field never moves on by itself), Left and Right move to
// the previous and next part, Up and Down step the active part. Right after the focus
// arrives no part is active; the first Right or Left, or the first digit, activates the day.
// A date without value is typed into today's. A typed day is kept while the month and the
// year are typed (the field shows the nearest day the month has); the last part takes no
// digit once it is full; a year left with three digits keeps the year shown. The
// digits typed since the focus came, a click or Home can be taken back one by one: each
// puts back the whole date and the part as they were before it, so that taking back every
// digit typed into a date without value leaves it without value again. Home starts the
// typing over from the day, as the focus does. valueChanged reports the user's changes
// only, never SetValue. A child widget of its control; GUI thread.
#pragma once

#include <optional>
#include <vector>

#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>

#include "platform/automation/variant.h"

namespace quillet {

class DateField : public QLineEdit {
    Q_OBJECT

  public:
    enum Part { kNone = -1, kDay = 0, kMonth = 1, kYear = 2, kHour = 3, kMinute = 4 };

    explicit DateField(QWidget* parent = nullptr);

    void SetWithMinutes(bool withMinutes);
    void SetCheckBox(bool shown);
    bool CheckBox() const { return checkBoxShown_; }

    // The value, nullopt for Null; the date shown stays when the value becomes Null.
    std::optional<QDateTime> Value() const;
    void SetValue(const std::optional<QDateTime>& value);

    Part ActivePart() const { return part_; }
    void SetActivePart(Part part);

    // Typing, as its control's key handling drives it. A digit goes into the active part; a
    // typed digit that does not reach the date (its key cancelled) is still counted, so that
    // Backspace passes over it. TakeBack undoes the last digit typed: the value (Null
    // included), the part it went into and that part's digits are put back as they were
    // before it. NextPart moves on as Right does.
    void TypeDigit(int digit);
    void SkipDigit();
    void TakeBack();
    void NextPart();

    // Automation dates and Qt's, to the second.
    static automation::OleDate ToOleDate(const QDateTime& value);
    static QDateTime FromOleDate(automation::OleDate value);

  Q_SIGNALS:
    void valueChanged();
    // After the field's own handling of the focus and of a mouse press.
    void focusEntered();
    void focusLeft();
    void clicked();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // A digit typed, with the field as it was before it.
    struct TypedDigit {
        Part part;  // kNone: a digit that went into no part
        QDateTime shownBefore;
        bool nullBefore;
        QString pendingBefore;
        int typedDayBefore;
    };

    int LastPart() const { return withMinutes_ ? kMinute : kYear; }
    // The last part holds all the digits it takes, typed into it.
    bool LastPartFull() const;
    QDateTime WithPart(Part part, int number) const;
    bool ApplyPart(Part part, int number);
    void FinishPendingYear();
    void ForgetTyping();
    void Step(int delta);
    void Commit(const QDateTime& value);
    void Render();

    QCheckBox* check_;
    QDateTime shown_;
    bool null_ = true;
    bool withMinutes_ = false;
    bool checkBoxShown_ = false;
    Part part_ = kNone;
    QString pending_;   // the digits typed into the active part
    int typedDay_ = 0;  // the day typed, kept over shorter months; 0 for none
    std::vector<TypedDigit> typed_;
};

}  // namespace quillet
