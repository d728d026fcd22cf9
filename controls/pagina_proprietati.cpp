/*
 * Builds and runs a property page that edits the data settings of the first selected
 * ControlPersonal: its type, chosen by four radio buttons, its alignment, its number of decimals,
 * set by a scroll bar, and its value, typed into the box of the chosen type's frame. The
 * constructor lays the frames out at design positions in twips, then moves boxes and frames so
 * labels at the platform font do not overlap them. SelectionChanged fills the boxes from the
 * control while loaded_ is false, and ApplyChanges writes them back. The number box is filtered
 * key by key and reformatted on focus in and out through an event filter, and failures in these
 * handlers go to HandlerError through GuardedCall. PageChanged is raised when the page first
 * becomes changed.
 */
#include "controls/pagina_proprietati.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>

#include "controls/clock_date.h"
#include "controls/control_personal.h"
#include "controls/global.h"
#include "controls/guarded_call.h"
#include "controls/line_edit.h"
#include "controls/platform/keyboard.h"
#include "controls/platform/locale_info.h"
#include "controls/platform/ole_color.h"
#include "controls/platform/twips.h"
#include "platform/automation/ole_date.h"

namespace quillet {

using automation::Variant;

namespace {

// Positions and sizes are design twips converted to pixels.
QGroupBox* Frame(QWidget* parent, const char* name, const char* caption, int left, int top,
                 int width, int height, OleColorValue back) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    frame->setGeometry(Twips::ToPixels(left, top, width, height));
    OleColor::SetBackground(frame, back);
    OleColor::SetForeground(frame, 0x80000008u);
    return frame;
}

// A label as wide and high as its text at the platform font.
QLabel* Label(QWidget* parent, const char* text, int left, int top) {
    // adjustSize must follow the move so the label's geometry covers its text, which StandClear
    // reads.
    auto* label = new QLabel(text, parent);
    label->move(Twips::ToPixels(left), Twips::ToPixels(top));
    label->adjustSize();
    return label;
}

// The gaps of the design, in pixels: between a label and its box, between the number
// frame's box and its scroll bar, between frames, and inside a frame's edge.
const int kLabelGap = Twips::ToPixels(60);
const int kScrollGap = Twips::ToPixels(165);
const int kFrameGap = Twips::ToPixels(285);
const int kFrameMargin = Twips::ToPixels(60);

// Places `box` after the width of the label beside it, or below the label above it, where
// the label's text at the platform font would reach under the box.
void StandClear(QWidget* box, const QLabel* label) {
    // The label counts as beside the box when its bottom reaches the box's middle. Example: a box
    // at y 20 and 20 high has its middle at 30, so a label ending at 35 pushes the box right to
    // the label's right plus 1 plus the gap, while one ending at 25 pushes it down to 26. QRect's
    // right and bottom are the last pixel, hence the +1, and std::max never moves a box left or
    // up.
    const QRect l = label->geometry();
    if (l.bottom() >= box->y() + box->height() / 2)  // beside the box
        box->move(std::max(box->x(), l.right() + 1 + kLabelGap), box->y());
    else
        box->move(box->x(), std::max(box->y(), l.bottom() + 1));
}

// Grows `frame` to hold its children with the margin of the design.
void Hold(QGroupBox* frame) {
    // The union of the direct children's rectangles; the frame only grows, never shrinks.
    QRect used;
    for (const QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        used |= child->geometry();
    frame->resize(std::max(frame->width(), used.right() + 1 + kFrameMargin),
                  std::max(frame->height(), used.bottom() + 1 + kFrameMargin));
}

// Moves `frame` right, when needed, to keep the design's gap after `before`.
void After(QGroupBox* frame, const QGroupBox* before) {
    // The frame is only ever moved right, never left.
    frame->move(std::max(frame->x(), before->geometry().right() + 1 + kFrameGap), frame->y());
}

}  // namespace

PaginaProprietati::PaginaProprietati(QWidget* parent) : QWidget(parent) {
    setObjectName("PaginaProprietati");
    setWindowTitle("Tip control");
    const OleColorValue frameBack = 0x8000000Au;

    frTip_ = Frame(this, "frTip", "Tip Control:", 60, 120, 1815, 1485, frameBack);
    const char* types[] = {"Text", "Data", "Selectie", "Numar"};
    // The positions follow TipData's values, because SelectionChanged and ApplyChanges cast
    // between the index and TipData.
    for (int i = 0; i < 4; ++i) {
        optTip_[i] = new QRadioButton(types[i], frTip_);
        optTip_[i]->setObjectName(QString("optTip%1").arg(i));
        optTip_[i]->move(Twips::ToPixels(120), Twips::ToPixels(300 + 270 * i));
        // clicked comes only from the user and not from setChecked, so loading a control checks a
        // button without this handler; SelectionChanged calls ChooseType itself.
        connect(optTip_[i], &QRadioButton::clicked, this,
                [this, i] { GuardedCall(HandlerError, [&] { ChooseType(i); }); });
    }
    frAliniere_ =
        Frame(this, "frAliniere", "Aliniere informatie:", 3450, 90, 2535, 1485, frameBack);
    const char* alignments[] = {"Stanga", "Dreapta", "Centru"};
    // The position of the checked button is the value ApplyChanges writes to Alignment.
    for (int i = 0; i < 3; ++i) {
        optTipAliniere_[i] = new QRadioButton(alignments[i], frAliniere_);
        optTipAliniere_[i]->setObjectName(QString("optTipAliniere%1").arg(i));
        optTipAliniere_[i]->move(Twips::ToPixels(120), Twips::ToPixels(300 + 420 * i));
        connect(optTipAliniere_[i], &QRadioButton::clicked, this,
                [this] { MarkChangedIfLoaded(); });
    }

    frNumar_ = Frame(this, "frNumar", "Numar:", 60, 1920, 2055, 1005, 0x8000000Bu);
    // The number frame stays disabled until ChooseType enables it for Numar.
    frNumar_->setEnabled(false);
    QLabel* scala = Label(frNumar_, "Scala:", 90, 300);
    txtScala_ = new QLineEdit("0", frNumar_);
    txtScala_->setObjectName("txtScala");
    txtScala_->setGeometry(Twips::ToPixels(630, 270, 615, 285));
    // The scale is changed only through the scroll bar, and ApplyChanges parses this box's text
    // back into a number.
    txtScala_->setEnabled(false);
    txtScala_->setAlignment(Qt::AlignCenter);
    OleColor::SetBackground(txtScala_, 0x8000000Bu);
    scrlScala_ = new QScrollBar(Qt::Horizontal, frNumar_);
    scrlScala_->setObjectName("scrlScala");
    scrlScala_->setGeometry(Twips::ToPixels(1410, 300, 555, 255));
    // Zero to eight decimals. A setValue that changes the value emits valueChanged and so runs
    // ScaleMoved.
    scrlScala_->setRange(0, 8);
    connect(scrlScala_, &QScrollBar::valueChanged, this,
            [this](int v) { GuardedCall(HandlerError, [&] { ScaleMoved(v); }); });
    QLabel* valoareNumar = Label(frNumar_, "Valoare:", 90, 690);
    txtValoareNumar_ = new LineEdit("0", frNumar_);
    txtValoareNumar_->setObjectName("txtValoareNumar");
    txtValoareNumar_->setGeometry(Twips::ToPixels(660, 660, 1305, 285));
    txtValoareNumar_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The filter sees key presses and focus losses before the box does.
    txtValoareNumar_->installEventFilter(this);
    txtValoareNumar_->afterFocusIn = [this](QFocusEvent*) {
        GuardedCall(HandlerError, [&] { NumberFocusIn(); });
    };
    // The last accepted text, starting as the box's initial "0"; textChanged keeps it current and
    // the textEdited handler puts it back.
    lastNumberText_ = "0";
    connect(txtValoareNumar_, &QLineEdit::textChanged, this,
            [this](const QString& text) { lastNumberText_ = text; });
    connect(txtValoareNumar_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A pasted text that is no number: the box keeps the number it had.
        double d = 0;
        const std::string t = text.toStdString();
        // An empty box and a lone "-" are accepted as partial entries that NumberBoxValue reads as
        // 0.
        if (!t.empty() && t != "-" && !LocaleInfo::Current().ParseNumber(t, d)) {
            // Copied first, because setText fires textChanged, which overwrites lastNumberText_.
            const QString before = lastNumberText_;
            txtValoareNumar_->setText(before);
        }
    });

    frText_ = Frame(this, "frText", "Text:", 2400, 1920, 1515, 1005, frameBack);
    frText_->setEnabled(false);
    QLabel* valoareText = Label(frText_, "Valoare:", 90, 390);
    txtValoareText_ = new LineEdit(frText_);
    txtValoareText_->setObjectName("txtValoareText");
    txtValoareText_->setGeometry(Twips::ToPixels(90, 660, 1335, 285));
    txtValoareText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtValoareText_->afterFocusIn = [this](QFocusEvent*) {
        // The caret goes to the end of the text whenever the box gains the focus.
        txtValoareText_->setCursorPosition(txtValoareText_->text().size());
    };
    connect(txtValoareText_, &QLineEdit::textChanged, this, [this] { MarkChangedIfLoaded(); });

    frData_ = Frame(this, "frData", "Data:", 4200, 1920, 1785, 1005, frameBack);
    frData_->setEnabled(false);
    QLabel* valoareData = Label(frData_, "Valoare:", 150, 390);
    dtpValoareData_ = new DateField(frData_);
    dtpValoareData_->setObjectName("dtpValoareData");
    dtpValoareData_->setGeometry(Twips::ToPixels(150, 630, 1455, 285));
    connect(dtpValoareData_, &DateField::valueChanged, this, [this] { MarkChangedIfLoaded(); });

    // The design's places hold for a narrow font; at the platform's a label may be wider
    // or higher, so each box stands clear of its label, and what follows moves along.
    StandClear(txtScala_, scala);
    // The scroll bar keeps its gap after the scale box, which StandClear may have moved.
    scrlScala_->move(std::max(scrlScala_->x(), txtScala_->geometry().right() + 1 + kScrollGap),
                     scrlScala_->y());
    StandClear(txtValoareNumar_, valoareNumar);
    StandClear(txtValoareText_, valoareText);
    StandClear(dtpValoareData_, valoareData);
    // The frames grow only after their boxes have moved, and are then shifted from left to right
    // so each keeps its gap after the grown frame before it.
    for (QGroupBox* frame : {frNumar_, frText_, frData_}) Hold(frame);
    After(frText_, frNumar_);
    After(frData_, frText_);
    // The alignment frame ends where the data frame does, as in the design.
    const int right = frData_->geometry().right();
    if (right > frAliniere_->geometry().right())
        frAliniere_->resize(right - frAliniere_->x() + 1, frAliniere_->height());
    // The page keeps the design's margins right of the data frame and below the frames.
    const QSize design = Twips::ToPixels(QSize(6090, 2985));
    // The design leaves 6090 - (4200 + 1785) = 105 twips right of the data frame and 2985 - (1920
    // + 1005) = 60 twips below the frames; the page is never smaller than the design.
    const int rightMargin = design.width() - Twips::ToPixels(4200 + 1785);
    const int bottomMargin = design.height() - Twips::ToPixels(1920 + 1005);
    const int bottom = std::max({frNumar_->geometry().bottom(), frText_->geometry().bottom(),
                                 frData_->geometry().bottom()});
    size_ = QSize(std::max(design.width(), right + 1 + rightMargin),
                  std::max(design.height(), bottom + 1 + bottomMargin));
    // size_ is kept for sizeHint.
    resize(size_);
}

QLineEdit* PaginaProprietati::txtValoareNumar() const {
    return txtValoareNumar_;
}

QLineEdit* PaginaProprietati::txtValoareText() const {
    return txtValoareText_;
}

void PaginaProprietati::Changed(bool changed) {
    // PageChanged is raised only when the flag goes from false to true; setting true again, or
    // false, raises nothing.
    const bool became = changed && !changed_;
    changed_ = changed;
    if (became) PageChanged.Raise();
}

QSize PaginaProprietati::sizeHint() const {
    return size_;
}

void PaginaProprietati::SelectionChanged(const std::vector<ControlPersonal*>& selected) {
    // The selection is stored even when empty, but only a non-null first control fills the boxes;
    // otherwise they keep what they showed.
    selected_ = selected;
    if (selected_.empty() || !selected_.front()) return;
    ControlPersonal& c = *selected_.front();
    loaded_ = false;
    const int type = static_cast<int>(c.TipData());
    // A type outside 0 to 3 leaves the buttons as they were and skips the reset ChooseType makes
    // to every box.
    if (type >= 0 && type <= 3) {
        optTip_[type]->setChecked(true);
        ChooseType(type);
    }
    if (c.Alignment() >= 0 && c.Alignment() <= 2) optTipAliniere_[c.Alignment()]->setChecked(true);
    txtScala_->setText(QString::number(c.NrZecimale()));
    // A Null value leaves the text box empty and the date unset.
    const Variant value = c.Valoare();
    switch (c.TipData()) {
        case TipData::Text:
            txtValoareText_->setText(
                value.IsNull() ? QString() : QString::fromStdString(automation::CStr(value)));
            break;
        case TipData::Data:
            dtpValoareData_->SetValue(value.IsNull() ? std::nullopt
                                                     : std::optional<QDateTime>(ClockDate(
                                                           LocaleInfo::Current().ToDate(value))));
            break;
        case TipData::Numar:
            txtValoareNumar_->setText(QString::fromStdString(
                LocaleInfo::Current().FormatValue(value, c.NrZecimale(), true)));
            break;
        case TipData::Selectie:
            break;
    }
    // Set last so any ScaleMoved it triggers runs on the value already loaded, with loaded_ still
    // false.
    scrlScala_->setValue(c.NrZecimale());
    loaded_ = true;
}

void PaginaProprietati::ChooseType(int index) {
    // Every box is reset before the chosen type's frame is enabled, so no value survives from the
    // previous type. Index 2, Selectie, enables no frame, and only Data gets today's date.
    scrlScala_->setEnabled(false);
    txtScala_->setText("0");
    txtValoareText_->clear();
    txtValoareNumar_->setText("0");
    scrlScala_->setValue(0);
    frText_->setEnabled(index == 0);
    frData_->setEnabled(index == 1);
    frNumar_->setEnabled(index == 3);
    scrlScala_->setEnabled(index == 3);
    dtpValoareData_->SetValue(index == 1 ? std::optional<QDateTime>(ClockDate(automation::Today()))
                                         : std::nullopt);
    MarkChangedIfLoaded();
}

double PaginaProprietati::NumberBoxValue() const {
    const std::string text = txtValoareNumar_->text().toStdString();
    double d = 0;
    // An empty box or a lone "-" reads as 0; any other text that does not parse in the current
    // locale raises type mismatch.
    if (text.empty() || text == "-") return 0;
    if (!LocaleInfo::Current().ParseNumber(text, d))
        automation::RaiseError(automation::errors::kTypeMismatch);
    return d;
}

void PaginaProprietati::ScaleMoved(int value) {
    // Reformats the number in the box to the new count of decimals; unparsable text raises here,
    // and GuardedCall passes the error to HandlerError.
    txtScala_->setText(QString::number(value));
    txtValoareNumar_->setText(
        QString::fromStdString(LocaleInfo::Current().FormatNumber(NumberBoxValue(), value, true)));
    MarkChangedIfLoaded();
}

bool PaginaProprietati::eventFilter(QObject* watched, QEvent* event) {
    // While retyping_ is set, which TypeAnswer receives, events reach the box untouched.
    if (retyping_ || watched != txtValoareNumar_) return false;
    if (event->type() == QEvent::KeyPress) {
        bool consumed = false;
        GuardedCall(HandlerError, [&] { consumed = NumberKey(static_cast<QKeyEvent*>(event)); });
        return consumed;
    }
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A focus loss caused by a window switch or a popup leaves the text as typed; any other
        // reformats it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            GuardedCall(HandlerError, [&] { NumberFocusOut(); });
    }
    return false;
}

bool PaginaProprietati::NumberKey(QKeyEvent* event) {
    const int typed = Keyboard::KeyAsciiOf(*event);
    // Zero, Enter and Tab pass unfiltered, and Backspace passes but marks the page changed.
    if (typed == 0 || typed == 13 || typed == 9) return false;
    if (typed == 8) {
        MarkChanged();
        return false;
    }
    const std::string text = txtValoareNumar_->text().toStdString();
    const int16_t caret = static_cast<int16_t>(txtValoareNumar_->cursorPosition());
    const uint8_t scale = static_cast<uint8_t>(scrlScala_->value());
    int16_t key = 0;
    if (typed == '-') {
        key = FilterNumericKey(caret, '-', text, 0);
    } else if (IsDecimalPointKey(static_cast<int16_t>(typed))) {
        // A decimal point is filtered only for the Numar type; otherwise key stays 0.
        if (optTip_[3]->isChecked())
            key = FilterNumericKey(caret, static_cast<int16_t>(typed), text, scale);
    } else if (typed >= '0' && typed <= '9') {
        key = FilterNumericKey(caret, static_cast<int16_t>(typed), text, scale);
    } else {
        // Any other character is swallowed without marking the page changed.
        return true;
    }
    MarkChanged();
    // TypeAnswer receives both the typed character and the filtered answer.
    return Keyboard::TypeAnswer(txtValoareNumar_, *event, typed, key, retyping_);
}

void PaginaProprietati::NumberFocusIn() {
    const double n = NumberBoxValue();
    // Zero shows as an empty box, so typing starts fresh; other numbers are formatted without the
    // flag used on focus out.
    txtValoareNumar_->setText(n == 0 ? QString()
                                     : QString::fromStdString(LocaleInfo::Current().FormatNumber(
                                           n, scrlScala_->value(), false)));
    txtValoareNumar_->setCursorPosition(txtValoareNumar_->text().size());
}

void PaginaProprietati::NumberFocusOut() {
    txtValoareNumar_->setText(QString::fromStdString(
        LocaleInfo::Current().FormatNumber(NumberBoxValue(), scrlScala_->value(), true)));
}

void PaginaProprietati::ApplyChanges() {
    // Only the first selected control is written; an empty selection or a null first control
    // changes nothing.
    if (selected_.empty() || !selected_.front()) return;
    ControlPersonal& c = *selected_.front();
    double scale = 0;
    if (!LocaleInfo::Current().ParseNumber(txtScala_->text().toStdString(), scale))
        automation::RaiseError(automation::errors::kTypeMismatch);
    // The decimals are written before the type and the value.
    c.NrZecimale(static_cast<uint8_t>(automation::CInt(Variant(scale))));
    // The first checked alignment is written; with none checked the control keeps its own.
    for (int i = 0; i < 3; ++i) {
        if (optTipAliniere_[i]->isChecked()) {
            c.Alignment(i);
            break;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (!optTip_[i]->isChecked()) continue;
        c.TipData(static_cast<TipData>(i));
        switch (static_cast<TipData>(i)) {
            case TipData::Text: {
                const QString text = txtValoareText_->text();
                // An empty text is stored as Null, and an unset date likewise.
                c.Valoare(text.isEmpty() ? Variant(automation::Null) : Variant(text.toStdString()));
                break;
            }
            case TipData::Data: {
                const auto date = dtpValoareData_->Value();
                c.Valoare(date ? Variant(OleDateOf(*date)) : Variant(automation::Null));
                break;
            }
            case TipData::Numar: {
                const std::string text = txtValoareNumar_->text().toStdString();
                // An empty box or a lone "-" stores an Int16 zero; any other text stores the
                // parsed double.
                c.Valoare(text.empty() || text == "-" ? Variant(int16_t{0})
                                                      : Variant(NumberBoxValue()));
                break;
            }
            case TipData::Selectie:
                // A Selectie type always gets this fixed value.
                c.Valoare(Variant("0|"));
                break;
        }
        break;
    }
}

}  // namespace quillet
