// ControlPersonal: the typed value editor. It edits one value of the type TipData: a free
// text (typed in upper case), a date in a date field with a state without date, a selection
// (an identifier and its text, chosen by the host through Selecteaza or typed), or a number
// (filtered keys, the locale's decimals and grouping). The host sets and reads the value
// through Valoare; the control raises Change only for the user's own edits. Design-time
// settings travel through ReadProperties/WriteProperties; the grid uses the control as its
// in-cell editor. A QWidget owned by its parent; GUI thread only. Setters and methods raise
// AutomationError to their caller; errors inside the control's own event handling go to
// HandlerError.
// Qt's conventions: the properties are also Q_PROPERTYs; each event is also a Qt signal
// named after it with "Raised" (changeRaised for Change), emitted after its handlers with
// the values they left; answers travel through the events alone.
// setEnabled sets the Enabled flag and runs its steps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QFont>
#include <QLineEdit>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

#include "controls/appearance.h"
#include "controls/date_field.h"
#include "controls/enums.h"
#include "controls/platform/ole_color.h"
#include "controls/platform/property_bag.h"
#include "controls/signalled_event.h"
#include "controls/typed_value.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/event.h"
#include "platform/automation/variant.h"

class QFrame;

namespace quillet {

class FocusTracker;

class ControlPersonal : public QWidget {
    Q_OBJECT
    // The properties, also for QObject::property, style sheets and QDataWidgetMapper, in
    // Qt's types; Valoare is the USER property. Each but hWnd notifies its change.
    Q_PROPERTY(quillet::TipData TipData READ TipData WRITE TipData NOTIFY tipDataChanged)
    Q_PROPERTY(
        int NrZecimale READ NrZecimaleForQt WRITE SetNrZecimaleFromQt NOTIFY nrZecimaleChanged)
    Q_PROPERTY(bool AfisezFormat READ AfisezFormat WRITE AfisezFormat NOTIFY afisezFormatChanged)
    Q_PROPERTY(bool AfisezMinute READ AfisezMinute WRITE AfisezMinute NOTIFY afisezMinuteChanged)
    Q_PROPERTY(bool CheckBox READ CheckBox WRITE CheckBox NOTIFY checkBoxChanged)
    Q_PROPERTY(bool PermitSelectManual READ PermitSelectManual WRITE PermitSelectManual NOTIFY
                   permitSelectManualChanged)
    Q_PROPERTY(int32_t Alignment READ Alignment WRITE Alignment NOTIFY alignmentChanged)
    Q_PROPERTY(int32_t SelStart READ SelStart WRITE SelStart NOTIFY selStartChanged)
    Q_PROPERTY(int32_t SelLength READ SelLength WRITE SelLength NOTIFY selLengthChanged)
    Q_PROPERTY(
        QVariant Valoare READ ValoareForQt WRITE SetValoareFromQt NOTIFY valoareChanged USER true)
    Q_PROPERTY(bool Enabled READ Enabled WRITE Enabled NOTIFY enabledChanged)
    Q_PROPERTY(QFont Font READ Font WRITE Font NOTIFY fontChanged)
    Q_PROPERTY(
        quillet::OleColorValue BackColor READ BackColor WRITE BackColor NOTIFY backColorChanged)
    Q_PROPERTY(
        quillet::OleColorValue ForeColor READ ForeColor WRITE ForeColor NOTIFY foreColorChanged)
    Q_PROPERTY(quillet::OleColorValue FocusBackColor READ FocusBackColor WRITE FocusBackColor NOTIFY
                   focusBackColorChanged)
    Q_PROPERTY(quillet::OleColorValue FocusForeColor READ FocusForeColor WRITE FocusForeColor NOTIFY
                   focusForeColorChanged)
    Q_PROPERTY(QVariant hWnd READ HWndForQt)

  public:
    static constexpr std::string_view kProgId = "Quillet.ControlPersonal";
    static constexpr std::string_view kClassId = "{6E2734E8-B2F6-4DDD-857F-BCA6581E0B55}";

    // A control newly placed on a form: the parent's font, type Text, enabled, window
    // colours, no decimals, the value cleared; AfisezFormat, AfisezMinute, CheckBox and
    // PermitSelectManual False.
    explicit ControlPersonal(QWidget* parent = nullptr);
    ~ControlPersonal() override;

    // Informational: the native handle of the window holding the control.
    automation::Variant hWnd() const;

    quillet::TipData TipData() const { return value_.Type(); }
    // Lays the control out for the type and clears the value (Goleste).
    void TipData(quillet::TipData type);
    uint8_t NrZecimale() const { return value_.Decimals(); }
    void NrZecimale(uint8_t decimals);
    bool AfisezFormat() const { return value_.Grouping(); }
    void AfisezFormat(bool grouping);
    bool AfisezMinute() const { return afisezMinute_; }
    void AfisezMinute(bool withMinutes);
    bool CheckBox() const { return checkBox_; }
    void CheckBox(bool shown);
    bool PermitSelectManual() const { return permitSelectManual_; }
    void PermitSelectManual(bool permit);
    bool Enabled() const { return look_.Enabled(); }
    void Enabled(bool enabled);
    QFont Font() const { return look_.Font(); }
    void Font(const QFont& font);
    // 0 left, 1 right, 2 centred.
    int32_t Alignment() const { return alignment_; }
    void Alignment(int32_t alignment);
    OleColorValue BackColor() const { return look_.BackColor(); }
    void BackColor(OleColorValue color);
    OleColorValue ForeColor() const { return look_.ForeColor(); }
    void ForeColor(OleColorValue color);
    OleColorValue FocusBackColor() const { return look_.FocusBackColor(); }
    void FocusBackColor(OleColorValue color);
    OleColorValue FocusForeColor() const { return look_.FocusForeColor(); }
    void FocusForeColor(OleColorValue color);
    // As last set; only in Text they move the caret and the selection.
    int32_t SelStart() const { return selStart_; }
    void SelStart(int32_t start);
    int32_t SelLength() const { return selLength_; }
    void SelLength(int32_t length);

    // The value, by type: Text a text, Data a date or Null, Selectie "id|text", Numar a
    // number (the Integer 0 when empty).
    automation::Variant Valoare() const { return value_.Read(); }
    // Stores the value by type and, with bFormatText, shows it. Selectie: "id|text"
    // ("" clears; 9 without "|"; 13 for an id that is no number, after the text was
    // stored). Data: Null and the zero date clear, a text is read by the locale's rules.
    // Numar: a value that is no number is stored and showing it fails with 13.
    void Valoare(const automation::Variant& value, bool bFormatText = true);
    // Clears the value to the type's empty value, without an event.
    void Goleste();
    void ShowAboutBox();

    // Design-time settings, in the form's property bag; values equal to their defaults are
    // not written, missing ones read as their defaults (AfisezFormat, AfisezMinute and
    // CheckBox default to True there). A Selectie value kept without "|" reads back as
    // "0|" and the text.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // Events.
    SignalledEvent<> Click;
    SignalledEvent<> Change;
    SignalledEvent<int16_t&, int16_t&> KeyDown;  // KeyCode, Shift
    SignalledEvent<int16_t&> KeyPress;           // KeyAscii
    SignalledEvent<std::string> Selecteaza;      // vValoare: the text box's text
    // The container's notice that a property changed, under the property's name.
    SignalledEvent<std::string> PropertyChanged;
    // An error raised inside the control's handling of the user's input.
    SignalledEvent<automation::AutomationError> HandlerError;

    // The parts, for a host that places the editor and for tests.
    QLineEdit* TextBox() const { return txt_; }
    DateField* DatePicker() const { return dtp_; }
    QToolButton* SelectButton() const { return pic2_; }
    QLineEdit* NullCover() const { return txtNull_; }

    QSize sizeHint() const override;

  signals:
    // Each event again as a Qt signal, emitted after its handlers with the values they
    // left; answers go through the events only.
    void clickRaised();
    void changeRaised();
    void keyDownRaised(int keyCode, int shift);
    void keyPressRaised(int keyAscii);
    void selecteazaRaised(const QString& vValoare);
    // The container's notice of a changed property, and a failure of the control's own
    // event handling.
    void propertyChangedRaised(const QString& name);
    void handlerErrorRaised(int number, const QString& description, const QString& source);
    // The properties' NOTIFY signals, with the new value: Valoare's on every change of the
    // value (the host's, the user's and a clearing), the others when their setter ran.
    void tipDataChanged(quillet::TipData value);
    void nrZecimaleChanged(int value);
    void afisezFormatChanged(bool value);
    void afisezMinuteChanged(bool value);
    void checkBoxChanged(bool value);
    void permitSelectManualChanged(bool value);
    void alignmentChanged(int value);
    void selStartChanged(int value);
    void selLengthChanged(int value);
    void valoareChanged(const QVariant& value);
    void enabledChanged(bool value);
    void fontChanged(const QFont& value);
    void backColorChanged(quillet::OleColorValue value);
    void foreColorChanged(quillet::OleColorValue value);
    void focusBackColorChanged(quillet::OleColorValue value);
    void focusForeColorChanged(quillet::OleColorValue value);

  protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Each event's Qt signal follows its handlers.
    void WireSignals();
    // The Qt properties in Qt's types. A value written through Qt that the control refuses
    // goes to HandlerError, as Qt's callers expect no exception (WriteFromQt), and leaves
    // the value as it was; an invalid QVariant clears the value (Goleste).
    int NrZecimaleForQt() const { return NrZecimale(); }
    void SetNrZecimaleFromQt(int decimals);
    QVariant ValoareForQt() const;
    void SetValoareFromQt(const QVariant& value);
    QVariant HWndForQt() const;
    Appearance look_;  // first: the parts' setup reads it
    // The Enabled steps, when the control's own flag changed.
    void ApplyEnabled();
    class InternalUpdate;

    void Layout();
    void ShowValue();
    void ShowDateCover();
    void Notify(const char* property) { PropertyChanged.Raise(property); }
    void SetTextBoxText(const std::string& text);
    void SetTextBoxBackground(OleColorValue color);

    bool TextBoxKey(QKeyEvent* event);
    void TextBoxTextChanged(const QString& text);
    void TextBoxFocusIn();
    void TextBoxFocusOut();
    // Enter in the date field: KeyDown, then on to the next control at once. The field
    // raises the other keys' events itself (DateField::KeyEvents).
    bool DateEnter(QKeyEvent* event);
    void DateFocusIn();
    void DateFocusOut();
    void DateClicked();
    void DateValueChanged();
    void EnterControl();
    void LeaveControl();
    void LoadSelectPicture();

    TypedValue value_;
    bool afisezMinute_ = false;
    bool checkBox_ = false;
    bool permitSelectManual_ = false;
    int32_t alignment_ = 0;
    int32_t selStart_ = 0;
    int32_t selLength_ = 0;
    bool internalUpdate_ = false;
    bool inLayout_ = false;
    bool retyping_ = false;  // a substituted key is on its way to the text box
    QString lastText_;       // the text box's text before the user's change

    QLineEdit* txt_;
    QToolButton* pic2_;
    QFrame* pic1_;
    DateField* dtp_;
    QLineEdit* txtNull_;
    FocusTracker* focus_;
};

}  // namespace quillet
