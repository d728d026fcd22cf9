#include "controls/my_combo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include "controls/focus_tracker.h"
#include "controls/frm_about.h"
#include "controls/guarded_call.h"
#include "controls/platform/keyboard.h"
#include "controls/platform/standard_properties.h"
#include "controls/platform/twips.h"
#include "controls/qt_properties.h"
#include "platform/automation/strings.h"

namespace quillet {

using automation::Variant;

MyCombo::MyCombo(QWidget* parent)
    : QWidget(parent), look_(*this), pic1_(new QFrame(this)), combo1_(new QComboBox(pic1_)) {
    WireSignals();
    setObjectName("MyCombo");
    pic1_->setObjectName("pic1");
    combo1_->setObjectName("Combo1");
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(combo1_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    pic1_->setFrameShape(QFrame::NoFrame);
    OleColor::SetBackground(pic1_, OleColor::kWindowBackground);
    OleColor::SetForeground(pic1_, OleColor::kWindowText);
    combo1_->setEditable(true);
    combo1_->setInsertPolicy(QComboBox::NoInsert);
    combo1_->setCompleter(nullptr);
    combo1_->installEventFilter(this);
    combo1_->setCurrentIndex(-1);
    connect(combo1_, &QComboBox::activated, this,
            [this] { GuardedCall(HandlerError, [&] { Click.Raise(); }); });
    connect(combo1_, &QComboBox::currentIndexChanged, this, [this] { NotifySelection(); });
    connect(combo1_, &QComboBox::editTextChanged, this, [this] { NotifyText(); });
    connect(combo1_->lineEdit(), &QLineEdit::cursorPositionChanged, this,
            [this] { emit selStartChanged(SelStart()); });
    connect(combo1_->lineEdit(), &QLineEdit::selectionChanged, this, [this] {
        emit selStartChanged(SelStart());
        emit selLengthChanged(SelLength());
    });
    focus_ = new FocusTracker(
        this, [this] { ApplyColors(look_.FocusBackColor(), look_.FocusForeColor()); },
        [this] { ApplyColors(look_.BackColor(), look_.ForeColor()); });
    resize(Twips::ToPixels(QSize(1455, 315)));

    // The initial properties of a control newly placed on a form.
    Font(look_.AmbientFont());
    Enabled(true);
    StandardProperties::SetDefaultColors(*this);
}

void MyCombo::WireSignals() {
    const QPointer<MyCombo> self(this);
    Click.Then([self] {
        if (self) emit self->clickRaised();
    });
    KeyPress.Then([self](int16_t& keyAscii) {
        if (self) emit self->keyPressRaised(keyAscii);
    });
    SignalCommonEvents(*this);
}

MyCombo::~MyCombo() {
    focus_->Stop();
    combo1_->removeEventFilter(this);
    disconnect(combo1_->lineEdit(), nullptr, this, nullptr);
    disconnect(combo1_, nullptr, this, nullptr);
}

Variant MyCombo::hWnd() const {
    return Variant(static_cast<int32_t>(effectiveWinId()));
}

QVariant MyCombo::HWndForQt() const {
    return ToQVariant(hWnd());
}

void MyCombo::SetTextFromQt(const QString& text) {
    const std::string value = text.toStdString();
    for (int16_t i = 0; i < items_.Count(); ++i) {
        if (items_.Text(i) == value) {
            combo1_->setCurrentIndex(i);
            return;
        }
    }
    combo1_->setCurrentIndex(-1);
    Text(value);
}

void MyCombo::SetListIndexFromQt(int16_t index) {
    WriteFromQt(*this, &MyCombo::ListIndex, index);
}

void MyCombo::SetCheieFromQt(int32_t id) {
    WriteFromQt(*this, &MyCombo::Cheie, id);
}

void MyCombo::NotifySelection() {
    // While the items change the list and the combo box may disagree for a moment.
    if (holdNotify_ || combo1_->count() != items_.Count()) return;
    const int16_t index = ListIndex();
    if (index != notifiedIndex_) {
        notifiedIndex_ = index;
        emit listIndexChanged(index);
        emit cheieChanged(Cheie());
    }
    NotifyText();
}

void MyCombo::NotifyText() {
    if (holdNotify_ || combo1_->count() != items_.Count()) return;
    const QString text = TextForQt();
    if (text == notifiedText_) return;
    notifiedText_ = text;
    emit textChanged(text);
}

void MyCombo::NotifyListCount() {
    holdNotify_ = false;
    emit listCountChanged(ListCount());
    NotifySelection();
}

void MyCombo::Enabled(bool enabled) {
    look_.SetEnabled(enabled);
    ApplyEnabled();
}

// The combo has no steps of its own: setEnabled disables its parts.
void MyCombo::ApplyEnabled() {
    PropertyChanged.Raise("Enabled");
}

void MyCombo::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && look_.TakeEnabledChange()) ApplyEnabled();
}

void MyCombo::Font(const QFont& font) {
    look_.Font(font);
    combo1_->setFont(font);
    Layout();
    PropertyChanged.Raise("Font");
}

void MyCombo::BackColor(OleColorValue color) {
    look_.BackColor(color);
    OleColor::SetBackground(combo1_, color);
    if (combo1_->lineEdit()) OleColor::SetBackground(combo1_->lineEdit(), color);
    PropertyChanged.Raise("BackColor");
}

void MyCombo::ForeColor(OleColorValue color) {
    look_.ForeColor(color);
    OleColor::SetForeground(combo1_, color);
    if (combo1_->lineEdit()) OleColor::SetForeground(combo1_->lineEdit(), color);
    PropertyChanged.Raise("ForeColor");
}

void MyCombo::FocusBackColor(OleColorValue color) {
    look_.FocusBackColor(color);
    PropertyChanged.Raise("FocusBackColor");
}

void MyCombo::FocusForeColor(OleColorValue color) {
    look_.FocusForeColor(color);
    PropertyChanged.Raise("FocusForeColor");
}

void MyCombo::ApplyColors(OleColorValue back, OleColorValue fore) {
    for (QWidget* w :
         {static_cast<QWidget*>(combo1_), static_cast<QWidget*>(combo1_->lineEdit())}) {
        if (!w) continue;
        OleColor::SetBackground(w, back);
        OleColor::SetForeground(w, fore);
    }
}

Variant MyCombo::RaiseKeyPress(int16_t& KeyAscii) {
    KeyPress.Raise(KeyAscii);
    return Variant();
}

int16_t MyCombo::ListIndex() const {
    return static_cast<int16_t>(combo1_->currentIndex());
}

void MyCombo::ListIndex(int16_t index) {
    if (index < -1 || index >= items_.Count())
        automation::RaiseError(automation::errors::kInvalidPropertyValue, "Invalid property value");
    Select(index);
}

void MyCombo::Select(int16_t index) {
    combo1_->setCurrentIndex(index);
    Click.Raise();
}

std::string MyCombo::Text() const {
    const int16_t index = ListIndex();
    if (index < 0) return combo1_->currentText().toStdString();
    return items_.Text(index);
}

void MyCombo::Text(const std::string& text) {
    combo1_->setEditText(QString::fromStdString(text));
}

int32_t MyCombo::SelStart() const {
    const QLineEdit* edit = combo1_->lineEdit();
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

void MyCombo::SelStart(int32_t start) {
    combo1_->lineEdit()->setCursorPosition(start);
}

int32_t MyCombo::SelLength() const {
    return static_cast<int32_t>(combo1_->lineEdit()->selectedText().size());
}

void MyCombo::SelLength(int32_t length) {
    QLineEdit* edit = combo1_->lineEdit();
    const int start = SelStart();
    edit->setSelection(start, std::min<int>(length, static_cast<int>(edit->text().size()) - start));
}

int32_t MyCombo::Cheie() const {
    const int16_t index = ListIndex();
    return index < 0 ? -1 : items_.Id(index);
}

void MyCombo::Cheie(int32_t id) {
    if (id == -1) {
        combo1_->setCurrentIndex(-1);
        return;
    }
    Select(items_.PositionOf(id));
}

void MyCombo::AddItem(const std::string& Item, int32_t vId) {
    items_.Add(Item, vId);
    holdNotify_ = true;
    const int before = combo1_->currentIndex();
    const QString text = combo1_->currentText();
    combo1_->addItem(QString::fromStdString(Item), vId);
    // Adding an item selects nothing, even the first one.
    if (combo1_->currentIndex() != before) {
        combo1_->setCurrentIndex(before);
        combo1_->setEditText(text);
    }
    NotifyListCount();
}

void MyCombo::RemoveItem(int32_t vId) {
    const int selected = combo1_->currentIndex();
    const QString text = combo1_->currentText();
    const int16_t position = items_.Remove(vId);
    holdNotify_ = true;
    combo1_->removeItem(position);
    if (selected == position) {
        combo1_->setCurrentIndex(-1);
        combo1_->setEditText(text);
    }
    NotifyListCount();
}

void MyCombo::Clear() {
    items_.Clear();
    holdNotify_ = true;
    combo1_->clear();
    NotifyListCount();
}

void MyCombo::ShowAboutBox() {
    FrmAbout::ShowModal(this);
}

QSize MyCombo::sizeHint() const {
    return QSize(Twips::ToPixels(1455), height());
}

void MyCombo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void MyCombo::Layout() {
    if (inLayout_) return;
    inLayout_ = true;
    // The combo box's height follows its font; its top, left and right edges are clipped.
    const int comboHeight = combo1_->sizeHint().height();
    const int h = comboHeight - Twips::ToPixels(25);
    const int w = width();
    if (h != height()) {
        resize(w, h);
        updateGeometry();
    }
    pic1_->setGeometry(0, 0, w, h);
    pic1_->raise();
    combo1_->setGeometry(Twips::ToPixels(-25), Twips::ToPixels(-25), w + Twips::ToPixels(50),
                         comboHeight);
    inLayout_ = false;
}

bool MyCombo::eventFilter(QObject* watched, QEvent* event) {
    if (retyping_ || watched != combo1_ || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete) return true;  // Delete never erases in the edit area
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
    const int typed = Keyboard::KeyAsciiOf(*key);
    if (typed == 0) return false;
    if (typed == 13) {
        // Enter moves on as Tab does, now: keys typed behind it reach the next control, as
        // they do typed one by one.
        Keyboard::SendKeyDown(combo1_, Keyboard::kTab);
        return true;
    }
    GuardedCall(HandlerError, [&] { TypedKey(static_cast<int16_t>(typed)); });
    return true;
}

void MyCombo::TypedKey(int16_t key) {
    QLineEdit* edit = combo1_->lineEdit();
    const std::string text = edit->text().toStdString();
    const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const std::string prefix = ComboItems::TypedPrefix(text, caret, key);
    // The character itself never reaches the edit area.
    int16_t keyAscii = 0;
    if (const auto found = items_.FindPrefix(prefix)) {
        Select(*found);
        const std::string& itemText = items_.Text(*found);
        combo1_->setEditText(QString::fromStdString(itemText));
        const int32_t start = automation::Len(prefix);
        edit->setSelection(start, automation::Len(itemText) - start);
    }
    KeyPress.Raise(keyAscii);
    if (keyAscii != 0) {
        // A handler answered with a character: the combo box receives it.
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier,
                        QString(QChar(static_cast<char16_t>(keyAscii))));
        retyping_ = true;
        QApplication::sendEvent(combo1_, &typed);
        retyping_ = false;
    }
}

void MyCombo::ReadProperties(const PropertyBag& bag) {
    Font(look_.ReadFont(bag));
    Enabled(look_.ReadEnabled(bag));
    StandardProperties::ReadColors(bag, *this);
}

void MyCombo::WriteProperties(PropertyBag& bag) const {
    look_.WriteFont(bag);
    look_.WriteEnabled(bag);
    StandardProperties::WriteColors(bag, *this);
}

}  // namespace quillet
