#include "controls/control_cont.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPointer>

#include <utility>

#include "controls/focus_tracker.h"
#include "controls/frm_about.h"
#include "controls/guarded_call.h"
#include "controls/line_edit.h"
#include "controls/platform/keyboard.h"
#include "controls/platform/standard_properties.h"
#include "controls/platform/twips.h"
#include "controls/qt_properties.h"
#include "platform/automation/strings.h"

namespace quillet {

using automation::Left;
using automation::Len;
using automation::Variant;

namespace {

constexpr int kCodeRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;

}  // namespace

ControlCont::ControlCont(QWidget* parent)
    : QWidget(parent), look_(*this), txt_(new LineEdit(this)), lst_(new QListWidget(this)) {
    WireSignals();
    setObjectName("ControlCont");
    txt_->setObjectName("txt");
    lst_->setObjectName("lst");
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(txt_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The code is edited by keys and picks only.
    txt_->setContextMenuPolicy(Qt::NoContextMenu);
    txt_->setAcceptDrops(false);
    lst_->hide();
    lst_->setGeometry(Twips::ToPixels(780, 0, 2385, 1425));
    txt_->installEventFilter(this);
    lst_->installEventFilter(this);
    txt_->afterFocusIn = [this](QFocusEvent*) {
        lastInner_ = txt_;
        txt_->setReadOnly(lst_->isVisible());
        txt_->setCursorPosition(txt_->text().size());
    };
    connect(txt_, &QLineEdit::textChanged, this, [this] {
        if (!suppressChange_) GuardedCall(HandlerError, [&] { Change.Raise(); });
    });
    connect(lst_, &QListWidget::itemDoubleClicked, this,
            [this] { GuardedCall(HandlerError, [&] { Pick(); }); });
    focus_ = new FocusTracker(
        this, [this] { GuardedCall(HandlerError, [&] { EnterControl(); }); },
        [this] { GuardedCall(HandlerError, [&] { LeaveControl(); }); });
    resize(Twips::ToPixels(QSize(3225, 1440)));

    // The initial properties of a control newly placed on a form.
    Font(look_.AmbientFont());
    Enabled(true);
    StandardProperties::SetDefaultColors(*this);
    Goleste();
}

void ControlCont::WireSignals() {
    const QPointer<ControlCont> self(this);
    Change.Then([self] {
        if (self) emit self->changeRaised();
    });
    CautaAnalitic.Then([self](std::string cont, std::string& answer) {
        if (self)
            emit self->cautaAnaliticRaised(QString::fromStdString(cont),
                                           QString::fromStdString(answer));
    });
    ReimprospatezDescriere.Then([self](std::string analitic, uint8_t level, bool atEnd) {
        if (self)
            emit self->reimprospatezDescriereRaised(QString::fromStdString(analitic), level, atEnd);
    });
    GolescDescriere.Then([self] {
        if (self) emit self->golescDescriereRaised();
    });
    SignalCommonEvents(*this);
}

ControlCont::~ControlCont() {
    focus_->Stop();
    txt_->removeEventFilter(this);
    lst_->removeEventFilter(this);
    disconnect(txt_, nullptr, this, nullptr);
    disconnect(lst_, nullptr, this, nullptr);
}

Variant ControlCont::hWnd() const {
    return Variant(static_cast<int32_t>(effectiveWinId()));
}

void ControlCont::Enabled(bool enabled) {
    look_.SetEnabled(enabled);
    ApplyEnabled();
}

void ControlCont::ApplyEnabled() {
    Layout();
    PropertyChanged.Raise("Enabled");
}

void ControlCont::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && look_.TakeEnabledChange()) ApplyEnabled();
}

void ControlCont::Font(const QFont& font) {
    look_.Font(font);
    txt_->setFont(font);
    Layout();
    PropertyChanged.Raise("Font");
}

void ControlCont::Alignment(int32_t alignment) {
    alignment_ = alignment;
    suppressChange_ = true;
    txt_->setAlignment((alignment == 1   ? Qt::AlignRight
                        : alignment == 2 ? Qt::AlignHCenter
                                         : Qt::AlignLeft) |
                       Qt::AlignVCenter);
    suppressChange_ = false;
    PropertyChanged.Raise("Alignment");
}

void ControlCont::BackColor(OleColorValue color) {
    look_.BackColor(color);
    OleColor::SetBackground(txt_, color);
    OleColor::SetBackground(lst_, color);
    PropertyChanged.Raise("BackColor");
}

void ControlCont::ForeColor(OleColorValue color) {
    look_.ForeColor(color);
    OleColor::SetForeground(txt_, color);
    PropertyChanged.Raise("ForeColor");
}

void ControlCont::FocusBackColor(OleColorValue color) {
    look_.FocusBackColor(color);
    PropertyChanged.Raise("FocusBackColor");
}

void ControlCont::FocusForeColor(OleColorValue color) {
    look_.FocusForeColor(color);
    PropertyChanged.Raise("FocusForeColor");
}

void ControlCont::Valoare(const std::string& value) {
    value_ = value;
    SetText(value);
    PropertyChanged.Raise("Valoare");
}

void ControlCont::Goleste() {
    StoreValue("");
    SetText("");
}

void ControlCont::StoreValue(std::string value) {
    if (value == value_) return;
    value_ = std::move(value);
    EmitNotifySignal(*this, "Valoare");
}

QVariant ControlCont::HWndForQt() const {
    return ToQVariant(hWnd());
}

void ControlCont::ShowAboutBox() {
    FrmAbout::ShowModal(this);
}

void ControlCont::SetText(const std::string& text) {
    suppressChange_ = true;
    if (txt_->text().toStdString() != text) txt_->setText(QString::fromStdString(text));
    suppressChange_ = false;
}

std::string ControlCont::Text() const {
    return txt_->text().toStdString();
}

int32_t ControlCont::Caret() const {
    return txt_->cursorPosition();
}

bool ControlCont::eventFilter(QObject* watched, QEvent* event) {
    bool consumed = false;
    if (watched == txt_ && event->type() == QEvent::KeyPress) {
        GuardedCall(HandlerError, [&] { consumed = TextKey(static_cast<QKeyEvent*>(event)); });
        return consumed;
    }
    if (watched == lst_ && event->type() == QEvent::FocusIn) lastInner_ = lst_;
    if (watched == lst_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            GuardedCall(HandlerError, [&] { Pick(); });
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Back to the text as it is; the user is never left in the list.
            GuardedCall(HandlerError, [&] {
                CloseList();
                txt_->setFocus();
                txt_->setCursorPosition(txt_->text().size());
            });
            return true;
        }
    }
    return false;
}

bool ControlCont::TextKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        // Delete empties everything.
        levels_.Drop();
        Goleste();
        SetText("");
        GolescDescriere.Raise();
        return true;
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
    const int typed = Keyboard::KeyAsciiOf(*event);
    if (typed == 0) return false;  // caret keys
    if (typed == 13) {
        // Enter leaves the control, then moves on as Tab does, now: keys typed behind it
        // reach the next control, as they do typed one by one.
        LeaveControl();
        Keyboard::SendKeyDown(txt_, Keyboard::kTab);
        return true;
    }
    if (typed == ' ') {
        Space();
        return true;
    }
    if (typed == '.') {
        // A "." acts only at the end of the text, where the next level opens.
        if (!dotAllowed_ || Caret() != Len(Text()) || txt_->hasSelectedText()) return true;
        return !Dot();
    }
    if (typed >= '0' && typed <= '9') {
        const int32_t length = Len(Text());
        if (length == 2) {
            dotAllowed_ = true;
            return false;
        }
        return length >= 4;
    }
    return true;
}

bool ControlCont::Dot() {
    const std::string text = Text();
    if (automation::InStr(text, ".") == 0) {
        std::string answer;
        CautaAnalitic.Raise(text, answer);
        if (answer.empty()) {
            txt_->setFocus();
            return false;
        }
        levels_.Load(answer);
        return OpenNextLevel(1);
    }
    const int32_t level = AnalyticLevels::Level(Left(text, Caret()));
    if (level >= levels_.Count()) return false;
    return OpenNextLevel(level + 1);
}

bool ControlCont::OpenNextLevel(int32_t level) {
    if (levels_.List(level).empty()) {
        dotAllowed_ = false;
        return false;
    }
    appendAtEnd_ = true;
    ShowList(level);
    dotAllowed_ = false;
    return true;
}

void ControlCont::ShowList(int32_t level) {
    lst_->clear();
    for (const auto& item : AnalyticLevels::ParseList(levels_.List(level))) {
        auto* row =
            new QListWidgetItem(QString::fromStdString(item.code + "   " + item.name), lst_);
        row->setData(kCodeRole, QString::fromStdString(item.code));
        row->setData(kNameRole, QString::fromStdString(item.name));
    }
    listLevel_ = level;
    lst_->show();
    Layout();
    // The text box is validated as the focus goes to the list; the text keeps its ".".
    ValidateText(false);
    lst_->setFocus();
}

void ControlCont::Space() {
    const int32_t caret = Caret();
    const std::string text = Text();
    const int32_t level = AnalyticLevels::Level(Left(text, caret));
    if (level == 0 || level > levels_.Count() || levels_.List(level).empty()) return;
    if (automation::Right(text, 1) != ".") appendAtEnd_ = false;
    savedCaret_ = caret;
    ShowList(level);
    // The level's chosen code is preselected: the item of that code, else the first that
    // begins with it.
    const QString chosen = QString::fromStdString(levels_.Chosen(level));
    QListWidgetItem* found = nullptr;
    for (int i = 0; i < lst_->count() && !found; ++i)
        if (lst_->item(i)->data(kCodeRole).toString() == chosen) found = lst_->item(i);
    for (int i = 0; i < lst_->count() && !found; ++i)
        if (lst_->item(i)->data(kCodeRole).toString().startsWith(chosen)) found = lst_->item(i);
    if (found) {
        lst_->setCurrentItem(found);
        lst_->scrollToItem(found);
    }
}

void ControlCont::Pick() {
    QListWidgetItem* item = lst_->currentItem();
    if (!item || !lst_->isVisible()) return;
    const std::string code = item->data(kCodeRole).toString().toStdString();
    const std::string name = item->data(kNameRole).toString().toStdString();
    std::string text = Text();
    int32_t caret = 0;
    if (appendAtEnd_) {
        text += code;
        caret = Len(text);
    } else {
        const auto pick = AnalyticLevels::Replace(text, savedCaret_, code);
        text = pick.text;
        caret = pick.caret;
    }
    txt_->setText(QString::fromStdString(text));  // the user's pick raises Change
    CloseList();
    // The level is that of the caret as the pick leaves it; the text box then takes the
    // focus, which puts the caret at the end.
    txt_->setCursorPosition(caret);
    const int32_t level = AnalyticLevels::Level(Left(text, caret));
    txt_->setFocus();
    levels_.Choose(level, code);
    ReimprospatezDescriere.Raise(name, static_cast<uint8_t>(level), appendAtEnd_);
    dotAllowed_ = true;
}

void ControlCont::CloseList() {
    lst_->hide();
    txt_->setReadOnly(false);
    Layout();
}

void ControlCont::ValidateText(bool writeBack) {
    std::string text = Text();
    if (automation::Right(text, 1) == ".") text = Left(text, Len(text) - 1);
    StoreValue(text);
    if (writeBack) SetText(text);
}

void ControlCont::LoadLevels(const std::string& synthetic) {
    std::string answer;
    CautaAnalitic.Raise(synthetic, answer);
    if (answer.empty()) return;
    levels_.Load(answer);
    levels_.ChooseFromText(Text());
}

void ControlCont::EnterControl() {
    OleColor::SetBackground(txt_, look_.FocusBackColor());
    OleColor::SetBackground(lst_, look_.FocusBackColor());
    if (!txt_->hasFocus() && !lst_->hasFocus()) txt_->setFocus();
    const std::string text = Text();
    const int32_t dot = automation::InStr(text, ".");
    if (dot != 0) LoadLevels(Left(text, dot - 1));
    dotAllowed_ = true;
}

void ControlCont::LeaveControl() {
    OleColor::SetBackground(txt_, look_.BackColor());
    OleColor::SetBackground(lst_, look_.BackColor());
    levels_.Drop();
    if (lastInner_ == txt_) ValidateText(true);
    // The control keeps its height until its next resize.
    lst_->hide();
    txt_->setReadOnly(false);
}

QSize ControlCont::sizeHint() const {
    return QSize(Twips::ToPixels(3225), height());
}

void ControlCont::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void ControlCont::Layout() {
    if (inLayout_) return;
    inLayout_ = true;
    const int w = width();
    const int textHeight = txt_->sizeHint().height();
    txt_->setGeometry(0, 0, w, textHeight);
    int h = textHeight;
    if (lst_->isVisible()) {
        const QFontMetrics metrics(txt_->font());
        const int left = AnalyticLevels::ListLeft(
            Text(), Caret(), appendAtEnd_, Twips::ToPixels(40), [&](const std::string& s) {
                return metrics.horizontalAdvance(QString::fromStdString(s));
            });
        const int listHeight = Twips::ToPixels(1425);
        lst_->setGeometry(left, textHeight - Twips::ToPixels(10), std::max(w - left, 0),
                          listHeight);
        h = textHeight + listHeight - Twips::ToPixels(10);
    }
    if (h != height()) {
        resize(w, h);
        updateGeometry();
    }
    inLayout_ = false;
}

void ControlCont::ReadProperties(const PropertyBag& bag) {
    Font(look_.ReadFont(bag));
    Alignment(automation::CLng(bag.ReadProperty("Alignment", Variant(int32_t{0}))));
    Enabled(look_.ReadEnabled(bag));
    StandardProperties::ReadColors(bag, *this);
    Valoare(automation::CStr(bag.ReadProperty("Valoare", Variant(""))));
}

void ControlCont::WriteProperties(PropertyBag& bag) const {
    look_.WriteFont(bag);
    bag.WriteProperty("Alignment", Variant(alignment_), Variant(int32_t{0}));
    look_.WriteEnabled(bag);
    StandardProperties::WriteColors(bag, *this);
    bag.WriteProperty("Valoare", Variant(value_), Variant(""));
}

}  // namespace quillet
