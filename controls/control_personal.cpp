/*
 * Implements a single-value editor whose visible parts depend on the value's type: a line edit for
 * Text and Numar, the same line edit beside a select button for Selectie, and a date field inside
 * a frame for Data, with a disabled cover box over the field while it holds no date. The value
 * lives in value_. Setters update it, lay out or redraw the parts, and report through Notify. User
 * input arrives through an event filter on the text box and date field, Qt signal connections and
 * a FocusTracker, each wrapped in GuardedCall so errors go to HandlerError. InternalUpdate and
 * lastText_ tell the control's own writes to the text box from the user's, so only the user's
 * edits raise Change.
 */
#include "controls/control_personal.h"

#include <dlfcn.h>

#include <utility>

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include "controls/clock_date.h"
#include "controls/focus_tracker.h"
#include "controls/frm_about.h"
#include "controls/global.h"
#include "controls/guarded_call.h"
#include "controls/line_edit.h"
#include "controls/platform/keyboard.h"
#include "controls/platform/standard_properties.h"
#include "controls/platform/twips.h"
#include "controls/qt_properties.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"

namespace quillet {

using automation::Variant;

namespace {

// The folder this library was loaded from, where its pictures are delivered.
QString LibraryFolder() {
    // dladdr on a function of this library names the shared object that holds it. When that fails
    // the folder is empty, and LoadSelectPicture then looks for "/icon2.bmp".
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// The select button's picture when "icon2.bmp" is missing: the same ellipsis, drawn here.
QPixmap DrawnSelectPicture() {
    // A 16 by 16 light grey square with a one-pixel grey border from 0 to 15, and three dark 2 by
    // 2 dots at x 4, 7 and 10 on row 9.
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&pixmap);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, 0, 15, 15);
    for (int x : {4, 7, 10}) p.fillRect(x, 9, 2, 2, QColor(0x20, 0x20, 0x20));
    return pixmap;
}

// Maps 1 to right and 2 to centred; 0 and every other number, such as 5, give left. The result is
// always vertically centred.
Qt::Alignment QtAlignment(int32_t alignment) {
    const Qt::Alignment h = alignment == 1   ? Qt::AlignRight
                            : alignment == 2 ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
    return h | Qt::AlignVCenter;
}

// The types whose value is typed into and shown in the text box.
bool InTextBox(quillet::TipData type) {
    // Data is left out because dates are edited in the date field, not the text box.
    return type == quillet::TipData::Text || type == quillet::TipData::Selectie ||
           type == quillet::TipData::Numar;
}

// Gives an empty optional when the value holds no date, as after Goleste, so the date field shows
// no date.
std::optional<QDateTime> DateOf(const TypedValue& value) {
    if (const auto d = value.Date()) return ClockDate(*d);
    return std::nullopt;
}

}  // namespace

// Marks the control's own writes to its text box, so that they raise no Change.
class ControlPersonal::InternalUpdate {
  public:
    // Saves the previous flag so nested guards restore it correctly: Valoare, then ShowValue, then
    // SetTextBoxText each open one, and an inner guard ending must leave the outer one's true in
    // place.
    explicit InternalUpdate(ControlPersonal& c) : c_(c), was_(c.internalUpdate_) {
        c_.internalUpdate_ = true;
    }
    ~InternalUpdate() { c_.internalUpdate_ = was_; }

  private:
    ControlPersonal& c_;
    bool was_;
};

// look_ is initialised first, as the header requires. dtp_ is a child of pic1_, so showing, hiding
// and placing the frame carries the field with it.
ControlPersonal::ControlPersonal(QWidget* parent)
    : QWidget(parent),
      look_(*this),
      txt_(new LineEdit(this)),
      pic2_(new QToolButton(this)),
      pic1_(new QFrame(this)),
      dtp_(new DateField(pic1_)),
      txtNull_(new QLineEdit(this)) {
    // The Qt signal relays are attached before the initial property setters below raise any event.
    WireSignals();
    setObjectName("ControlPersonal");
    txt_->setObjectName("txt");
    pic2_->setObjectName("Pic2");
    pic1_->setObjectName("pic1");
    dtp_->setObjectName("dtp");
    txtNull_->setObjectName("txtNull");
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    resize(Twips::ToPixels(QSize(2010, 285)));

    pic1_->setFrameShape(QFrame::NoFrame);
    pic2_->setFocusPolicy(Qt::StrongFocus);
    pic2_->setAutoRaise(false);
    // The cover is a disabled, frameless, unfocusable box, so it cannot be typed into or take
    // focus while shown over the date field.
    txtNull_->setEnabled(false);
    txtNull_->setFrame(false);
    txtNull_->setAlignment(Qt::AlignCenter);
    txtNull_->setFocusPolicy(Qt::NoFocus);
    txtNull_->hide();
    pic1_->hide();
    pic2_->hide();

    // The filter takes the text box's key presses, focus loss and left clicks, and Enter in the
    // date field.
    txt_->installEventFilter(this);
    dtp_->installEventFilter(this);
    // txt_ was created as a LineEdit, so this cast to reach its afterFocusIn hook is valid.
    static_cast<LineEdit*>(txt_)->afterFocusIn = [this](QFocusEvent*) {
        GuardedCall(HandlerError, [&] { TextBoxFocusIn(); });
    };
    connect(txt_, &QLineEdit::textChanged, this, [this](const QString& text) {
        GuardedCall(HandlerError, [&] { TextBoxTextChanged(text); });
    });
    connect(pic2_, &QToolButton::clicked, this, [this] {
        GuardedCall(HandlerError, [&] {
            // The button raises Selecteaza only for Selectie, passing the text box's current text.
            if (value_.Type() == quillet::TipData::Selectie)
                Selecteaza.Raise(txt_->text().toStdString());
        });
    });
    connect(dtp_, &DateField::valueChanged, this,
            [this] { GuardedCall(HandlerError, [&] { DateValueChanged(); }); });
    connect(dtp_, &DateField::focusEntered, this,
            [this] { GuardedCall(HandlerError, [&] { DateFocusIn(); }); });
    connect(dtp_, &DateField::focusLeft, this,
            [this] { GuardedCall(HandlerError, [&] { DateFocusOut(); }); });
    connect(dtp_, &DateField::clicked, this,
            [this] { GuardedCall(HandlerError, [&] { DateClicked(); }); });
    DateField::KeyEvents keys;
    // The handlers get references, so they can change the key. keyPress hands back keyAscii as the
    // handlers left it.
    keys.keyDown = [this](int16_t keyCode, int16_t shift) {
        GuardedCall(HandlerError, [&] { KeyDown.Raise(keyCode, shift); });
    };
    keys.keyPress = [this](int16_t keyAscii) {
        GuardedCall(HandlerError, [&] { KeyPress.Raise(keyAscii); });
        return keyAscii;
    };
    dtp_->SetKeyEvents(std::move(keys));
    // The tracker's two callbacks switch the text box between the focus and normal background.
    focus_ = new FocusTracker(
        this, [this] { GuardedCall(HandlerError, [&] { EnterControl(); }); },
        [this] { GuardedCall(HandlerError, [&] { LeaveControl(); }); });

    // The initial properties of a control newly placed on a form.
    Font(look_.AmbientFont());
    // Font comes before TipData because Layout sizes the control from the text box's size hint,
    // which depends on the font.
    TipData(quillet::TipData::Text);
    Enabled(true);
    StandardProperties::SetDefaultColors(*this);
    NrZecimale(0);
    // Clears again after NrZecimale, so the new control starts with an empty value.
    Goleste();
}

void ControlPersonal::WireSignals() {
    // Qt clears the QPointer when the widget is destroyed, so no relay emits from a destroyed
    // object.
    const QPointer<ControlPersonal> self(this);
    Click.Then([self] {
        if (self) emit self->clickRaised();
    });
    Change.Then([self] {
        if (self) emit self->changeRaised();
    });
    // The signal is emitted after the handlers ran, with the key code and shift they left.
    KeyDown.Then([self](int16_t& keyCode, int16_t& shift) {
        if (self) emit self->keyDownRaised(keyCode, shift);
    });
    KeyPress.Then([self](int16_t& keyAscii) {
        if (self) emit self->keyPressRaised(keyAscii);
    });
    Selecteaza.Then([self](std::string v) {
        if (self) emit self->selecteazaRaised(QString::fromStdString(v));
    });
    SignalCommonEvents(*this);
}

ControlPersonal::~ControlPersonal() {
    // Stopping the tracker first keeps focus changes during teardown from reaching EnterControl
    // and LeaveControl.
    focus_->Stop();
    // The parts go before the events their handlers raise.
    txt_->removeEventFilter(this);
    dtp_->removeEventFilter(this);
    // The key callbacks capture this and are not Qt connections, so disconnect would not remove
    // them; they are cleared here.
    dtp_->SetKeyEvents({});
    disconnect(txt_, nullptr, this, nullptr);
    disconnect(dtp_, nullptr, this, nullptr);
}

Variant ControlPersonal::hWnd() const {
    // The window id is returned as a 32-bit Long Variant.
    return Variant(static_cast<int32_t>(effectiveWinId()));
}

void ControlPersonal::TipData(quillet::TipData type) {
    // Layout runs before Goleste, so the clearing and its ShowDateCover already see the new type's
    // parts.
    value_.SetType(type);
    Layout();
    Goleste();
    Notify("TipData");
}

void ControlPersonal::NrZecimale(uint8_t decimals) {
    value_.SetDecimals(decimals);
    // Only Numar shows decimals in the text box, so only then is the text rewritten.
    // SetTextBoxText guards the write, so no Change is raised.
    if (value_.Type() == quillet::TipData::Numar) SetTextBoxText(value_.NumberText(true));
    Notify("NrZecimale");
}

void ControlPersonal::AfisezFormat(bool grouping) {
    value_.SetGrouping(grouping);
    if (value_.Type() == quillet::TipData::Numar) SetTextBoxText(value_.NumberText(grouping));
    Notify("AfisezFormat");
}

void ControlPersonal::AfisezMinute(bool withMinutes) {
    afisezMinute_ = withMinutes;
    // The flag is stored for every type, but it reaches the date field only while the type is
    // Data.
    if (value_.Type() == quillet::TipData::Data) dtp_->SetWithMinutes(withMinutes);
    Notify("AfisezMinute");
}

void ControlPersonal::CheckBox(bool shown) {
    checkBox_ = shown;
    if (value_.Type() == quillet::TipData::Data) dtp_->SetCheckBox(shown);
    Notify("CheckBox");
}

void ControlPersonal::PermitSelectManual(bool permit) {
    permitSelectManual_ = permit;
    if (value_.Type() == quillet::TipData::Selectie) {
        // Without manual typing, the text box is disabled and greyed, and focus goes to the select
        // button.
        txt_->setEnabled(permit);
        SetTextBoxBackground(permit ? OleColor::kWindowBackground : OleColor::kScrollBar);
        setFocusProxy(permit ? static_cast<QWidget*>(txt_) : pic2_);
    }
    Notify("PermitSelectManual");
}

void ControlPersonal::Enabled(bool enabled) {
    look_.SetEnabled(enabled);
    ApplyEnabled();
}

void ControlPersonal::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt's own enabled changes lead to ApplyEnabled only when look_.TakeEnabledChange() answers
    // true.
    if (event->type() == QEvent::EnabledChange && look_.TakeEnabledChange()) ApplyEnabled();
}

void ControlPersonal::ApplyEnabled() {
    const bool enabled = look_.Enabled();
    if (value_.Type() == quillet::TipData::Data) {
        dtp_->setEnabled(enabled);
        // The cover turns grey only when the control is disabled and holds no date; otherwise it
        // keeps the window background.
        OleColor::SetBackground(txtNull_, !enabled && !dtp_->Value() ? OleColor::kScrollBar
                                                                     : OleColor::kWindowBackground);
    }
    Layout();
    Notify("Enabled");
}

void ControlPersonal::Font(const QFont& font) {
    look_.Font(font);
    txt_->setFont(font);
    Layout();
    Notify("Font");
}

void ControlPersonal::Alignment(int32_t alignment) {
    alignment_ = alignment;
    // Guarded so that any textChanged this triggers is not taken for the user's edit.
    InternalUpdate update(*this);
    txt_->setAlignment(QtAlignment(alignment));
    Notify("Alignment");
}

void ControlPersonal::BackColor(OleColorValue color) {
    look_.BackColor(color);
    // In Data the colour is kept in look_, but the text box is not recoloured and no notice is
    // raised.
    if (value_.Type() == quillet::TipData::Data) return;
    SetTextBoxBackground(color);
    Notify("BackColor");
}

void ControlPersonal::ForeColor(OleColorValue color) {
    look_.ForeColor(color);
    if (value_.Type() == quillet::TipData::Data) return;
    OleColor::SetForeground(txt_, color);
    Notify("ForeColor");
}

void ControlPersonal::FocusBackColor(OleColorValue color) {
    // In Data the focus colours are ignored entirely: look_ keeps its previous value.
    if (value_.Type() == quillet::TipData::Data) return;
    look_.FocusBackColor(color);
    Notify("FocusBackColor");
}

void ControlPersonal::FocusForeColor(OleColorValue color) {
    if (value_.Type() == quillet::TipData::Data) return;
    look_.FocusForeColor(color);
    Notify("FocusForeColor");
}

void ControlPersonal::SelStart(int32_t start) {
    selStart_ = start;
    // The position is stored for every type, but it moves the caret and raises a notice only in
    // Text.
    if (value_.Type() != quillet::TipData::Text) return;
    txt_->setCursorPosition(start);
    Notify("SelStart");
}

void ControlPersonal::SelLength(int32_t length) {
    selLength_ = length;
    if (value_.Type() != quillet::TipData::Text) return;
    // Selects from the stored start, so SelStart(2) then SelLength(3) selects characters 2 to 4.
    txt_->setSelection(selStart_, length);
    Notify("SelLength");
}

void ControlPersonal::Valoare(const Variant& value, bool bFormatText) {
    // Store runs first and may throw, in which case the box is not touched and no notice is
    // raised. With bFormatText false the box keeps what the user typed.
    value_.Store(value);
    {
        InternalUpdate update(*this);
        if (bFormatText) ShowValue();
    }
    Notify("Valoare");
}

// Clears the text box and the date field whatever the type. It uses EmitNotifySignal rather than
// Notify, so PropertyChanged is not raised.
void ControlPersonal::Goleste() {
    value_.Clear();
    {
        InternalUpdate update(*this);
        txt_->clear();
        lastText_.clear();
        dtp_->SetValue(std::nullopt);
        ShowDateCover();
    }
    EmitNotifySignal(*this, "Valoare");
}

void ControlPersonal::SetNrZecimaleFromQt(int decimals) {
    WriteFromQt(*this, [&] {
        // Checked here because the cast to uint8_t would otherwise wrap, turning 256 into 0.
        if (decimals < 0 || decimals > 255)
            automation::RaiseError(automation::errors::kInvalidPropertyValue,
                                   "Invalid property value");
        NrZecimale(static_cast<uint8_t>(decimals));
    });
}

QVariant ControlPersonal::ValoareForQt() const {
    return ToQVariant(Valoare());
}

void ControlPersonal::SetValoareFromQt(const QVariant& value) {
    WriteFromQt(*this, [&] {
        const Variant v = FromQVariant(value);
        // An empty Variant, including one from an invalid QVariant, clears the value instead of
        // storing it.
        if (v.IsEmpty()) {
            Goleste();
            return;
        }
        // Valoare stores a number that is no number, or a selection's text, before it
        // refuses them; through Qt a refused value leaves the stored one as it was.
        const TypedValue before = value_;
        try {
            Valoare(v);
        } catch (...) {
            value_ = before;
            throw;
        }
    });
}

QVariant ControlPersonal::HWndForQt() const {
    return ToQVariant(hWnd());
}

void ControlPersonal::ShowAboutBox() {
    FrmAbout::ShowModal(this);
}

void ControlPersonal::ShowValue() {
    if (InTextBox(value_.Type())) {
        SetTextBoxText(value_.DisplayText());
    } else if (value_.Type() == quillet::TipData::Data) {
        const auto date = DateOf(value_);
        // Comparing first ends the round trip when DateValueChanged passes the field's own date
        // back through Valoare.
        if (date != dtp_->Value()) dtp_->SetValue(date);
        ShowDateCover();
    }
}

void ControlPersonal::ShowDateCover() {
    // The cover shows only for Data with no date in the field.
    if (value_.Type() != quillet::TipData::Data || dtp_->Value()) {
        txtNull_->hide();
        return;
    }
    const int w = Twips::FromPixels(width()), h = Twips::FromPixels(height());
    // The cover sits inset in twips: at the 2010 by 285 design size it starts 235 in and 22 down,
    // and is 1510 wide and 255 high.
    txtNull_->setGeometry(Twips::ToPixels(235, 22, w - 500, h - 30));
    txtNull_->show();
    txtNull_->raise();
}

void ControlPersonal::SetTextBoxText(const std::string& text) {
    InternalUpdate update(*this);
    txt_->setText(QString::fromStdString(text));
    // lastText_ is read back from the box so that it matches exactly what the box holds.
    lastText_ = txt_->text();
}

void ControlPersonal::SetTextBoxBackground(OleColorValue color) {
    OleColor::SetBackground(txt_, color);
}

QSize ControlPersonal::sizeHint() const {
    // The width is the design width; the height is the current one, since the vertical size policy
    // is fixed.
    return QSize(Twips::ToPixels(2010), height());
}

void ControlPersonal::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void ControlPersonal::Layout() {
    // The resize at the end triggers resizeEvent, which would call Layout again; inLayout_ stops
    // that re-entry.
    if (inLayout_) return;
    inLayout_ = true;
    const int w = width();
    int h = height();
    const int textHeight = txt_->sizeHint().height();
    switch (value_.Type()) {
        case quillet::TipData::Text:
        case quillet::TipData::Numar:
            txt_->setEnabled(true);
            txt_->show();
            SetTextBoxBackground(OleColor::kWindowBackground);
            // For Text and Numar the control shrinks or grows to the text box's height.
            h = textHeight;
            txt_->setGeometry(0, 0, w, h);
            dtp_->hide();
            pic1_->hide();
            pic2_->hide();
            txtNull_->hide();
            setFocusProxy(txt_);
            break;
        case quillet::TipData::Data: {
            // The field keeps its own frame, as the other boxes of a form do.
            h = dtp_->sizeHint().height();
            txt_->hide();
            txt_->setEnabled(false);
            pic2_->hide();
            pic1_->show();
            dtp_->show();
            // Both get the same rectangle, because dtp_'s coordinates are relative to its parent
            // pic1_.
            pic1_->setGeometry(0, 0, w, h);
            dtp_->setGeometry(0, 0, w, h);
            setFocusProxy(dtp_);
            break;
        }
        case quillet::TipData::Selectie:
            txt_->show();
            txt_->setEnabled(permitSelectManual_);
            SetTextBoxBackground(permitSelectManual_ ? OleColor::kWindowBackground
                                                     : OleColor::kScrollBar);
            dtp_->hide();
            pic1_->hide();
            txtNull_->hide();
            pic2_->show();
            // The button is 250 by 285 twips at the left. The text box starts at 240 twips,
            // overlapping it by 10, and is w minus 240 twips wide.
            pic2_->setGeometry(Twips::ToPixels(0, 0, 250, 285));
            h = textHeight;
            txt_->setGeometry(Twips::ToPixels(240), 0, w - Twips::ToPixels(240), h);
            // The picture is reloaded on every Selectie layout, including the ones that resizes
            // trigger.
            LoadSelectPicture();
            setFocusProxy(permitSelectManual_ ? static_cast<QWidget*>(txt_) : pic2_);
            break;
        // Other type values change no part and keep the height.
        default:
            break;
    }
    // Resizes only on a real change, after which ShowDateCover places the cover within the new
    // height.
    if (h != height()) {
        resize(w, h);
        updateGeometry();
    }
    ShowDateCover();
    inLayout_ = false;
}

void ControlPersonal::LoadSelectPicture() {
    // The picture is delivered beside the library; without it the button draws its own.
    const QPixmap picture(LibraryFolder() + "/icon2.bmp");
    pic2_->setIcon(picture.isNull() ? DrawnSelectPicture() : picture);
}

bool ControlPersonal::eventFilter(QObject* watched, QEvent* event) {
    // While a substituted key is being sent to the text box, it passes straight through so it is
    // not filtered a second time.
    if (retyping_) return false;
    bool consumed = false;
    if (watched == txt_) {
        switch (event->type()) {
            case QEvent::KeyPress:
                GuardedCall(HandlerError,
                            [&] { consumed = TextBoxKey(static_cast<QKeyEvent*>(event)); });
                return consumed;
            case QEvent::KeyRelease:
                return false;
            case QEvent::FocusOut: {
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                // Losing focus to window deactivation or a popup does not reformat the text, since
                // focus returns to the box afterwards.
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                    GuardedCall(HandlerError, [&] { TextBoxFocusOut(); });
                return false;
            }
            case QEvent::MouseButtonRelease:
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                    GuardedCall(HandlerError, [&] { Click.Raise(); });
                return false;
            default:
                return false;
        }
    }
    // Only Enter is handled for the date field; the field raises the events for its other keys
    // through KeyEvents.
    if (watched == dtp_ && event->type() == QEvent::KeyPress &&
        value_.Type() == quillet::TipData::Data) {
        GuardedCall(HandlerError, [&] { consumed = DateEnter(static_cast<QKeyEvent*>(event)); });
        return consumed;
    }
    return false;
}

bool ControlPersonal::TextBoxKey(QKeyEvent* event) {
    // Tab and Backtab go to Qt's focus navigation without raising KeyDown.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
    int16_t keyCode = static_cast<int16_t>(Keyboard::KeyCodeOf(*event));
    int16_t shift = static_cast<int16_t>(Keyboard::ShiftOf(*event));
    KeyDown.Raise(keyCode, shift);
    const int typed = Keyboard::KeyAsciiOf(*event);
    // A key without a character, such as an arrow, raises KeyDown only and is left to the box.
    if (typed == 0) return false;
    if (typed == 13) {
        // The normal background is restored before focus moves on.
        SetTextBoxBackground(look_.BackColor());
        int16_t enter = 13;
        KeyPress.Raise(enter);
        // Enter moves on as Tab does, now: keys typed behind it reach the next control, as
        // they do typed one by one.
        Keyboard::SendKeyDown(txt_, Keyboard::kTab);
        return true;
    }
    int16_t key = static_cast<int16_t>(typed);
    switch (value_.Type()) {
        case quillet::TipData::Text:
            // Text is typed in upper case: 'a' becomes 'A' before KeyPress.
            key = static_cast<int16_t>(automation::ToUpper(static_cast<char16_t>(key)));
            break;
        case quillet::TipData::Numar: {
            // Any key other than a sign, decimal point, digit or backspace becomes 0 here, as a
            // letter typed into a number does.
            const std::string text = txt_->text().toStdString();
            const int16_t caret = static_cast<int16_t>(txt_->cursorPosition());
            // Backspace passes; signs, decimal points and digits go through the number filter.
            if (key == '-')
                key = FilterNumericKey(caret, key, text, 0);
            else if (IsDecimalPointKey(key) || (key >= '0' && key <= '9'))
                key = FilterNumericKey(caret, key, text, value_.Decimals());
            else if (key != 8)
                key = 0;
            break;
        }
        default:
            break;
    }
    // KeyPress handlers see the filtered key and may still change it.
    KeyPress.Raise(key);
    // The character the filter or a handler answered goes in place of the typed one.
    return Keyboard::TypeAnswer(txt_, *event, typed, key, retyping_);
}

void ControlPersonal::TextBoxTextChanged(const QString& text) {
    // The control's own writes are ignored here; SetTextBoxText keeps lastText_ up to date itself.
    if (internalUpdate_) return;
    const QString before = lastText_;
    lastText_ = text;
    if (!InTextBox(value_.Type())) return;
    // ValueOfTypedText gives no value for text that is not a number; the box is then put back to
    // its previous text.
    const auto typed = value_.ValueOfTypedText(text.toStdString());
    if (!typed) {
        // A pasted text that is no number: the box keeps the number it had.
        InternalUpdate update(*this);
        txt_->setText(before);
        lastText_ = before;
        return;
    }
    // Passing false leaves the box as typed, so typing "1." is not reformatted while the caret is
    // still in the box.
    Valoare(*typed, false);
    Change.Raise();
}

void ControlPersonal::TextBoxFocusIn() {
    // Numar switches to its focus text on entry and back to its display text on leaving; the caret
    // goes to the end.
    if (value_.Type() == quillet::TipData::Numar) SetTextBoxText(value_.FocusText());
    txt_->setCursorPosition(txt_->text().size());
}

void ControlPersonal::TextBoxFocusOut() {
    if (InTextBox(value_.Type())) SetTextBoxText(value_.DisplayText());
}

bool ControlPersonal::DateEnter(QKeyEvent* event) {
    // Every key other than Return is left to the date field.
    if (Keyboard::KeyCodeOf(*event) != Keyboard::kReturn) return false;
    SetTextBoxBackground(look_.BackColor());
    int16_t keyCode = Keyboard::kReturn;
    int16_t shift = static_cast<int16_t>(Keyboard::ShiftOf(*event));
    KeyDown.Raise(keyCode, shift);
    // As in the text box, Enter leaves now.
    Keyboard::SendKeyDown(dtp_, Keyboard::kTab);
    return true;
}

void ControlPersonal::DateFocusIn() {
    if (value_.Type() != quillet::TipData::Data) return;
    QFont underlined = dtp_->font();
    underlined.setUnderline(true);
    dtp_->setFont(underlined);
    // On entry the field is underlined, and a Right keystroke is queued and processed at once.
    Keyboard::QueueKeystroke(Keyboard::kRight);
    Keyboard::ProcessPendingEvents();
}

void ControlPersonal::DateFocusOut() {
    if (value_.Type() != quillet::TipData::Data) return;
    // On leaving, the field is reset to the stored date, dropping any typing that did not become a
    // value.
    dtp_->SetValue(DateOf(value_));
    QFont plain = dtp_->font();
    plain.setUnderline(false);
    dtp_->setFont(plain);
}

void ControlPersonal::DateClicked() {
    if (value_.Type() != quillet::TipData::Data) return;
    Click.Raise();
}

void ControlPersonal::DateValueChanged() {
    if (value_.Type() != quillet::TipData::Data) return;
    // The field's typing has given the date: a first change of an empty date gives today
    // there, unless it was typed.
    const auto date = dtp_->Value();
    // No date becomes Null. Valoare then shows the value, and ShowValue finds the field already
    // holds that date.
    Valoare(date ? Variant(OleDateOf(*date)) : Variant(automation::Null), true);
    ShowDateCover();
    update();
    Change.Raise();
}

void ControlPersonal::EnterControl() {
    // Selectie keeps its enabled or greyed background; the focus colour is not applied.
    if (value_.Type() == quillet::TipData::Selectie) return;
    SetTextBoxBackground(look_.FocusBackColor());
}

void ControlPersonal::LeaveControl() {
    SetTextBoxBackground(look_.BackColor());
}

void ControlPersonal::ReadProperties(const PropertyBag& bag) {
    const Variant no(false), yes(true);
    // TipData is read first because later setters check the type: NrZecimale reformats only in
    // Numar, and PermitSelectManual acts only in Selectie. Valoare is read last, so it is stored
    // and shown by the final type's rules.
    TipData(static_cast<quillet::TipData>(
        automation::CLng(bag.ReadProperty("TipData", Variant(int32_t{0})))));
    NrZecimale(static_cast<uint8_t>(
        automation::CInt(bag.ReadProperty("NrZecimale", Variant(int16_t{0})))));
    AfisezFormat(automation::CBool(bag.ReadProperty("AfisezFormat", yes)));
    AfisezMinute(automation::CBool(bag.ReadProperty("AfisezMinute", yes)));
    CheckBox(automation::CBool(bag.ReadProperty("CheckBox", yes)));
    PermitSelectManual(automation::CBool(bag.ReadProperty("PermitSelectManual", no)));
    Font(look_.ReadFont(bag));
    SelStart(automation::CLng(bag.ReadProperty("SelStart", Variant(int32_t{0}))));
    SelLength(automation::CLng(bag.ReadProperty("SelLength", Variant(int32_t{0}))));
    Alignment(automation::CLng(bag.ReadProperty("Alignment", Variant(int32_t{0}))));
    Enabled(look_.ReadEnabled(bag));
    StandardProperties::ReadColors(bag, *this);
    Variant value = bag.ReadProperty("Valoare", Variant(automation::Null));
    // A selection keeps its display text alone; it reads back as a selection without id.
    if (value_.Type() == quillet::TipData::Selectie &&
        (value.IsNull() || automation::InStr(automation::CStr(value), "|") == 0))
        value = Variant("0|" + (value.IsNull() ? std::string() : automation::CStr(value)));
    // For example, a kept "ABC" arrives as "0|ABC", and Null arrives as "0|".
    Valoare(value, true);
}

void ControlPersonal::WriteProperties(PropertyBag& bag) const {
    const Variant no(false), yes(true);
    bag.WriteProperty("TipData", Variant(static_cast<int32_t>(value_.Type())), Variant(int32_t{0}));
    bag.WriteProperty("NrZecimale", Variant(static_cast<int16_t>(value_.Decimals())),
                      Variant(int16_t{0}));
    bag.WriteProperty("AfisezFormat", Variant(value_.Grouping()), yes);
    bag.WriteProperty("AfisezMinute", Variant(afisezMinute_), yes);
    bag.WriteProperty("CheckBox", Variant(checkBox_), yes);
    bag.WriteProperty("PermitSelectManual", Variant(permitSelectManual_), no);
    look_.WriteFont(bag);
    bag.WriteProperty("SelStart", Variant(selStart_), Variant(int32_t{0}));
    bag.WriteProperty("SelLength", Variant(selLength_), Variant(int32_t{0}));
    bag.WriteProperty("Alignment", Variant(alignment_), Variant(int32_t{0}));
    look_.WriteEnabled(bag);
    StandardProperties::WriteColors(bag, *this);
    // Writes value_.Stored() rather than Valoare()'s typed reading.
    bag.WriteProperty("Valoare", value_.Stored(), Variant(automation::Null));
}

}  // namespace quillet
