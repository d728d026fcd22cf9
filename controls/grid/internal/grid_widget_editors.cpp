/*
 * Builds the grid's cell editors as hidden widgets on the owner and wraps each one in an adapter,
 * giving the controller one interface per editor kind: a value control, item combos, a check box,
 * a code picker and a data combo. WidgetEditor carries the placement, visibility and focus that
 * all of them share, and the adapters forward the rest to their widget. Wire connects each
 * widget's events to the controller's handlers and sends handler errors to the report callback.
 * Combos loaded after Wire are wired as they load, since WireCombo does nothing before Wire.
 */
#include "controls/grid/internal/grid_widget_editors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include "controls/control_cont.h"
#include "controls/control_personal.h"
#include "controls/focus_tracker.h"
#include "controls/grid/internal/data_combo_box.h"
#include "controls/grid/internal/grid_controller.h"
#include "controls/my_combo.h"
#include "controls/platform/keyboard.h"
#include "controls/platform/twips.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"

namespace quillet {
namespace {

using automation::AutomationError;
using automation::Variant;

// What every editor does as a widget over a cell.
template <class Interface>
class WidgetEditor : public Interface {
  public:
    // The adapter only points at the widget and never deletes it.
    explicit WidgetEditor(QWidget* w) : w_(w) {}
    void Move(int32_t left, int32_t top, int32_t width, int32_t height) override {
        // Sizes are in twips, and negative widths and heights are taken as 0 before conversion to
        // pixels.
        w_->setGeometry(Twips::ToPixels(left, top, std::max(0, width), std::max(0, height)));
    }
    void Visible(bool visible) override { w_->setVisible(visible); }
    // isHidden is used rather than isVisible, so an editor shown while its parent is hidden still
    // counts as visible.
    bool Visible() const override { return !w_->isHidden(); }
    void ZOrder() override { w_->raise(); }
    void SetFocus() override {
        // Giving focus to a hidden or disabled editor raises invalid procedure call instead of
        // being ignored.
        if (!w_->isVisible() || !w_->isEnabled())
            automation::RaiseError(automation::errors::kInvalidProcedureCall,
                                   "Invalid procedure call or argument");
        w_->setFocus(Qt::OtherFocusReason);
    }

  protected:
    QWidget* w_;
};

// Filters one widget's events for a callback; false lets the event through.
class EventHook : public QObject {
  public:
    // The hook is parented to the target, so it lives as long as that object, and a true from the
    // hook swallows the event.
    EventHook(QObject* target, std::function<bool(QEvent*)> hook)
        : QObject(target), hook_(std::move(hook)) {
        target->installEventFilter(this);
    }

  protected:
    // Every event of the target passes through the hook first.
    bool eventFilter(QObject*, QEvent* event) override { return hook_(event); }

  private:
    std::function<bool(QEvent*)> hook_;
};

}  // namespace

class GridWidgetEditors::ValueAdapter : public WidgetEditor<ValueCellEditor> {
  public:
    explicit ValueAdapter(ControlPersonal* c) : WidgetEditor(c), c_(c) {}
    void Alignment(int32_t a) override { c_->Alignment(a); }
    // TipData crosses the interface as an int32_t and reaches the control as its enum.
    int32_t TipData() const override { return static_cast<int32_t>(c_->TipData()); }
    void TipData(int32_t t) override { c_->TipData(static_cast<quillet::TipData>(t)); }
    void NrZecimale(uint8_t d) override { c_->NrZecimale(d); }
    void CheckBox(bool on) override { c_->CheckBox(on); }
    void AfisezMinute(bool on) override { c_->AfisezMinute(on); }
    void PermitSelectManual(bool on) override { c_->PermitSelectManual(on); }
    Variant Valoare() const override { return c_->Valoare(); }
    void Valoare(const Variant& v) override { c_->Valoare(v); }
    void Goleste() override { c_->Goleste(); }
    void SelStart(int32_t s) override { c_->SelStart(s); }
    void SelLength(int32_t l) override { c_->SelLength(l); }
    ControlPersonal* c_;
};

// An item combo (MyCombo): its own typing searches, and every change of its choice
// raises Click, which the grid commits.
class GridWidgetEditors::ComboAdapter : public WidgetEditor<ComboCellEditor> {
  public:
    explicit ComboAdapter(MyCombo* c) : WidgetEditor(c), c_(c) {}
    int32_t Cheie() const override { return c_->Cheie(); }
    // As a combo box does, choosing an item by code selects its whole text, so that a
    // forwarded key starts a new search.
    void Cheie(int32_t id) override {
        c_->Cheie(id);
        c_->SelStart(0);
        c_->SelLength(automation::Len(c_->Text()));
    }
    std::string Text() const override { return c_->Text(); }
    void Text(const std::string& t) override { c_->Text(t); }
    int32_t SelStart() const override { return c_->SelStart(); }
    void SelStart(int32_t s) override { c_->SelStart(s); }
    int32_t SelLength() const override { return c_->SelLength(); }
    void SelLength(int32_t l) override { c_->SelLength(l); }
    int32_t ListCount() const override { return c_->ListCount(); }
    std::string List(int32_t i) const override { return c_->List(static_cast<int16_t>(i)); }
    // Indexes are narrowed to int16_t, the type MyCombo takes.
    void ListIndex(int32_t i) override { c_->ListIndex(static_cast<int16_t>(i)); }
    void AddItem(const std::string& item, int32_t id) override { c_->AddItem(item, id); }
    void Clear() override { c_->Clear(); }
    MyCombo* c_;
};

class GridWidgetEditors::CheckAdapter : public WidgetEditor<CheckCellEditor> {
  public:
    explicit CheckAdapter(QCheckBox* c) : WidgetEditor(c), c_(c) {}
    int16_t Value() const override { return c_->isChecked() ? 1 : 0; }
    void Value(int16_t v) override {
        // Signals stay blocked while the value is set from code, so changes made from code emit
        // nothing to any listener.
        const QSignalBlocker block(c_);
        c_->setChecked(v != 0);
    }
    QCheckBox* c_;
};

// The code picker (ControlCont).
class GridWidgetEditors::CodeAdapter : public WidgetEditor<CodeCellEditor> {
  public:
    explicit CodeAdapter(ControlCont* c) : WidgetEditor(c), c_(c) {}
    std::string Valoare() const override { return c_->Valoare(); }
    void Valoare(const std::string& v) override { c_->Valoare(v); }
    void Goleste() override { c_->Goleste(); }
    ControlCont* c_;
};

class GridWidgetEditors::DataComboAdapter : public WidgetEditor<DataComboCellEditor> {
  public:
    explicit DataComboAdapter(DataComboBox* c) : WidgetEditor(c), c_(c) {}
    std::string BoundText() const override { return c_->BoundText(); }
    // As for an item combo, the whole text is selected, so that a typed key starts a search.
    void BoundText(const std::string& b) override {
        c_->SetBoundText(b);
        c_->SetSelStart(0);
        c_->SetSelLength(automation::Len(c_->Text()));
    }
    std::string Text() const override { return c_->Text(); }
    void Text(const std::string& t) override { c_->SetText(t); }
    int32_t SelStart() const override { return c_->SelStart(); }
    void SelStart(int32_t s) override { c_->SetSelStart(s); }
    int32_t SelLength() const override { return c_->SelLength(); }
    void SelLength(int32_t l) override { c_->SetSelLength(l); }
    void RowSource(std::shared_ptr<const DataComboList> list) override {
        c_->SetList(std::move(list));
    }
    std::shared_ptr<const DataComboList> RowSource() const override { return c_->List(); }
    void AutoComplete(int32_t& key, const std::string& previous) override {
        c_->AutoComplete(key, previous);
    }
    DataComboBox* c_;
};

namespace {

template <class W>
W* Hidden(W* w) {
    // Every editor starts hidden until the controller moves and shows it.
    w->hide();
    return w;
}

}  // namespace

GridWidgetEditors::GridWidgetEditors(QWidget* owner,
                                     std::function<void(const AutomationError&)> report)
    : owner_(owner), report_(std::move(report)) {
    // The value editor, the first combo and the code editor take this font, and later combos copy
    // the first combo's font.
    QFont editorFont("Arial");
    editorFont.setPointSizeF(8.25);
    auto* value = Hidden(new ControlPersonal(owner));
    value->Font(editorFont);
    value_ = std::make_unique<ValueAdapter>(value);
    auto* combo = Hidden(new MyCombo(owner));
    combo->Font(editorFont);
    // Combo 0 exists from the start and UnloadCombo never removes it, so combos_.front() in
    // LoadCombo always has a widget.
    combos_.push_back(std::make_unique<ComboAdapter>(combo));
    check_ = std::make_unique<CheckAdapter>(Hidden(new QCheckBox(owner)));
    auto* code = Hidden(new ControlCont(owner));
    code->Font(editorFont);
    code_ = std::make_unique<CodeAdapter>(code);
    // The check box and the data combo keep their default fonts.
    dbCombo_ = std::make_unique<DataComboAdapter>(Hidden(new DataComboBox(owner)));
}

GridWidgetEditors::~GridWidgetEditors() = default;

ValueCellEditor& GridWidgetEditors::Value() {
    return *value_;
}
int32_t GridWidgetEditors::ComboInstances() const {
    return static_cast<int32_t>(combos_.size());
}

ComboCellEditor& GridWidgetEditors::Combo(int32_t index) {
    if (index < 0 || index >= ComboInstances())
        automation::RaiseError(automation::errors::kSubscriptOutOfRange);
    return *combos_[static_cast<size_t>(index)];
}

void GridWidgetEditors::LoadCombo(int32_t index) {
    // Combos load only at the next free index: with combos 0 and 1 loaded, LoadCombo(2) works and
    // LoadCombo(3) raises.
    if (index != ComboInstances())
        automation::RaiseError(automation::errors::kObjectAlreadyLoaded, "Object already loaded");
    auto* combo = Hidden(new MyCombo(owner_));
    combo->Font(combos_.front()->c_->Font());
    combos_.push_back(std::make_unique<ComboAdapter>(combo));
    WireCombo(index);
}

void GridWidgetEditors::UnloadCombo(int32_t index) {
    if (index <= 0 || index >= ComboInstances())
        automation::RaiseError(automation::errors::kSubscriptOutOfRange);
    MyCombo* w = combos_[static_cast<size_t>(index)]->c_;
    // The adapter goes at once and later combos move down one index. The widget is hidden and left
    // to Qt's event loop to delete, so events under way on it still finish.
    combos_.erase(combos_.begin() + index);
    w->hide();
    w->deleteLater();
}

CheckCellEditor& GridWidgetEditors::Check() {
    return *check_;
}
CodeCellEditor& GridWidgetEditors::Code() {
    return *code_;
}
DataComboCellEditor& GridWidgetEditors::DataCombo() {
    return *dbCombo_;
}

ControlPersonal* GridWidgetEditors::ValueWidget() const {
    return value_->c_;
}
MyCombo* GridWidgetEditors::ComboWidget(int32_t index) const {
    // Unlike Combo, a bad index gives nullptr rather than an error.
    return index >= 0 && index < ComboInstances() ? combos_[static_cast<size_t>(index)]->c_
                                                  : nullptr;
}
QCheckBox* GridWidgetEditors::CheckWidget() const {
    return check_->c_;
}
ControlCont* GridWidgetEditors::CodeWidget() const {
    return code_->c_;
}
DataComboBox* GridWidgetEditors::DataComboWidget() const {
    return dbCombo_->c_;
}

void GridWidgetEditors::WireCombo(int32_t index) {
    // Before Wire there is no controller to call, and Wire then wires each combo loaded so far.
    if (!controller_) return;
    GridController* g = controller_;
    MyCombo* c = combos_[static_cast<size_t>(index)]->c_;
    new FocusTracker(
        c, [g, index] { g->OnComboGotFocus(index); }, [g, index] { g->OnComboLostFocus(index); });
    c->Click.Subscribe([g, index] { g->OnComboClick(index); });
    // The combo searches its own typing and reports it as 0; a forwarded key searches here.
    c->KeyPress.Subscribe([g, index](int16_t& key) {
        // The key travels to the controller and back as an int32_t, so a key the controller
        // changes or zeroes reaches the combo changed.
        int32_t k = key;
        g->OnComboKeyPress(index, k);
        key = static_cast<int16_t>(k);
    });
    // The report callback is copied into each handler, and an empty callback drops errors.
    auto report = report_;
    c->HandlerError.Subscribe([report](automation::AutomationError e) {
        if (report) report(e);
    });
}

void GridWidgetEditors::Wire(GridController& controller) {
    // The controller is kept so that LoadCombo can wire combos loaded after this call.
    controller_ = &controller;
    GridController* g = controller_;
    auto report = report_;

    ControlPersonal* value = value_->c_;
    value->Change.Subscribe([g] { g->OnValueChange(); });
    value->Selecteaza.Subscribe([g](std::string v) { g->OnValueSelecteaza(v); });
    value->HandlerError.Subscribe([report](AutomationError e) {
        if (report) report(e);
    });
    new FocusTracker(
        value, [g] { g->OnValueGotFocus(); }, [g] { g->OnValueLostFocus(); });

    for (int32_t i = 0; i < ComboInstances(); ++i) WireCombo(i);

    QCheckBox* check = check_->c_;
    // clicked comes only from the user's activation and never from Value(), whose setChecked is
    // also blocked.
    QObject::connect(check, &QCheckBox::clicked, check, [g] { g->OnCheckClick(); });
    new EventHook(check, [g](QEvent* e) {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = Keyboard::KeyAsciiOf(*static_cast<QKeyEvent*>(e));
        // Enter (13) goes to the controller and is swallowed, while other keys reach the box.
        if (key == 13) {
            g->OnCheckKeyPress(13);
            return true;
        }
        return false;
    });
    new FocusTracker(
        check, [] {}, [g] { g->OnCheckLostFocus(); });

    ControlCont* code = code_->c_;
    code->Change.Subscribe([g] { g->OnCodeChange(); });
    // CautaAnalitic hands the controller the cont text and takes its answer by reference.
    code->CautaAnalitic.Subscribe(
        [g](std::string cont, std::string& answer) { g->OnCodeCautaAnalitic(cont, answer); });
    code->HandlerError.Subscribe([report](AutomationError e) {
        if (report) report(e);
    });
    new FocusTracker(
        code, [] {}, [g] { g->OnCodeLostFocus(); });

    DataComboBox* db = dbCombo_->c_;
    new FocusTracker(
        db, [g] { g->OnDataComboGotFocus(); }, [g] { g->OnDataComboLostFocus(); });
    // activated is Qt's signal for an item the user picks, not for changes made from code.
    QObject::connect(db, &QComboBox::activated, db, [g](int) { g->OnDataComboClick(2); });
    // The keys reach the combo, which hands them to its edit area directly; the edit area
    // has them itself only when it holds the focus on its own.
    const auto keys = [g](QEvent* e) {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Delete) return true;  // would empty the bound value
        int32_t key = Keyboard::KeyAsciiOf(*k);
        // Keys without an ASCII code, and Tab, pass on untouched, so Tab can still move the focus.
        if (key == 0 || key == 9) return false;
        g->OnDataComboKeyPress(key);
        // The event is swallowed only when the controller cleared the key to 0; otherwise the
        // original event goes on, whatever value key now holds.
        return key == 0;
    };
    new EventHook(db, keys);
    new EventHook(db->lineEdit(), keys);
}

}  // namespace quillet
