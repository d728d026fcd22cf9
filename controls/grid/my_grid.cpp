/*
 * MyGrid is a composite widget: a boxed title label above a FlexGridView, with a context menu,
 * in-cell editors, a GridController and a table model over the controller's grid. The nested
 * Bridge is the controller's only way out: it raises MyGrid's events and performs view operations
 * such as focus, cursor, cell geometry and the popup. Property setters either forward to the
 * controller or apply the value to the view, then call Notify. ReadProperties and WriteProperties
 * persist them with matching defaults. Construction must create bridge, editors, controller and
 * model in that order, and the destructor tears the widgets down before those members are
 * destroyed.
 */
#include "controls/grid/my_grid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>

#include "controls/focus_tracker.h"
#include "controls/frm_about.h"
#include "controls/grid/internal/data_combo_box.h"
#include "controls/grid/internal/flex_grid_view.h"
#include "controls/grid/internal/grid_controller.h"
#include "controls/grid/internal/grid_table_model.h"
#include "controls/grid/internal/grid_widget_editors.h"
#include "controls/platform/keyboard.h"
#include "controls/platform/twips.h"
#include "controls/qt_properties.h"

namespace quillet {

using automation::AutomationError;
using automation::Variant;

namespace {

// The title's height in twips; Layout starts the table kTitleOverlap twips above its bottom.
constexpr int32_t kTitleHeight = 360;  // twips
constexpr int32_t kTitleOverlap = 10;  // the grid covers the title's bottom edge
using automation::errors::kInvalidPropertyValue;

// Rejects values below 0 or above `last` by raising invalid property value before the caller
// stores anything, so a bad value leaves the property and its Notify untouched.
template <class E>
E Checked(E value, int last) {
    if (value < 0 || value > last)
        automation::RaiseError(kInvalidPropertyValue, "Invalid property value");
    return value;
}

// QFont::fromString returns false on text it cannot parse, and the fallback font is used then. The
// text is the same form FontValue writes, so a saved font reads back as the same font.
QFont FontFrom(const Variant& v, const QFont& fallback) {
    QFont f;
    return f.fromString(QString::fromStdString(automation::CStr(v))) ? f : fallback;
}

Variant FontValue(const QFont& f) {
    return Variant(f.toString().toStdString());
}

}  // namespace

// The front end (MyGrid's events) and the screen (its widgets) as the controller sees them.
class MyGrid::Bridge : public GridHost, public GridView {
  public:
    // Holds a reference to the grid, so it must not outlive it; MyGrid owns it.
    explicit Bridge(MyGrid& g) : g_(g) {}

    // The reference arguments of these forwards let event subscribers write answers back to the
    // controller.
    void SetareSursa(SetareSursaArgs& a) override { g_.SetareSursa.Raise(a); }
    void SelectFromControlSelectie(std::string& v) override {
        g_.SelectFromControlSelectie.Raise(v);
    }
    void CautaAnalitic(const std::string& c, std::string& s) override {
        g_.CautaAnalitic.Raise(c, s);
    }
    void PermitDeleteFromToolbar(const std::string& k, bool& p) override {
        g_.PermitDeleteFromToolbar.Raise(k, p);
    }
    void PermitUndeleteFromToolbar(const std::string& k, bool& p) override {
        g_.PermitUndeleteFromToolbar.Raise(k, p);
    }
    void SelectFromMenu(const std::string& k, std::string& e) override {
        g_.SelectFromMenu.Raise(k, e);
    }
    void RowColChange() override { g_.RowColChange.Raise(); }
    void DblClick() override { g_.DblClick.Raise(); }
    // Exceptions from HandlerError subscribers are swallowed, so reporting a failure never throws
    // back into the controller or the editors.
    void ReportError(const AutomationError& e) override {
        try {
            g_.HandlerError.Raise(e);
        } catch (...) {
            // A failing HandlerError subscriber has nowhere further to go.
        }
    }

    // Qt stacks override cursors, so each call with true must be matched by one with false.
    void BusyCursor(bool on) override {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    // The cell rectangle is in viewport pixels; mapping it to the grid control adds the title
    // offset before conversion to twips.
    TwipsRect CurrentCellRect() override {
        const FlexGridModel& m = g_.controller_->Grid();
        const QRect cell = g_.fg_->visualRect(g_.model_->index(m.Row(), m.Col()));
        const QPoint at = g_.fg_->viewport()->mapTo(&g_, cell.topLeft());
        return {Twips::FromPixels(at.x()), Twips::FromPixels(at.y()),
                Twips::FromPixels(cell.width()), Twips::FromPixels(cell.height())};
    }
    // 0 hides both bars; any other value shows them as needed.
    void ScrollBars(int32_t bars) override {
        const auto policy = bars == 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
        g_.fg_->setHorizontalScrollBarPolicy(policy);
        g_.fg_->setVerticalScrollBarPolicy(policy);
    }
    // Does nothing and returns false while the view is hidden.
    bool FocusGrid() override {
        if (!g_.fg_->isVisible()) return false;
        g_.fg_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    void ReplayKey(int32_t vk) override { Keyboard::SendKeystroke(vk); }
    // Delivers what was posted and queued (replayed keys among them), no more.
    void ProcessEvents() override { Keyboard::ProcessPendingEvents(); }
    // The Tab is sent, not posted: the focus leaves the editor before the keys typed behind
    // Enter are delivered, so they reach the grid's next cell.
    void SendTab(CellEditor& editor) override {
        // Only the check box and the DataCombo receive the Tab; for other editor kinds nothing is
        // sent.
        QWidget* w = nullptr;
        if (editor.EditorKind() == CellEditor::Kind::Check) w = g_.editors_->CheckWidget();
        if (editor.EditorKind() == CellEditor::Kind::DataCombo) w = g_.editors_->DataComboWidget();
        if (w) Keyboard::SendKeyDown(w, Keyboard::kTab);
    }
    // Fixed rows do not scroll, so their top is the sum of the model's heights above them; with
    // heights 300 and 240, row 2 starts at 540. Other rows use the view's scrolled position.
    int32_t RowPos(int32_t row) override {
        const FlexGridModel& m = g_.controller_->Grid();
        if (row < m.FixedRows()) {
            int32_t top = 0;
            for (int32_t r = 0; r < row; ++r) top += m.RowHeight(r);
            return top;
        }
        return Twips::FromPixels(g_.fg_->rowViewportPosition(row));
    }
    // The three actions are enabled per the state, and the menu opens at the twips point converted
    // to pixels and then to screen coordinates.
    void PopupMenu(int32_t x, int32_t y, const RowMenuState& s) override {
        g_.mnuSelect_->setEnabled(s.select);
        g_.mnuDelete_->setEnabled(s.del);
        g_.mnuUnDelete_->setEnabled(s.undel);
        g_.mnuComenzi_->popup(g_.mapToGlobal(QPoint(Twips::ToPixels(x), Twips::ToPixels(y))));
    }

  private:
    MyGrid& g_;
};

MyGrid::MyGrid(QWidget* parent)
    : QWidget(parent), ambientFont_(parent ? parent->font() : QApplication::font()) {
    // Connects the events to the Qt signals before the controller exists and can raise them.
    WireSignals();
    // Both fonts start as the ambient font, which is also the default that ReadProperties and
    // WriteProperties compare against.
    font_ = fixedFont_ = ambientFont_;
    lblTitlu_ = new QLabel(this);
    QFont title("Arial", 12);
    title.setBold(true);
    lblTitlu_->setFont(title);
    lblTitlu_->setAlignment(Qt::AlignCenter);
    lblTitlu_->setFrameShape(QFrame::Box);
    lblTitlu_->setAutoFillBackground(true);
    QPalette tip = lblTitlu_->palette();
    tip.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
    lblTitlu_->setPalette(tip);
    // The initial size is 4785 × 360 twips; Layout then stretches the width to the control's.
    lblTitlu_->resize(Twips::ToPixels(4785), Twips::ToPixels(kTitleHeight));

    fg_ = new FlexGridView(this);
    // Focusing the grid control focuses the table view.
    setFocusProxy(fg_);
    // A new grid looks as its default highlight setting says, as a loaded one does.
    ApplyHighLight();

    mnuComenzi_ = new QMenu(QStringLiteral("Comenzi"), this);
    mnuSelect_ = mnuComenzi_->addAction(QStringLiteral("Select"));
    mnuComenzi_->addSeparator();
    mnuDelete_ = mnuComenzi_->addAction(QStringLiteral("Delete"));
    mnuUnDelete_ = mnuComenzi_->addAction(QStringLiteral("UnDelete"));

    // The bridge comes first: the editors' report callback and the controller both use it.
    bridge_ = std::make_unique<Bridge>(*this);
    editors_ = std::make_unique<GridWidgetEditors>(
        this, [this](const AutomationError& e) { bridge_->ReportError(e); });
    controller_ =
        std::make_unique<GridController>(*bridge_, *editors_, bridge_.get(), GridLocale::System());
    // Wiring needs the controller, so it waits until the controller is built.
    editors_->Wire(*controller_);
    // The model shows the controller's own grid and must be created after the controller.
    model_ = std::make_unique<GridTableModel>(controller_->Grid());
    fg_->SetGridModel(model_.get());

    // The raw controller pointer captured here stays valid because the destructor deletes the menu
    // and view, and with them these callbacks, before controller_ is destroyed.
    GridController* c = controller_.get();
    connect(mnuSelect_, &QAction::triggered, this, [c] { c->OnMenuSelect(); });
    connect(mnuDelete_, &QAction::triggered, this, [c] { c->OnMenuDelete(); });
    connect(mnuUnDelete_, &QAction::triggered, this, [c] { c->OnMenuUnDelete(); });
    fg_->onKeyPress = [c](int key) {
        c->OnKeyPress(key);
        return true;
    };
    fg_->onDoubleClick = [c] { c->OnDblClick(); };
    // Click positions reach the controller in twips, like every coordinate it handles.
    fg_->onMousePress = [c](int button, QPoint p) {
        c->OnMouseDown(button, Twips::FromPixels(p.x()), Twips::FromPixels(p.y()));
    };
    // Clamps a view-chosen cell out of the fixed rows and column; with one fixed row, a click at
    // (0, 0) becomes (1, 1) when the grid has more than one row and column. An out-of-range result
    // leaves the model unchanged, but the view still scrolls to the model's current cell.
    fg_->onCurrentChanged = [this](int row, int col) {
        FlexGridModel& m = controller_->Grid();
        // The current cell never stands in the fixed rows or column.
        if (m.Rows() > m.FixedRows()) row = std::max(row, m.FixedRows());
        if (m.Cols() > 1) col = std::max(col, 1);
        if (row < m.Rows() && col < m.Cols()) {
            m.Row(row);
            m.Col(col);
        }
        fg_->FollowCurrentCell();
    };
    // The focus leaving the control as a whole (not for one of its editors).
    focus_ = new FocusTracker(
        this, [] {}, [c] { c->OnFocusLeft(); });

    // Default size 4800 × 3570 twips; Layout then places the title and the table.
    resize(Twips::ToPixels(4800), Twips::ToPixels(3570));
    Layout();
}

void MyGrid::WireSignals() {
    // The QPointer guard drops any event raised after the widget is gone instead of emitting on a
    // dead object.
    const QPointer<MyGrid> self(this);
    SetareSursa.Then([self](SetareSursaArgs& a) {
        if (self) emit self->setareSursaRaised(a);
    });
    SelectFromControlSelectie.Then([self](std::string& v) {
        if (self) emit self->selectFromControlSelectieRaised(QString::fromStdString(v));
    });
    CautaAnalitic.Then([self](std::string cont, std::string& answer) {
        if (self)
            emit self->cautaAnaliticRaised(QString::fromStdString(cont),
                                           QString::fromStdString(answer));
    });
    PermitDeleteFromToolbar.Then([self](std::string key, bool& permit) {
        if (self) emit self->permitDeleteFromToolbarRaised(QString::fromStdString(key), permit);
    });
    PermitUndeleteFromToolbar.Then([self](std::string key, bool& permit) {
        if (self) emit self->permitUndeleteFromToolbarRaised(QString::fromStdString(key), permit);
    });
    SelectFromMenu.Then([self](std::string key, std::string& element) {
        if (self)
            emit self->selectFromMenuRaised(QString::fromStdString(key),
                                            QString::fromStdString(element));
    });
    RowColChange.Then([self] {
        if (self) emit self->rowColChangeRaised();
    });
    DblClick.Then([self] {
        if (self) emit self->dblClickRaised();
    });
    SignalCommonEvents(*this);
}

MyGrid::~MyGrid() {
    // The widgets go first, their last focus notices ignored.
    controller_->Detach();
    delete focus_;
    // Unhooks the model from the view while both still exist, since model_ is destroyed after this
    // body.
    fg_->setModel(nullptr);
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The child widgets are deleted while controller_ and editors_ still exist, so no widget
    // outlives the objects it calls into.
    for (QWidget* w : children) delete w;
}

bool MyGrid::AreSursaDate() const {
    return controller_->AreSursaDate();
}

std::string MyGrid::InfoCelula(int32_t vRand, int32_t vCol) const {
    return controller_->InfoCelula(vRand, vCol);
}

int32_t MyGrid::RandGrid() const {
    return controller_->RandGrid();
}

int32_t MyGrid::ColoanaGrid() const {
    return controller_->ColoanaGrid();
}

int32_t MyGrid::InregistrareaCurenta() const {
    return controller_->InregistrareaCurenta();
}

bool MyGrid::PermitRandNou() const {
    return controller_->PermitRandNou();
}

bool MyGrid::PermitDelete() const {
    return controller_->PermitDelete();
}

bool MyGrid::AreTotal() const {
    return controller_->AreTotal();
}

void MyGrid::PermitRandNou(bool value) {
    controller_->PermitRandNou(value);
    Layout();
    Notify("PermitRandNou");
}

void MyGrid::PermitDelete(bool value) {
    controller_->PermitDelete(value);
    Layout();
    Notify("PermitDelete");
}

void MyGrid::AreTotal(bool value) {
    controller_->AreTotal(value);
    Notify("AreTotal");
}

std::string MyGrid::Titlu() const {
    return lblTitlu_->text().toStdString();
}

void MyGrid::Titlu(const std::string& value) {
    lblTitlu_->setText(QString::fromStdString(value));
    Notify("Titlu");
}

Variant MyGrid::hWnd() const {
    return Variant(static_cast<int32_t>(winId()));
}

void MyGrid::Font(const QFont& font) {
    font_ = font;
    fg_->setFont(font);
    Notify("Font");
}

void MyGrid::FixedFont(const QFont& font) {
    fixedFont_ = font;
    fg_->SetFixedFont(font);
    Notify("FixedFont");
}

void MyGrid::HighLight(TypeValueHighLight value) {
    // An invalid value raises inside Checked, so highLight_ is not changed, the palette is not
    // reapplied and Notify is not called.
    highLight_ = Checked(value, flexHighlightWithFocus);
    ApplyHighLight();
    Notify("HighLight");
}

// Starts from the application palette each time. Never gives the highlight the base and text
// colours in every state, so the selection does not show. WithFocus does this only for the
// inactive group, so the selection shows only while the view has focus. Any other value keeps the
// default highlight.
void MyGrid::ApplyHighLight() {
    QPalette p = QApplication::palette();
    if (highLight_ == flexHighlightNever) {
        p.setColor(QPalette::Highlight, p.color(QPalette::Base));
        p.setColor(QPalette::HighlightedText, p.color(QPalette::Text));
    } else if (highLight_ == flexHighlightWithFocus) {
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Base));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Text));
    }
    fg_->setPalette(p);
}

void MyGrid::FocusRect(TypeValueFocusRect value) {
    focusRect_ = Checked(value, flexFocusHeavy);
    Notify("FocusRect");
}

void MyGrid::GridLinesFixed(TypeValueGridLines value) {
    gridLinesFixed_ = Checked(value, flexGridDots);
    ApplyGridLines();
    Notify("GridLinesFixed");
}

void MyGrid::GridLines(TypeValueGridLines value) {
    gridLines_ = Checked(value, flexGridDots);
    ApplyGridLines();
    Notify("GridLines");
}

void MyGrid::TextStyleFixed(TypeValueTextStyle value) {
    textStyleFixed_ = Checked(value, flexTextInsetLight);
    Notify("TextStyleFixed");
}

void MyGrid::TextStyle(TypeValueTextStyle value) {
    textStyle_ = Checked(value, flexTextInsetLight);
    Notify("TextStyle");
}

// Dashes and dots map to Qt's dash and dot lines and every other value to solid; None hides the
// body grid, and the fixed cells get their own setting.
void MyGrid::ApplyGridLines() {
    auto style = [](TypeValueGridLines v) {
        return v == flexGridDashes ? Qt::DashLine : v == flexGridDots ? Qt::DotLine : Qt::SolidLine;
    };
    fg_->setShowGrid(gridLines_ != flexGridNone);
    fg_->setGridStyle(style(gridLines_));
    fg_->SetFixedGrid(gridLinesFixed_ != flexGridNone, style(gridLinesFixed_));
}

// After a new source is bound, the view recomputes its sizes from the grid and the new bound state
// is emitted.
void MyGrid::SursaDate(std::shared_ptr<lintemor::ModelLinii> source) {
    controller_->SursaDate(std::move(source));
    fg_->ApplySizes();
    emit areSursaDateChanged(AreSursaDate());
}

void MyGrid::SetAreTotalFromQt(bool value) {
    WriteFromQt(*this, &MyGrid::AreTotal, value);
}

void MyGrid::SetHighLightFromQt(TypeValueHighLight value) {
    WriteFromQt(*this, &MyGrid::HighLight, value);
}

void MyGrid::SetFocusRectFromQt(TypeValueFocusRect value) {
    WriteFromQt(*this, &MyGrid::FocusRect, value);
}

void MyGrid::SetGridLinesFixedFromQt(TypeValueGridLines value) {
    WriteFromQt(*this, &MyGrid::GridLinesFixed, value);
}

void MyGrid::SetGridLinesFromQt(TypeValueGridLines value) {
    WriteFromQt(*this, &MyGrid::GridLines, value);
}

void MyGrid::SetTextStyleFixedFromQt(TypeValueTextStyle value) {
    WriteFromQt(*this, &MyGrid::TextStyleFixed, value);
}

void MyGrid::SetTextStyleFromQt(TypeValueTextStyle value) {
    WriteFromQt(*this, &MyGrid::TextStyle, value);
}

QVariant MyGrid::HWndForQt() const {
    return ToQVariant(hWnd());
}

void MyGrid::RefreshLine(int32_t vLinie, int32_t vColoana) {
    controller_->RefreshLine(vLinie, vColoana);
}

void MyGrid::ShowAboutBox() {
    FrmAbout::ShowModal(this);
}

// Each default here equals the one WriteProperties passes, so an entry missing from the bag reads
// back as the default. The flags and the title are set directly, without the Layout and Notify the
// public setters add. The fonts and enums go through their setters, so an out-of-range stored
// number raises.
void MyGrid::ReadProperties(const PropertyBag& bag) {
    controller_->PermitRandNou(
        automation::CBool(bag.ReadProperty("PermitRandNou", Variant(false))));
    controller_->PermitDelete(automation::CBool(bag.ReadProperty("PermitDelete", Variant(false))));
    controller_->AreTotal(automation::CBool(bag.ReadProperty("AreTotal", Variant(false))));
    lblTitlu_->setText(
        QString::fromStdString(automation::CStr(bag.ReadProperty("Titlu", Variant("")))));
    Font(FontFrom(bag.ReadProperty("Font", FontValue(ambientFont_)), ambientFont_));
    FixedFont(FontFrom(bag.ReadProperty("FixedFont", FontValue(ambientFont_)), ambientFont_));
    auto number = [&](const char* key, int32_t def) {
        return automation::CLng(bag.ReadProperty(key, Variant(def)));
    };
    HighLight(static_cast<TypeValueHighLight>(number("HighLight", 0)));
    FocusRect(static_cast<TypeValueFocusRect>(number("FocusRect", 0)));
    GridLinesFixed(static_cast<TypeValueGridLines>(number("GridLinesFixed", 1)));
    GridLines(static_cast<TypeValueGridLines>(number("GridLines", 1)));
    TextStyleFixed(static_cast<TypeValueTextStyle>(number("TextStyleFixed", 0)));
    TextStyle(static_cast<TypeValueTextStyle>(number("TextStyle", 0)));
}

void MyGrid::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty("PermitRandNou", Variant(PermitRandNou()), Variant(false));
    bag.WriteProperty("PermitDelete", Variant(PermitDelete()), Variant(false));
    bag.WriteProperty("AreTotal", Variant(AreTotal()), Variant(false));
    bag.WriteProperty("Titlu", Variant(Titlu()), Variant(""));
    bag.WriteProperty("Font", FontValue(font_), FontValue(ambientFont_));
    bag.WriteProperty("FixedFont", FontValue(fixedFont_), FontValue(ambientFont_));
    bag.WriteProperty("HighLight", Variant(int32_t{highLight_}), Variant(int32_t{0}));
    bag.WriteProperty("FocusRect", Variant(int32_t{focusRect_}), Variant(int32_t{0}));
    bag.WriteProperty("GridLinesFixed", Variant(int32_t{gridLinesFixed_}), Variant(int32_t{1}));
    bag.WriteProperty("GridLines", Variant(int32_t{gridLines_}), Variant(int32_t{1}));
    bag.WriteProperty("TextStyleFixed", Variant(int32_t{textStyleFixed_}), Variant(int32_t{0}));
    bag.WriteProperty("TextStyle", Variant(int32_t{textStyle_}), Variant(int32_t{0}));
}

QSize MyGrid::sizeHint() const {
    const QSize table = fg_->sizeHint();
    return QSize(table.width(), TitleShown() + table.height());
}

QSize MyGrid::minimumSizeHint() const {
    const QSize table = fg_->minimumSizeHint();
    return QSize(table.width(), TitleShown() + table.height());
}

// The pixels of the title left visible above the table: its height less the overlap.
int MyGrid::TitleShown() const {
    return lblTitlu_->height() - Twips::ToPixels(kTitleOverlap);
}

void MyGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

// While focus is inside the control but outside the view (an in-cell editor), Tab and Backtab
// return focus to the view instead of moving to the next child.
bool MyGrid::focusNextPrevChild(bool next) {
    const QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused) && focused != fg_ && !fg_->isAncestorOf(focused)) {
        fg_->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

// The title spans the full width at the top, and the table starts kTitleOverlap above its bottom
// edge. The table's height is clamped at 0, so a control shorter than the title never gets a
// negative height.
void MyGrid::Layout() {
    const int titleHeight = lblTitlu_->height();
    const int overlap = Twips::ToPixels(kTitleOverlap);
    lblTitlu_->setGeometry(0, 0, width(), titleHeight);
    fg_->setGeometry(0, titleHeight - overlap, width(),
                     std::max(0, height() - titleHeight + overlap));
}

}  // namespace quillet
