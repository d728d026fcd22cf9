// DateField: the date picker of the value editor: a masked date field with the parts day,
// month, year and, when shown, hour and minute ("dd/MM/yyyy" or "dd/MM/yyyy HH:mm"), an
// optional check box and a state without a date (Null). One part is active at a time: typed
// digits fill it and stay in it (the field never moves on by itself), Left and Right move to
// the previous and next part, Up and Down step the active part. Right after the focus
// arrives no part is active; the first Right or Left, or the first digit, activates the day.
// valueChanged reports the user's changes only, never SetValue.
// A child widget of its control; GUI thread.
#pragma once

#include <optional>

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
    int LastPart() const { return withMinutes_ ? kMinute : kYear; }
    void TypeDigit(int digit);
    bool ApplyPart(Part part, int number);
    void FinishPendingYear();
    void Step(int delta);
    void Commit(const QDateTime& value);
    void Render();

    QCheckBox* check_;
    QDateTime shown_;
    bool null_ = true;
    bool withMinutes_ = false;
    bool checkBoxShown_ = false;
    Part part_ = kNone;
    QString pending_;  // the digits typed into the active part
};

}  // namespace quillet
